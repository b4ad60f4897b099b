/*
 * Makes the engagement features' types known to three registries: the engine's asset types, its
 * component types, and the shared registry of config records. Assets and components are registered
 * under a string, while records are registered by type alone. The calls are grouped roughly by
 * feature, and two features finish the job in functions of their own. Nothing is created or
 * started here, so a feature's settings and modules only become available by name.
 */
#include "engagement/EngagementTypes.h"

#include "engagement/badges/Badge.h"
#include "engagement/badges/BadgeReward.h"
#include "engagement/badges/BadgesGroup.h"
#include "engagement/badges/BadgesModule.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardModule.h"
#include "engagement/deals/Deal.h"
#include "engagement/deals/DealPurchaseReward.h"
#include "engagement/deals/DealsModule.h"
#include "engagement/interactiveelements/DynamicInteractiveElement.h"
#include "engagement/interactiveelements/DynamicInteractiveElementModel.h"
#include "engagement/interactiveelements/DynamicInteractiveElementsModule.h"
#include "engagement/interactiveelements/ImproveDynamicInteractiveElementsRateAction.h"
#include "engagement/leaderboards/LeaderboardsModule.h"
#include "engagement/missions/MissionsConditions.h"
#include "engagement/missions/MissionsModule.h"
#include "engagement/missions/ProgressiveMissionsProvider.h"
#include "engagement/missions/RandomMissionsProvider.h"
#include "engagement/notifications/NotificationsModule.h"
#include "engagement/piggybank/ImprovePiggyBankRewardAction.h"
#include "engagement/piggybank/PiggyBankCrackReward.h"
#include "engagement/piggybank/PiggyBankLevel.h"
#include "engagement/piggybank/PiggyBankModule.h"
#include "engagement/rateus/RateUsModule.h"
#include "engagement/rewardedactions/TimerActionRewardedConditions.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "engagement/timedevents/TimerEvent.h"
#include "engagement/timedevents/TimerEventsModule.h"
#include "framework/config/ConfigTypeRegistry.h"
#include "platform/app/Engine.h"

namespace Engagement {

// Each feature adds its own registrations here as it lands.
void RegisterEngagementTypes(Platform::Engine& engine)
{
    // Each string repeats its class name without the namespace. Nothing in the compiler ties the
    // two together, so renaming a class leaves its registered name as it was, and a mistyped
    // string still builds.
    auto& assets = engine.AssetTypes();
    assets.Register<Deals::Deal>("Deal");
    assets.Register<Deals::DealsSettings>("DealsSettings");
    assets.Register<Deals::DealsModule>("DealsModule");
    assets.Register<Missions::MissionModel>("MissionModel");
    assets.Register<Missions::ProgressiveMissionsProvider>("ProgressiveMissionsProvider");
    assets.Register<Missions::RandomMissionsProvider>("RandomMissionsProvider");
    assets.Register<Missions::MissionsSettings>("MissionsSettings");
    assets.Register<Missions::MissionsModule>("MissionsModule");
    assets.Register<DailyRewards::TimerActionProgresiveRewardSettings>("TimerActionProgresiveRewardSettings");
    assets.Register<DailyRewards::TimerActionProgresiveRewardModule>("TimerActionProgresiveRewardModule");
    // The notifications settings stand apart from their module, which is registered further down
    // after the leaderboards.
    assets.Register<Notifications::NotificationsSettings>("NotificationsSettings");
    assets.Register<RateUs::RateUsSettings>("RateUsSettings");
    assets.Register<RateUs::RateUsModule>("RateUsModule");
    assets.Register<Leaderboards::LeaderboardModel>("LeaderboardModel");
    assets.Register<Leaderboards::LeaderboardsSettings>("LeaderboardsSettings");
    assets.Register<Leaderboards::LeaderboardsModule>("LeaderboardsModule");
    assets.Register<Notifications::NotificationsModule>("NotificationsModule");
    assets.Register<RewardedActions::TimerActionRewardedSettings>("TimerActionRewardedSettings");
    assets.Register<RewardedActions::TimerActionRewardedModule>("TimerActionRewardedModule");
    assets.Register<TimedEvents::SceneEvent>("SceneEvent");
    assets.Register<TimedEvents::TimerEventsSettings>("TimerEventsSettings");
    assets.Register<TimedEvents::TimerEventsModule>("TimerEventsModule");

    namespace Elements = DynamicInteractiveElements;
    assets.Register<Elements::DynamicInteractiveElementModel>("DynamicInteractiveElementModel");
    assets.Register<Elements::DynamicInteractiveElementsSettings>("DynamicInteractiveElementsSettings");
    assets.Register<Elements::DynamicInteractiveElementsModule>("DynamicInteractiveElementsModule");
    // The element goes to the component registry, unlike its model, settings and module above,
    // which are assets. A lookup among the asset types would therefore not be the place to find
    // it.
    engine.ComponentTypes().Register<Elements::DynamicInteractiveElement>("DynamicInteractiveElement");

    // The record registry is a single shared instance and does not come from the engine passed in.
    // Register gets no name here; a record type such as BadgeRewardConfig carries its own in
    // kTypeName, so changing that constant changes the record's identity rather than anything in
    // this function.
    auto& records = Framework::ConfigTypeRegistry::Instance();
    records.Register<Elements::ImproveDynamicInteractiveElementsRateActionConfig>();

    assets.Register<PiggyBank::PiggyBankLevel>("PiggyBankLevel");
    assets.Register<PiggyBank::PiggyBankSettings>("PiggyBankSettings");
    assets.Register<PiggyBank::PiggyBankModule>("PiggyBankModule");
    records.Register<PiggyBank::ImprovePiggyBankRewardActionConfig>();
    records.Register<PiggyBank::PiggyBankCrackRewardConfig>();
    // The deals' record sits here, away from the deals' assets at the top, because the records
    // reference is only declared further down than those.
    records.Register<Deals::DealPurchaseRewardConfig>();

    // Groups list their badges and subgroups by asset name, so both kinds are asset types rather
    // than config records.
    assets.Register<Badges::Badge>("Badge");
    assets.Register<Badges::BadgesGroup>("BadgesGroup");
    assets.Register<Badges::BadgesSettings>("BadgesSettings");
    assets.Register<Badges::BadgesModule>("BadgesModule");
    records.Register<Badges::BadgeRewardConfig>();
    // These last two calls receive neither the engine nor the registries used above, so what they
    // register has to be looked up in their own features.
    Missions::RegisterMissionsConditions();
    RewardedActions::RegisterTimerActionRewardedRecords();
}

} // namespace Engagement
