/*
 * Checks how pauses, resumes and quits of the application turn into events, stored timestamps and
 * new sessions. The fixture subscribes to each event of the pause manager and writes it to a
 * journal, so a test can compare both kind and order. Test clocks are moved by hand, which makes
 * the limit of 1800 seconds away exact to check. The last session's time is kept as text in the
 * preferences, and the tests cover how that text is written, read and rejected.
 */
#include "framework/pause/PauseManager.h"
#include "support/TestEngine.h"

#include <locale>
#include <optional>

#include <gtest/gtest.h>

using Framework::PauseManager;
using Testing::CapturingLogSink;
using Testing::TestEngine;

namespace {

/// A number format with a decimal comma and dot groups, as many devices use.
class CommaDecimals final : public std::numpunct<char>
{
protected:
    char do_decimal_point() const override { return ','; }

    char do_thousands_sep() const override { return '.'; }

    // The character with value 3, not the digit: groups of three digits.
    std::string do_grouping() const override { return "\3"; }
};

class PauseManagerTest : public testing::Test
{
protected:
    /// Finds or creates the pause manager and lets it start.
    PauseManager& Start()
    {
        PauseManager* pause = PauseManager::Instance();
        EXPECT_NE(pause, nullptr);
        // Subscribing comes before the frame step below, because the manager raises its first
        // resume, and perhaps a session change, as it starts.
        _subscriptions.push_back(pause->OnPauseChange().Subscribe(
            [this](bool p) { journal.push_back(p ? "change:true" : "change:false"); }));
        _subscriptions.push_back(pause->OnPause().Subscribe([this] { journal.push_back("pause"); }));
        _subscriptions.push_back(pause->OnResume().Subscribe([this] { journal.push_back("resume"); }));
        _subscriptions.push_back(pause->OnSessionChange().Subscribe([this] { journal.push_back("session"); }));
        t.Step(0.0); // the clocks stay where the test set them
        return *pause;
    }

    void Notify(bool paused) { t.Engine().GetApplication().NotifyPause(paused); }

    /// Both clocks move while the application is away.
    void Away(double seconds)
    {
        t.Time().Advance(seconds);
        t.Wall().Advance(seconds);
    }

    Platform::Preferences& Preferences() { return t.Engine().GetPreferences(); }

    TestEngine t;
    CapturingLogSink log;
    std::vector<std::string> journal;

private:
    // Declared last and so destroyed first, while the journal and the engine that the
    // subscriptions refer to still exist.
    std::vector<Platform::Subscription> _subscriptions;
};

struct SessionCase
{
    std::string name;
    bool atStart; // the absence is measured from the stored timestamp at start, else across a pause
    // Seconds away. Empty means that no timestamp is stored, which only a row with atStart may
    // use, since the pause branch reads the value unchecked.
    std::optional<double> away;
    bool newSession;
};

void PrintTo(const SessionCase& c, std::ostream* os)
{
    *os << c.name;
}

class PauseManagerSession : public PauseManagerTest, public testing::WithParamInterface<SessionCase>
{ };

} // namespace

TEST_P(PauseManagerSession, StartsAfterMoreThanTheAwayTime)
{
    const SessionCase& c = GetParam();
    if (c.atStart && c.away)
    {
        // Written before Start() because the manager reads the stored time as it starts.
        // Subtracting from the current timestamp places the last session that many seconds in the
        // past.
        Preferences().SetString(
            PauseManager::kLastSessionTimestampKey,
            PauseManager::FormatTimestamp(PauseManager::CurrentTimestamp() - *c.away));
    }
    PauseManager& pause = Start();
    if (!c.atStart)
    {
        Notify(true);
        Away(*c.away);
        Notify(false);
    }
    EXPECT_EQ(pause.IsNewSession(), c.newSession);
    const size_t sessions = static_cast<size_t>(std::count(journal.begin(), journal.end(), "session"));
    // The event has to agree with the flag: one session change for a new session and none
    // otherwise.
    EXPECT_EQ(sessions, c.newSession ? 1u : 0u);
}

// The limit is exclusive on both paths: 1800 seconds away keeps the session and 1801 begins a new
// one. Without a stored timestamp there is nothing to measure, so a first start does not count as
// a session change.
INSTANTIATE_TEST_SUITE_P(
    Cases, PauseManagerSession,
    testing::Values(
        SessionCase{"ResumeAfterExactly1800s", false, 1800.0, false},
        SessionCase{"ResumeAfter1801s", false, 1801.0, true}, SessionCase{"ResumeAfter5s", false, 5.0, false},
        SessionCase{"StartExactly1800sAfterTheLastPause", true, 1800.0, false},
        SessionCase{"Start1801sAfterTheLastPause", true, 1801.0, true},
        SessionCase{"StartWithoutATimestamp", true, std::nullopt, false}),
    [](const testing::TestParamInfo<SessionCase>& p) { return p.param.name; });

// The stored time lies 7200 seconds back, well over the limit. Startup raises resume without a
// pause change, then the session event. A pause with no time passing leaves the new-session flag
// set.
TEST_F(PauseManagerTest, AtStartResumeComesFirstAndTheNewSessionStays)
{
    Preferences().SetString(
        PauseManager::kLastSessionTimestampKey,
        PauseManager::FormatTimestamp(PauseManager::CurrentTimestamp() - 7200.0));
    PauseManager& pause = Start();
    EXPECT_EQ(journal, (std::vector<std::string>{"resume", "session"}));
    Notify(true);
    Notify(false);
    EXPECT_TRUE(pause.IsNewSession());
}

TEST_F(PauseManagerTest, ARepeatedPauseRaisesOnlyThePauseChange)
{
    Start();
    // Drops the events of the startup, so the journal holds just what the test causes.
    journal.clear();
    Notify(true);
    const std::string stored = Preferences().GetString(PauseManager::kLastSessionTimestampKey);
    EXPECT_EQ(stored, "3976214400") << "seconds since 1900 of the test clock's 2026-01-01";
    EXPECT_FALSE(Preferences().IsDirty()) << "saved at once";
    // Moves the clock between the two pauses; a second write would store a time 60 seconds later
    // and fail the last check.
    Away(60.0);
    Notify(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"change:true", "pause", "change:true"}));
    EXPECT_EQ(Preferences().GetString(PauseManager::kLastSessionTimestampKey), stored) << "written once";
}

// The pause event is not repeated for an application that is paused already, although the change
// event is.
TEST_F(PauseManagerTest, QuitWhilePausedRaisesOnlyThePauseChange)
{
    Start();
    Notify(true);
    journal.clear();
    t.Engine().GetApplication().Quit();
    EXPECT_EQ(journal, (std::vector<std::string>{"change:true"}));
}

// Quitting counts as a pause, so listeners that save on pause get their chance before the end.
TEST_F(PauseManagerTest, QuitWhileRunningPauses)
{
    Start();
    journal.clear();
    t.Engine().GetApplication().Quit();
    EXPECT_EQ(journal, (std::vector<std::string>{"change:true", "pause"}));
}

// Unreadable text is treated like a missing timestamp, with a log entry. The next pause replaces
// it with text that parses again.
TEST_F(PauseManagerTest, AnUnreadableTimestampIsIgnoredAndOverwritten)
{
    Preferences().SetString(PauseManager::kLastSessionTimestampKey, "1.234,5");
    PauseManager& pause = Start();
    EXPECT_FALSE(pause.IsNewSession());
    EXPECT_TRUE(log.Contains("Ignored the unreadable last session timestamp"));
    Notify(true);
    EXPECT_TRUE(PauseManager::ParseTimestamp(Preferences().GetString(PauseManager::kLastSessionTimestampKey)));
}

TEST_F(PauseManagerTest, TimestampTextIgnoresTheDeviceNumberFormat)
{
    // The locale takes ownership of the facet and deletes it, so there is no matching delete here.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals()));
    const std::string text = PauseManager::FormatTimestamp(3976214400.125);
    const std::optional<double> read = PauseManager::ParseTimestamp(text);
    const std::optional<double> withComma = PauseManager::ParseTimestamp("3976214400,125");
    const std::optional<double> grouped = PauseManager::ParseTimestamp("3.976.214.400");
    // Restored before the checks, so that neither their output nor later tests run under the
    // altered global locale.
    std::locale::global(previous);
    EXPECT_EQ(text, "3976214400.125");
    // Exact comparison works because .125 is a power of two and survives the trip through text
    // unchanged.
    EXPECT_EQ(read, 3976214400.125);
    EXPECT_FALSE(withComma);
    EXPECT_FALSE(grouped);
    // Text that names no finite number is refused, since a NaN would make each later comparison
    // with the limit false.
    EXPECT_FALSE(PauseManager::ParseTimestamp("nan"));
    EXPECT_FALSE(PauseManager::ParseTimestamp(""));
}

// A refused value leaves the default in force and is logged as an error.
TEST_F(PauseManagerTest, RefusesANegativeAwayTime)
{
    PauseManager& pause = Start();
    pause.SetAwayTimeBeforeChangeSession(-1.0f);
    EXPECT_EQ(pause.AwayTimeBeforeChangeSession(), PauseManager::kDefaultAwayTimeBeforeChangeSession);
    EXPECT_TRUE(log.Contains("[ERROR][PauseManager]"));
}

// The manager that started first stays the instance. The second gets its own start in the frame
// step, yet raises no pause, and the journal shows that the first still raises its events once.
TEST_F(PauseManagerTest, ASecondPauseManagerRaisesNothing)
{
    PauseManager& pause = Start();
    auto& second = t.Engine().CreateGameObject("Second").AddComponent<PauseManager>();
    int secondPauses = 0;
    auto subscription = second.OnPause().Subscribe([&] { secondPauses++; });
    t.Step(0.0);
    journal.clear();
    Notify(true);
    EXPECT_EQ(secondPauses, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"change:true", "pause"}));
    EXPECT_EQ(PauseManager::Instance(), &pause);
    EXPECT_TRUE(log.Contains("A second pause manager"));
}
