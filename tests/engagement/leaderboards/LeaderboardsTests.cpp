/*
 * Checks the path of a score from a changing value to the games service and on to its file on
 * disk. Boot() builds a fresh engine, services and module over one data directory, so calling it a
 * second time acts as a restart of the game. Two boards share one score and a third has none,
 * which shows both the fan-out and the board that stays empty. Tests change the score, step the
 * engine so that reports are handled, and then look at the best score, the log or the file. The
 * rounding of a score is checked separately, without an engine.
 */
#include "app/GameTypes.h"
#include "engagement/leaderboards/LeaderboardsModule.h"
#include "framework/modules/ModulesManager.h"
#include "platform/io/AtomicFile.h"
#include "platform/services/GamesService.h"
#include "platform/services/PlatformServices.h"
#include "support/TestEngine.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using namespace Engagement::Leaderboards;

/// A value the test sets.
class SetValue final : public Framework::IDynamicValue
{
public:
    std::unique_ptr<Framework::IDynamicValueController> GetController() override
    {
        return std::make_unique<Controller>(*this);
    }

    // Listeners receive the difference, not the new value. The value is stored before the event is
    // raised, so a listener that calls Value() already sees the new one. Setting the same value
    // again still raises, with 0.
    void Set(double value)
    {
        const double old = _value;
        _value = value;
        _onChange.Raise(value - old);
    }

private:
    class Controller final : public Framework::IDynamicValueController
    {
    public:
        explicit Controller(SetValue& owner)
            : _owner(owner)
        { }

        double Value() const override { return _owner._value; }

        Platform::Sink<double> OnValueChange() override { return Platform::Sink<double>(_owner._onChange); }

    private:
        // Controllers refer back to the SetValue and share its event, so it must outlive them. The
        // fixture therefore declares score ahead of the engine and the manager.
        SetValue& _owner;
    };

    double _value = 0.0;
    Platform::Event<double> _onChange;
};

TEST(LeaderboardController, ScoresAreWholeNumbersWithinRange)
{
    struct Case
    {
        double value;
        std::optional<int64_t> score;
    };

    // Fractions are cut towards zero, so -3.5 gives -3 and not -4. Values beyond the range,
    // infinity included, stop at the nearest limit, while NaN has no score at all. In the last row
    // the literal rounds up to 2^63 as a double, one past the largest int64_t; a plain cast would
    // be undefined there, so the limit has to be tested before converting.
    const Case cases[] = {
        {12.9, 12},
        {-3.5, -3},
        {0.0, 0},
        {1e300, std::numeric_limits<int64_t>::max()},
        {-1e300, std::numeric_limits<int64_t>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int64_t>::max()},
        {std::nan(""), std::nullopt},
        {9223372036854775807.0, std::numeric_limits<int64_t>::max()},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(LeaderboardController::ScoreOf(c.value), c.score) << c.value;
    }
}

class LeaderboardsFixture : public testing::Test
{
protected:
    // The manager works with a module owned by the engine's resources, so it has to go first.
    // Boot() keeps the same order.
    ~LeaderboardsFixture() override
    {
        manager.reset();
        engine.reset();
    }

    // Resources belong to the engine, so each call adds the sources and loads the models again.
    // What survives between calls is the data directory, the switches and the score.
    void Boot()
    {
        manager.reset();
        engine.reset();
        engine = std::make_unique<Testing::TestEngine>(Testing::TestEngine::Options{}, data.Path());
        App::RegisterGameTypes(Engine());
        Platform::PlatformServices::Install(std::make_unique<Platform::PlatformServices>(data.Path(), switches));
        auto& resources = Engine().GetResources();
        resources.AddSource("Income", R"({"type": "LeaderboardModel", "fields": {"_androidId": "income"}})");
        resources.AddSource("IncomeToo", R"({"type": "LeaderboardModel", "fields": {"_androidId": "income-2"}})");
        resources.AddSource("Silent", R"({"type": "LeaderboardModel", "fields": {"_androidId": "silent"}})");
        resources.AddSource("LeaderboardsSettings", R"({"type": "LeaderboardsSettings", "fields": {
            "_androidProvider": {"type": "GamesServiceLeaderboardsProvider"},
            "_leaderboards": ["Income", "IncomeToo", "Silent"]}})");
        resources.AddSource(
            "Leaderboards", R"({"type": "LeaderboardsModule", "fields": {"_settings": "LeaderboardsSettings"}})");
        // Bound before the manager loads the module. Silent gets no score on purpose and must
        // never report one.
        resources.Load<LeaderboardModel>("Income")->SetDynamicScore(&score);
        resources.Load<LeaderboardModel>("IncomeToo")->SetDynamicScore(&score);
        module = resources.Load<LeaderboardsModule>("Leaderboards");
        manager = std::make_unique<Framework::ModulesManager>();
        manager->SetItems({}, {}, {}, {module});
        manager->Load();
        ASSERT_TRUE(engine->StepUntil([&] { return manager->IsLoaded(); }));
    }

    Platform::Engine& Engine() { return engine->Engine(); }

    Platform::GamesService& Games() { return Platform::PlatformServices::Current().Games(); }

    Testing::TempDir data;
    Platform::ServicesSwitches switches;
    SetValue score;
    std::unique_ptr<Testing::TestEngine> engine;
    std::unique_ptr<Framework::ModulesManager> manager;
    LeaderboardsModule* module = nullptr;
};

TEST_F(LeaderboardsFixture, EveryChangeIsReportedToEachBoardAndTheBestIsKept)
{
    score.Set(7.0);
    Boot();
    engine->Step();
    EXPECT_FALSE(Games().BestScore("income").has_value()) << "the value at start-up is not reported";
    Testing::CapturingLogSink log;
    score.Set(12.9);
    engine->Step();
    EXPECT_EQ(Games().BestScore("income"), 12);
    EXPECT_EQ(Games().BestScore("income-2"), 12);
    EXPECT_FALSE(Games().BestScore("silent").has_value());
    EXPECT_TRUE(log.Contains("Score [12] reported successfull to income"));
    // Both changes come before one step: 5 is reported but is lower than 12, and NaN is only
    // logged.
    score.Set(5.0);
    score.Set(std::nan(""));
    engine->Step();
    EXPECT_EQ(Games().BestScore("income"), 12) << "a lower score leaves the best";
    EXPECT_TRUE(log.Contains("is not a number"));
    // The kept scores are still there for the next run.
    Boot();
    EXPECT_EQ(Games().BestScore("income-2"), 12);
}

// A player climbing fast makes a new best every frame: the first is kept at once, the others of
// that minute in one write at its end, and the last one still when the game goes.
TEST_F(LeaderboardsFixture, NewBestsOfAMinuteAreKeptInOneWrite)
{
    Boot();
    // Reads the file itself, because the service already answers with a best score that has not
    // been written yet. -1 means the file has no entry for the board.
    const auto kept = [&]() {
        std::ifstream in(data.Path() / std::string(Platform::GamesService::kLeaderboardsFile));
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str(), nullptr, false).value("income", int64_t{-1});
    };
    // A write ends in a rename, so the growth from this baseline counts the writes made by the
    // test.
    const uint64_t renames = Platform::AtomicFile::Counts().renames;
    score.Set(10.0);
    engine->Step();
    EXPECT_EQ(kept(), 10);
    // Thirty new bests, one per second, from 11 to 40. None may reach the file yet, so it still
    // holds 10.
    for (int i = 11; i <= 40; i++)
    {
        score.Set(i);
        engine->Step(1.0);
    }
    EXPECT_EQ(Games().BestScore("income"), 40);
    EXPECT_EQ(kept(), 10) << "the minute has not ended";
    // Thirty seconds were spent in the loop and thirty more end the minute. That makes two writes
    // in total: 10 at once, and 40 standing for all the bests in between.
    engine->Step(30.0);
    engine->Step();
    EXPECT_EQ(kept(), 40);
    EXPECT_EQ(Platform::AtomicFile::Counts().renames - renames, 2u);
    score.Set(41.0);
    engine->Step();
    // The restart ends the run without waiting for another minute, so 41 must be written on the
    // way out and read back by the new services.
    Boot();
    EXPECT_EQ(kept(), 41);
    EXPECT_EQ(Games().BestScore("income"), 41);
}

TEST_F(LeaderboardsFixture, ARefusedReportIsAWarningAndAStoppedModuleReportsNothing)
{
    switches.leaderboardsFail = true;
    Boot();
    Testing::CapturingLogSink log;
    score.Set(3.0);
    engine->Step();
    EXPECT_TRUE(log.Contains("[WARN][GamesServiceLeaderboardController] Failed to report score [3] to income"));
    EXPECT_FALSE(Games().BestScore("income").has_value());
    module->Stop();
    // The earlier warning contains the word "report" too, so it has to be cleared before checking
    // that the stopped module stays silent.
    log.Clear();
    score.Set(4.0);
    engine->Step();
    EXPECT_FALSE(log.Contains("report"));
    GamesServiceLeaderboardsProvider neverSetUp;
    // Disposing a provider that was never set up must simply return; there is nothing more to
    // check.
    neverSetUp.Dispose();
}

} // namespace
