/*
 * Answers a purchase the coins could not pay with at most one promotion. Start waits for the
 * modules to load, then Initialize starts the schedule with the next-offer times kept in the
 * preferences. On a refusal, NotEnoughSoftCurrency gathers what can be shown now, lets Choose pick
 * a kind and move the cooldowns, saves a next-offer time that changed and calls the matching
 * Promote method. The conditions have to be right before Choose runs, because it spends the
 * cooldowns whether or not a popup then opens. The schedule itself takes time and conditions as
 * arguments and touches no engine state.
 */
#include "screens/offers/PromotionsView.h"

#include "economy/boost/TemporaryBoostController.h"
#include "economy/boost/TemporaryBoostModule.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "engagement/deals/Deal.h"
#include "engagement/deals/DealController.h"
#include "engagement/deals/DealsController.h"
#include "engagement/deals/DealsModule.h"
#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "framework/rewards/RandomHelper.h"
#include "framework/timers/TimeHelper.h"
#include "game/scene/screens/ScreenView.h"
#include "game/state/GameStateManager.h"
#include "game/state/ShopModule.h"
#include "game/state/ShopSettings.h"
#include "game/state/TimeJump.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/io/Preferences.h"
#include "platform/services/PlatformServices.h"
#include "screens/offers/PromotionScreens.h"
#include "screens/shop/DealScreen.h"

#include <cmath>

namespace Screens::Offers {

namespace {
constexpr std::string_view kLogClass = "PromotionsView";

// Leaves `out` as it was when the key is absent or the asset cannot be read; the local pointer
// keeps a failed read away from it.
template <typename T>
void ReadModule(const Platform::FieldReader& fields, std::string_view key, Platform::Ref<T>& out)
{
    T* module = nullptr;
    if (fields.Has(key) && fields.ReadAsset(key, module))
    {
        out = module;
    }
}

// This clock starts again with the app, so a time taken from it has to become a timestamp before
// it is stored, as StoreOfferTime does.
double Now()
{
    return Platform::Engine::Current().GetTime().RealtimeSinceStartup();
}
} // namespace

// ---- The schedule -----------------------------------------------------------------------------

void PromotionsSchedule::Init(double now, double nextDealOffer, double nextBoostOffer, double nextTimeJumpOffer)
{
    // The show times start afresh on each run; only the next-offer times are carried over. With
    // the default delays and `now` at 10, a boost can show after 40, a time jump after 70 and a
    // deal after 130.
    _initialized = true;
    _showDealTime = now + _delays.dealFirst;
    _showTemporaryBoostTime = now + _delays.temporaryBoostFirst;
    _showTimeJumpTime = now + _delays.timeJumpFirst;
    // A stored time that passed before this start counts as never scheduled.
    auto carried = [](double value) {
        return std::isfinite(value) && value > 0.0 ? value : 0.0;
    };
    _nextDealOfferTime = carried(nextDealOffer);
    _nextTemporaryBoostOfferTime = carried(nextBoostOffer);
    _nextTimeJumpOfferTime = carried(nextTimeJumpOffer);
}

// A next-offer time of 0 means none is scheduled: that promotion stays plain and only starts the
// wait. With the default deal delays, a deal at 130 sets it to 730, one at 500 is plain and leaves
// it, and one at 810 is an offer and moves it to 22410. An overdue offer waits for the kind's next
// promotion.
bool PromotionsSchedule::NextIsOffer(double now, double& nextOfferTime, int firstDelay, int delay)
{
    if (!(nextOfferTime > 0.0))
    {
        nextOfferTime = now + firstDelay;
        return false;
    }
    if (nextOfferTime <= now)
    {
        nextOfferTime = now + delay;
        return true;
    }
    return false;
}

PromotionsSchedule::Choice PromotionsSchedule::Choose(double now, const Conditions& conditions)
{
    Choice choice;
    // Before Init the show times are still 0, so without this check each kind that can be shown
    // would count as due.
    if (!_initialized)
    {
        return choice;
    }
    const bool dealDue = conditions.deal && now > _showDealTime;
    // The boost alone needs the network to be due, so without it only a due time jump can go ahead
    // of a deal.
    const bool boostDue = conditions.network && conditions.temporaryBoost && now > _showTemporaryBoostTime;
    const bool timeJumpDue = conditions.timeJump && now > _showTimeJumpTime;
    // A deal first; a player without network is still shown a due deal once nothing else is due.
    if (dealDue && (conditions.network || (!boostDue && !timeJumpDue)))
    {
        choice.kind = EPromotion::Deal;
    }
    else if (boostDue)
    {
        choice.kind = EPromotion::TemporaryBoost;
    }
    else if (timeJumpDue)
    {
        choice.kind = EPromotion::TimeJump;
    }
    switch (choice.kind)
    {
        case EPromotion::Deal:
            choice.offer = NextIsOffer(now, _nextDealOfferTime, _delays.dealOfferFirst, _delays.dealOffer);
            // A deal holds back all three kinds, while a boost or a time jump leaves the deal's
            // time alone, so their promotions never lengthen the wait for a deal. After a deal at
            // 130 with the default delays, a boost is due after 220, a time jump after 310 and the
            // next deal after 430.
            _showTemporaryBoostTime = now + _delays.temporaryBoost;
            _showTimeJumpTime = now + _delays.timeJump;
            _showDealTime = now + _delays.deal;
            break;
        case EPromotion::TemporaryBoost:
            choice.offer = NextIsOffer(
                now, _nextTemporaryBoostOfferTime, _delays.temporaryBoostOfferFirst, _delays.temporaryBoostOffer);
            _showTemporaryBoostTime = now + _delays.temporaryBoost;
            _showTimeJumpTime = now + _delays.timeJump;
            break;
        case EPromotion::TimeJump:
            choice.offer = NextIsOffer(now, _nextTimeJumpOfferTime, _delays.timeJumpOfferFirst, _delays.timeJumpOffer);
            _showTimeJumpTime = now + _delays.timeJump;
            _showTemporaryBoostTime = now + _delays.temporaryBoost;
            break;
        case EPromotion::None:
            break;
    }
    return choice;
}

// The list need not be sorted: the whole of it is searched, and a later entry replaces the choice
// only if it is strictly shorter and still earns more than the need. An income that exactly equals
// the need is not enough.
int PromotionsSchedule::ChooseTimeJump(
    const std::vector<int>& times, const std::function<double(int)>& incomeOf, double needed, double multiplier)
{
    int chosen = -1;
    for (size_t i = 0; i < times.size(); ++i)
    {
        const bool considered = chosen < 0 || times[i] < times[static_cast<size_t>(chosen)];
        if (considered && incomeOf(times[i]) * multiplier > needed)
        {
            chosen = static_cast<int>(i);
        }
    }
    // Nothing earns enough, so the last entry is taken whatever its length; an empty list keeps
    // -1.
    if (chosen < 0 && !times.empty())
    {
        chosen = static_cast<int>(times.size()) - 1;
    }
    return chosen;
}

// ---- The view ---------------------------------------------------------------------------------

PromotionsView::PromotionsView() = default;

PromotionsView::~PromotionsView() = default;

void PromotionsView::Start()
{
    // The member was built with the default delays, so it is built again with those in `_delays`.
    // This has to precede Initialize, as a new schedule forgets what Init set.
    _schedule = PromotionsSchedule(_delays);
    Framework::ModulesManager* manager = _modulesManager.Get();
    if (manager == nullptr || manager->IsLoaded())
    {
        Initialize();
        return;
    }
    // Until this fires `_isInitialized` stays false and refusals are ignored. The subscription is
    // dropped at the first call because a second Initialize would restart the first delays.
    _loadComplete = manager->OnLoadComplete().Subscribe([this]() {
        _loadComplete.Reset();
        Initialize();
    });
}

// Runs once the modules are ready, so the first delays count from that moment and not from the
// start of the app.
void PromotionsView::Initialize()
{
    _isInitialized = true;
    _schedule.Init(
        Now(),
        StoredOfferTime(kDealTimestampKey),
        StoredOfferTime(kTemporaryBoostTimestampKey),
        StoredOfferTime(kTimeJumpTimestampKey));
}

// Answers 0, which the schedule takes as "none", for a missing, non-finite or non-positive
// timestamp. A time from before this start is not sorted out here but by `carried` in Init.
double PromotionsView::StoredOfferTime(const char* key)
{
    auto& preferences = Platform::Engine::Current().GetPreferences();
    if (!preferences.HasKey(key))
    {
        return 0.0;
    }
    const double timestamp = static_cast<double>(preferences.GetFloat(key, 0.0f));
    if (!std::isfinite(timestamp) || timestamp <= 0.0)
    {
        return 0.0;
    }
    return Framework::TimeHelper::TimestampToRealTime(timestamp);
}

// The cast rounds, so the offer time read back in the next run can differ from the exact one this
// run goes on using.
void PromotionsView::StoreOfferTime(const char* key, double realTime)
{
    // Kept as a single-precision timestamp: steps of 256 s at today's values.
    const auto timestamp = static_cast<float>(Framework::TimeHelper::RealTimeToTimestamp(realTime));
    Platform::Engine::Current().GetPreferences().SetFloat(key, timestamp);
}

bool PromotionsView::CanPromoteBoost() const
{
    if (Game::GameStateManager::NoAds())
    {
        return false;
    }
    const Economy::Boost::TemporaryBoostModule* boost = _temporaryBoostModule.Get();
    const Engagement::RewardedActions::TimerActionRewardedModule* videos = _temporaryBoostVideoRewardedModule.Get();
    // The order matters: both modules must exist and be initialized before their controllers are
    // asked for.
    if (boost == nullptr || videos == nullptr || !boost->IsInitialized() || !videos->IsInitialized()
        || boost->Controller() == nullptr || videos->Controller() == nullptr)
    {
        return false;
    }
    // The popup's view is looked up already here, since PromoteBoost returns without showing
    // anything when it is absent, and by then Choose has moved the cooldowns.
    return !boost->Controller()->IsBoostActive() && videos->Controller()->CanTakeReward()
        && Game::ScreenView::Find(_boostPopup) != nullptr;
}

// The generators are not asked for: without them each income counts as 0, and a positive need then
// leads to the last jump of the list.
bool PromotionsView::CanPromoteTimeJump() const
{
    const Game::ShopModule* shop = _shopModule.Get();
    return shop != nullptr && shop->Settings() != nullptr && !shop->Settings()->TimeJumps().empty()
        && shop->Controller() != nullptr && Game::ScreenView::Find(_timeJumpPopup) != nullptr;
}

void PromotionsView::NotEnoughSoftCurrency(double currencyNeeded)
{
    // These exits come before Choose, so a refusal while loading, in a tutorial or with a screen
    // open uses up no cooldown.
    if (!_isInitialized || Game::GameStateManager::IsTutorialActive() || !Game::ViewManager::CurrentScreens().empty())
    {
        return;
    }
    PromotionsSchedule::Conditions conditions;
    conditions.network = Platform::PlatformServices::Current().Switches().network;
    conditions.deal = Shop::DealView::Find() != nullptr && !CandidateDeals().empty();
    conditions.temporaryBoost = CanPromoteBoost();
    conditions.timeJump = CanPromoteTimeJump();
    // Choose does not tell whether it moved a next-offer time, so the values are compared before
    // and after. It assigns at most one of them and leaves the others untouched, which makes the
    // exact comparison of doubles valid and limits writing to real changes.
    const double dealOfferBefore = _schedule.NextDealOfferTime();
    const double boostOfferBefore = _schedule.NextTemporaryBoostOfferTime();
    const double timeJumpOfferBefore = _schedule.NextTimeJumpOfferTime();
    const PromotionsSchedule::Choice choice = _schedule.Choose(Now(), conditions);
    if (_schedule.NextDealOfferTime() != dealOfferBefore)
    {
        StoreOfferTime(kDealTimestampKey, _schedule.NextDealOfferTime());
    }
    if (_schedule.NextTemporaryBoostOfferTime() != boostOfferBefore)
    {
        StoreOfferTime(kTemporaryBoostTimestampKey, _schedule.NextTemporaryBoostOfferTime());
    }
    if (_schedule.NextTimeJumpOfferTime() != timeJumpOfferBefore)
    {
        StoreOfferTime(kTimeJumpTimestampKey, _schedule.NextTimeJumpOfferTime());
    }
    switch (choice.kind)
    {
        case EPromotion::TemporaryBoost:
            PromoteBoost(choice.offer);
            break;
        case EPromotion::TimeJump:
            PromoteTimeJump(currencyNeeded, choice.offer);
            break;
        case EPromotion::Deal:
            PromoteDeal(choice.offer);
            break;
        case EPromotion::None:
            break;
    }
}

std::vector<std::pair<Engagement::Deals::DealController*, float>> PromotionsView::CandidateDeals() const
{
    std::vector<std::pair<Engagement::Deals::DealController*, float>> candidates;
    const Engagement::Deals::DealsModule* deals = _dealsModule.Get();
    if (deals == nullptr || !deals->IsInitialized() || deals->Controller() == nullptr)
    {
        return candidates;
    }
    for (Engagement::Deals::DealController* deal : deals->Controller()->UnlockedDeals())
    {
        // A player who owns the no-adverts deal is never offered it again.
        if (deal == nullptr || !deal->CanBePurchased()
            || (deal->Key() == Engagement::Deals::Deal::kNoAdsKey && Game::GameStateManager::NoAds()))
        {
            continue;
        }
        // The two lists are parallel, and entries beyond the shorter one are ignored. The first
        // usable weight for a key counts, so a repeated key cannot add a deal twice, and a weight
        // of 0 keeps a deal out.
        for (size_t i = 0; i < _elegibleDeals.size() && i < _elegibleDealsChances.size(); ++i)
        {
            const float weight = _elegibleDealsChances[i];
            if (_elegibleDeals[i] == deal->Key() && std::isfinite(weight) && weight > 0.0f)
            {
                candidates.emplace_back(deal, weight);
                break;
            }
        }
    }
    return candidates;
}

void PromotionsView::PromoteDeal(bool offer)
{
    Shop::DealView* view = Shop::DealView::Find();
    const auto candidates = CandidateDeals();
    if (view == nullptr || candidates.empty())
    {
        return;
    }
    float total = 0.0f;
    for (const auto& candidate : candidates)
    {
        total += candidate.second;
    }
    // Each deal owns a stretch of the total as long as its weight. With weights 1 and 3, a draw of
    // 2.5 is past the first, becomes 1.5 and falls within the second.
    float draw = Framework::RandomHelper::Range(0.0f, total);
    // Starts as the last candidate, for a draw that equals the total or that rounding carries past
    // every stretch.
    Engagement::Deals::DealController* chosen = candidates.back().first;
    for (const auto& candidate : candidates)
    {
        if (draw < candidate.second)
        {
            chosen = candidate.first;
            break;
        }
        draw -= candidate.second;
    }
    view->Show(*chosen, offer);
}

void PromotionsView::PromoteBoost(bool offer)
{
    Game::ScreenView* view = Game::ScreenView::Find(_boostPopup);
    if (view == nullptr)
    {
        return;
    }
    const float multiplier = offer ? _delays.temporaryBoostOfferMultiplier : 1.0f;
    view->Show<PromoteTemporaryBoostScreen>(
        [offer, multiplier](PromoteTemporaryBoostScreen& popup) { popup.Setup(offer, multiplier); });
}

void PromotionsView::PromoteTimeJump(double currencyNeeded, bool offer)
{
    Game::ScreenView* view = Game::ScreenView::Find(_timeJumpPopup);
    Game::ShopModule* shop = _shopModule.Get();
    Economy::Generators::GeneratorsModule* generators = _generatorsModule.Get();
    if (view == nullptr || shop == nullptr || shop->Settings() == nullptr)
    {
        return;
    }
    const auto& jumps = shop->Settings()->TimeJumps();
    std::vector<int> times;
    times.reserve(jumps.size());
    for (const Game::TimeJump* jump : jumps)
    {
        // A null entry counts as 0 seconds instead of being skipped, so that an index into `times`
        // also fits `jumps`.
        times.push_back(jump != nullptr ? jump->Time() : 0);
    }
    const float multiplier = offer ? _delays.timeJumpOfferMultiplier : 1.0f;
    Economy::Generators::GeneratorsController* tower = generators != nullptr ? generators->Controller() : nullptr;
    // The multiplier takes part in the choice, so an offer can settle on a shorter jump. For a
    // need of 30 and jumps that earn 20 and 40, the plain form takes the second, while doubling
    // makes the first worth 40 and enough.
    const int chosen = PromotionsSchedule::ChooseTimeJump(
        times,
        [tower](int seconds) { return tower != nullptr ? tower->GetTimeJumpPower(static_cast<float>(seconds)) : 0.0; },
        currencyNeeded,
        multiplier);
    Game::TimeJump* jump = chosen >= 0 ? jumps[static_cast<size_t>(chosen)] : nullptr;
    if (jump == nullptr)
    {
        Framework::Log::Warn(kLogClass, "No time jump to promote");
        return;
    }
    view->Show<PromoteTimeJumpScreen>(
        [jump, offer, multiplier](PromoteTimeJumpScreen& popup) { popup.Setup(*jump, offer, multiplier); });
}

void PromotionsView::OnDestroy()
{
    // Dropped before the base class cleans up, because the callback holds `this` and must not run
    // on a destroyed view.
    _loadComplete.Reset();
    Game::IPromotions::OnDestroy();
}

// The keys have to match the data letter for letter, including "_elegibleDeals" and
// "_timeJumpOfferFirstTimeDelay", which is formed unlike the other first delays. The delays reach
// the schedule only when Start copies them, whereas the multipliers are taken from `_delays` at
// each promotion.
void PromotionsView::Deserialize(const Platform::FieldReader& fields)
{
    Game::IPromotions::Deserialize(fields);
    ReadModule(fields, "_modulesManager", _modulesManager);
    ReadModule(fields, "_dealsModule", _dealsModule);
    fields.Read("_elegibleDeals", _elegibleDeals);
    fields.Read("_elegibleDealsChances", _elegibleDealsChances);
    ReadModule(fields, "_temporaryBoostModule", _temporaryBoostModule);
    ReadModule(fields, "_temporaryBoostVideoRewardedModule", _temporaryBoostVideoRewardedModule);
    ReadModule(fields, "_shopModule", _shopModule);
    ReadModule(fields, "_generatorsModule", _generatorsModule);
    fields.Read("_boostPopup", _boostPopup);
    fields.Read("_timeJumpPopup", _timeJumpPopup);
    fields.Read("_dealFirstDelay", _delays.dealFirst);
    fields.Read("_dealDelay", _delays.deal);
    fields.Read("_dealOfferFirstDelay", _delays.dealOfferFirst);
    fields.Read("_dealOfferDelay", _delays.dealOffer);
    fields.Read("_temporaryBoostFirstDelay", _delays.temporaryBoostFirst);
    fields.Read("_temporaryBoostDelay", _delays.temporaryBoost);
    fields.Read("_temporaryBoostOfferFirstDelay", _delays.temporaryBoostOfferFirst);
    fields.Read("_temporaryBoostOfferDelay", _delays.temporaryBoostOffer);
    fields.Read("_temporaryBoostOfferMultiplier", _delays.temporaryBoostOfferMultiplier);
    fields.Read("_timeJumpFirstDelay", _delays.timeJumpFirst);
    fields.Read("_timeJumpDelay", _delays.timeJump);
    fields.Read("_timeJumpOfferFirstTimeDelay", _delays.timeJumpOfferFirst);
    fields.Read("_timeJumpOfferDelay", _delays.timeJumpOffer);
    fields.Read("_timeJumpOfferMultiplier", _delays.timeJumpOfferMultiplier);
}

} // namespace Screens::Offers
