/*
 * Drives the timed-event cycle from cooldown through available and active to its end, within one
 * run and across restarts on the same save folder. Boot writes the settings as JSON, loads the
 * module and attaches listeners that note signals in a journal; the tests let time pass with Wait,
 * act through the controller, then compare state, journal and saved record. A second group feeds
 * remote records straight to the settings without a running cycle, and others check how the save
 * record is encoded and decoded.
 */
#include "../EngagementModuleFixture.h"
#include "engagement/timedevents/TimerEvent.h"
#include "engagement/timedevents/TimerEventsController.h"
#include "engagement/timedevents/TimerEventsModule.h"
#include "engagement/timedevents/TimerEventsPersistenceManager.h"
#include "engagement/timedevents/TimerEventsSaveData.h"
#include "engagement/timedevents/TimerEventsSettings.h"
#include "framework/rewards/RandomHelper.h"
#include "support/CorruptInputs.h"
#include "support/SaveFiles.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace Engagement::TimedEvents;
using State = TimerEventsController::EEventState;
using Strings = std::vector<std::string>;

/// An event that only counts the times the player entered it.
class CountingEvent final : public TimerEvent
{
public:
    void Begin() override
    {
        begun++;
        RaiseStartEvent();
    }

    int begun = 0;
};

// Boot turns the flags into settings JSON and hands remote to FromJson when it is not empty. Tests
// use designated initializers, which must follow declaration order, so reordering the fields can
// stop their calls from compiling.
struct CycleOptions
{
    bool repeat = true;
    bool autoBegin = false;
    bool useAvailable = true;
    bool autoFinish = false;
    std::string remote = {};
};

// Lengths in seconds. Boot cuts them to whole numbers for the JSON, so a fraction here would be
// lost and the waits would no longer match.
constexpr double kCooldown = 100.0;
constexpr double kAvailable = 50.0;
constexpr double kActive = 200.0;

/// A timed-events module with three events in its own data folder; `Restart` is a new process on
/// the same folder, `away` seconds of wall-clock time later.
class TimerEventsFixture : public Testing::EngagementModuleFixture
{
protected:
    // Order matters: types and sources are registered before Load, the remote record is applied
    // before the cycle starts, and the setup listener is attached before LoadModule so that
    // signals raised while starting reach the journal. Fatal assertions need a void function, so
    // the module is handed over through the member.
    void Boot(CycleOptions options = {})
    {
        _options = options;
        auto& resources = StartEngine();
        Engine().AssetTypes().Register<CountingEvent>("CountingEvent");
        for (const char* name : {"Reef", "Wreck", "Lagoon", "Trench"})
        {
            resources.AddSource(
                name, std::string(R"({"type": "CountingEvent", "fields": {"_eventName": ")") + name + R"("}})");
        }
        const auto timer = [](double seconds) {
            return R"({"type": "com.Orvanta.VantrelFramework.CountdownTimerConfig", "data": {"useRealTime": true,
                "countdownDuration": )"
                + std::to_string(static_cast<int>(seconds)) + "}}";
        };
        const auto flag = [](bool value) {
            return value ? std::string("true") : std::string("false");
        };
        // Trench is in _allTimerEvents but has no entry in _eventsChances, so draws come from
        // Reef, Wreck and Lagoon, at indexes 0 to 2, unless a remote record changes the list.
        resources.AddSource(
            "EventsSettings",
            R"({"type": "TimerEventsSettings", "fields": {
            "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2",
            "_cooldownTimer": )"
                + timer(kCooldown) + R"(, "_useAvailableTimer": )" + flag(options.useAvailable)
                + R"(, "_availableTimer": )" + timer(kAvailable) + R"(, "_autoBeginEventOnAvailable": )"
                + flag(options.autoBegin) + R"(, "_useEndTimer": true, "_endTimer": )" + timer(kActive)
                + R"(, "_autoFinish": )" + flag(options.autoFinish) + R"(, "_repeat": )" + flag(options.repeat) + R"(,
            "_eventsChances": [{"_event": "Reef", "_chances": 1}, {"_event": "Wreck", "_chances": 1},
                {"_event": "Lagoon", "_chances": 1}],
            "_allTimerEvents": ["Reef", "Wreck", "Lagoon", "Trench"]}})");
        resources.AddSource("Events", R"({"type": "TimerEventsModule", "fields": {"_settings": "EventsSettings"}})");
        module = resources.Load<TimerEventsModule>("Events");
        ASSERT_NE(module, nullptr);
        if (!options.remote.empty())
        {
            module->Settings().FromJson(options.remote);
        }
        _setup = module->OnSetup().Subscribe([this]() { Subscribe(); });
        LoadModule(*module);
    }

    // The journal is emptied between the two runs, so what it holds afterwards was raised by the
    // new one, its start included.
    void Restart(double away)
    {
        Quit(away);
        journal.clear();
        Boot(_options);
    }

    // Called from the module's setup signal, once the controller can be reached. Handles from the
    // run before belong to its controller and are dropped first.
    void Subscribe()
    {
        auto& c = *module->Controller();
        const auto name = [](TimerEvent* event) {
            return event != nullptr ? event->Key() : std::string("none");
        };
        _subscriptions.clear();
        _subscriptions.push_back(c.OnCooldownEnd().Subscribe([this]() { journal.push_back("cooldown end"); }));
        _subscriptions.push_back(
            c.OnAvailable().Subscribe([this, name](TimerEvent* e) { journal.push_back("available " + name(e)); }));
        _subscriptions.push_back(c.OnAvailableEnd().Subscribe(
            [this, name](TimerEvent* e) { journal.push_back("available end " + name(e)); }));
        _subscriptions.push_back(
            c.OnBegin().Subscribe([this, name](TimerEvent* e) { journal.push_back("begin " + name(e)); }));
        _subscriptions.push_back(
            c.OnEnd().Subscribe([this, name](TimerEvent* e) { journal.push_back("end " + name(e)); }));
    }

    void WriteSave(const TimerEventsSaveData& record) const { Testing::WriteRecord(SaveFile(), record); }

    TimerEventsSaveData ReadSave() const { return Testing::ReadRecord<TimerEventsSaveData>(SaveFile()); }

    // The name joins the resource name Events and the _versionName 2 from Boot, so these have to
    // change together.
    std::filesystem::path SaveFile() const { return _data.Path() / "Events_2.gd"; }

    TimerEventsController& Cycle() { return *module->Controller(); }

    std::vector<Platform::Subscription> _subscriptions;
    Platform::Subscription _setup;
    CycleOptions _options;
    TimerEventsModule* module = nullptr;
    Strings journal;
};

// The event is drawn when the cooldown starts, not when it ends, so the saved index can already be
// compared with it. Starting raises none of the recorded signals.
TEST_F(TimerEventsFixture, ANewRecordStartsACooldownWithADrawAndSavesIt)
{
    Boot();
    EXPECT_EQ(Cycle().State(), State::Cooldown);
    ASSERT_NE(Cycle().CurrentEvent(), nullptr);
    EXPECT_TRUE(journal.empty());
    Wait(1.0);
    const TimerEventsSaveData saved = ReadSave();
    EXPECT_EQ(saved.state, 0);
    EXPECT_EQ(saved.currentEventIndex, Cycle().CurrentEventIndex());
    EXPECT_GT(saved.currentTimerTimestamp, 0.0);
}

TEST_F(TimerEventsFixture, AFullCycleFromCooldownToTheNextCooldown)
{
    Boot();
    const std::string drawn = Cycle().CurrentEvent()->Key();
    Wait(kCooldown + 1);
    EXPECT_EQ(journal, (Strings{"cooldown end", "available " + drawn}));
    EXPECT_EQ(Cycle().State(), State::Available);
    journal.clear();

    Cycle().Begin();
    EXPECT_EQ(journal, (Strings{"begin " + drawn}));
    EXPECT_EQ(Cycle().CurrentEventSessions(), 1);
    // Entering again while active counts as another session and reaches the event's own Begin, but
    // adds no second begin entry to the journal.
    Cycle().Begin();
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(Cycle().CurrentEventSessions(), 2);
    EXPECT_EQ(dynamic_cast<CountingEvent*>(Cycle().CurrentEvent())->begun, 2);

    Wait(kActive + 1);
    EXPECT_EQ(journal.back(), "end " + drawn);
    EXPECT_EQ(Cycle().State(), State::End);
    // With autoFinish off the cycle stays at End until this call, and with repeat on it then goes
    // into a new cooldown with a new draw.
    Cycle().Finish();
    EXPECT_EQ(Cycle().State(), State::Cooldown);
    EXPECT_NE(Cycle().CurrentEvent(), nullptr);
}

// 152 seconds cover the cooldown of 100 and the window of 50. The journal then starts with
// cooldown end, available and available end, hence entry 2; rfind at position 0 tests the prefix,
// as the drawn name varies.
TEST_F(TimerEventsFixture, AnUnenteredWindowEndsAndWithRepeatDrawsAgain)
{
    Boot();
    Wait(kCooldown + kAvailable + 2);
    EXPECT_EQ(journal[2].rfind("available end", 0), 0u);
    EXPECT_EQ(Cycle().State(), State::Cooldown);
}

// Finish survives the restart and starts no new cooldown. Index -1 stands for no event, and Begin
// has to cope with that.
TEST_F(TimerEventsFixture, WithoutRepeatTheCycleFinishesForGood)
{
    Boot({.repeat = false});
    Wait(kCooldown + kAvailable + 2);
    EXPECT_EQ(Cycle().State(), State::Finish);
    EXPECT_EQ(Cycle().CurrentEventIndex(), -1);
    Cycle().Begin(); // nothing to enter
    Restart(10.0);
    EXPECT_EQ(Cycle().State(), State::Finish);
}

struct ClosedCase
{
    std::string name;
    bool autoBegin;
    State expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of the struct's raw bytes.
void PrintTo(const ClosedCase& c, std::ostream* os)
{
    *os << c.name;
}

class TimerEventsClosed : public TimerEventsFixture, public testing::WithParamInterface<ClosedCase>
{ };

// Of the 100-second cooldown, 1 second passes before the restart and 110 while closed, so it is
// over at the next start. The cycle moves on with the event drawn earlier, and the cooldown end
// signal is not raised afterwards.
TEST_P(TimerEventsClosed, ACooldownThatEndedWhileClosedMovesOnAtStart)
{
    Boot({.autoBegin = GetParam().autoBegin});
    const int drawn = Cycle().CurrentEventIndex();
    Wait(1.0);
    Restart(kCooldown + 10);
    EXPECT_EQ(Cycle().State(), GetParam().expected);
    EXPECT_EQ(Cycle().CurrentEventIndex(), drawn);
    EXPECT_TRUE(std::find(journal.begin(), journal.end(), "cooldown end") == journal.end());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TimerEventsClosed,
    testing::ValuesIn(std::vector<ClosedCase>{
        {"Available", false, State::Available}, {"AutoBegin", true, State::Active}}),
    [](const testing::TestParamInfo<ClosedCase>& row) { return row.param.name; });

// Two sessions were counted before the restart. Resuming raises a single begin signal, and the
// count reads 0 again.
TEST_F(TimerEventsFixture, ReopeningDuringAnActiveEventResumesItsEndAndBeginsAgain)
{
    Boot();
    Wait(kCooldown + 1);
    Cycle().Begin();
    Cycle().Begin();
    Wait(1.0);
    Restart(50.0);
    EXPECT_EQ(Cycle().State(), State::Active);
    EXPECT_EQ(Cycle().CurrentEventSessions(), 0);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].rfind("begin", 0), 0u);
    // About 200 - 1 - 1 - 50 seconds are left.
    Wait(kActive - 60);
    // The 140 seconds leave about 8 on the end timer, and the next 15 run past it. A timer started
    // anew at 200 would still have 45 left and fail the last check.
    EXPECT_EQ(Cycle().State(), State::Active);
    Wait(15);
    EXPECT_EQ(Cycle().State(), State::End);
}

TEST_F(TimerEventsFixture, AnEndedEventStaysEndedAcrossARestartUntilFinished)
{
    Boot();
    Wait(kCooldown + 1);
    Cycle().Begin();
    Wait(kActive + 1);
    ASSERT_EQ(Cycle().State(), State::End);
    Wait(1.0);
    Restart(5000.0);
    EXPECT_EQ(Cycle().State(), State::End);
    EXPECT_TRUE(journal.empty());
    Cycle().Finish();
    EXPECT_EQ(Cycle().State(), State::Cooldown);
}

TEST_F(TimerEventsFixture, AutoFinishGoesFromTheEndStraightToTheNextCooldown)
{
    Boot({.autoBegin = true, .autoFinish = true});
    Wait(kCooldown + 1);
    EXPECT_EQ(Cycle().State(), State::Active);
    Wait(kActive + 1);
    EXPECT_EQ(Cycle().State(), State::Cooldown);
}

// The remote list has indexes 0 and 1, so the saved index 2 lies past its end and an event must be
// drawn again from the new list. The save and the log sink have to be in place before Boot, which
// reads the one and logs to the other.
TEST_F(TimerEventsFixture, ASavedEventBeyondAShortenedRemoteListIsDrawnAgain)
{
    WriteSave({0, 3'000'000'000.0 + 2208988800.0 + 5000.0, 2, 0});
    Testing::CapturingLogSink log;
    Boot({.remote = R"({"eventChancesConfig": [{"eventKey": "Wreck", "chances": 1},
        {"eventKey": "Reef", "chances": 2}]})"});
    ASSERT_EQ(module->Settings().EventsChances().size(), 2u);
    EXPECT_EQ(module->Settings().FirstEvent()->Key(), "Wreck");
    EXPECT_TRUE(log.Contains("saved event 2 no longer exists"));
    EXPECT_EQ(Cycle().State(), State::Cooldown);
    EXPECT_GE(Cycle().CurrentEventIndex(), 0);
    EXPECT_LT(Cycle().CurrentEventIndex(), 2);
}

struct RemoteCase
{
    std::string name;
    std::string json;
    bool applied;
    std::vector<std::string> events; // after the record
    bool repeat;
};

void PrintTo(const RemoteCase& c, std::ostream* os)
{
    *os << c.name;
}

class TimerEventsRemote : public testing::TestWithParam<RemoteCase>
{ };

// Tests the settings alone, in an engine of their own. The event sources set no _eventName, so the
// keys compared are the resource names.
TEST_P(TimerEventsRemote, ARecordIsAppliedWholeOrNotAtAll)
{
    const RemoteCase& c = GetParam();
    Testing::TestEngine engine;
    Framework::RegisterFrameworkTypes(engine.Engine());
    Engagement::RegisterEngagementTypes(engine.Engine());
    engine.Engine().AssetTypes().Register<CountingEvent>("CountingEvent");
    auto& resources = engine.Engine().GetResources();
    for (const char* name : {"Reef", "Wreck", "Lagoon", "Trench"})
    {
        resources.AddSource(name, R"({"type": "CountingEvent", "fields": {}})");
    }
    resources.AddSource("Settings", R"({"type": "TimerEventsSettings", "fields": {"_repeat": true,
        "_eventsChances": [{"_event": "Reef", "_chances": 1}, {"_event": "Wreck", "_chances": 1},
            {"_event": "Lagoon", "_chances": 1}],
        "_allTimerEvents": ["Reef", "Wreck", "Lagoon", "Trench"]}})");
    auto* settings = resources.Load<TimerEventsSettings>("Settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->FromJson(c.json), c.applied);
    std::vector<std::string> events;
    for (const RandomEventChances& entry : settings->EventsChances())
    {
        events.push_back(entry.Pick() != nullptr ? entry.Pick()->Key() : "none");
        // Index must equal the place in the new list, even after entries were dropped, because the
        // save record refers to an event by that number.
        EXPECT_EQ(entry.Index(), static_cast<int>(events.size()) - 1);
    }
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(settings->Repeat(), c.repeat);
}

const Strings kAssetEvents{"Reef", "Wreck", "Lagoon"};

// Several refused records also ask for repeat to be false, so a half-applied one would show:
// BadWeightKeepsAll must end with repeat still true. An unknown event key does not refuse the
// record: Atlantis is dropped and Reef becomes entry 0.
INSTANTIATE_TEST_SUITE_P(
    Records, TimerEventsRemote,
    testing::ValuesIn(std::vector<RemoteCase>{
        {"Empty", "", false, kAssetEvents, true},
        {"NotJson", "{repeat", false, kAssetEvents, true},
        {"NotAnObject", "[1, 2]", false, kAssetEvents, true},
        {"TwoEntries",
         R"({"repeat": false, "eventChancesConfig": [{"eventKey": "Trench", "chances": 1},
                {"eventKey": "Reef", "chances": 3}]})",
         true,
         {"Trench", "Reef"},
         false},
        {"UnknownKeyDropped",
         R"({"eventChancesConfig": [{"eventKey": "Atlantis", "chances": 1}, {"eventKey": "Reef", "chances": 3}]})",
         true,
         {"Reef"},
         true},
        {"BadWeightKeepsAll",
         R"({"repeat": false, "eventChancesConfig": [{"eventKey": "Reef", "chances": -1}]})",
         false,
         kAssetEvents,
         true},
        {"RepeatNotABool", R"({"repeat": 1, "eventChancesConfig": []})", false, kAssetEvents, true},
        {"BadTimerKeepsAll",
         R"({"repeat": false, "cooldownTimerConfig": {"type": "com.Orvanta.Unknown", "data": "{}"}})",
         false,
         kAssetEvents,
         true},
        {"EmptyTimerRecordIsIgnored",
         R"({"repeat": false, "endTimerConfig": {"type": "", "data": ""}})",
         true,
         kAssetEvents,
         false},
    }),
    [](const testing::TestParamInfo<RemoteCase>& row) { return row.param.name; });

// The four values differ, so two swapped fields would change the bytes. The golden file holds this
// same record and must be updated along with it.
TimerEventsSaveData Sample()
{
    return {2, 3976214400.0, 1, 3};
}

TEST(TimerEventsSaveData, IsWrittenAsTheGoldenBytesAndReadBack)
{
    const auto golden = Testing::ReadHexFile(TIDEMOOR_TESTDATA_DIR "/timedevents/testdata/TimerEventsSaveData.hex");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Framework::MsgPackEncode(Sample()), golden);
    TimerEventsSaveData decoded;
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(golden), decoded));
    EXPECT_EQ(decoded, Sample());
    // The byte 0xc0 is nil in MessagePack. Decoding it succeeds and leaves the defaults, where -1
    // means no event; a default of 0 would name the first entry.
    TimerEventsSaveData fresh;
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(std::vector<uint8_t>{0xc0}), fresh));
    EXPECT_EQ(fresh.currentEventIndex, -1);
}

TEST(TimerEventsSaveData, SurvivesCorruptInput)
{
    Testing::ExpectSurvivesCorruptInputs(Sample());
}

// The first field is the state, and 9 is outside the known ones. It is logged and the cycle starts
// over with a cooldown.
TEST_F(TimerEventsFixture, ACorruptSavedStateStartsANewCycle)
{
    WriteSave({9, 1.0, 0, 0});
    Testing::CapturingLogSink log;
    Boot();
    EXPECT_TRUE(log.Contains("saved state 9 is not a state"));
    EXPECT_EQ(Cycle().State(), State::Cooldown);
}

} // namespace
