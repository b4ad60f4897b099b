/*
 * Keeps process-wide facts about the player and turns signals from other features into counters
 * and static events. The constructor takes the state from the persistence record, decides whether
 * a new session or day has begun and starts the check for an owned no-adverts product. Init then
 * subscribes to the sources, and Dispose saves and unsubscribes. Handlers write the static state
 * before they raise the matching event, so subscribers read the new value. The store and the deals
 * module may become ready later, so those steps wait on one-shot subscriptions.
 */
#include "game/state/GameStateManager.h"

#include "economy/boost/TemporaryBoostController.h"
#include "economy/boost/TemporaryBoostModule.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsProgression.h"
#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "engagement/deals/DealsModule.h"
#include "engagement/deals/NoAdsFlag.h"
#include "engagement/interactiveelements/DynamicInteractiveElement.h"
#include "engagement/timedevents/TimerEvent.h"
#include "engagement/timedevents/TimerEventsModule.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "framework/pause/PauseManager.h"
#include "framework/scenes/ScenesManager.h"
#include "framework/timers/TimeHelper.h"
#include "game/missions/GameMissionConditions.h"
#include "game/state/GameStateModule.h"
#include "game/state/GameStatePersistenceManager.h"
#include "game/state/GameStateSettings.h"
#include "game/state/IGameStatePurchases.h"

#include <cmath>
#include <limits>

namespace Game {

namespace {
constexpr std::string_view kLogClass = "GameStateManager";

// Any of the events may be drawn, so the scene of each of them counts, not only the first's.
bool InSpecialEventScene(const GameStateModule& context)
{
    const Engagement::TimedEvents::TimerEventsModule* events = context.SpecialEvents();
    const Framework::Scene* current = Framework::ScenesManager::CurrentScene();
    if (events == nullptr || current == nullptr)
    {
        return false;
    }
    for (const auto& entry : events->Settings().EventsChances())
    {
        // An entry whose pick is null or is not a scene event gives a null cast and is skipped.
        // Scenes are matched by pointer, not by name.
        const auto* event = dynamic_cast<const Engagement::TimedEvents::SceneEvent*>(entry.Pick());
        if (event != nullptr && event->GetScene() == current)
        {
            return true;
        }
    }
    return false;
}

// A lifetime counter read from a save may already stand at the top of its range.
void CountOne(int32_t& counter)
{
    // At 2147483647 the counter stays put, because one more increment of a signed integer would be
    // undefined behaviour. Callers raise their event even then.
    if (counter < std::numeric_limits<int32_t>::max())
    {
        counter++;
    }
}
} // namespace

GameStateManager::GameStateManager(GameStateModule& context)
    : _context(&context)
{
    GameStatePersistenceManager* persistence = context.Persistence();
    const double now = Framework::TimeHelper::GetTimestamp();
    // Decided once per manager from the scene current at this moment; a later scene change does
    // not update the flag until another manager is built or the values are reset.
    s_isSpecialEvent = InSpecialEventScene(context);

    GameStateSaveData record;
    double elapsed = 0.0;
    bool saved = false;
    // Without a persistence manager, saved stays false and the player is treated as new.
    if (persistence != nullptr)
    {
        record = persistence->Data();
        elapsed = persistence->SaveTimeElapsed();
        saved = persistence->RecordWasRead();
    }

    // A player is new only when no record could be read. A record saved "in the future" (the
    // device clock was set back) is the same player, away for no time at all.
    if (saved)
    {
        if (elapsed < 0.0)
        {
            Framework::Log::Warn(kLogClass, "The game state was saved after now; the clock was set back");
            elapsed = 0.0;
        }
        // The limit itself still belongs to the old session: with 4 sessions on record, an absence
        // of 1800 seconds keeps 4 and one of 1801 gives 5.
        if (elapsed > kSessionPauseAllowed)
        {
            s_sessionsCount = record.sessionsCount + 1;
            s_onSessionChange.Raise();
        }
        else
        {
            s_sessionsCount = record.sessionsCount;
        }
        s_noAds = record.noAds;
        // The deals code has its own copy of this flag, so both are written together here, as in
        // SetNoAds and ResetValues.
        Engagement::Deals::NoAdsFlag::Set(s_noAds);
        // A record without this block leaves the lifetime totals as the process holds them.
        if (record.generalStats)
        {
            const GameGeneralStatsData& stats = *record.generalStats;
            s_maxAllGeneratorsLevel = stats.maxAllGeneratorsLevel;
            s_maxSoftCurrency = stats.maxSoftCurrency;
            s_totalSoftCurrencyEarned = stats.totalSoftCurrencyEarned;
            s_totalImproveGeneratorsPurchased = stats.totalImproveGeneratorsPurchased;
            s_totalDynamicInteractiveElementsTouched = stats.totalDynamicInteractiveElementsTouched;
            s_totalTemporaryBoostAdded = stats.totalTemporaryBoostAdded;
            s_totalWheelSpined = stats.totalWheelSpined;
            s_totalRewardedAdsCompleted = stats.totalRewardedAdsCompleted;
            s_totalSpecialEventRedeemed = stats.totalSpecialEventRedeemed;
        }
        if (record.retentionStats)
        {
            const GameRetentionStatsData& retention = *record.retentionStats;
            // A missing, negative or NaN timestamp fails the comparison and is replaced by the
            // current time.
            s_firstOpenTimestamp = retention.firstOpenTimestamp > 0.0 ? retention.firstOpenTimestamp : now;
            // The base is taken only while it is still zero, because GameSeconds adds the engine's
            // running game time to it. With a base of 100 and 50 seconds played, taking a record
            // of 150 in a later manager would make GameSeconds return 200. The finite and positive
            // tests keep a damaged value from spoiling later sums.
            if (s_sessionStartGameSeconds == 0.0f && std::isfinite(retention.gameSeconds)
                && retention.gameSeconds > 0.0f)
            {
                s_sessionStartGameSeconds = retention.gameSeconds;
            }
            // Only a save on an earlier UTC date adds a day; one dated after today (clock set back)
            // does not.
            if (Framework::TimeHelper::DaysFromToday(record.saveTimestamp) > 0)
            {
                // One day is added however many dates have passed: 3 becomes 4 after a single
                // night or after a week away.
                s_daysPlayed = retention.daysPlayed + 1;
                s_onDaysPlayedChange.Raise();
            }
            else
            {
                s_daysPlayed = retention.daysPlayed;
            }
        }
        else
        {
            s_firstOpenTimestamp = now;
        }
        // At load the payer flag follows the no-adverts flag; the purchase handler set up in Init
        // can turn it on later.
        s_isPayer = s_noAds;
    }
    else
    {
        s_firstOpenTimestamp = now;
        s_sessionStartGameSeconds = 0.0f;
        s_daysPlayed = 0;
        s_sessionsCount = 1;
        // Stays true for later managers in this process, since the branch for a saved record does
        // not clear it; ResetValues does.
        s_firstTime = true;
        s_isPayer = s_noAds;
        s_onSessionChange.Raise();
    }

    // When the flag is already set the store need not be asked, and only the deal has to be
    // closed. Otherwise ownership is checked now or once purchases have initialised.
    if (s_noAds)
    {
        EndNoAdsDeal();
    }
    else if (IGameStatePurchases* purchases = context.InAppPurchases())
    {
        if (purchases->IsInitialized())
        {
            CheckPurchasesConnection();
        }
        else
        {
            _purchasesInitSubscription = purchases->OnInitialize().Subscribe([this]() {
                _purchasesInitSubscription.Reset();
                CheckPurchasesConnection();
            });
        }
    }

    // Raised last, after the record has been taken over, so handlers do not read half-loaded
    // counters.
    if (s_isSpecialEvent)
    {
        s_onPlaySpecialEvent.Raise();
    }
}

// Dropping the manager without Dispose (the engine going away) saves nothing: the module saved
// when it stopped, and the subscriptions end with their members.
GameStateManager::~GameStateManager() = default;

// Runs after the constructor, so the loaded totals are in place before live changes add to them. A
// feature that is absent is skipped and its statistics simply do not move.
void GameStateManager::Init()
{
    if (Economy::Generators::GeneratorsModule* generators = _context->Generators())
    {
        if (Economy::CurrencyController* income = generators->CollectCurrency())
        {
            _incomeSubscription = income->OnChange().Subscribe([this](double delta) { OnIncomeChange(delta); });
        }
        if (Economy::Generators::GeneratorsProgression* progression = generators->Progression())
        {
            _minLevelSubscription = progression->OnMinLevelChange().Subscribe(
                [this](uint32_t previousMinLevel) { OnMinLevelChange(previousMinLevel); });
        }
    }
    if (Economy::Improvements::GeneralImprovementsModule* improvements = _context->ImproveGenerators())
    {
        if (Economy::Improvements::GeneralImprovementsController* controller = improvements->Controller())
        {
            _improvementsSubscription = controller->OnImprovementPurchase().Subscribe(
                [](const std::vector<Economy::Improvements::Improvement*>& bought) {
                    // One event covers a whole purchase: buying three improvements together adds 3
                    // and raises the event once, with 3.
                    const auto count = static_cast<int32_t>(bought.size());
                    s_totalImproveGeneratorsPurchased += count;
                    s_onTotalImproveGeneratorsPurchasedChange.Raise(count);
                });
        }
    }
    if (Economy::Boost::TemporaryBoostModule* boost = _context->TemporaryBoost())
    {
        if (Economy::Boost::TemporaryBoostController* controller = boost->Controller())
        {
            _boostSubscription = controller->OnActiveBoostAdded().Subscribe([](float) {
                CountOne(s_totalTemporaryBoostAdded);
                s_onTotalTemporaryBoostAddedChange.Raise();
            });
        }
    }
    IGameStatePurchases* purchases = _context->InAppPurchases();
    if (purchases != nullptr && purchases->HasProvider())
    {
        _purchaseEndSubscription = purchases->OnInAppPurchaseEnd().Subscribe([](bool complete) {
            // Only the first completed purchase raises the event; failed ones and those of an
            // existing payer are ignored.
            if (complete && !s_isPayer)
            {
                s_isPayer = true;
                s_onBecomePayer.Raise();
            }
        });
    }
    // A bonus object raises its tap once, and every tapped object pays.
    _elementTouchedSubscription =
        Engagement::DynamicInteractiveElements::DynamicInteractiveElement::OnInteract().Subscribe(
            [](Engagement::DynamicInteractiveElements::DynamicInteractiveElement&) {
                CountOne(s_totalDynamicInteractiveElementsTouched);
                s_onTotalDynamicInteractiveElementsTouchedChange.Raise();
            });
    _wheelSpinSubscription = GameMissionEvents::OnSpinWheelTakeReward().Subscribe([](Framework::IRewardController&) {
        CountOne(s_totalWheelSpined);
        s_onTotalWheelSpinedChange.Raise();
    });
    _watchVideoSubscription = GameMissionEvents::OnWatchVideoReward().Subscribe([]() {
        CountOne(s_totalRewardedAdsCompleted);
        s_onTotalRewardedAdsChange.Raise();
    });
    if (Framework::PauseManager* pause = Framework::PauseManager::Instance())
    {
        _pauseSubscription = pause->OnPauseChange().Subscribe([this](bool paused) { OnPauseChange(paused); });
    }
}

void GameStateManager::Dispose()
{
    // The static events are shared between managers, so a repeated run would also drop subscribers
    // that joined after the first one.
    if (_disposed)
    {
        return;
    }
    _disposed = true;
    // Pauses are dropped before the save, so a pause change from here on can no longer save or
    // clear the record through this manager.
    _pauseSubscription.Reset();
    if (_context != nullptr)
    {
        if (GameStatePersistenceManager* persistence = _context->Persistence())
        {
            persistence->Save();
        }
    }
    // Several of these handlers touch only static state and would keep counting beside those of
    // the next manager, so that one tap would count twice.
    _incomeSubscription.Reset();
    _minLevelSubscription.Reset();
    _improvementsSubscription.Reset();
    _boostSubscription.Reset();
    _dealsInitSubscription.Reset();
    _purchasesInitSubscription.Reset();
    _connectSubscription.Reset();
    _purchaseEndSubscription.Reset();
    _elementTouchedSubscription.Reset();
    _wheelSpinSubscription.Reset();
    _watchVideoSubscription.Reset();

    // The rewarded-advert and payer events keep their subscribers across scene changes.
    s_onSessionChange.Clear();
    // Clearing removes other code's subscribers as well; they have to subscribe again to hear
    // later changes.
    s_onTutorialActiveChange.Clear();
    s_onMaxAllGeneratorsLevelChange.Clear();
    s_onMaxSoftCurrencyChange.Clear();
    s_onTotalImproveGeneratorsPurchasedChange.Clear();
    s_onTotalTemporaryBoostAddedChange.Clear();
    s_onTotalDynamicInteractiveElementsTouchedChange.Clear();
    s_onTotalWheelSpinedChange.Clear();
    s_onNoAdsChange.Clear();
    s_onDaysPlayedChange.Clear();
    s_onPlaySpecialEvent.Clear();
    s_onRedeemSpecialEvent.Clear();
}

void GameStateManager::SetIsTutorialActive(bool active)
{
    if (s_isTutorialActive != active)
    {
        s_isTutorialActive = active;
        s_onTutorialActiveChange.Raise();
    }
}

void GameStateManager::CountSpecialEventRedeemed()
{
    CountOne(s_totalSpecialEventRedeemed);
    s_onRedeemSpecialEvent.Raise();
}

// Both copies of the flag change before the event is raised. The deal is not closed here;
// CheckNonConsumablePurchases does that itself after calling this.
void GameStateManager::SetNoAds(bool noAds)
{
    if (s_noAds != noAds)
    {
        s_noAds = noAds;
        Engagement::Deals::NoAdsFlag::Set(noAds);
        s_onNoAdsChange.Raise();
    }
}

// With a base of 100, a game time of 2.5 gives 102 and one of 3.5 gives 104.
float GameStateManager::GameSeconds()
{
    // nearbyint rounds halves to even in the default rounding mode.
    return s_sessionStartGameSeconds + static_cast<float>(std::nearbyint(Framework::TimeHelper::GameTime()));
}

// Changes values without raising events. Zeroing the play-time base matters to the constructor,
// which takes the saved time only when the base is zero.
void GameStateManager::ResetValues()
{
    s_firstOpenTimestamp = 0.0;
    s_sessionStartGameSeconds = 0.0f;
    s_daysPlayed = 0;
    s_sessionsCount = 0;
    s_isTutorialActive = false;
    s_totalRewardedAdsCompleted = 0;
    s_totalSoftCurrencyEarned = 0.0;
    s_maxSoftCurrency = 0.0;
    s_maxAllGeneratorsLevel = 0;
    s_totalImproveGeneratorsPurchased = 0;
    s_totalDynamicInteractiveElementsTouched = 0;
    s_totalTemporaryBoostAdded = 0;
    s_totalWheelSpined = 0;
    s_totalSpecialEventRedeemed = 0;
    s_isPayer = false;
    s_noAds = false;
    Engagement::Deals::NoAdsFlag::Set(false);
    s_isSpecialEvent = false;
    s_firstTime = false;
}

void GameStateManager::ResetProcessState()
{
    ResetValues();
    // Comes after ResetValues, which itself writes false to this flag.
    Engagement::Deals::NoAdsFlag::Reset();
    s_onSessionChange.Clear();
    s_onTutorialActiveChange.Clear();
    s_onMaxAllGeneratorsLevelChange.Clear();
    s_onMaxSoftCurrencyChange.Clear();
    s_onTotalImproveGeneratorsPurchasedChange.Clear();
    s_onTotalTemporaryBoostAddedChange.Clear();
    s_onTotalDynamicInteractiveElementsTouchedChange.Clear();
    s_onTotalWheelSpinedChange.Clear();
    // This event and OnBecomePayer are the two that Dispose leaves alone, so they are emptied only
    // here.
    s_onTotalRewardedAdsChange.Clear();
    s_onNoAdsChange.Clear();
    s_onDaysPlayedChange.Clear();
    s_onPlaySpecialEvent.Clear();
    s_onRedeemSpecialEvent.Clear();
    s_onBecomePayer.Clear();
}

// Reached from the constructor directly or from the initialisation callback. Ownership is queried
// only once the store is connected.
void GameStateManager::CheckPurchasesConnection()
{
    IGameStatePurchases* purchases = _context->InAppPurchases();
    // Without a store provider there is nothing to ask whether the product is owned.
    if (purchases == nullptr || !purchases->HasProvider())
    {
        return;
    }
    if (purchases->IsConnected())
    {
        CheckNonConsumablePurchases();
        return;
    }
    _connectSubscription = purchases->OnConnect().Subscribe([this]() {
        // One-shot: a later reconnection does not repeat the check for this manager.
        _connectSubscription.Reset();
        CheckNonConsumablePurchases();
    });
}

void GameStateManager::CheckNonConsumablePurchases()
{
    const GameStateSettings* settings = _context->Settings();
    IGameStatePurchases* purchases = _context->InAppPurchases();
    // The store can grant the flag when the record lacks it, but a product that is not owned never
    // takes the flag away. An empty product key skips the query.
    if (!s_noAds && settings != nullptr && !settings->NoAdsProduct().empty() && purchases != nullptr
        && purchases->HasProvider() && purchases->IsProductOwned(settings->NoAdsProduct()))
    {
        Framework::Log::Event(kLogClass, "WARN! No Ads was purchased but it wasn't saved in Game State Save Data");
        SetNoAds(true);
    }
    // Tested again rather than joined to the block above, so the deal is also closed when the flag
    // was set by other means while the store was connecting.
    if (s_noAds)
    {
        EndNoAdsDeal();
    }
}

// Marks the no-adverts deal as purchased, at once if the deals module is ready and otherwise when
// it initialises.
void GameStateManager::EndNoAdsDeal()
{
    Engagement::Deals::DealsModule* deals = _context->Deals();
    if (deals == nullptr)
    {
        return;
    }
    const GameStateSettings* settings = _context->Settings();
    // The key is copied into the deferred callback, which therefore does not need the settings
    // when it runs.
    const std::string key = settings != nullptr ? settings->NoAdsDealKey() : std::string("NoAds");
    if (deals->IsInitialized())
    {
        if (Engagement::Deals::DealsController* controller = deals->Controller())
        {
            controller->MarkDealAsPurchasedByKey(key);
        }
        return;
    }
    _dealsInitSubscription = deals->OnInitialize().Subscribe([this, key]() {
        _dealsInitSubscription.Reset();
        // The module and its controller are looked up again when the callback runs instead of
        // being kept as raw pointers from the earlier call.
        if (Engagement::Deals::DealsModule* ready = _context->Deals())
        {
            if (Engagement::Deals::DealsController* controller = ready->Controller())
            {
                controller->MarkDealAsPurchasedByKey(key);
            }
        }
    });
}

void GameStateManager::OnIncomeChange(double delta)
{
    // Written as a negation so that NaN is rejected along with zero and spending; a single NaN
    // would otherwise stick in the running total.
    if (!(delta > 0.0))
    {
        return;
    }
    s_totalSoftCurrencyEarned += delta;
    const Economy::CurrencyController* income = _context->GeneratorsIncomeCurrency();
    // The total sums gains while the maximum follows the balance. From a balance of 0, earning
    // 120, spending 100 and earning 30 gives a total of 150 but a maximum of 120, provided the
    // balance is updated before the change is reported.
    if (income != nullptr && income->Value() > s_maxSoftCurrency)
    {
        const double previous = s_maxSoftCurrency;
        s_maxSoftCurrency = income->Value();
        s_onMaxSoftCurrencyChange.Raise(previous);
    }
}

void GameStateManager::OnMinLevelChange(uint32_t previousMinLevel)
{
    const Economy::Generators::GeneratorsModule* generators = _context->Generators();
    const Economy::Generators::GeneratorsProgression* progression =
        generators != nullptr ? generators->Progression() : nullptr;
    // The stored level only rises. With a stored 5, a move from 3 to 4 does nothing, while a move
    // from 3 to 6 stores 6 and raises the event with 3, the level reported by the generators, not
    // the stored 5.
    if (progression != nullptr && progression->MinLevel() > s_maxAllGeneratorsLevel)
    {
        s_maxAllGeneratorsLevel = progression->MinLevel();
        s_onMaxAllGeneratorsLevelChange.Raise(previousMinLevel);
    }
}

void GameStateManager::OnPauseChange(bool pause)
{
    const Framework::ModulesManager* manager = _context != nullptr ? _context->GetModulesManager() : nullptr;
    GameStatePersistenceManager* persistence = _context != nullptr ? _context->Persistence() : nullptr;
    // Before the modules are loaded, a pause neither saves nor counts a session.
    if (manager == nullptr || !manager->IsLoaded() || persistence == nullptr)
    {
        return;
    }
    if (pause)
    {
        persistence->Save();
        return;
    }
    // The save made on pausing marks when the absence began: paused at 1000 and resumed at 2801 is
    // 1801 seconds, hence a new session. A clock set back gives a negative absence and counts
    // nothing.
    const double away = Framework::TimeHelper::GetTimestamp() - persistence->Data().saveTimestamp;
    if (away > kSessionPauseAllowed)
    {
        s_sessionsCount++;
        s_onSessionChange.Raise();
    }
    // Must follow the calculation above, which still reads the saved timestamp.
    persistence->Clear();
}

} // namespace Game
