/*
 * Checks when a rating prompt may show and what follows when the player rates. Each session is a
 * new engine on the same folder: loading the module counts the session, and once enough have
 * passed without a popup the show condition starts. The test completes that condition by hand, and
 * the controller then announces that it can show or, when offline, resets the condition. Rating
 * asks for an in-app review and falls back to the store page when that fails. The trigger outlives
 * the sessions, so its counters add up over restarts.
 */
#include "app/GameTypes.h"
#include "engagement/rateus/RateUsController.h"
#include "engagement/rateus/RateUsModule.h"
#include "engagement/rateus/RateUsSaveData.h"
#include "framework/modules/ModulesManager.h"
#include "platform/services/InAppReview.h"
#include "platform/services/PlatformServices.h"
#include "support/CorruptInputs.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

using namespace Engagement::RateUs;
using State = RateUsController::ERateState;

/// A condition the test completes by hand.
struct Trigger
{
    // Counts starts over every controller made from the condition, in whichever session, so tests
    // compare it with an earlier value or a running total.
    int started = 0;
    int resets = 0;
    Platform::Event<> complete;
};

// Holds the trigger by reference, and so do its controllers, so the trigger has to outlive the
// module that owns the condition.
class TriggerCondition final : public Framework::ICondition
{
public:
    explicit TriggerCondition(Trigger& trigger)
        : _trigger(trigger)
    { }

    std::unique_ptr<Framework::IConditionController> GetController() override
    {
        return std::make_unique<Controller>(_trigger);
    }

    // Saved progress is ignored: completion comes from the trigger alone, so there is nothing to
    // resume.
    std::unique_ptr<Framework::IConditionController> GetController(double, double) override { return GetController(); }

    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override { return nullptr; }

private:
    class Controller final : public Framework::IConditionController
    {
    public:
        explicit Controller(Trigger& trigger)
            : _trigger(trigger)
        { }

        Platform::Sink<IConditionController&> OnProgress() override
        {
            return Platform::Sink<IConditionController&>(_onProgress);
        }

        Platform::Sink<IConditionController&> OnComplete() override
        {
            return Platform::Sink<IConditionController&>(_onComplete);
        }

        double Progress() const override { return 0.0; }

        double CompleteValue() const override { return 1.0; }

        bool Check() override { return false; }

        // Returns false because the condition is not complete at the start; completion comes later
        // through the event. The subscription captures this controller, so it is held as a member
        // and ends with it.
        bool Start() override
        {
            _trigger.started++;
            _subscription = _trigger.complete.Subscribe([this]() { _onComplete.Raise(*this); });
            return false;
        }

        // Dropping the subscription means a later raise of the trigger no longer reaches this
        // controller.
        void Stop() override { _subscription = {}; }

        // Only counts and keeps the subscription. The offline test relies on this: after a reset,
        // raising the trigger again must still complete the condition.
        void Reset() override { _trigger.resets++; }

        void Dispose() override { _subscription = {}; }

    private:
        Trigger& _trigger;
        Platform::Subscription _subscription;
        Platform::Event<IConditionController&> _onProgress;
        Platform::Event<IConditionController&> _onComplete;
    };

    Trigger& _trigger;
};

// The record is compared byte for byte because saved files depend on its layout. A shorter array
// from an older save must still load, with the two absent fields at 0.
TEST(RateUsSaveData, BytesFollowTheLayoutAndSurviveCorruptInputs)
{
    const RateUsSaveData record{30, 2, 1};
    EXPECT_EQ(Framework::MsgPackEncode(record), (std::vector<uint8_t>{0x93, 0x1e, 0x02, 0x01}));
    RateUsSaveData older;
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(std::vector<uint8_t>{0x91, 0x50}), older));
    EXPECT_EQ(older, (RateUsSaveData{80, 0, 0}));
    Testing::ExpectSurvivesCorruptInputs(RateUsSaveData{99, 123456, 7});
}

/// The rate-us module "RateUs" (saved as "RateUs_2.gd"); each `Session` is a new process on the
/// same folder.
class RateUsFixture : public testing::Test
{
protected:
    // The manager goes before the engine its modules were loaded from. Doing it here also keeps
    // the trigger alive meanwhile: it is declared after both, so the default order would destroy
    // it first.
    ~RateUsFixture() override
    {
        manager.reset();
        engine.reset();
    }

    // Ends the running session if there is one, then builds the next from nothing but the data
    // folder. Values such as the switches, sessions needed and display cap are applied while it is
    // built, so a test sets them before calling this.
    void Session()
    {
        if (engine)
        {
            Engine().GetApplication().Quit();
            // A step after Quit lets the engine act on it before the old session is torn down.
            engine->Step();
        }
        manager.reset();
        engine.reset();
        engine = std::make_unique<Testing::TestEngine>(Testing::TestEngine::Options{}, data.Path());
        App::RegisterGameTypes(Engine());
        Platform::PlatformServices::Install(std::make_unique<Platform::PlatformServices>(data.Path(), switches));
        auto& resources = Engine().GetResources();
        resources.AddSource("TidemoorPersistenceProvider", R"({"type": "TidemoorPersistenceProvider", "fields": {}})");
        resources.AddSource("RateUsSettings", R"({"type": "RateUsSettings", "fields": {
            "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2",
            "_androidRateUsUrl": "https://store.example/tidemoor"}})");
        resources.AddSource("RateUs", R"({"type": "RateUsModule", "fields": {"_settings": "RateUsSettings"}})");
        module = resources.Load<RateUsModule>("RateUs");
        // The settings are loaded anew with each engine, so the condition and limits are put in
        // again each time, and before the manager loads the module that uses them.
        module->Settings().SetShowCondition(std::make_unique<TriggerCondition>(trigger));
        module->Settings().SetSessionsWithoutPopupNeeded(sessionsNeeded);
        module->Settings().SetMaxDisplays(maxDisplays);
        manager = std::make_unique<Framework::ModulesManager>();
        manager->SetItems({}, {}, {}, {module});
        manager->Load();
        ASSERT_TRUE(engine->StepUntil([&] { return manager->IsLoaded(); }));
        // Records the address instead of opening it, and returns true to report success.
        Prompt().SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        // Counts for the current session only, unlike the trigger's counters, because the
        // controller subscribed to below is new.
        shows = 0;
        showSubscription = Prompt().OnCanShow().Subscribe([this]() { shows++; });
    }

    Platform::Engine& Engine() { return engine->Engine(); }

    RateUsController& Prompt() { return *module->Controller(); }

    Testing::TempDir data;
    Platform::ServicesSwitches switches;
    // With 2, the condition first starts in the third session, when the count reaches 3.
    int sessionsNeeded = 2;
    // 0 means no cap: in the first session test a display under this value leaves the state
    // Active.
    int maxDisplays = 0;
    std::unique_ptr<Testing::TestEngine> engine;
    std::unique_ptr<Framework::ModulesManager> manager;
    RateUsModule* module = nullptr;
    Trigger trigger;
    int shows = 0;
    Platform::Subscription showSubscription;
    std::vector<std::string> opened;
};

// The count goes 1, 2, 3 and the condition starts at 3. AddDisplay puts it back to 0, so the next
// two sessions reach only 2 and start nothing; the third after the display starts the condition a
// second time.
TEST_F(RateUsFixture, SessionsCountUntilTheShowConditionStartsAndADisplayStartsOver)
{
    Session();
    EXPECT_EQ(Prompt().SessionsWithoutPopUp(), 1);
    Session();
    EXPECT_EQ(Prompt().SessionsWithoutPopUp(), 2);
    EXPECT_EQ(trigger.started, 0);
    Session();
    EXPECT_EQ(Prompt().SessionsWithoutPopUp(), 3);
    EXPECT_EQ(trigger.started, 1);
    trigger.complete.Raise();
    EXPECT_EQ(shows, 1);
    Prompt().AddDisplay();
    EXPECT_EQ(Prompt().RateState(), State::Active);
    EXPECT_EQ(Prompt().SessionsWithoutPopUp(), 0);
    Prompt().SetState(State::Later);
    // Gives the changed state a step to be saved before the next session loads it.
    engine->Step();
    Session();
    Session();
    EXPECT_EQ(trigger.started, 1) << "after a display the prompt waits the sessions again";
    Session();
    EXPECT_EQ(trigger.started, 2);
    EXPECT_EQ(Prompt().RateState(), State::Later);
    EXPECT_EQ(Prompt().TimesDisplayed(), 1);
}

TEST_F(RateUsFixture, OfflineTheConditionIsResetAndNothingShows)
{
    // With no sessions to wait for, the condition starts in the very first session.
    sessionsNeeded = 0;
    switches.network = false;
    Session();
    trigger.complete.Raise();
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(trigger.resets, 1);
    // Goes through the installed services because the session is already running; the fixture's
    // own switches are read when a session is built.
    Platform::PlatformServices::Current().Switches().network = true;
    trigger.complete.Raise();
    EXPECT_EQ(shows, 1) << "a later completion is handled again";
}

TEST_F(RateUsFixture, TheDisplayCapEndsThePromptForGood)
{
    sessionsNeeded = 0;
    maxDisplays = 1;
    Session();
    // One display meets the cap of 1, so the state becomes final at once, while the popup is still
    // open.
    Prompt().AddDisplay();
    EXPECT_EQ(Prompt().RateState(), State::DontShowAnymore);
    Prompt().RateUs();
    // The review needs engine steps to be answered, so two are run before its outcome is read.
    engine->Step();
    engine->Step();
    EXPECT_EQ(Prompt().RateState(), State::Rated) << "a review in the same popup still counts";
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Platform::PlatformServices::Current().Review().ReviewsShown(), 1);
    engine->Step();
    // Taken as a baseline since the first session already started the condition; the new session
    // must add nothing to it.
    const int started = trigger.started;
    Session();
    EXPECT_EQ(trigger.started, started);
    EXPECT_EQ(Prompt().SessionsWithoutPopUp(), 0) << "a final state counts no sessions";
}

struct ReviewCase
{
    const char* name;
    Platform::EReviewAnswer answer;
    bool network;
    // Part of the message expected in the log, which tells a failed request from a failed launch.
    const char* logged;
};

// GoogleTest finds this through the type's namespace and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const ReviewCase& c, std::ostream* os)
{
    *os << c.name;
}

class RateUsReview : public RateUsFixture, public testing::WithParamInterface<ReviewCase>
{ };

// Whichever step fails, the player ends as Rated and the store page is opened exactly once.
TEST_P(RateUsReview, AFailedReviewOpensTheStorePageAndStillRates)
{
    const ReviewCase& c = GetParam();
    // Both switches are set before Session, which installs the platform services with them.
    switches.review = c.answer;
    switches.network = c.network;
    Session();
    Testing::CapturingLogSink log;
    Prompt().RateUs();
    engine->Step();
    engine->Step();
    EXPECT_EQ(Prompt().RateState(), State::Rated);
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/tidemoor"});
    EXPECT_TRUE(log.Contains(c.logged));
}

// The Offline row keeps a working review answer, so the missing network alone makes its request
// fail. The last argument names each test after its row; GoogleTest needs those names to be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Failures, RateUsReview,
    testing::ValuesIn(std::vector<ReviewCase>{
        {"RequestFails",
         Platform::EReviewAnswer::RequestFails,
         true,
         "[EVENT][RateUsController] Error requesting info for in-app review: RequestFailed"},
        {"Offline", Platform::EReviewAnswer::Work, false, "Error requesting info for in-app review"},
        {"LaunchFails", Platform::EReviewAnswer::LaunchFails, true, "Error showing in-app review: LaunchFailed"},
    }),
    [](const testing::TestParamInfo<ReviewCase>& row) { return std::string(row.param.name); });

} // namespace
