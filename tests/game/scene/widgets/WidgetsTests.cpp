/*
 * Drives scene widgets through a test engine: objects and buttons that wait for a condition, links
 * to the store, a scrolling texture and parallax layers. A test hands a HandCondition to a widget,
 * steps the engine, then reaches the widget's controller through `live` to meet the condition by
 * hand. FakeShop stands in for the shop view and records the group it was asked to snap to. The
 * view manager and the tutorial flag are process-wide, so the fixture resets both before and after
 * each test.
 */
#include "app/GameTypes.h"
#include "game/scene/screens/ScreenBehaviour.h"
#include "game/scene/screens/ViewManager.h"
#include "game/scene/widgets/ActiveCondition.h"
#include "game/scene/widgets/EnableButtonCondition.h"
#include "game/scene/widgets/LinkToStore.h"
#include "game/scene/widgets/ParallaxManager.h"
#include "game/scene/widgets/ScrollGraphic.h"
#include "game/state/GameStateManager.h"
#include "platform/ui/Image.h"
#include "support/TestEngine.h"

#include <memory>

#include <gtest/gtest.h>

using EScreen = Game::ViewManager::EScreen;

namespace {

/// A condition the test meets by hand; `metAtStart` answers the first check.
class HandCondition final : public Framework::ICondition
{
public:
    // Registers itself in the owner's `live`, which lets a test reach a controller that the widget
    // created and owns. It keeps a reference to the condition, so the condition has to outlive it.
    class Controller final : public Framework::IConditionController
    {
    public:
        explicit Controller(HandCondition& owner)
            : _owner(owner)
        {
            owner.live = this;
        }

        ~Controller() override
        {
            // A later controller of the same condition may have replaced this one, and its pointer
            // must not be wiped.
            if (_owner.live == this)
            {
                _owner.live = nullptr;
            }
        }

        Platform::Sink<IConditionController&> OnProgress() override
        {
            return Platform::Sink<IConditionController&>(_progress);
        }

        Platform::Sink<IConditionController&> OnComplete() override
        {
            return Platform::Sink<IConditionController&>(_complete);
        }

        double Progress() const override { return _met ? 1.0 : 0.0; }

        double CompleteValue() const override { return 1.0; }

        bool Check() override { return _met; }

        bool Start() override
        {
            // `metAtStart` is read here and not at construction, so a test can set it until the
            // widget starts the controller. An already met condition is reported by the return
            // value alone; no event is raised.
            _met = _owner.metAtStart;
            return _met;
        }

        void Stop() override { }

        void Reset() override { }

        // The count sits on the condition so that it can still be read once the controller is
        // gone.
        void Dispose() override { _owner.disposed++; }

        void Meet()
        {
            // Set before the event, so that a subscriber calling Check() or Progress() from its
            // handler already sees the condition as met.
            _met = true;
            _complete.Raise(*this);
        }

    private:
        HandCondition& _owner;
        bool _met = false;
        Platform::Event<IConditionController&> _progress;
        Platform::Event<IConditionController&> _complete;
    };

    std::unique_ptr<Framework::IConditionController> GetController() override
    {
        return std::make_unique<Controller>(*this);
    }

    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override { return nullptr; }

    bool metAtStart = false;
    int disposed = 0;
    // Null until a controller exists and again after it is destroyed, so it is valid only while
    // the widget holds its controller.
    Controller* live = nullptr;
};

/// A shop view that the test opens by hand.
class FakeShop final : public Platform::Component, public Game::IShopView
{
public:
    // Runs the callback at once, as if the shop had already been created, so the link's work is
    // finished when GoToStore() returns.
    void ExecuteWhenShopIsCreated(std::function<void()> callback) override { callback(); }

    Game::ScreenBehaviour* ShopScreen() const override { return screen; }

    void SnapTo(Game::EStoreGroup group) override { snapped = group; }

    Game::ScreenBehaviour* screen = nullptr;
    Game::EStoreGroup snapped = Game::EStoreGroup::None;
};

class WidgetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Game::ViewManager::ResetForTests();
        Game::GameStateManager::SetIsTutorialActive(false);
        App::RegisterGameTypes(t.Engine());
    }

    void TearDown() override
    {
        Game::GameStateManager::SetIsTutorialActive(false);
        Game::ViewManager::ResetForTests();
    }

    Platform::GameObject& Make(const char* name) { return t.Engine().CreateGameObject(name, nullptr, true); }

    Testing::TestEngine t;
};

} // namespace

TEST_F(WidgetsTest, ActiveConditionHidesUntilTheConditionIsMet)
{
    auto condition = std::make_unique<HandCondition>();
    // Ownership moves into the widget below, so a plain pointer is kept to reach the condition
    // afterwards.
    HandCondition* hand = condition.get();
    auto& object = Make("Locked");
    auto& widget = object.AddComponent<Game::ActiveCondition>();
    widget.SetCondition(std::move(condition));
    t.Step();
    EXPECT_FALSE(object.ActiveSelf());
    ASSERT_NE(hand->live, nullptr);
    hand->live->Meet();
    EXPECT_TRUE(object.ActiveSelf());

    // Already met: an object the template starts hidden stays hidden.
    auto met = std::make_unique<HandCondition>();
    met->metAtStart = true;
    HandCondition* metHand = met.get();
    auto& hidden = Make("Hidden");
    auto& second = hidden.AddComponent<Game::ActiveCondition>();
    // Without automatic start the test can hide the object first and call Init() itself, which
    // fixes the order the case depends on.
    second.SetAutoInit(false);
    second.SetCondition(std::move(met));
    hidden.SetActive(false);
    second.Init();
    // Init() finds the condition met and leaves the object's active state as it was; it does not
    // switch it on. Nothing is left to wait for, and the controller has been disposed of exactly
    // once.
    EXPECT_FALSE(hidden.ActiveSelf());
    EXPECT_FALSE(second.IsWaiting());
    EXPECT_EQ(metHand->disposed, 1);
}

TEST_F(WidgetsTest, EnableButtonConditionSwitchesTheButtonOnOnceMet)
{
    auto condition = std::make_unique<HandCondition>();
    HandCondition* hand = condition.get();
    auto& object = Make("Buy");
    auto& button = object.AddComponent<Platform::UI::Button>();
    auto& widget = object.AddComponent<Game::EnableButtonCondition>();
    widget.SetCondition(std::move(condition));
    t.Step();
    // The widget's own enabled flag carries the state here: off while waiting, on together with
    // the button once the condition is met.
    EXPECT_FALSE(widget.Enabled());
    hand->live->Meet();
    EXPECT_TRUE(widget.Enabled());
    EXPECT_TRUE(button.Interactable());
}

TEST_F(WidgetsTest, AStoreLinkFollowsItsConditionAndTheTutorial)
{
    auto condition = std::make_unique<HandCondition>();
    HandCondition* hand = condition.get();
    auto& object = Make("Link");
    auto& button = object.AddComponent<Platform::UI::Button>();
    auto& link = object.AddComponent<Game::LinkToStore>();
    link.SetButton(&button);
    link.SetCondition(std::move(condition));
    t.Step();
    EXPECT_FALSE(link.IsOffered());
    link.SetEnabled(false);
    link.SetEnabled(true); // before the condition: still hidden
    EXPECT_FALSE(link.IsOffered());

    // The tutorial starts before the condition is met, so the met condition alone must not offer
    // the link. Ending the tutorial then offers it with no further call on the link.
    Game::GameStateManager::SetIsTutorialActive(true);
    hand->live->Meet();
    EXPECT_FALSE(link.IsOffered()); // met during a tutorial
    Game::GameStateManager::SetIsTutorialActive(false);
    EXPECT_TRUE(link.IsOffered());
    EXPECT_TRUE(button.Interactable());

    Game::GameStateManager::SetIsTutorialActive(true);
    // Switching the link off and on makes it decide again while the tutorial runs. It has to stay
    // hidden although its condition was met earlier, and still notice the end of the tutorial.
    link.SetEnabled(false);
    link.SetEnabled(true);
    EXPECT_FALSE(link.IsOffered());
    Game::GameStateManager::SetIsTutorialActive(false);
    EXPECT_TRUE(link.IsOffered());
}

TEST_F(WidgetsTest, AStoreLinkTappedOverAPopupReturnsToTheOpenShop)
{
    // Takes the popup out of the view manager as soon as its hiding starts, which is what lets
    // CurrentScreen() fall back to the shop beneath it.
    struct Remover final : Game::IScreenOwner
    {
        Game::ScreenBehaviour* screen = nullptr;

        void HideStart() override { Game::ViewManager::Remove(*screen); }

        void HideEnd() override { }
    };

    auto& shopScreen = Make("Shop").AddComponent<Game::Screen>();
    auto& popup = Make("Popup").AddComponent<Game::Screen>();
    Remover popupOwner;
    popupOwner.screen = &popup;
    popup.SetOwner(&popupOwner);
    ASSERT_TRUE(shopScreen.Show());
    // The shop is added before the popup, so the popup is the newer screen and the link is tapped
    // with the shop open below it.
    Game::ViewManager::Add(shopScreen, EScreen::Shop);
    ASSERT_TRUE(popup.Show());
    Game::ViewManager::Add(popup, EScreen::WatchVideoRewarded);

    auto& shop = Make("ShopView").AddComponent<FakeShop>();
    shop.screen = &shopScreen;
    auto& object = Make("Link");
    auto& link = object.AddComponent<Game::LinkToStore>();
    link.SetViews(nullptr, &shop);
    link.SetSnapTo(Game::EStoreGroup::TimeJumps);
    t.Step();
    link.GoToStore();
    EXPECT_FALSE(popup.IsVisible());
    EXPECT_TRUE(shopScreen.IsVisible());
    EXPECT_EQ(Game::ViewManager::CurrentScreen(), EScreen::Shop);
    EXPECT_EQ(shop.snapped, Game::EStoreGroup::TimeJumps);

    // Without a shop the link does nothing.
    auto& lonely = Make("Lonely").AddComponent<Game::LinkToStore>();
    // There is nothing to compare here: the case passes if the call returns with no views set.
    lonely.GoToStore();
}

TEST_F(WidgetsTest, ATextureScrollsAndWraps)
{
    auto& water = Make("Water");
    auto& image = water.AddComponent<Platform::UI::Image>();
    image.SetTextureOffset({0.5f, 0.5f});
    auto& forwards = water.AddComponent<Game::ScrollGraphic>();
    forwards.SetVelocity({0.3f, -0.3f});
    // Four seconds at 0.3 per second make 1.2, which wraps to 0.2; the negative axis reaches -1.2
    // and wraps to -0.2, keeping its sign. Had the image's initial 0.5 been carried over, x would
    // end at 0.7.
    t.Advance(4.0, 0.1);
    EXPECT_NEAR(forwards.TextureOffset().x, 0.2f, 1e-3);
    EXPECT_NEAR(forwards.TextureOffset().y, -0.2f, 1e-3);
    // The image it scrolls draws that offset (it started again from none).
    EXPECT_NEAR(image.TextureOffset().x, 0.2f, 1e-3);
    EXPECT_NEAR(image.TextureOffset().y, -0.2f, 1e-3);
    // 0.5 + 7.75 = 8.25, which leaves 0.25. Taking off a single whole turn would leave 7.25, so
    // the wrap must drop all whole turns at once.
    EXPECT_NEAR(Game::ScrollGraphic::Wrap(0.5f, 7.75f), 0.25f, 1e-5); // a long frame
}

TEST_F(WidgetsTest, ParallaxLayersSlowWithDepth)
{
    auto* parallax = Game::ParallaxManager::Instance();
    ASSERT_NE(parallax, nullptr);
    auto& far = t.Engine().CreateGameObject("Far");
    far.GetTransform().SetPosition({1.0f, 10.0f, 50.0f});
    // At depth 50 Add() returns 0.005 and moves the layer at once: y drops from 10 to 9.95, which
    // is 0.005 of its height, while x stays as it was.
    EXPECT_FLOAT_EQ(parallax->Add(far.GetTransform(), 0.0f), 0.005f);
    EXPECT_FLOAT_EQ(far.GetTransform().Position().y, 9.95f);
    EXPECT_FLOAT_EQ(far.GetTransform().Position().x, 1.0f);

    auto& flat = t.Engine().CreateGameObject("Flat");
    flat.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
    // A layer at depth 0 gets the factor 0 and is not moved.
    EXPECT_EQ(parallax->Add(flat.GetTransform(), 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(flat.GetTransform().Position().y, 10.0f);
}
