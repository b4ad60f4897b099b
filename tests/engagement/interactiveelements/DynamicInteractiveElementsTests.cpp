/*
 * Checks when interactive elements appear, which model is chosen, how remote records change the
 * settings, and what tapping an element pays. A shared fixture loads the module through a
 * ModulesManager, notes the key of each model that OnInvoke raises after loading, and feeds random
 * draws from a list. Tests therefore prepare models and the draw for the first wait before Load(),
 * and the draws for a pick after it. The reward tests reuse that fixture with a table of ad
 * answers, adding an element object and a currency. Static events and the scene state outlive a
 * test, so the fixture puts them back.
 */
#include "../EngagementFakes.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyReward.h"
#include "engagement/EngagementTypes.h"
#include "engagement/interactiveelements/DynamicInteractiveElement.h"
#include "engagement/interactiveelements/DynamicInteractiveElementModel.h"
#include "engagement/interactiveelements/DynamicInteractiveElementsController.h"
#include "engagement/interactiveelements/DynamicInteractiveElementsModule.h"
#include "engagement/interactiveelements/DynamicInteractiveElementsSettings.h"
#include "engagement/interactiveelements/IDynamicInteractiveElementsView.h"
#include "engagement/interactiveelements/ImproveDynamicInteractiveElementsRateAction.h"
#include "framework/FrameworkTypes.h"
#include "framework/modules/ModulesManager.h"
#include "framework/scenes/ScenesManager.h"
#include "framework/timers/TimeHelper.h"
#include "support/ConstantEquation.h"
#include "support/ScriptedDraws.h"
#include "support/TestEngine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace Engagement::DynamicInteractiveElements;

using Testing::ConstantEquation;
using Testing::Switch;
using Testing::SwitchCondition;

class NullView final : public IDynamicInteractiveElementsView
{
public:
    std::weak_ptr<const void> ViewLifeToken() const override { return _life; }

private:
    // Holds the one strong reference behind ViewLifeToken(), so the token expires together with
    // the view.
    std::shared_ptr<const int> _life = std::make_shared<const int>(0);
};

/// The elements module with two models ("Balloon" weight 3, "Ufo" weight 1) on manual clocks;
/// the test scripts every random draw through `draws`.
class ElementsFixture : public testing::Test
{
protected:
    // Types are registered first because the sources name them by string. The settings refer to
    // the models by key, and balloon and ufo are loaded by the same keys, so a change made through
    // these pointers reaches the models the module picks from.
    ElementsFixture()
    {
        Framework::RegisterFrameworkTypes(Engine());
        Engagement::RegisterEngagementTypes(Engine());
        auto& resources = Engine().GetResources();
        resources.AddSource("Balloon", R"({"type": "DynamicInteractiveElementModel", "fields": {"_chances": 3}})");
        resources.AddSource("Ufo", R"({"type": "DynamicInteractiveElementModel", "fields": {"_chances": 1}})");
        resources.AddSource("ElementsSettings", R"({"type": "DynamicInteractiveElementsSettings", "fields": {
            "_elementsModels": ["Balloon", "Ufo"], "_waitingMinTime": 20, "_waitingMaxTime": 40}})");
        resources.AddSource(
            "Elements", R"({"type": "DynamicInteractiveElementsModule", "fields": {"_settings": "ElementsSettings"}})");
        module = resources.Load<DynamicInteractiveElementsModule>("Elements");
        balloon = resources.Load<DynamicInteractiveElementModel>("Balloon");
        ufo = resources.Load<DynamicInteractiveElementModel>("Ufo");
    }

    // The events and the scene state are static, so subscribers or an Active scene left here would
    // leak into the next test.
    ~ElementsFixture() override
    {
        DynamicInteractiveElement::ResetStaticEvents();
        Framework::ScenesManager::SetCurrentState(_sceneState);
    }

    // Subscribes only once loading is complete, so invoked starts with the first element after
    // that. The ASSERT leaves just this helper when loading fails; the calling test would go on.
    void Load()
    {
        _manager = std::make_unique<Framework::ModulesManager>();
        _manager->SetItems({}, {}, {}, {module});
        _manager->Load();
        ASSERT_TRUE(_engine.StepUntil([&] { return _manager->IsLoaded(); }));
        _invoke = Controller().OnInvoke().Subscribe(
            [this](DynamicInteractiveElementModel& model) { invoked.push_back(model.Key()); });
    }

    Platform::Engine& Engine() { return _engine.Engine(); }

    DynamicInteractiveElementsController& Controller() { return *module->Controller(); }

    float Now() { return static_cast<float>(Framework::TimeHelper::GameTime()); }

    // Read while the fixture is being built, before a test body can switch the scene, so the
    // destructor has the earlier state to restore.
    Framework::ScenesManager::EState _sceneState = Framework::ScenesManager::State();
    Testing::TestEngine _engine;
    std::unique_ptr<Framework::ModulesManager> _manager;
    Platform::Subscription _invoke;
    DynamicInteractiveElementsModule* module = nullptr;
    DynamicInteractiveElementModel* balloon = nullptr;
    DynamicInteractiveElementModel* ufo = nullptr;
    std::vector<float> draws;
    // Built from draws, so it must stay declared after it: members are initialised in declaration
    // order.
    Testing::ScriptedDraws _scriptedDraws{draws};
    std::vector<std::string> invoked;
};

TEST_F(ElementsFixture, TheWeightedPickGivesTheTopOfTheRangeToTheFirstModel)
{
    struct Case
    {
        const char* name;
        float ufoWeight;
        float r;
        const char* picked;
    };

    // With weights 3 and 1 the total is 4: Ufo owns draws from 0 up to but not including 1, and
    // Balloon the rest up to 4. So 3.5 gives Balloon, 0.5 gives Ufo, and exactly 1.0 already
    // belongs to Balloon. With Ufo at 0 its range is empty, and even a draw of 0 gives Balloon.
    const Case cases[] = {
        {"HighDrawFirst", 1.0f, 3.5f, "Balloon"},
        {"LowDrawSecond", 1.0f, 0.5f, "Ufo"},
        {"ExactBoundaryFirst", 1.0f, 1.0f, "Balloon"},
        {"ZeroWeightNeverPicked", 0.0f, 0.0f, "Balloon"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ufo->SetChances(c.ufoWeight);
        // The module is the same object in every row, so the old manager goes and the module is
        // cleared before Load() brings it up with the new weight.
        _manager.reset();
        module->Clear();
        Load();
        // Set after Load(), because loading takes a draw of its own for the first wait and would
        // use up this one.
        draws = {c.r};
        invoked.clear();
        Controller().InvokeElement();
        ASSERT_EQ(invoked.size(), 1u);
        EXPECT_EQ(invoked[0], c.picked);
    }
}

TEST_F(ElementsFixture, NoElementComesBeforeTheMinimumWaitAndChecksRunOnWholeSeconds)
{
    Framework::ScenesManager::SetCurrentState(Framework::ScenesManager::EState::Active);
    // The first wait is drawn while loading; 20 is the shortest the settings allow.
    draws = {20.0f};
    Load();
    const float start = Now();
    // For the moment the element is due: 0.5 is below Ufo's weight of 1 and picks it, then 30.0
    // becomes the following wait.
    draws = {0.5f, 30.0f};
    _engine.Advance(19.5, 0.25);
    EXPECT_TRUE(invoked.empty());
    // Brings the time to 21 seconds, one past the wait, so that a check falling on a whole second
    // has surely run.
    _engine.Advance(1.5, 0.25);
    ASSERT_EQ(invoked.size(), 1u);
    EXPECT_EQ(invoked[0], "Ufo");
    // The element may have come up to a second before the 21 second mark, hence the tolerance of
    // just over one second around 51.
    EXPECT_NEAR(Controller().NextInvokeTime() - start, 21.0f + 30.0f, 1.01f);
}

TEST_F(ElementsFixture, HalvingTheMultiplierHalvesThePendingWait)
{
    draws = {30.0f};
    Load();
    const float now = Now();
    const float left = Controller().NextInvokeTime() - now;
    EXPECT_NEAR(left, 30.0f, 0.1f);
    Controller().ImproveWaitingMultiplier(0.5f);
    // The new multiplier also rescales the wait already running: about 30 seconds left become
    // about 15. The clock has not moved, so both differences are measured from the same now.
    EXPECT_NEAR(Controller().NextInvokeTime() - now, left * 0.5f, 0.001f);
    EXPECT_FLOAT_EQ(Controller().WaitingMultiplier(), 0.5f);
}

TEST_F(ElementsFixture, ALockedModelJoinsThePickWhenItsConditionCompletes)
{
    Switch unlock;
    balloon->SetUnlockCondition(std::make_unique<SwitchCondition>(unlock));
    Load();
    // Balloon's weight of 3 is left out of the total while it is locked, leaving Ufo's 1; after
    // the flip the total is 3 + 1 = 4 without a reload.
    EXPECT_FLOAT_EQ(Controller().TotalChances(), 1.0f);
    EXPECT_TRUE(Controller().IsLocked(*balloon));
    draws = {0.9f};
    Controller().InvokeElement();
    EXPECT_EQ(invoked, (std::vector<std::string>{"Ufo"}));
    unlock.Flip();
    EXPECT_FLOAT_EQ(Controller().TotalChances(), 4.0f);
    EXPECT_FALSE(Controller().IsLocked(*balloon));
}

TEST_F(ElementsFixture, RemoteRecordsApplyWholeOrNotAtAll)
{
    auto& settings = module->Settings();
    // Here waitingMinTime is valid and the negative chances come later in the record. The minimum
    // must still be 20 afterwards, which shows that nothing is written before the whole record has
    // been accepted.
    EXPECT_FALSE(settings.FromJson(R"({"waitingMinTime": 5, "elementsConfig": [{"key": "Ufo", "chances": -1}]})"));
    // Both numbers are fine alone; the record is refused because the minimum exceeds the maximum.
    EXPECT_FALSE(settings.FromJson(R"({"waitingMinTime": 50, "waitingMaxTime": 10})"));
    EXPECT_FALSE(settings.FromJson("not json"));
    EXPECT_FALSE(settings.FromJson(
        R"({"elementsConfig": [{"key": "Ufo", "rewardConfig": {"type": "no.such.Type", "data": {}}}]})"));
    EXPECT_FLOAT_EQ(settings.WaitingMinTime(), 20.0f);
    EXPECT_FLOAT_EQ(balloon->Chances(), 3.0f);
    EXPECT_FLOAT_EQ(ufo->Chances(), 1.0f);

    ASSERT_TRUE(settings.FromJson(R"({"waitingMinTime": 5, "waitingMaxTime": 9, "elementsConfig": [
        {"key": "Ufo", "chances": 2, "adMultiplierChance": 0.25, "adMultiplierValue": 3}]})"));
    EXPECT_FLOAT_EQ(settings.WaitingMinTime(), 5.0f);
    EXPECT_FLOAT_EQ(settings.WaitingMaxTime(), 9.0f);
    EXPECT_FLOAT_EQ(balloon->Chances(), 0.0f); // no entry: never picked
    EXPECT_FLOAT_EQ(ufo->Chances(), 2.0f);
    EXPECT_FLOAT_EQ(ufo->AdMultiplierChance(), 0.25f);
    EXPECT_FLOAT_EQ(ufo->AdMultiplierValue(), 3.0f);
}

TEST_F(ElementsFixture, TheRateActionSumsItsAmountsAndKeepsTheMultiplierPositive)
{
    Load();
    ImproveDynamicInteractiveElementsRateAction action(
        DynamicInteractiveElementsModuleBinding::Of(module), std::make_unique<ConstantEquation>(0.2));
    auto kept = action.GetController();
    ASSERT_TRUE(kept->Execute({}));
    ASSERT_TRUE(kept->Execute({}));
    // Each run takes 0.2 off the starting multiplier of 1: 1 - 0.2 - 0.2 = 0.6.
    EXPECT_NEAR(Controller().WaitingMultiplier(), 0.6f, 1e-5f);
    // Levels 0 to 2 of a special improvement: 3 × 0.2 more, far past 1 in total.
    const double levels[] = {3.0, 0.0};
    // From 0.6, the first of these runs would already reach 0 and the second -0.6, so the lower
    // bound decides the result. At zero or below, the next element would be due at once or in the
    // past, which the check on NextInvokeTime() rules out.
    ASSERT_TRUE(kept->Execute(levels));
    ASSERT_TRUE(kept->Execute(levels));
    EXPECT_GE(Controller().WaitingMultiplier(), DynamicInteractiveElementsController::kMinWaitingMultiplier);
    EXPECT_GT(Controller().NextInvokeTime(), Now());

    _manager.reset();
    module->Stop();
    EXPECT_FALSE(action.GetController()->Execute({})); // the module is not initialised
}

// One row of the offer table. The base reward is 5: paid is what reaches the currency,
// extraReported is the part above 5 sent through OnAdRewardTake, and shown is RewardValue() as
// read while OnTakeReward is raised.
struct Payout
{
    const char* name;
    bool listened;
    float multiplier;
    double paid;
    double extraReported;
    double shown;
};

class ElementRewardTest : public ElementsFixture, public testing::WithParamInterface<Payout>
{ };

TEST_P(ElementRewardTest, AHardCurrencyElementPaysItsRewardAndTheOfferExtraOnce)
{
    const Payout& c = GetParam();
    Economy::CurrencyController pearls;
    ufo->SetReward(std::make_unique<Economy::CurrencyReward>(&pearls, 5.0));
    // A chance of 1 makes the offer certain for the 0.5 drawn below, so the rows differ only in
    // who listens and what is answered.
    ufo->SetAdMultiplier(1.0f, 3.0f);
    Load();
    NullView view;
    auto& element = Engine().CreateGameObject("Element").AddComponent<DynamicInteractiveElement>();
    element.Setup(view, *ufo, "UfoSmall");
    double extra = 0.0;
    int taken = 0;
    std::vector<Platform::Subscription> subs;
    DynamicInteractiveElement::MultiplierCallback answer;
    if (c.listened)
    {
        subs.push_back(DynamicInteractiveElement::OnAdReward().Subscribe(
            [&](DynamicInteractiveElement&, DynamicInteractiveElement::MultiplierCallback callback) {
                // Kept rather than called here, so the answer arrives after Interact() has
                // returned, as it would from a popup, and can be given twice.
                answer = std::move(callback);
            }));
    }
    subs.push_back(DynamicInteractiveElement::OnAdRewardTake().Subscribe(
        [&](DynamicInteractiveElement&, double value) { extra += value; }));
    subs.push_back(DynamicInteractiveElement::OnTakeReward().Subscribe([&](DynamicInteractiveElement& e) {
        ++taken;
        EXPECT_DOUBLE_EQ(e.RewardValue(), c.shown);
    }));
    EXPECT_EQ(element.RewardType(), DynamicInteractiveElement::ERewardType::HardCurrency);
    draws = {0.5f};
    element.Interact();
    element.Interact(); // a second tap on the same frame pays nothing more
    // Stays empty when nobody subscribed to OnAdReward. The element must then pay the plain reward
    // by itself instead of waiting for an answer.
    if (answer)
    {
        answer(c.multiplier);
        answer(c.multiplier); // the popup's answer counts once
    }
    _engine.Step();
    EXPECT_DOUBLE_EQ(pearls.FrameCurrencyValue(), c.paid);
    EXPECT_DOUBLE_EQ(extra, c.extraReported);
    EXPECT_EQ(taken, 1); // the element is gone now
}

// A multiplier of 3 pays 5 × 3 = 15, of which 10 is the extra. Declining is a multiplier of 1: 5
// is paid and the extra is 0. In the last row the 3 is never used, as there is no callback to hand
// it to.
INSTANTIATE_TEST_SUITE_P(
    Offers, ElementRewardTest,
    testing::Values(
        Payout{"TakenTimesThree", true, 3.0f, 15.0, 10.0, 15.0}, Payout{"Declined", true, 1.0f, 5.0, 0.0, 5.0},
        Payout{"NobodyListens", false, 3.0f, 5.0, 0.0, 5.0}),
    [](const testing::TestParamInfo<Payout>& row) { return std::string(row.param.name); });

} // namespace
