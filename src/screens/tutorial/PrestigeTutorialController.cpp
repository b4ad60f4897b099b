/*
 * Drives the tower-move tutorial as a chain of events, in which a stage subscribes to whatever
 * starts the next one. The chain runs from Begin through the wait for a free screen, the map's
 * show, the story's lines and the confirmation's show to the prestige itself. Map parts are looked
 * up by name when needed, because they exist only inside a created screen; the two lifted parts
 * are held in refs until the story ends. The sequences share _motion, which is killed before a new
 * one is built.
 */
#include "screens/tutorial/PrestigeTutorialController.h"

#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeModule.h"
#include "framework/log/Log.h"
#include "game/scene/screens/ScreenView.h"
#include "game/tutorials/TutorialModules.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Button.h"
#include "screens/menu/BottomMenu.h"
#include "screens/menu/MenuView.h"
#include "screens/progress/ConfirmPrestigeScreen.h"
#include "screens/progress/MapView.h"
#include "screens/tutorial/StoryText.h"
#include "screens/tutorial/TutorialView.h"

#include <algorithm>

namespace Screens::Tutorial {

namespace {
constexpr const char* kLogClass = "PrestigeTutorialController";
} // namespace

const Game::Tutorials::PrestigeTutorialSettings* PrestigeTutorialController::Settings() const
{
    auto* module = dynamic_cast<Game::Tutorials::PrestigeTutorialModule*>(Module());
    return module != nullptr ? &module->Settings() : nullptr;
}

Game::ScreenView* PrestigeTutorialController::MapScreenView() const
{
    return Game::ScreenView::Find(_mapView);
}

// Goes from the map's view to its live screen and searches under that screen's object. The result
// is null until the screen has been created, which is why MapShown does its lookups inside
// ExecuteWhenScreenIsCreate.
Platform::GameObject* PrestigeTutorialController::MapPart(const std::string& name) const
{
    Game::ScreenView* view = MapScreenView();
    Game::ScreenBehaviour* screen = view != nullptr ? view->ScreenInstance() : nullptr;
    return screen != nullptr ? FindChildNamed(screen->GetGameObject(), name) : nullptr;
}

Platform::RectTransform* PrestigeTutorialController::MapRect(const std::string& name) const
{
    Platform::GameObject* part = MapPart(name);
    return part != nullptr ? part->GetTransform().AsRect() : nullptr;
}

// Sets two separate switches: `enabled` goes to the map itself and `tab` to its entry in the menu.
// BeginTutorial relies on the split when it passes (false, true).
void PrestigeTutorialController::SetMapEnabled(bool enabled, bool tab) const
{
    if (Progress::MapView* map = Progress::MapView::Current())
    {
        map->SetEnabled(enabled);
    }
    if (Menu::MenuView* menu = Menu::MenuView::Current())
    {
        menu->SetTabEnabled(_mapTab, tab);
    }
}

void PrestigeTutorialController::Start()
{
    AfterLoad([this]() {
        const bool completed = Module() != nullptr && Module()->IsCompleted();
        // A player who has moved the tower before keeps the map, whatever the first-time flow says.
        const Economy::Prestige::PrestigeModule* prestige = _prestigeModule.Get();
        const bool prestiged =
            prestige != nullptr && prestige->Controller() != nullptr && prestige->Controller()->PrestigesCount() > 0;
        SetMapEnabled(completed || prestiged, completed || prestiged);
        WaitForModule();
    });
}

// Picks one of four ways on. Without a controller the map is opened but the tutorial is not
// completed; with a count above 0 it is both. If a prestige is available the screen wait starts
// now, otherwise on the first availability event.
void PrestigeTutorialController::Begin()
{
    Economy::Prestige::PrestigeModule* module = _prestigeModule.Get();
    Economy::Prestige::PrestigeController* prestige = module != nullptr ? module->Controller() : nullptr;
    if (prestige == nullptr)
    {
        Framework::Log::Error(kLogClass, "No prestige module: the map is opened as it is");
        SetMapEnabled(true, true);
        return;
    }
    if (prestige->PrestigesCount() > 0)
    {
        SetMapEnabled(true, true);
        Complete();
        return;
    }
    if (prestige->PrestigeAvailable())
    {
        WaitForScreen();
        return;
    }
    _prestigeAvailable = prestige->OnPrestigeAvailable().Subscribe([this]() {
        _prestigeAvailable.Reset();
        WaitForScreen();
    });
}

// A true result means the screen is free and the tutorial starts now. Otherwise the callback comes
// back to this method, so the check is made again before anything is shown.
void PrestigeTutorialController::WaitForScreen()
{
    if (_freeScreen.WaitUnlessFree([this]() { WaitForScreen(); }))
    {
        BeginTutorial();
    }
}

void PrestigeTutorialController::BeginTutorial()
{
    SetTutorialActive(true);
    RegisterStep(EStep::PrestigeTutorial_Show);
    View()->SetCameraLocked(true);
    View()->Show([this]() {
        Menu::MenuView* menu = Menu::MenuView::Current();
        Game::ScreenView* map = MapScreenView();
        if (map == nullptr || PointAtMenuButton() == nullptr)
        {
            Framework::Log::Error(kLogClass, "No Menu button or map to lead to");
            return;
        }
        // The tab opens; the prestige notice's way to the map stays shut during the tutorial.
        SetMapEnabled(false, true);
        menu->SetLastTab(_mapTab);
        _mapShow = map->OnShow().Subscribe([this]() {
            // One-shot: a later show of the map must not run MapShown again, which would start the
            // story a second time.
            _mapShow.Reset();
            MapShown();
        });
    });
}

void PrestigeTutorialController::MapShown()
{
    RegisterStep(EStep::PrestigeButton_Press);
    View()->HideUiHand();
    Game::ScreenView* map = MapScreenView();
    if (map == nullptr)
    {
        return;
    }
    map->ExecuteWhenScreenIsCreate([this]() {
        const Game::Tutorials::PrestigeTutorialSettings* settings = Settings();
        // Tested before the menu is locked and the map's parts are hidden, so missing settings
        // leave the map as it was.
        if (settings == nullptr)
        {
            return;
        }
        PutMenuButtonBack();
        _hidden.Hide(_hideComponents);
        if (Menu::MenuView* menu = Menu::MenuView::Current())
        {
            menu->SetCloseLocked(true);
        }
        if (Platform::GameObject* info = MapPart(_prestigeInfoPanel))
        {
            info->SetActive(false);
        }
        if (Platform::GameObject* currency = MapPart(_prestigeCurrencyButton))
        {
            if (auto* button = currency->GetComponent<Platform::UI::Button>())
            {
                button->SetInteractable(false);
            }
        }
        if (Platform::GameObject* icon = MapPart(_prestigeCurrencyInfoIcon))
        {
            icon->SetActive(false);
        }
        View()->ShowStory(
            settings->PrestigeStoryText(), [this]() { StoryEnded(); }, false);
        // The line events come from the story's panel, so the subscription waits until that panel
        // has been instantiated.
        View()->ExecuteWhenStoryTextPanelInstantiate([this]() {
            if (StoryText* story = View()->StoryTextPanel())
            {
                _textNext = story->OnTextNext().Subscribe([this](int32_t index) { OnTextNext(index); });
            }
        });
    });
}

// Stores the current anchored position as home, so it must run before the part starts to move. The
// distance from the part's pivot to the target, both in root space, is then added to the anchored
// position. With a root rect at (-540, -960) sized 1080 by 1920, the target is (0, 200); a pivot
// at (300, 700) and an anchored position of (-50, -20) give (-350, -520), a move by (-300, -500).
Platform::Tween::Tween PrestigeTutorialController::Present(Platform::RectTransform& rect)
{
    _homes.emplace_back(Platform::Ref<Platform::RectTransform>(&rect), rect.AnchoredPosition());
    // Lifted under the front canvas, which covers the window unscaled: a step of the anchored
    // position is a step in the overlay's space, whose middle is the screen's.
    const Platform::Rect area = rect.RootRect().GetRect();
    const Platform::Vector2 pivot = rect.PivotInRoot();
    const Platform::Vector2 at = rect.AnchoredPosition();
    const Platform::Vector2 target{
        area.x + area.width * 0.5f + kPresentAt.x, area.y + area.height * 0.5f + kPresentAt.y};
    return Platform::Tween::DoAnchorPos(rect, {at.x + target.x - pivot.x, at.y + target.y - pivot.y}, kPresentSeconds);
}

// With a root 1080 wide, `room` is 1026: a part 400 wide could grow 2.565 times and is held at
// 1.8, one 1000 wide gets 1.026, and one 1140 wide is shrunk to 0.9. A width of 0 takes the full
// scale and avoids the division.
float PrestigeTutorialController::PresentScale(const Platform::RectTransform& rect)
{
    // A row as wide as the map would leave the screen at full size: it grows only as far as fits.
    const float width = rect.GetRect().width;
    const float room = rect.RootRect().GetRect().width * kPresentWidth;
    return width > 0.0f ? std::min(kPresentScale, room / width) : kPresentScale;
}

// Searches _homes for the position that Present stored for this part. A part that was lifted but
// never presented has no entry, so its target is its current position and the tween leaves it in
// place.
Platform::Tween::Tween PrestigeTutorialController::ReturnHome(Platform::RectTransform& rect)
{
    Platform::Vector2 home = rect.AnchoredPosition();
    for (const auto& [ref, at] : _homes)
    {
        if (ref.Get() == &rect)
        {
            home = at;
        }
    }
    return Platform::Tween::DoAnchorPos(rect, home, kReturnSeconds);
}

// `index` is the line being left, not the one coming up: StoryText raises it before it moves on.
// So 0 clears the overlay for the second line, 1 presents the currency row for the third, and 2
// swaps it for the bonus panel on the fourth.
void PrestigeTutorialController::OnTextNext(int32_t index)
{
    switch (index)
    {
        case 0:
            RegisterStep(EStep::IntroducePrestige_Press);
            // The next line is read over the map itself.
            View()->Hide();
            return;
        case 1:
        {
            Platform::RectTransform* currency = MapRect(_prestigeCurrencyButton);
            Platform::RectTransform* bonus = MapRect(_bonusPanel);
            if (currency == nullptr || bonus == nullptr)
            {
                return;
            }
            _currencyRect = currency;
            _bonusRect = bonus;
            RegisterStep(EStep::IntroduceMap_Press);
            View()->Show();
            // The parts are lifted first, because Present reads their anchored position and pivot
            // as they are under the overlay.
            View()->ShowRectTransform(*currency, 0);
            View()->ShowRectTransform(*bonus, 0);
            _motion.Kill();
            _motion = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
            _motion.Append(Present(*currency));
            _motion.Join(Platform::Tween::DoScale(*currency, PresentScale(*currency), kPresentSeconds));
            return;
        }
        case 2:
        {
            Platform::RectTransform* currency = _currencyRect.Get();
            Platform::RectTransform* bonus = _bonusRect.Get();
            if (currency == nullptr || bonus == nullptr)
            {
                return;
            }
            RegisterStep(EStep::IntroducePrestigeCurrency_Press);
            _motion.Kill();
            _motion = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
            // The four tweens run together: the currency row is home and at scale 1 after 0.3
            // seconds, while the bonus panel arrives after 0.5.
            _motion.Append(ReturnHome(*currency));
            _motion.Join(Platform::Tween::DoScale(*currency, 1.0f, kReturnSeconds));
            _motion.Join(Present(*bonus));
            _motion.Join(Platform::Tween::DoScale(*bonus, PresentScale(*bonus), kPresentSeconds));
            return;
        }
        default:
            return;
    }
}

// Sends the parts home and then points at the prestige button. The confirmation's show is
// subscribed to before the hand appears, so an early press is not missed. With no lifted parts the
// sequence holds only its callback, and the hand still comes up.
void PrestigeTutorialController::StoryEnded()
{
    _textNext.Reset();
    RegisterStep(EStep::IntroducePrestigeBonus_Press);
    View()->HideStory();
    Game::ScreenView* confirm = Game::ScreenView::Find(_confirmPrestigeView);
    if (confirm != nullptr)
    {
        _confirmShow = confirm->OnShow().Subscribe([this]() {
            _confirmShow.Reset();
            ConfirmationShown();
        });
    }
    _motion.Kill();
    _motion = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    if (Platform::RectTransform* currency = _currencyRect.Get())
    {
        // A story read quickly may end before the shells went back.
        _motion.Append(ReturnHome(*currency));
        _motion.Join(Platform::Tween::DoScale(*currency, 1.0f, kReturnSeconds));
    }
    if (Platform::RectTransform* bonus = _bonusRect.Get())
    {
        _motion.Join(ReturnHome(*bonus));
        _motion.Join(Platform::Tween::DoScale(*bonus, 1.0f, kReturnSeconds));
    }
    // Runs once the return tweens have ended, so the parts are handed back to the map at their
    // home position and at scale 1.
    _motion.AppendCallback([this]() {
        const Game::Tutorials::PrestigeTutorialSettings* settings = Settings();
        for (Platform::Ref<Platform::RectTransform>* lifted : {&_currencyRect, &_bonusRect})
        {
            if (Platform::RectTransform* rect = lifted->Get())
            {
                View()->HideRectTransform(*rect);
            }
            *lifted = nullptr;
        }
        View()->Hide();
        // The dimmer is gone: the other tabs would lead away from the map before the move.
        SetOtherTabsEnabled(false);
        if (Platform::GameObject* button = MapPart(_prestigeButton))
        {
            View()->ShowUiHand(button->GetTransform(), {-0.5f, 0.1f, 0.0f}, 210.0f, {1.0f, 1.0f, 1.0f});
        }
        if (settings != nullptr)
        {
            View()->ShowAction(settings->PrestigeActionTextKey(), false);
        }
        if (Platform::GameObject* info = MapPart(_prestigeInfoPanel))
        {
            info->SetActive(true);
        }
    });
}

// Waits for the prestige event rather than for a button press, so Prestiged runs only once the
// move has happened. The view is looked up again inside the callback, which may run after this
// call has returned.
void PrestigeTutorialController::ConfirmationShown()
{
    Game::ScreenView* confirm = Game::ScreenView::Find(_confirmPrestigeView);
    if (confirm == nullptr)
    {
        return;
    }
    confirm->ExecuteWhenScreenIsCreate([this]() {
        Game::ScreenView* view = Game::ScreenView::Find(_confirmPrestigeView);
        if (auto* screen = view != nullptr ? view->ScreenAs<Progress::ConfirmPrestigeScreen>() : nullptr)
        {
            // Only a move closes it now.
            screen->SetCloseLocked(true);
        }
        RegisterStep(EStep::OpenFranchise_Press);
        View()->HideAction();
        View()->HideUiHand();
        Economy::Prestige::PrestigeModule* module = _prestigeModule.Get();
        if (Economy::Prestige::PrestigeController* prestige = module != nullptr ? module->Controller() : nullptr)
        {
            _prestige = prestige->OnPrestige().Subscribe([this]() {
                _prestige.Reset();
                Prestiged();
            });
        }
    });
}

// Switching off notes only the tabs that were on, so switching on leaves alone those that were off
// before. With tabs Map, Shop and Staff, where Staff is off, only Shop is noted, turned off and
// later restored. A second call with false before the matching true would empty the list while the
// tabs are already off, and nothing would then be restored.
void PrestigeTutorialController::SetOtherTabsEnabled(bool enabled)
{
    Menu::MenuView* menu = Menu::MenuView::Current();
    const Menu::BottomMenu* strip = menu != nullptr ? menu->Screen() : nullptr;
    if (strip == nullptr)
    {
        return;
    }
    if (!enabled)
    {
        _lockedTabs.clear();
        for (const std::string& tab : strip->Tabs())
        {
            if (tab != _mapTab && menu->TabEnabled(tab))
            {
                _lockedTabs.push_back(tab);
                menu->SetTabEnabled(tab, false);
            }
        }
        return;
    }
    for (const std::string& tab : _lockedTabs)
    {
        menu->SetTabEnabled(tab, true);
    }
    _lockedTabs.clear();
}

void PrestigeTutorialController::Prestiged()
{
    SetOtherTabsEnabled(true);
    RegisterStep(EStep::ConfirmOpenFranchise_Press);
    View()->HideUiHand();
    View()->HideAction();
    View()->Hide();
    SetTutorialActive(false);
    View()->Clean();
    Complete();
    // The scene reloads right after the move: the flag is on disk before the next load reads it.
    if (auto* module = dynamic_cast<Game::Tutorials::PrestigeTutorialModule*>(Module());
        module != nullptr && module->GetPersistence() != nullptr)
    {
        (void)module->GetPersistence()->Save();
    }
}

// Whichever stage is waiting, its callback captures `this`, so the screen wait, the sequence and
// the subscriptions are all dropped here. A new subscription member has to be added to this list.
void PrestigeTutorialController::Unsubscribe()
{
    _freeScreen.Cancel();
    _motion.Kill();
    _prestigeAvailable.Reset();
    _mapShow.Reset();
    _textNext.Reset();
    _confirmShow.Reset();
    _prestige.Reset();
}

void PrestigeTutorialController::Deserialize(const Platform::FieldReader& fields)
{
    TutorialController::Deserialize(fields);
    Economy::Prestige::PrestigeModule* module = nullptr;
    if (fields.ReadAsset("_prestigeModule", module))
    {
        _prestigeModule = module;
    }
    fields.Read("_mapTab", _mapTab);
    fields.Read("_mapView", _mapView);
    fields.Read("_confirmPrestigeView", _confirmPrestigeView);
    fields.Read("_hideComponents", _hideComponents);
    fields.Read("_prestigeInfoPanel", _prestigeInfoPanel);
    fields.Read("_prestigeCurrencyButton", _prestigeCurrencyButton);
    fields.Read("_prestigeCurrencyInfoIcon", _prestigeCurrencyInfoIcon);
    fields.Read("_bonusPanel", _bonusPanel);
    fields.Read("_prestigeButton", _prestigeButton);
}

} // namespace Screens::Tutorial
