/*
 * Drives condition controllers through clock steps, switch flips and module initialisation, and
 * checks what they report. A condition is the shared model, and a controller taken from it carries
 * one run. Tests that count events subscribe before they call Start, so nothing raised from Start
 * onwards is missed. Becoming met is expected to raise progress and completion, while becoming
 * unmet raises progress alone. SwitchCondition stands in as a child whose state the test sets
 * directly, with no clock or module involved.
 */
#include "framework/FrameworkTypes.h"
#include "framework/conditions/FrameworkConditions.h"
#include "framework/modules/Module.h"
#include "framework/modules/TestModules.h"
#include "framework/scenes/ScenesManager.h"
#include "framework/timers/TimeHelper.h"
#include "support/TestEngine.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

using Framework::ConditionConfig;
using Framework::DateRangeCondition;
using Framework::IConditionController;
using Framework::MultipleConditions;
using Testing::TestEngine;

namespace {
/// A condition the test turns on and off; its controller raises progress on every change and
/// completion when it turns on.
class SwitchCondition final : public Framework::ICondition
{
public:
    // Registers its own address with the owner, which is how Set reaches it. It keeps a reference
    // back, so the condition must outlive its controllers.
    class Controller final : public Framework::ConditionControllerBase
    {
    public:
        explicit Controller(SwitchCondition& owner)
            : _owner(owner)
        {
            owner._controllers.push_back(this);
        }

        // Without this removal the owner would keep a dangling pointer and the next Set would call
        // a destroyed controller.
        ~Controller() override { std::erase(_owner._controllers, this); }

        double Progress() const override { return _owner.on ? 1.0 : 0.0; }

        double CompleteValue() const override { return 1.0; }

        bool Check() override { return _owner.on; }

        bool Start() override { return _owner.on; }

        void Stop() override { }

        void Reset() override { }

        void Dispose() override { DropSubscribers(); }

        // Progress goes out first, then completion if the switch went on. Switching off raises
        // progress alone.
        void Changed(bool on)
        {
            RaiseProgress();
            if (on)
            {
                RaiseComplete();
            }
        }

    private:
        SwitchCondition& _owner;
    };

    std::unique_ptr<IConditionController> GetController() override { return std::make_unique<Controller>(*this); }

    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override { return nullptr; }

    // Setting a value that is already held still raises the events, because the old value is not
    // compared.
    void Set(bool value)
    {
        // The flag changes before any event goes out, so a handler that calls Check or Progress
        // sees the new state.
        on = value;
        // Loops over a copy, since a handler that creates a controller appends to _controllers and
        // could invalidate iterators into it.
        for (Controller* controller : std::vector<Controller*>(_controllers))
        {
            controller->Changed(value);
        }
    }

    bool on = false;

private:
    std::vector<Controller*> _controllers;
};

/// Counts a controller's events.
struct Events
{
    // Both handlers capture this, so the object must stay at one address while the subscriptions
    // live. The counters are declared before the subscriptions and are therefore already zero when
    // the handlers are attached.
    explicit Events(IConditionController& controller)
        : progress(controller.OnProgress().Subscribe([this](IConditionController&) { progresses++; }))
        , complete(controller.OnComplete().Subscribe([this](IConditionController&) { completes++; }))
    { }

    int progresses = 0;
    int completes = 0;
    Platform::Subscription progress;
    Platform::Subscription complete;
};

double Now()
{
    return Framework::TimeHelper::GetTimestamp();
}
} // namespace

TEST(DateRangeCondition, BeginsLaterThenEndsWithProgressOnly)
{
    TestEngine t;
    DateRangeCondition range(Now() + 10, Now() + 20);
    auto controller = range.GetController();
    Events events(*controller);
    EXPECT_FALSE(controller->Start());
    t.Advance(9.8, 0.1);
    EXPECT_EQ(events.completes, 0);
    t.Advance(0.5, 0.1);
    EXPECT_EQ(events.progresses, 1);
    EXPECT_EQ(events.completes, 1);
    EXPECT_TRUE(controller->Check());
    t.Advance(10.5, 0.1);
    // Closing adds a second progress event but no completion, which is how a listener learns that
    // the condition no longer holds.
    EXPECT_EQ(events.progresses, 2);
    EXPECT_EQ(events.completes, 1);
    EXPECT_FALSE(controller->Check());
}

// The first range began 5 seconds ago, so Start itself returns true, and advancing 6 seconds
// carries it past its end. The second ended 10 seconds ago, so it neither starts as met nor raises
// progress later.
TEST(DateRangeCondition, InsideIsMetAtOnceAndPastIsNeverMet)
{
    TestEngine t;
    DateRangeCondition inside(Now() - 5, Now() + 5);
    auto running = inside.GetController();
    EXPECT_TRUE(running->Start());
    DateRangeCondition past(Now() - 20, Now() - 10);
    auto over = past.GetController();
    Events events(*over);
    EXPECT_FALSE(over->Start());
    t.Advance(6, 0.1);
    EXPECT_FALSE(running->Check());
    EXPECT_EQ(events.progresses, 0);
}

// Both controllers share a range that opens after 1 second. At 1.5 seconds the clock is inside it,
// yet the stopped controller still reports false, so running state belongs to the controller and
// not to the model.
TEST(DateRangeCondition, StoppingOneControllerLeavesAnotherOfTheSameModelRunning)
{
    TestEngine t;
    DateRangeCondition range(Now() + 1, Now() + 100);
    auto first = range.GetController();
    auto second = range.GetController();
    first->Start();
    second->Start();
    first->Stop();
    t.Advance(1.5, 0.1);
    EXPECT_FALSE(first->Check());
    EXPECT_TRUE(second->Check());
}

// The data goes from text to model and back, so the output is compact while the input had spaces.
// The members and their values must survive unchanged.
TEST(DateRangeCondition, RecordRoundTripsAndAsksForNoProgress)
{
    TestEngine t;
    Framework::RegisterFrameworkTypes(t.Engine());
    ConditionConfig record(
        std::string(Framework::DateRangeConditionConfig::kTypeName),
        R"({"beginDate": {"endTimestamp": 100.0}, "endDate": {"endTimestamp": 200.0}})");
    auto range = record.Get();
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(
        ConditionConfig::FromModel(range.get()).data,
        R"({"beginDate":{"endTimestamp":100.0},"endDate":{"endTimestamp":200.0}})");
    Testing::CapturingLogSink log;
    // The overload that takes progress values is refused with a null controller and a log message,
    // so callers must handle null.
    EXPECT_EQ(range->GetController(1, 1), nullptr);
    EXPECT_TRUE(log.Contains("This condition does not use progress"));
}

// Two of three switches are required. Turning a and b on gives progress 2 and the first
// completion. Turning a off drops progress to 1 with a third progress event, and turning it on
// again completes a second time.
TEST(MultipleConditions, CountsChildrenAsTheyAreMetAndUnmet)
{
    TestEngine t;
    SwitchCondition a;
    SwitchCondition b;
    SwitchCondition c;
    std::vector<std::unique_ptr<Framework::ICondition>> children;
    // Wraps the address of a stack object in an owning pointer. A fatal ASSERT between here and
    // the release loop would return early and let the model delete objects that were never on the
    // heap.
    auto own = [&children](SwitchCondition& s) {
        children.push_back(std::unique_ptr<Framework::ICondition>(&s));
    };
    own(a);
    own(b);
    own(c);
    MultipleConditions multiple(std::move(children), 2);
    auto controller = multiple.GetController();
    Events events(*controller);
    EXPECT_FALSE(controller->Start());
    a.Set(true);
    EXPECT_EQ(events.completes, 0);
    b.Set(true);
    EXPECT_EQ(events.completes, 1);
    EXPECT_EQ(controller->Progress(), 2.0);
    a.Set(false);
    EXPECT_EQ(controller->Progress(), 1.0);
    EXPECT_EQ(events.progresses, 3);
    a.Set(true);
    EXPECT_EQ(controller->Progress(), 2.0);
    EXPECT_EQ(events.completes, 2);
    // The controller goes first, while the model still holds the children it was counting.
    controller.reset();
    // The switches live on the stack: take them back from the model before it deletes them.
    for (auto& child : const_cast<std::vector<std::unique_ptr<Framework::ICondition>>&>(multiple.Conditions()))
    {
        (void)child.release();
    }
}

// The middle record has an empty type and is dropped, so "Third" moves to index 1 of a list of
// two. With zero required, Start is true although neither module has been initialised.
TEST(MultipleConditions, RecordSkipsInvalidChildrenAndZeroRequiredIsMet)
{
    TestEngine t;
    Framework::RegisterFrameworkTypes(t.Engine());
    ConditionConfig record(std::string(Framework::MultipleConditionsConfig::kTypeName), R"({"conditions": [
        {"type": "com.Orvanta.VantrelFramework.ModuleInitializedConditionConfig", "data": {"module": "First"}},
        {"type": "", "data": ""},
        {"type": "com.Orvanta.VantrelFramework.ModuleInitializedConditionConfig", "data": {"module": "Third"}}],
        "conditionsRequired": 0})");
    Testing::CapturingLogSink log;
    auto model = record.Get();
    auto* multiple = dynamic_cast<MultipleConditions*>(model.get());
    ASSERT_NE(multiple, nullptr);
    ASSERT_EQ(multiple->Conditions().size(), 2U);
    auto* first = dynamic_cast<Framework::ModuleInitializedCondition*>(multiple->Conditions()[0].get());
    auto* third = dynamic_cast<Framework::ModuleInitializedCondition*>(multiple->Conditions()[1].get());
    EXPECT_EQ(first->ModuleKey(), "First");
    EXPECT_EQ(third->ModuleKey(), "Third");
    EXPECT_TRUE(model->GetController()->Start());
}

// Covers both orders: a module initialised before Start makes Start return true, while one
// initialised afterwards makes it return false and then raises one progress and one completion.
TEST(ModuleInitializedCondition, AnInitialisedModuleIsMetAtOnceAndALaterOneRaisesOnce)
{
    TestEngine t;
    Framework::ModulesManager manager;
    Testing::TestModule ready("Ready");
    ready.Setup(manager, nullptr);
    ready.Init(nullptr);
    Framework::ModuleInitializedCondition readyCondition(&ready);
    EXPECT_TRUE(readyCondition.GetController()->Start());

    Testing::TestModule later("Later");
    Framework::ModuleInitializedCondition laterCondition(&later);
    auto controller = laterCondition.GetController();
    Events events(*controller);
    EXPECT_FALSE(controller->Start());
    later.Setup(manager, nullptr);
    later.Init(nullptr);
    EXPECT_EQ(events.progresses, 1);
    EXPECT_EQ(events.completes, 1);
    EXPECT_TRUE(controller->Check());
}

// The condition is built from a key alone, and the module pointer is resolved over the following
// engine steps. Finding the module is not enough to complete: that waits for Init.
TEST(ModuleInitializedCondition, StartedBeforeTheModuleAssetArrivesWaitsForIt)
{
    TestEngine t;
    auto& module = t.Engine().GetResources().Add(std::make_unique<Testing::TestModule>("Later"));
    Framework::ModuleInitializedCondition condition(std::string("Later"));
    auto controller = condition.GetController();
    Events events(*controller);
    EXPECT_FALSE(controller->Start());
    t.Step();
    t.Step();
    // Fatal on purpose of the lines below, which dereference the resolved module.
    ASSERT_EQ(condition.GetModule(), &module);
    EXPECT_EQ(events.completes, 0);
    Framework::ModulesManager manager;
    condition.GetModule()->Setup(manager, nullptr);
    condition.GetModule()->Init(nullptr);
    EXPECT_EQ(events.completes, 1);
    // A condition that has resolved its module still writes the key it was built from.
    EXPECT_EQ(Framework::ConditionConfig::FromModel(&condition).data, R"({"module":"Later"})");
}

namespace {
class TestTutorial final : public Framework::TutorialModule
{ };
} // namespace

// Two conditions with opposite flags watch one tutorial. Before completion only the false one is
// met, with progress 1. Complete swaps them: the true one raises completion, while the false one
// raises progress alone and stops being met.
TEST(TutorialCompletedCondition, FollowsTheTutorialInBothDirections)
{
    TestEngine t;
    TestTutorial tutorial;
    Framework::TutorialCompletedCondition whenDone(&tutorial, true);
    Framework::TutorialCompletedCondition untilDone(&tutorial, false);
    auto done = whenDone.GetController();
    auto until = untilDone.GetController();
    Events doneEvents(*done);
    Events untilEvents(*until);
    EXPECT_FALSE(done->Start());
    EXPECT_TRUE(until->Start());
    EXPECT_EQ(until->Progress(), 1.0);
    EXPECT_EQ(done->MissionDescriptionKey(), "Mission_TutorialCompleted_Description");
    tutorial.Complete();
    EXPECT_EQ(doneEvents.completes, 1);
    EXPECT_TRUE(done->Check());
    EXPECT_EQ(untilEvents.progresses, 1);
    EXPECT_EQ(untilEvents.completes, 0);
    EXPECT_FALSE(until->Check());
}
