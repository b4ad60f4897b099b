/*
 * Turns things that happen in the game into analytics events. Each controller subscribes to its
 * sources in Start, keeps the subscriptions in members and drops them in OnDestroy; in between, a
 * handler picks the parameters and hands them to the manager through Send, SendInt or
 * SendHardCurrency. Sources that belong to a module's controller exist only once that module is
 * initialised, so those subscriptions go through WhenReady, while the static events are taken at
 * once. Without a manager an event is dropped silently. Currency reports pass through one filter
 * that lets only hard currency out.
 */
#include "analytics/AnalyticsControllers.h"

#include "analytics/AnalyticsManager.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyPrice.h"
#include "economy/currencies/CurrencyReward.h"
#include "economy/expansions/Expansion.h"
#include "economy/expansions/GeneratorExpansionsController.h"
#include "economy/expansions/GeneratorsExpansionsModule.h"
#include "economy/generators/FishModel.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsSettings.h"
#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "economy/improvements/Improvement.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeModule.h"
#include "economy/specialimprovements/SpecialImprovement.h"
#include "economy/specialimprovements/SpecialImprovementModel.h"
#include "economy/specialimprovements/SpecialImprovementsModule.h"
#include "economy/specialimprovements/SpecialImprovementsSettings.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardController.h"
#include "engagement/deals/Deal.h"
#include "engagement/deals/DealController.h"
#include "engagement/interactiveelements/DynamicInteractiveElement.h"
#include "engagement/interactiveelements/DynamicInteractiveElementModel.h"
#include "engagement/missions/Mission.h"
#include "engagement/missions/MissionModel.h"
#include "engagement/missions/MissionsController.h"
#include "engagement/missions/MissionsModule.h"
#include "engagement/timedevents/TimerEvent.h"
#include "fishing/FishingGameRewardsScreen.h"
#include "framework/modules/Module.h"
#include "framework/rewards/FrameworkRewards.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/WeeklySpecialFishesModule.h"
#include "game/fishes/WeeklySpecialFishesSettings.h"
#include "game/state/CurrencyPack.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateManager.h"
#include "game/state/TimeJump.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "screens/offers/OfflineRewardScreen.h"
#include "screens/progress/SpecialFishDealPanel.h"
#include "screens/progress/SpecialImprovementPanel.h"
#include "screens/rewards/SpinWheelScreen.h"
#include "screens/shop/DealScreen.h"
#include "screens/shop/NoHardCurrencyScreen.h"
#include "screens/shop/ShopScreen.h"
#include "screens/store/WatchVideoRewardedScreen.h"

namespace Analytics {

namespace {
// Fills the reference only when the field could be read, so a failed read leaves the value it had.
// T is deduced from the reference, which spares each caller the local raw pointer that the reader
// needs.
template <typename T>
void ReadAsset(const Platform::FieldReader& fields, std::string_view key, Platform::Ref<T>& out)
{
    T* asset = nullptr;
    if (fields.ReadAsset(key, asset))
    {
        out = asset;
    }
}

// Lets null pass through, so callers can chain it without a check of their own: SendHardCurrency
// drops a report whose model is null.
const Economy::CurrencyModel* ModelOf(const Economy::CurrencyController* currency)
{
    return currency != nullptr ? currency->Model() : nullptr;
}
} // namespace

// --- Base ---

void AnalyticsController::Deserialize(const Platform::FieldReader& fields)
{
    // The subclasses that override this call it first, since the manager reference read here is
    // what each of their sends relies on.
    Platform::Component::Deserialize(fields);
    _analyticsManager.Read(fields, "_analyticsManager");
}

// Sends an event whose parameters are all text. Numbers go through SendInt or a wrapper filled by
// hand, which pass them to Add as integers.
void AnalyticsController::Send(
    const std::string& name, std::initializer_list<std::pair<const char*, std::string>> parameters)
{
    AnalyticsManager* manager = Manager();
    if (manager == nullptr)
    {
        return;
    }
    // Stays null when there are no parameters, so an event such as LEVEL_UP reaches SendEvent with
    // an empty pointer and no wrapper is requested for it.
    std::shared_ptr<Services::Analytics::IParametersWrapper> wrapper;
    if (parameters.size() > 0)
    {
        wrapper = manager->GetParametersWrapper();
        for (const auto& [key, value] : parameters)
        {
            (void)wrapper->Add(key, value);
        }
    }
    manager->SendEvent(name, std::move(wrapper));
}

// The one-number counterpart of Send: the value is added as an int and is not turned into text
// first.
void AnalyticsController::SendInt(const std::string& name, const char* parameter, int value)
{
    if (AnalyticsManager* manager = Manager())
    {
        auto wrapper = manager->GetParametersWrapper();
        (void)wrapper->Add(parameter, value);
        manager->SendEvent(name, std::move(wrapper));
    }
}

// Runs ready once the module is initialised: straight away, inside this call, if it already is,
// otherwise when it reports so. With no module ready never runs, and the caller simply has no
// subscription. The pending wait is held in a single member, so a controller can wait for one
// module at a time; a second call would replace the first wait.
void AnalyticsController::WhenReady(Framework::Module* module, std::function<void()> ready)
{
    if (module == nullptr)
    {
        return;
    }
    if (module->IsInitialized())
    {
        ready();
        return;
    }
    _moduleInitialize = module->OnInitialize().Subscribe([this, ready = std::move(ready)]() {
        // Moving the subscription into a local makes this a one-shot: it is released when the
        // handler returns, and not before ready() has finished. The member is free again by the
        // time ready() runs.
        Platform::Subscription done = std::move(_moduleInitialize);
        ready();
    });
}

// --- Daily reward ---

void DailyRewardAnalyticsController::InfoClaimDailyReward(int dayIndex)
{
    // The index counts from 0 and the report from 1, so the first day, index 0, is sent as 1. The
    // pearl report for the same claim shifts its day in the same way, which keeps the two in step.
    SendInt(CLAIM_DAILY_REWARD, DAY_ID, dayIndex + 1);
}

void DailyRewardAnalyticsController::Start()
{
    // The event also carries the reward and its multiplier, which are left out here;
    // VirtualCurrencyAnalyticsController listens to the same event for the amount.
    _claimed = Engagement::DailyRewards::TimerActionProgresiveRewardController::OnClaimedDailyReward().Subscribe(
        [this](int dayIndex, Framework::IRewardController*, int) { InfoClaimDailyReward(dayIndex); });
}

void DailyRewardAnalyticsController::OnDestroy()
{
    // Assigning an empty subscription drops the old one. The source is a static event that can
    // outlive this component, and its handler holds this, so it must not stay subscribed. The
    // other OnDestroy methods do the same for the same reason.
    _claimed = {};
}

// --- Event games ---

void EventGameEnterAnalyticsController::InfoStartEvent(const std::string& eventName)
{
    Send(EVENT_GAME_ENTER, {{GAME_TYPE, eventName}});
}

void EventGameEnterAnalyticsController::Start()
{
    // The event's own name is sent unchanged as the game type, so renaming an event in the game
    // also changes what is reported.
    _start = Engagement::TimedEvents::TimerEvent::OnStartEvent().Subscribe(
        [this](const std::string& eventName) { InfoStartEvent(eventName); });
}

void EventGameEnterAnalyticsController::OnDestroy()
{
    _start = {};
}

// --- First-time flow ---

void FtueAnalyticsController::InformFirstTimeFlowStepRegister(int step)
{
    // The first step is known at compile time from the enum, while the last one is asked of the
    // flow itself. A change to where the flow ends needs no edit here.
    constexpr int kFirst = static_cast<int>(Game::FtueStateController::EFirstTimeFlowStep::Load);
    const int last = static_cast<int>(Game::FtueStateController::LastStep());
    if (step == kFirst)
    {
        Send(TUTORIAL_BEGIN, {});
    }
    // Each registered step is reported, the first and last included. The begin event goes out
    // before its step and the complete event after it, so the step reports lie between the two.
    // Registering Load, for instance, sends TUTORIAL_BEGIN and then FTUE_EVENT. Nothing here
    // remembers earlier steps, so a step registered twice is reported twice.
    SendInt(FTUE_EVENT, FTUE_STEP_PARAM, step);
    if (step == last)
    {
        Send(TUTORIAL_COMPLETE, {});
    }
}

void FtueAnalyticsController::Start()
{
    _step = Game::FtueStateController::OnFirstTimeFlowStepRegister().Subscribe(
        [this](Game::FtueStateController::EFirstTimeFlowStep step) {
            // The number sent is the enum's own value, so reordering or inserting steps in the
            // enum changes the meaning of the reported numbers.
            InformFirstTimeFlowStepRegister(static_cast<int>(step));
        });
}

void FtueAnalyticsController::OnDestroy()
{
    _step = {};
}

// --- General purchases ---

void GeneralPurchaseAnalyticsController::InfoSpecialFishPurchase(
    const std::string& nameTerm, const std::string& tier, const char* purchaseType)
{
    Send(
        GENERAL_PURCHASE,
        {{"item_id", nameTerm}, {"item_type", "FISH"}, {"tier", tier}, {"purchase_type", purchaseType}});
}

void GeneralPurchaseAnalyticsController::InfoImprovementApplied(const Economy::Improvements::Improvement& applied)
{
    // An improvement with no target generator is the food one. It has neither a fish nor a floor,
    // so it is reported under a fixed item id and without a tier.
    const Economy::Generators::Generator* target = applied.Target();
    if (target == nullptr)
    {
        Send(GENERAL_PURCHASE, {{"item_id", "Food"}, {"item_type", "FOOD"}, {"purchase_type", "SOFTCOINS"}});
        return;
    }
    const Economy::Generators::GeneratorModel& floor = target->Model();
    // The fish is looked up by the level of the improvement just applied. If the floor has none
    // for that level, the purchase is still sent, with an empty item id.
    const Economy::Generators::FishModel* fish = floor.GetFish(applied.Level());
    Send(
        GENERAL_PURCHASE,
        {{"item_id", fish != nullptr ? fish->NameTerm() : std::string()},
         {"item_type", "FISH"},
         {"tier", Platform::Engine::Current().GetLocalisation().Translate(floor.NameTerm())},
         {"purchase_type", "SOFTCOINS"}});
}

void GeneralPurchaseAnalyticsController::Deserialize(const Platform::FieldReader& fields)
{
    AnalyticsController::Deserialize(fields);
    ReadAsset(fields, "_generalImprovementsModule", _generalImprovementsModule);
}

void GeneralPurchaseAnalyticsController::Start()
{
    // Only the improvement events need the module. If it is missing, the special fish
    // subscriptions further down are still made, as they come from static events.
    WhenReady(_generalImprovementsModule.Get(), [this]() {
        Economy::Improvements::GeneralImprovementsModule* module = _generalImprovementsModule.Get();
        // The reference is read again here because this may run long after Start, and an
        // initialised module may still have no controller to subscribe to.
        if (module == nullptr || module->Controller() == nullptr)
        {
            return;
        }
        // The event passes two improvements. Only the first, the applied one, is reported.
        _applied = module->Controller()->OnImprovementApplied().Subscribe(
            [this](Economy::Improvements::Improvement& applied, Economy::Improvements::Improvement&) {
                InfoImprovementApplied(applied);
            });
    });
    // The tier is the floor's name in the player's language, as the report has always carried it.
    const auto tierOf = [](const Game::SpecialFishModel& fish) {
        // A fish without a generator gets an empty tier, and its purchase is still reported. The
        // lambda captures nothing, so both handlers below can keep their own copy after Start has
        // returned.
        const Economy::Generators::GeneratorModel* floor = fish.Generator();
        return floor != nullptr ? Platform::Engine::Current().GetLocalisation().Translate(floor->NameTerm())
                                : std::string();
    };
    _purchase = Screens::Progress::SpecialFishDealPanel::OnPurchase().Subscribe(
        [this, tierOf](Game::SpecialFishModel& fish, Game::WeeklySpecialFishesModule&) {
            InfoSpecialFishPurchase(fish.NameTerm(), tierOf(fish), "GEMS");
        });
    // Kept apart from the purchase above because this event passes the fish alone, and because no
    // gems change hands.
    _adRewarded =
        Screens::Progress::SpecialFishDealPanel::OnAdRewarded().Subscribe([this, tierOf](Game::SpecialFishModel& fish) {
            InfoSpecialFishPurchase(fish.NameTerm(), tierOf(fish), "ADS");
        });
}

void GeneralPurchaseAnalyticsController::OnDestroy()
{
    _applied = {};
    _purchase = {};
    _adRewarded = {};
}

// --- Levels ---

void LevelAnalyticsController::Deserialize(const Platform::FieldReader& fields)
{
    AnalyticsController::Deserialize(fields);
    ReadAsset(fields, "_prestigeModule", _prestigeModule);
}

void LevelAnalyticsController::InfoPrestigeAvailable()
{
    Send(LEVEL_AVAILABLE, {});
}

void LevelAnalyticsController::InfoPrestige()
{
    Send(LEVEL_UP, {});
}

void LevelAnalyticsController::Start()
{
    // Both level events come from the same controller, so they are subscribed together or, when
    // the module or its controller is missing, not at all.
    WhenReady(_prestigeModule.Get(), [this]() {
        Economy::Prestige::PrestigeModule* module = _prestigeModule.Get();
        if (module == nullptr || module->Controller() == nullptr)
        {
            return;
        }
        _available = module->Controller()->OnPrestigeAvailable().Subscribe([this]() { InfoPrestigeAvailable(); });
        _prestige = module->Controller()->OnPrestige().Subscribe([this]() { InfoPrestige(); });
    });
}

void LevelAnalyticsController::OnDestroy()
{
    _available = {};
    _prestige = {};
}

// --- Spin wheel ---

void LuckyWheelSpinAnalyticsController::InfoSpinWheelAd()
{
    // Both kinds of spin go out under one event name, with SPIN_TYPE as the only difference, so
    // spins can be totalled or split by how they were paid.
    Send(LUCKY_WHEEL_SPIN, {{SPIN_TYPE, "ADS"}});
}

void LuckyWheelSpinAnalyticsController::InfoSpinWheelTicket()
{
    Send(LUCKY_WHEEL_SPIN, {{SPIN_TYPE, "TICKET"}});
}

void LuckyWheelSpinAnalyticsController::Start()
{
    _ad = Screens::Rewards::SpinWheelScreen::OnSpinWheelAd().Subscribe([this]() { InfoSpinWheelAd(); });
    _ticket = Screens::Rewards::SpinWheelScreen::OnSpinWheelTicket().Subscribe([this]() { InfoSpinWheelTicket(); });
}

void LuckyWheelSpinAnalyticsController::OnDestroy()
{
    _ad = {};
    _ticket = {};
}

// --- Missions ---

void MissionsAnalyticsController::Deserialize(const Platform::FieldReader& fields)
{
    AnalyticsController::Deserialize(fields);
    ReadAsset(fields, "_missionsModule", _missionsModule);
}

void MissionsAnalyticsController::InfoMissionComplete(const std::string& missionKey)
{
    Send(MISSION_COMPLETE, {{MISSION_ID, missionKey}});
}

void MissionsAnalyticsController::Start()
{
    // The mission events belong to the module's controller and not to a static event, so the
    // subscription has to wait for the module.
    WhenReady(_missionsModule.Get(), [this]() {
        Engagement::Missions::MissionsModule* module = _missionsModule.Get();
        if (module == nullptr || module->Controller() == nullptr)
        {
            return;
        }
        _taken = module->Controller()->OnTakeMissionReward().Subscribe(
            [this](Engagement::Missions::Mission& mission, Framework::IRewardController*) {
                // A mission without a model has no key to report, so nothing is sent. The pearl
                // report of the same event is separate and does not depend on this check.
                if (const auto* model = mission.Model())
                {
                    InfoMissionComplete(model->Key());
                }
            });
    });
}

void MissionsAnalyticsController::OnDestroy()
{
    _taken = {};
}

// --- Special events ---

void SpecialEventAnalyticsController::InformPlaySpecialEvent()
{
    Send(SPECIAL_EVENT_OPEN, {});
}

void SpecialEventAnalyticsController::InformRedeemSpecialEvent()
{
    Send(SPECIAL_EVENT_REDEEM, {});
}

void SpecialEventAnalyticsController::Start()
{
    // Both sources are static events, so they can be subscribed without a module or a running game
    // state manager at hand.
    _play = Game::GameStateManager::OnPlaySpecialEvent().Subscribe([this]() { InformPlaySpecialEvent(); });
    _redeem = Game::GameStateManager::OnRedeemSpecialEvent().Subscribe([this]() { InformRedeemSpecialEvent(); });
}

void SpecialEventAnalyticsController::OnDestroy()
{
    _play = {};
    _redeem = {};
}

// --- Pearls spent and earned ---

void VirtualCurrencyAnalyticsController::Deserialize(const Platform::FieldReader& fields)
{
    AnalyticsController::Deserialize(fields);
    // The two modules are used at different times: this one is looked at only when an offline
    // multiplier is bought, while the missions module is waited for in Start.
    ReadAsset(fields, "_generatorsModule", _generatorsModule);
    ReadAsset(fields, "_missionsModule", _missionsModule);
}

// Spending and earning differ only in the event name and in the parameter that says what the
// pearls went to or came from. The value is passed on as given in both cases, so the event name
// carries the direction and not a minus sign.
void VirtualCurrencyAnalyticsController::SendHardCurrencySpend(
    const Economy::CurrencyModel* currency, int value, const std::string& itemName)
{
    SendHardCurrency(SPEND_VIRTUAL_CURRENCY, currency, value, ITEM_NAME, itemName);
}

void VirtualCurrencyAnalyticsController::SendHardCurrencyEarn(
    const Economy::CurrencyModel* currency, int value, const std::string& sourceId)
{
    SendHardCurrency(EARN_VIRTUAL_CURRENCY, currency, value, SOURCE_ID, sourceId);
}

void VirtualCurrencyAnalyticsController::SendHardCurrency(
    const char* event, const Economy::CurrencyModel* currency, int value, const char* what,
    const std::string& whatValue)
{
    AnalyticsManager* manager = Manager();
    // The one gate for all currency reports. Callers pass whatever currency they have, null
    // included, and rely on this check to drop everything that is not hard currency.
    if (manager == nullptr || currency == nullptr || currency->CurrencyType() != Economy::CurrencyTypes::HARD)
    {
        return;
    }
    auto wrapper = manager->GetParametersWrapper();
    (void)wrapper->Add(VIRTUAL_CURRENCY_NAME, currency->Key());
    (void)wrapper->Add(VALUE, value);
    (void)wrapper->Add(what, whatValue);
    manager->SendEvent(event, std::move(wrapper));
}

// Reports the pearls in a reward, if it holds any. With base set, the amount is the one stored in
// the reward itself; otherwise it is the controller's current value, which may differ from it. The
// multiplier is applied on top of either.
void VirtualCurrencyAnalyticsController::EarnFromReward(
    Framework::IRewardController* reward, const std::string& sourceId, int multiplier, bool base)
{
    // A random reward is swapped for the one it picked, as only that was given. If nothing was
    // picked yet, reward becomes null, the cast below yields null too, and no event is sent.
    if (auto* random = dynamic_cast<Framework::RandomRewardController*>(reward))
    {
        reward = random->PickedReward() != nullptr ? random->PickedReward()->RewardController() : nullptr;
    }
    const auto* currency = dynamic_cast<Economy::CurrencyRewardController*>(reward);
    // Rewards that are not currency end here without a report, so callers need not sort them out
    // beforehand.
    if (currency == nullptr)
    {
        return;
    }
    const double amount = base ? currency->Reward().CurrencyValue() : currency->CurrencyValue();
    // Clamped once before the multiplication and again after it. The product is made in double, so
    // it cannot overflow on the way: 2000000000 times 2 is 4000000000 there, too large for an
    // int32_t until the second clamp brings it back into range. In the plain case 50 times 3 is
    // sent as 150.
    const int32_t value = AnalyticsManager::ClampedAmount(amount);
    SendHardCurrencyEarn(
        ModelOf(currency->Currency()),
        AnalyticsManager::ClampedAmount(static_cast<double>(value) * multiplier),
        sourceId);
}

void VirtualCurrencyAnalyticsController::Start()
{
    // The subscriptions share one list, since none of them has to be dropped on its own. OnDestroy
    // clears them together.
    _subscriptions.push_back(Screens::Offers::OfflineRewardScreen::OnPurchaseMultiplier().Subscribe([this]() {
        // The module is cast when the purchase happens and not in Start, so the cost and currency
        // are read from the settings as they are at that moment. If the module is missing or of
        // another type, nothing is reported.
        auto* generators = dynamic_cast<Economy::Generators::GeneratorsModule*>(_generatorsModule.Get());
        if (generators == nullptr)
        {
            return;
        }
        const auto& settings = generators->Settings();
        SendHardCurrencySpend(
            ModelOf(settings.OfflineRewardMultiplierPurchaseCurrency()),
            AnalyticsManager::ClampedAmount(settings.OfflineRewardMultiplierPurchaseCost()),
            "OFFLINE");
    }));
    _subscriptions.push_back(Screens::Shop::ShopScreen::OnTimeJumpPurchase().Subscribe([this](Game::TimeJump& jump) {
        // A time jump without a price has cost nothing that could be reported, so it is skipped.
        if (const Economy::CurrencyPrice* price = jump.Price())
        {
            SendHardCurrencySpend(
                ModelOf(price->Currency()),
                AnalyticsManager::ClampedAmount(price->Ammount()),
                "TIMEJUMP_" + jump.Key());
        }
    }));
    _subscriptions.push_back(
        Screens::Shop::ShopScreen::OnCurrencyPackPurchase().Subscribe([this](Game::CurrencyPack* pack) {
            // The event can carry no pack. The check also protects the key, which is read to build
            // the source name.
            if (pack != nullptr)
            {
                SendHardCurrencyEarn(ModelOf(pack->Currency()), pack->RewardValue(), "HARDCURRENCYPACK_" + pack->Key());
            }
        }));
    // Wheel rewards may be random ones, which EarnFromReward resolves to the picked reward. The
    // controller's current value is reported, with no further multiplier.
    _subscriptions.push_back(Screens::Rewards::SpinWheelScreen::OnTakeReward().Subscribe(
        [this](Framework::IRewardController& reward) { EarnFromReward(&reward, "WHEEL", 1, false); }));
    _subscriptions.push_back(Economy::Expansions::GeneratorExpansionsController::OnClaimReward().Subscribe(
        [this](
            Economy::Expansions::GeneratorExpansionsController& floor,
            const Economy::Expansions::Expansion& expansion) {
            // The currency belongs to the module and the name to the generator, so both are needed
            // before anything can be sent. For a generator with the key K and expansion index 2
            // the source reads EXPANSION_K_2; the index is used as it is, without the shift that
            // days get.
            const Economy::Expansions::GeneratorsExpansionsModule* module = floor.Context();
            const Economy::CurrencyController* currency = module != nullptr ? module->RewardCurrency() : nullptr;
            const Economy::Generators::Generator* generator = floor.Generator();
            if (currency == nullptr || generator == nullptr)
            {
                return;
            }
            SendHardCurrencyEarn(
                currency->Model(),
                AnalyticsManager::ClampedAmount(expansion.CurrencyReward()),
                "EXPANSION_" + generator->Model().Key() + "_" + std::to_string(expansion.Index()));
        }));
    _subscriptions.push_back(Fishing::FishingGameRewardsScreen::OnHardCurrencyRewardsTake().Subscribe(
        [this](Economy::CurrencyModel* currency, double total) {
            // The model comes straight from the event and may be null or another currency; the
            // filter in SendHardCurrency deals with both.
            SendHardCurrencyEarn(currency, AnalyticsManager::ClampedAmount(total), "FISHINGGAME");
        }));
    _subscriptions.push_back(Screens::Store::WatchVideoRewardedScreen::OnWatchVideoRewarded().Subscribe(
        [this](Economy::CurrencyRewardController& reward) { EarnFromReward(&reward, "VIDEOREWARD", 1, false); }));
    _subscriptions.push_back(
        Engagement::DailyRewards::TimerActionProgresiveRewardController::OnClaimedDailyReward().Subscribe(
            [this](int dayIndex, Framework::IRewardController* reward, int multiplier) {
                // The stored amount is taken and the multiplier applied here. With a stored 50, a
                // multiplier of 2 and dayIndex 0, the report is 100 pearls from DAILY_1.
                EarnFromReward(reward, "DAILY_" + std::to_string(dayIndex + 1), multiplier, true);
            }));
    using Element = Engagement::DynamicInteractiveElements::DynamicInteractiveElement;
    // Gives the element's currency reward, or null when it is not a hard currency element, has no
    // model or holds another kind of reward. Both handlers below use it, so they agree on which
    // elements count.
    const auto elementReward = [](const Element& element) -> const Economy::CurrencyReward* {
        if (element.RewardType() != Element::ERewardType::HardCurrency || element.Model() == nullptr)
        {
            return nullptr;
        }
        return dynamic_cast<const Economy::CurrencyReward*>(element.Model()->Reward());
    };
    _subscriptions.push_back(Element::OnInteract().Subscribe([this, elementReward](Element& element) {
        if (const Economy::CurrencyReward* reward = elementReward(element))
        {
            SendHardCurrencyEarn(
                ModelOf(reward->Currency()), AnalyticsManager::ClampedAmount(reward->CurrencyValue()), "DIE");
        }
    }));
    // The amount here is the one the event passes, not the reward's own value; the reward only
    // supplies the currency. The separate source name keeps video rewards apart from plain
    // interactions.
    _subscriptions.push_back(
        Element::OnAdRewardTake().Subscribe([this, elementReward](Element& element, double adReward) {
            if (const Economy::CurrencyReward* reward = elementReward(element))
            {
                SendHardCurrencyEarn(
                    ModelOf(reward->Currency()), AnalyticsManager::ClampedAmount(adReward), "DIE_VIDEOREWARD");
            }
        }));
    _subscriptions.push_back(Screens::Shop::NoHardCurrencyScreen::OnPurchase().Subscribe(
        [this](const Economy::CurrencyModel* currency, double value) {
            SendHardCurrencyEarn(currency, AnalyticsManager::ClampedAmount(value), "DEAL_NoHardCurrency");
        }));
    _subscriptions.push_back(Screens::Shop::DealScreen::OnPurchase().Subscribe(
        [this](Engagement::Deals::DealController& deal, Framework::IRewardController* reward) {
            const std::string source = "DEAL_" + deal.Key();
            // A single currency reward is reported here and returns at once, so the same deal
            // cannot be counted again as a set below.
            if (dynamic_cast<Economy::CurrencyRewardController*>(reward) != nullptr)
            {
                EarnFromReward(reward, source, 1, true);
                return;
            }
            // A set of rewards: one event for each pearl reward in it, with the same source.
            if (const auto* rewards = dynamic_cast<const Framework::MultipleRewards*>(deal.Model().Reward()))
            {
                // The parts are read from the deal's model, so these are the stored amounts. Parts
                // that are not currency are skipped, and other currencies are dropped on sending:
                // a set of 100 pearls, 500 coins and an item gives one event, for 100.
                for (const auto& part : rewards->Rewards())
                {
                    if (const auto* currency = dynamic_cast<const Economy::CurrencyReward*>(part.get()))
                    {
                        SendHardCurrencyEarn(
                            ModelOf(currency->Currency()),
                            AnalyticsManager::ClampedAmount(currency->CurrencyValue()),
                            source);
                    }
                }
            }
        }));
    _subscriptions.push_back(Screens::Progress::SpecialImprovementPanel::OnPurchase().Subscribe(
        [this](Economy::SpecialImprovements::SpecialImprovement& improvement, double cost) {
            // The cost comes with the event, so it is the price of this purchase, while the
            // currency is looked up in the settings.
            SendHardCurrencySpend(
                ModelOf(improvement.Context().Settings().UpgradeCurrency()),
                AnalyticsManager::ClampedAmount(cost),
                "SPECIALIMPROVE_" + improvement.Model().Key());
        }));
    _subscriptions.push_back(Screens::Progress::SpecialFishDealPanel::OnPurchase().Subscribe(
        [this](Game::SpecialFishModel& fish, Game::WeeklySpecialFishesModule& weekly) {
            // The price hangs on the fish's rarity. A fish without one is still reported as
            // bought, with a cost of 0.
            const Game::SpecialFishRarity* rarity = fish.Rarity();
            SendHardCurrencySpend(
                ModelOf(weekly.Settings().PurchaseCurrency()),
                AnalyticsManager::ClampedAmount(rarity != nullptr ? rarity->CurrencyPrice() : 0.0),
                "SPECIALFISH_" + fish.Key());
        }));
    // The only source here that needs a module, so its subscription may join the list well after
    // the others, or never if there is no module.
    WhenReady(_missionsModule.Get(), [this]() {
        Engagement::Missions::MissionsModule* module = _missionsModule.Get();
        if (module == nullptr || module->Controller() == nullptr)
        {
            return;
        }
        _subscriptions.push_back(module->Controller()->OnTakeMissionReward().Subscribe(
            [this](Engagement::Missions::Mission& mission, Framework::IRewardController* reward) {
                // A missing model does not stop the report, because the pearls were earned all the
                // same. The source is then just "MISSION_" with no key after it.
                const auto* model = mission.Model();
                EarnFromReward(reward, "MISSION_" + (model != nullptr ? model->Key() : std::string()), 1, true);
            }));
    });
}

void VirtualCurrencyAnalyticsController::OnDestroy()
{
    // Drops every subscription in the list, including the mission one if it was added later.
    _subscriptions.clear();
}

} // namespace Analytics
