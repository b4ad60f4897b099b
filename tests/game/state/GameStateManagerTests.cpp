/*
 * Checks the process-wide player state that GameStateManager exposes: sessions, days, income,
 * levels, game time, payer and no-ads flags, and the counters for taps, spins and adverts. A test
 * prepares a saved record or a fake store, starts the game, causes changes through the economy,
 * the clocks or raised events, and reads back the static getters, the change events and the state
 * file. Options such as `purchases` and `withDeals` must be set before StartGame(), which reads
 * them. Restart() drops the process-wide state, so what remains afterwards came from the file.
 */
#include "engagement/interactiveelements/DynamicInteractiveElement.h"
#include "framework/pause/PauseManager.h"
#include "game/missions/GameMissionConditions.h"
#include "game/state/GameStateFixture.h"

#include <gtest/gtest.h>

namespace {

using Game::GameStateManager;
using Testing::FakePurchases;
using Testing::GameStateFixture;

class GameStateManagerTest : public testing::Test, public GameStateFixture
{
protected:
    /// The application goes to the background for `seconds` and comes back.
    void PauseFor(double seconds)
    {
        Framework::PauseManager::Instance();
        t.Engine().GetApplication().NotifyPause(true);
        // The zero-length frames around the clock change let the pause and the resume be handled
        // separately and add no time of their own.
        t.Step(0.0);
        // Engine time and wall clock move by the same amount, as they would during a real absence.
        t.Time().Advance(seconds);
        t.Wall().Advance(seconds);
        t.Engine().GetApplication().NotifyPause(false);
        t.Step(0.0);
    }

    Testing::CapturingLogSink log;
};

TEST_F(GameStateManagerTest, FirstStartIsANewPlayerInOneSession)
{
    int sessions = 0;
    // The event is static, so it can be subscribed before the module loads; the first session is
    // counted during loading.
    auto counted = GameStateManager::OnSessionChange().Subscribe([&] { sessions++; });
    const double now = Framework::TimeHelper::GetTimestamp();
    StartGame();

    EXPECT_TRUE(GameStateManager::FirstTime());
    EXPECT_EQ(GameStateManager::SessionsCount(), 1);
    EXPECT_EQ(GameStateManager::DaysPlayed(), 0u);
    EXPECT_EQ(sessions, 1);
    EXPECT_NEAR(GameStateManager::FirstOpenTimestamp(), now, 1.0);
    EXPECT_FALSE(GameStateManager::IsPayer());
}

// `secondsAgo` is the age of the save, negative when the clock was set back since. `sessions` and
// `days` are the totals expected after loading, and the last two fields say how often each change
// event must fire.
struct ReturnCase
{
    std::string name;
    double secondsAgo;
    int32_t sessions;
    uint32_t days;
    int sessionEvents;
    int dayEvents;
};

void PrintTo(const ReturnCase& c, std::ostream* os)
{
    *os << c.name;
}

class GameStateReturn : public GameStateManagerTest, public testing::WithParamInterface<ReturnCase>
{ };

// The saved player has 4 sessions and 3 days; the wall clock stands at noon UTC.
TEST_P(GameStateReturn, CountsSessionsAndDaysFromTheLastSave)
{
    const ReturnCase& c = GetParam();
    // Given to the fixture and not written here: StartGame() stamps it just before the game state
    // loads. That keeps the cases of 1800 and 1801 seconds exact.
    savedRecord = SavedPlayer(0.0);
    savedSecondsAgo = c.secondsAgo;
    int sessions = 0;
    int days = 0;
    auto s1 = GameStateManager::OnSessionChange().Subscribe([&] { sessions++; });
    auto s2 = GameStateManager::OnDaysPlayedChange().Subscribe([&] { days++; });
    StartGame();

    EXPECT_FALSE(GameStateManager::FirstTime());
    EXPECT_EQ(GameStateManager::SessionsCount(), c.sessions);
    EXPECT_EQ(GameStateManager::DaysPlayed(), c.days);
    EXPECT_EQ(sessions, c.sessionEvents);
    EXPECT_EQ(days, c.dayEvents);
    // The counters and the flow step come back whatever the clock did.
    EXPECT_EQ(GameStateManager::MaxAllGeneratorsLevel(), 7u);
    EXPECT_EQ(GameStateManager::TotalSoftCurrencyEarned(), 900.0);
    EXPECT_EQ(GameStateManager::TotalSpecialEventRedeemed(), 6);
    EXPECT_EQ(CurrentStep(), 20);
    // The session was counted after the file had been read, so a save is needed before the file
    // can show it.
    gameState->Persistence()->Save();
    EXPECT_EQ(ReadStateFile().sessionsCount, c.sessions);
}

// A session ends after more than 1800 seconds: exactly 1800 continues it, 1801 starts session 5. A
// return on a later date adds one day however long the absence, so five days still give 3 + 1 = 4.
// A save stamped in the future adds neither a session nor a day.
INSTANTIATE_TEST_SUITE_P(
    Returns, GameStateReturn,
    testing::ValuesIn(std::vector<ReturnCase>{
        {"After1800sSameSession", 1800.0, 4, 3, 0, 0},
        {"After1801sNewSession", 1801.0, 5, 3, 1, 0},
        {"NextDayOneMoreDay", 86400.0, 5, 4, 1, 1},
        {"FiveDaysLaterStillOneMoreDay", 5 * 86400.0, 5, 4, 1, 1},
        {"ClockSetBackKeepsThePlayer", -3600.0, 4, 3, 0, 0},
        {"ClockSetBackDaysKeepsThePlayer", -3 * 86400.0, 4, 3, 0, 0},
    }),
    [](const testing::TestParamInfo<ReturnCase>& row) { return row.param.name; });

TEST_F(GameStateManagerTest, ARecordWithoutRetentionFiguresStartsTheirCountNow)
{
    Game::GameStateSaveData saved = SavedPlayer(60.0);
    // The record still belongs to a known player, but the first-open time and the day count are
    // gone. Both start over at this load, without making it a first start.
    saved.retentionStats.reset();
    WriteStateFile(saved);
    StartGame();

    EXPECT_FALSE(GameStateManager::FirstTime());
    EXPECT_NEAR(GameStateManager::FirstOpenTimestamp(), Framework::TimeHelper::GetTimestamp(), 1.0);
    EXPECT_EQ(GameStateManager::DaysPlayed(), 0u);
}

TEST_F(GameStateManagerTest, ACorruptFileStartsANewPlayerAndIsKeptAside)
{
    // These bytes do not decode to a record, so loading has to fall back to a new player.
    std::ofstream(StateFile(), std::ios::binary) << "\xdd\xff\xff\xff\xff";
    StartGame();

    EXPECT_TRUE(GameStateManager::FirstTime());
    EXPECT_EQ(GameStateManager::SessionsCount(), 1);
    // The unreadable file is kept under a longer name, so the new player's saves do not overwrite
    // it.
    EXPECT_TRUE(std::filesystem::exists(t.DataDir() / "GameState_2.gd.corrupt"));
}

TEST_F(GameStateManagerTest, IncomeIncreasesAddUpAcrossFramesAndDecreasesDoNot)
{
    StartGame();
    double previousMax = -1.0;
    auto maxChanged = GameStateManager::OnMaxSoftCurrencyChange().Subscribe([&](double p) { previousMax = p; });
    // Loading may already have counted income, so the check below is relative to this value.
    const double earned = GameStateManager::TotalSoftCurrencyEarned();

    coins->Add(5);
    // A frame after each change makes the state see the two additions separately.
    t.Step();
    coins->Add(7);
    t.Step();
    coins->Substract(3);
    t.Step();

    EXPECT_EQ(GameStateManager::TotalSoftCurrencyEarned(), earned + 12.0);
    // The balance goes 10, 15, 22, 19. The maximum stays at 22, and the event carries the maximum
    // before the last rise, 15. The decrease neither raises the event nor lowers the earned total
    // of 5 + 7 = 12.
    EXPECT_EQ(GameStateManager::MaxSoftCurrency(), 10.0 + 12.0);
    EXPECT_EQ(previousMax, 10.0 + 5.0);
}

TEST_F(GameStateManagerTest, TheLowestLevelOfAllFloorsIsTheMaximumReached)
{
    StartGame();
    std::vector<uint32_t> raised;
    auto changed =
        GameStateManager::OnMaxAllGeneratorsLevelChange().Subscribe([&](uint32_t p) { raised.push_back(p); });
    for (size_t i = 0; i < 3; i++)
    {
        // The figure follows the lowest floor, so all three have to be raised before it can reach
        // 2.
        Floor(i).SetLevel(2);
    }
    t.Step();

    EXPECT_EQ(GameStateManager::MaxAllGeneratorsLevel(), 2u);
    ASSERT_FALSE(raised.empty());
    // The event passes the previous maximum. It is 0 here, so the change goes straight from 0 to 2
    // with no report of a level between.
    EXPECT_EQ(raised.back(), 0u);
}

struct SecondsCase
{
    std::string name;
    double engineSeconds;
    float gameSeconds;
};

void PrintTo(const SecondsCase& c, std::ostream* os)
{
    *os << c.name;
}

class GameStateSeconds : public GameStateManagerTest, public testing::WithParamInterface<SecondsCase>
{ };

TEST_P(GameStateSeconds, RoundsEngineTimeHalfToEvenOnTopOfTheSavedTime)
{
    WriteStateFile(SavedPlayer(60.0));
    StartGame();
    // Loading has used some engine time already, so the step covers just the rest and engine time
    // lands exactly on the half second.
    t.Step(GetParam().engineSeconds - Framework::TimeHelper::GameTime());

    EXPECT_EQ(GameStateManager::GameSeconds(), GetParam().gameSeconds);
}

// The saved player brings 100 seconds. 2.5 rounds to the even 2 and gives 102, while 3.5 rounds to
// 4 and gives 104; rounding halves up would give 103 in the first case.
INSTANTIATE_TEST_SUITE_P(
    HalfToEven, GameStateSeconds,
    testing::ValuesIn(std::vector<SecondsCase>{{"TwoAndAHalf", 2.5, 102.0f}, {"ThreeAndAHalf", 3.5, 104.0f}}),
    [](const testing::TestParamInfo<SecondsCase>& row) { return row.param.name; });

TEST_F(GameStateManagerTest, AResumeStartsANewSessionOnlyAfterHalfAnHour)
{
    StartGame();
    int sessions = 0;
    auto counted = GameStateManager::OnSessionChange().Subscribe([&] { sessions++; });

    // Ten seconds away continue the session; the 31 minutes below pass the half-hour limit and
    // start the second one.
    PauseFor(10.0);
    EXPECT_EQ(GameStateManager::SessionsCount(), 1);
    PauseFor(31 * 60.0);
    EXPECT_EQ(GameStateManager::SessionsCount(), 2);
    EXPECT_EQ(sessions, 1);
    // The pause wrote the record; the new session is in the next save.
    gameState->Persistence()->Save();
    EXPECT_EQ(ReadStateFile().sessionsCount, 2);
}

TEST_F(GameStateManagerTest, APurchaseMakesAPayerUntilTheNextStart)
{
    FakePurchases store;
    purchases = &store;
    StartGame();
    int became = 0;
    auto payer = GameStateManager::OnBecomePayer().Subscribe([&] { became++; });

    store.onPurchaseEnd.Raise(false);
    EXPECT_FALSE(GameStateManager::IsPayer());
    store.onPurchaseEnd.Raise(true);
    // The player is a payer already, so the second successful purchase raises no further event.
    store.onPurchaseEnd.Raise(true);
    EXPECT_TRUE(GameStateManager::IsPayer());
    EXPECT_EQ(became, 1);

    Restart();
    EXPECT_FALSE(GameStateManager::IsPayer());
    // The restart forgets the payer and the earlier subscriber. The next purchase therefore takes
    // the count from 1 to 2; had the old handler survived as well, it would be 3.
    auto again = GameStateManager::OnBecomePayer().Subscribe([&] { became++; });
    store.onPurchaseEnd.Raise(true);
    EXPECT_EQ(became, 2);
}

TEST_F(GameStateManagerTest, AnOwnedNoAdsProductThatWasNotSavedIsRepaired)
{
    FakePurchases store;
    store.ownedProduct = "NoAdsProduct";
    // Ownership cannot be looked up before the store connects, so the flag is still off after
    // loading.
    store.connected = false;
    purchases = &store;
    withDeals = true;
    int noAdsChanges = 0;
    auto changed = GameStateManager::OnNoAdsChange().Subscribe([&] { noAdsChanges++; });
    StartGame();
    EXPECT_FALSE(GameStateManager::NoAds());

    store.connected = true;
    store.onConnect.Raise();
    // By the second connection the flag is set, so the repair does not raise the change again.
    store.onConnect.Raise();

    EXPECT_TRUE(GameStateManager::NoAds());
    EXPECT_EQ(noAdsChanges, 1);
    EXPECT_TRUE(log.Contains("WARN! No Ads was purchased but it wasn't saved in Game State Save Data"));
    EXPECT_TRUE(deals->Controller()->IsMarkedAsPurchased("NoAds"));
}

TEST_F(GameStateManagerTest, WithoutAStoreProviderTheRepairIsSkipped)
{
    FakePurchases store;
    store.hasProvider = false;
    store.ownedProduct = "NoAdsProduct";
    purchases = &store;
    StartGame();

    // Without a provider the check stops before asking for the connection, so the owned product
    // has no effect.
    EXPECT_EQ(store.connectedAsked, 0);
    EXPECT_FALSE(GameStateManager::NoAds());
}

TEST_F(GameStateManagerTest, SavedNoAdsEndsTheDealAndMakesAPayer)
{
    Game::GameStateSaveData saved = SavedPlayer(60.0);
    saved.noAds = true;
    WriteStateFile(saved);
    withDeals = true;
    StartGame();

    EXPECT_TRUE(GameStateManager::NoAds());
    // The saved flag is enough to make a payer at loading; no purchase event is needed.
    EXPECT_TRUE(GameStateManager::IsPayer());
    EXPECT_TRUE(deals->Controller()->IsMarkedAsPurchased("NoAds"));
}

TEST_F(GameStateManagerTest, SettersRaiseOnlyOnAChange)
{
    int tutorial = 0;
    int noAds = 0;
    auto s1 = GameStateManager::OnTutorialActiveChange().Subscribe([&] { tutorial++; });
    auto s2 = GameStateManager::OnNoAdsChange().Subscribe([&] { noAds++; });
    // No game is started: the setters work on process-wide flags, which the fixture's constructor
    // has put back to false. Setting false is therefore no change.
    GameStateManager::SetIsTutorialActive(false);
    GameStateManager::SetNoAds(false);
    GameStateManager::SetIsTutorialActive(true);
    GameStateManager::SetIsTutorialActive(true);
    GameStateManager::SetNoAds(true);
    GameStateManager::SetNoAds(true);

    EXPECT_EQ(tutorial, 1);
    EXPECT_EQ(noAds, 1);
}

TEST_F(GameStateManagerTest, StopSavesAndARestartTakesTheStateBack)
{
    StartGame();
    coins->Add(40);
    t.Step();
    const double earned = GameStateManager::TotalSoftCurrencyEarned();

    // Restart() stops the module first, and that stop writes the file. One minute away is within
    // the same session, so the count stays at 1.
    Restart(60.0);

    EXPECT_FALSE(GameStateManager::FirstTime());
    EXPECT_EQ(GameStateManager::TotalSoftCurrencyEarned(), earned);
    EXPECT_EQ(GameStateManager::SessionsCount(), 1);
    // Loading a player who already stands at step 2 does not run the loading steps again.
    EXPECT_EQ(CurrentStep(), 2);
}

TEST_F(GameStateManagerTest, BonusObjectTapsSpinsAndWatchedAdvertsAreCountedAndSaved)
{
    using Engagement::DynamicInteractiveElements::DynamicInteractiveElement;
    StartGame();
    int touched = 0;
    int spins = 0;
    int adverts = 0;
    auto s1 = GameStateManager::OnTotalDynamicInteractiveElementsTouchedChange().Subscribe([&] { touched++; });
    auto s2 = GameStateManager::OnTotalWheelSpinedChange().Subscribe([&] { spins++; });
    auto s3 = GameStateManager::OnTotalRewardedAdsChange().Subscribe([&] { adverts++; });

    Testing::CapturingLogSink quiet; // the bare elements have no reward to pay
    for (int i = 0; i < 2; i++)
    {
        auto& element = t.Engine().CreateGameObject("Element").AddComponent<DynamicInteractiveElement>();
        element.Interact();
        element.Interact(); // a second tap on the same object is not a second touch
        t.Step();
    }

    // The spin event needs a reward controller to pass along; this one pays nothing, so only the
    // counting is tested.
    class NoReward final : public Framework::IRewardController
    {
    public:
        bool CanBeMultiplied() const override { return false; }

        void Take() override { }

        void Take(float) override { }
    } reward;

    Game::GameMissionEvents::RaiseSpinWheelTakeReward(reward);
    Game::GameMissionEvents::RaiseWatchVideoReward();
    Game::GameMissionEvents::RaiseWatchVideoReward();

    // Two objects were tapped twice each, but only the first tap on an object counts, giving 2 and
    // not 4.
    EXPECT_EQ(GameStateManager::TotalDynamicInteractiveElementsTouched(), 2);
    EXPECT_EQ(GameStateManager::TotalWheelSpined(), 1);
    EXPECT_EQ(GameStateManager::TotalRewardedAdsCompleted(), 2);
    EXPECT_EQ(touched, 2);
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(adverts, 2);

    // The process-wide counters are reset here, so the totals below can only come from the file.
    Restart(60.0);
    EXPECT_EQ(GameStateManager::TotalDynamicInteractiveElementsTouched(), 2);
    EXPECT_EQ(GameStateManager::TotalWheelSpined(), 1);
    EXPECT_EQ(GameStateManager::TotalRewardedAdsCompleted(), 2);

    // Stopped, the state counts nothing more.
    gameState->Clear();
    Game::GameMissionEvents::RaiseWatchVideoReward();
    // Clear() ends the listening but leaves the values in place, so the total reads 2 and not 0 or
    // 3.
    EXPECT_EQ(GameStateManager::TotalRewardedAdsCompleted(), 2);
}

} // namespace

namespace {

TEST_F(GameStateManagerTest, StoppingDropsTheSubscribersOfAllButThePayerAndAdvertEvents)
{
    FakePurchases store;
    purchases = &store;
    StartGame();
    int noAds = 0;
    int payer = 0;
    auto s1 = GameStateManager::OnNoAdsChange().Subscribe([&] { noAds++; });
    auto s2 = GameStateManager::OnBecomePayer().Subscribe([&] { payer++; });

    // A scene change: the module stops and is set up again by the next scene's manager.
    gameState->Clear();
    Framework::ModulesManager next;
    next.SetItems({}, {}, {}, {gameState});
    next.Load();
    // The purchase below reaches the state through the module, so it has to be loaded again first.
    ASSERT_TRUE(t.StepUntil([&] { return next.IsLoaded(); }));

    GameStateManager::SetNoAds(true);
    store.onPurchaseEnd.Raise(true);
    // The flag did change, but its subscriber was dropped by the stop. The payer subscriber made
    // before the scene change still hears the purchase.
    EXPECT_EQ(noAds, 0);
    EXPECT_EQ(payer, 1);
}

} // namespace
