/*
 * Runs the prestige map and the sequence that moves the tower to its next prestige. Opening the
 * map builds a panel for each location reached and refreshes the figures. Prestige then locks the
 * menu and passes control through a chain of callbacks: camera, counter, Burst, NewLocation when
 * the location changes, Fade, MakePrestige and Reload. The economy is only changed in
 * MakePrestige, so everything before it shows results that do not exist yet, and Fail can hand the
 * map back if nothing was made. `_delay` is the one timer handle shared by the pointer, Burst and
 * Fade, and the last entry of `_locationPanels` stands for the tower's location.
 */
#include "screens/progress/MapScreen.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyPrice.h"
#include "economy/prestige/Location.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeLocationsManager.h"
#include "economy/prestige/PrestigeModule.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "framework/modules/Module.h"
#include "framework/modules/ModulesManager.h"
#include "framework/scenes/ScenesManager.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/IAdView.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/ScrollView.h"
#include "screens/menu/MenuView.h"
#include "screens/offers/NumberTexts.h"
#include "screens/progress/ISpecialEventIslands.h"
#include "screens/progress/LocationPanel.h"
#include "screens/progress/MapView.h"
#include "screens/progress/Plane.h"
#include "screens/progress/PrestigeFailedScreen.h"
#include "services/audio/GameAudioController.h"

#include <algorithm>

namespace Screens::Progress {

namespace {
constexpr std::string_view kLogClass = "MapScreen";

/// A multiplier as the map writes it: up to two decimals below 1000, whole with a suffix above.
std::string MultiplierText(double value)
{
    // 999.5 still goes through the plain number format, while exactly 1000 already takes the
    // suffix form.
    return value < 1000.0 ? Offers::GeneralNumber(value) : Framework::BigNumbersHelper::FormatWithSuffix(value, false);
}

// Searches depth first and returns the first match, going through a child's whole subtree before
// its next sibling. The root's own name is not tested.
Platform::Transform* FindChildNamed(Platform::Transform& root, std::string_view name)
{
    for (Platform::Transform* child : root.Children())
    {
        if (child->GetGameObject().Name() == name)
        {
            return child;
        }
        if (Platform::Transform* found = FindChildNamed(*child, name))
        {
            return found;
        }
    }
    return nullptr;
}

/// The bottom menu's strip of tabs, slid away while the tower moves.
Platform::RectTransform* MenuStrip()
{
    // Looked up afresh on each call, since the menu belongs to another view; a missing menu,
    // screen or "Tabs" child gives null, and callers then skip the strip.
    Menu::MenuView* menu = Menu::MenuView::Current();
    Game::ScreenBehaviour* screen = menu != nullptr ? menu->MenuScreen() : nullptr;
    Platform::Transform* strip =
        screen != nullptr ? FindChildNamed(screen->GetGameObject().GetTransform(), "Tabs") : nullptr;
    return strip != nullptr ? strip->AsRect() : nullptr;
}
} // namespace

MapScreen::MapScreen() = default;

MapScreen::~MapScreen() = default;

// Gives the content offset that puts map position x in the middle of the viewport without showing
// anything past the map's ends. With viewport 1000 and content 3000 the range is -2000 to 0: x =
// 1200 gives -700, x = 100 would give 400 and is held at 0, x = 2900 would give -2400 and is held
// at -2000.
float MapScreen::CenteredContentX(float x, float viewport, float content)
{
    // The min keeps the lower bound at or below the upper one, as std::clamp requires; a map
    // narrower than the viewport therefore stays at 0.
    const float lowest = std::min(0.0f, viewport - content);
    return std::clamp(viewport * 0.5f - x, lowest, 0.0f);
}

MapView* MapScreen::View() const
{
    return MapView::Current();
}

Platform::Vector2 MapScreen::MapPositionOf(const Economy::Prestige::Location& location) const
{
    const Platform::Vector2 at = location.MapPosition();
    // Scale first, then origin: with scale 2 and origin 5 on both axes, a location at (10, 20)
    // lands at (25, 45).
    return {_mapOrigin.x + at.x * _mapScale.x, _mapOrigin.y + at.y * _mapScale.y};
}

void MapScreen::OnOpen()
{
    // The panels are built once and kept over later openings. A Setup that stopped early leaves
    // the list empty, so the next opening tries again; the figures are refreshed every time.
    if (_locationPanels.empty())
    {
        Setup();
    }
    SetPrestigeValues();
    if (Platform::GameObject* panel = _prestigePanel.Get())
    {
        panel->SetActive(true);
    }
}

void MapScreen::Setup()
{
    MapView* view = View();
    Economy::Prestige::PrestigeLocationsManager* locations = view != nullptr ? view->Locations() : nullptr;
    Platform::RectTransform* container = _mapContainer.Get();
    if (locations == nullptr || container == nullptr)
    {
        Framework::Log::Error(kLogClass, "The map has no locations or no container; it shows only the sea");
        return;
    }
    // Before the first counted prestige there is no current location: the first one is shown.
    _currentLocationIndex = std::max(0, locations->CurrentLocationIndex());
    if (const Economy::Prestige::Location* current = locations->GetLocation(_currentLocationIndex))
    {
        if (Platform::UI::LocalizedText* title = _locationTitleText.Get())
        {
            title->SetTerm(current->NameTerm());
        }
    }
    // One panel for each location up to and including the current one: a current index of 2 gives
    // panels 0, 1 and 2. The order matters, because the camera, the pointer and the prestige
    // sequence all take the last panel as the tower's place.
    for (int i = 0; i <= _currentLocationIndex; i++)
    {
        Framework::AssetsHelper::Instantiate<LocationPanel>(
            _locationPanelTemplate, *container, [this, i](LocationPanel* panel) {
                if (panel != nullptr)
                {
                    panel->Initialize(*this, i);
                    _locationPanels.push_back(panel);
                }
            });
    }
    if (Platform::GameObject* islandsObject = _specialEventIslands.Get())
    {
        ISpecialEventIslands* islands = nullptr;
        for (const auto& component : islandsObject->Components())
        {
            // The interface is not derived from Component, so it is found by a dynamic cast over
            // the object's components; the first one that implements it is used.
            if (auto* typed = dynamic_cast<ISpecialEventIslands*>(component.get()))
            {
                islands = typed;
                break;
            }
        }
        auto* events = Framework::ModulesManager::Get(view->SpecialEventsModuleKey());
        if (islands != nullptr && events != nullptr)
        {
            // The islands may only be set up once their module is ready. If it is not, the wait is
            // kept in `_islandsInit`, which OnDestroy resets so that the callback cannot reach a
            // destroyed screen.
            if (events->IsInitialized())
            {
                islands->Setup(*this);
            }
            else
            {
                _islandsInit = events->OnInitialize().Subscribe([this, islands]() {
                    _islandsInit.Reset();
                    islands->Setup(*this);
                });
            }
        }
    }
    if (Platform::RectTransform* pointer = _currentLocationPointer.Get())
    {
        // The pointer becomes a child of the same container as the panels, which lets PlacePointer
        // copy a panel's anchored position directly. Being the last sibling puts it after the
        // panels made above.
        pointer->SetParent(container);
        pointer->SetAsLastSibling();
    }
    if (!_locationPanels.empty())
    {
        // The map opens already centred on the tower's location, without a pan.
        SetCamera(*_locationPanels.back());
    }
}

// Refreshes every figure from the controllers, both on opening and when a failed move returns the
// map to idle. Without the prestige controller or its currency the labels keep what they showed.
void MapScreen::SetPrestigeValues()
{
    MapView* view = View();
    const Economy::Prestige::PrestigeModule* module = view != nullptr ? view->PrestigeModule() : nullptr;
    const Economy::Prestige::PrestigeController* prestige = module != nullptr ? module->Controller() : nullptr;
    const Economy::CurrencyController* shells = module != nullptr ? module->PrestigeCurrency() : nullptr;
    if (prestige == nullptr || shells == nullptr)
    {
        return;
    }
    if (Platform::UI::Label* held = _prestigeCurrencyText.Get())
    {
        held->SetText(Framework::BigNumbersHelper::FormatWithSuffix(shells->Value(), false));
    }
    if (Platform::UI::LocalizedText* bonus = _bonusText.Get())
    {
        // This is the multiplier in force now; the reward text below uses PrestigeMultiplier, the
        // one the next prestige would bring. Both fill a parameter of the same name, but in
        // different texts.
        bonus->SetParameter("PRESTIGE_MULTIPLIER", MultiplierText(prestige->CurrentPrestigeMultiplier()));
    }
    if (Platform::UI::LocalizedText* reward = _prestigeRewardText.Get())
    {
        reward->SetParameter(
            "PRESTIGE_REWARD", Game::CurrencyView::FormatCurrency(*shells, prestige->CurrentPrestigeCurrency(), false));
        reward->SetParameter("PRESTIGE_MULTIPLIER", MultiplierText(prestige->PrestigeMultiplier()));
    }
    const bool available = prestige->PrestigeAvailable();
    if (Platform::GameObject* locked = _prestigeLockedPanel.Get())
    {
        // The locked panel and the button are opposites: exactly one of them is meant to be
        // active, depending on whether a prestige is available.
        locked->SetActive(!available);
    }
    if (Platform::UI::Button* button = _prestigeButton.Get())
    {
        button->GetGameObject().SetActive(available);
    }
    if (!available)
    {
        const Economy::CurrencyController* exchange = module->ExchangeCurrency();
        if (Platform::UI::LocalizedText* left = _prestigeLockedText.Get(); left != nullptr && exchange != nullptr)
        {
            // Held at zero so that the text never shows a negative amount left.
            left->SetParameter(
                "PRESTIGE_LEFT",
                Game::CurrencyView::FormatCurrency(*exchange, std::max(0.0, prestige->ExchangeCurrencyLeft()), false));
        }
    }
    // Cancelled first so that reopening the map does not leave two pointer timers running. Burst
    // and Fade keep their waits in the same handle, so calling this in the middle of a move would
    // cancel the pending step.
    Platform::Engine::Current().GetScheduler().Cancel(_delay);
    _delay = Platform::Engine::Current().GetScheduler().Delay(
        kPointerDelay,
        [this]() {
            // A move can begin during the wait and does not cancel it, so the flag is checked
            // here; otherwise the pointer could reappear during the sequence.
            if (!_locationPanels.empty() && !_isPrestiging)
            {
                PlacePointer(*_locationPanels.back());
            }
        },
        this);
}

void MapScreen::PlacePointer(const LocationPanel& panel)
{
    Platform::RectTransform* pointer = _currentLocationPointer.Get();
    const auto* rect = panel.GetGameObject().GetTransform().AsRect();
    if (pointer == nullptr || rect == nullptr)
    {
        return;
    }
    // Placed above the panel by kPointerHeight and only then activated, so it does not appear at
    // its old spot first.
    pointer->SetAnchoredPosition({rect->AnchoredPosition().x, rect->AnchoredPosition().y + kPointerHeight});
    pointer->GetGameObject().SetActive(true);
}

// Returns 0, the map's left end, when the container, the viewport or the panel's rectangle is
// missing. The width is taken from the viewport as laid out in the root, the map's length from the
// container's own size.
float MapScreen::ContentXFor(const LocationPanel& panel) const
{
    const Platform::RectTransform* content = _mapContainer.Get();
    const Platform::UI::ScrollView* scroll = _mapScroll.Get();
    const auto* viewport = scroll != nullptr ? scroll->GetGameObject().GetTransform().AsRect() : nullptr;
    const auto* rect = panel.GetGameObject().GetTransform().AsRect();
    if (content == nullptr || viewport == nullptr || rect == nullptr)
    {
        return 0.0f;
    }
    return CenteredContentX(rect->AnchoredPosition().x, viewport->RectInRoot().width, content->SizeDelta().x);
}

void MapScreen::SetCamera(const LocationPanel& panel)
{
    if (Platform::RectTransform* content = _mapContainer.Get())
    {
        content->SetAnchoredPosition({ContentXFor(panel), content->AnchoredPosition().y});
    }
}

// Pans to the panel over kCameraDuration, where SetCamera jumps. `onComplete` must not be empty:
// without a container it is called directly, so that the sequence goes on even when there is
// nothing to move.
void MapScreen::MoveCamera(const LocationPanel& panel, std::function<void()> onComplete)
{
    Platform::RectTransform* content = _mapContainer.Get();
    if (content == nullptr)
    {
        onComplete();
        return;
    }
    // The earlier pan is stopped first, so two tweens never drive the same x position.
    _camera.Kill();
    _camera = Platform::Tween::DoAnchorPosX(*content, ContentXFor(panel), kCameraDuration);
    _camera.OnComplete(std::move(onComplete));
}

void MapScreen::OnScrollValueChange()
{
    if (Platform::UI::ScrollView* scroll = _mapScroll.Get())
    {
        const float x = scroll->HorizontalNormalizedPosition();
        // Allows a tenth of the scroll range past either end: 1.3 is pulled back to 1.1, while
        // 0.95 is left alone. The position is written only when it changed, so an ordinary scroll
        // is not set again from its own handler.
        const float clamped = std::clamp(x, -0.1f, 1.1f);
        if (clamped != x)
        {
            scroll->SetHorizontalNormalizedPosition(clamped);
        }
    }
    // Raised after the limit is applied, so listeners read the corrected position.
    _onMapScroll.Raise();
}

void MapScreen::ShowConfirmPrestige()
{
    // A second confirmation makes no sense once the tower is moving.
    if (_isPrestiging)
    {
        return;
    }
    if (Game::ScreenView* view = Game::ScreenView::Find(_confirmView))
    {
        view->Show();
    }
}

void MapScreen::ShowPrestigeCurrencyInfo()
{
    if (Game::ScreenView* view = Game::ScreenView::Find(_currencyInfoView))
    {
        view->Show();
    }
}

void MapScreen::ShowBadgesScreen()
{
    if (Game::ScreenView* view = Game::ScreenView::Find(_badgesView))
    {
        view->Show();
    }
}

void MapScreen::Back()
{
    const Menu::MenuView* menu = Menu::MenuView::Current();
    // Leaving is refused with a warning sound while a move runs or the menu is locked; the base
    // class's Back is not reached, so the sequence keeps its screen.
    if (_isPrestiging || (menu != nullptr && menu->CloseLocked()))
    {
        if (auto* audio = Services::Audio::GameAudioController::Instance())
        {
            audio->PlayWarningSound();
        }
        return;
    }
    Screen::Back();
}

// Starts the move but makes no prestige yet. Both options are stored for MakePrestige, which runs
// several callbacks later.
void MapScreen::Prestige(bool resetProgress, bool payPrice)
{
    MapView* view = View();
    Economy::Prestige::PrestigeController* prestige = view != nullptr ? view->Prestige() : nullptr;
    Economy::Prestige::PrestigeLocationsManager* locations = view != nullptr ? view->Locations() : nullptr;
    // Refuses a second start, a hidden screen and a map without panels. The check comes before any
    // state changes, so a refused call leaves nothing locked.
    if (_isPrestiging || !IsVisible() || prestige == nullptr || locations == nullptr || _locationPanels.empty())
    {
        return;
    }
    _isPrestiging = true;
    _resetProgress = resetProgress;
    _payPrice = payPrice;
    if (Menu::MenuView* menu = Menu::MenuView::Current())
    {
        // The move must end in the reload: nothing closes the menu meanwhile.
        menu->SetCloseLocked(true);
    }
    if (Platform::GameObject* sea = _seaBackground.Get())
    {
        sea->SetActive(true);
    }
    if (Platform::GameObject* moving = _onPrestigePanel.Get())
    {
        moving->SetActive(true);
    }
    if (Platform::GameObject* islandsObject = _specialEventIslands.Get())
    {
        for (const auto& component : islandsObject->Components())
        {
            if (auto* islands = dynamic_cast<ISpecialEventIslands*>(component.get()))
            {
                islands->Hide();
            }
        }
    }
    if (Platform::RectTransform* strip = MenuStrip())
    {
        // Slides the strip down to twice its height below the anchor: a strip 120 high goes to
        // -240. SetIdle puts it back.
        Platform::Tween::Tween slide = Platform::Tween::DoAnchorPosY(*strip, -strip->SizeDelta().y * 2.0f, 0.05);
        // The strip belongs to the menu, not to this screen, so a checked reference is used in
        // case it is gone when the slide ends.
        slide.OnComplete([strip = Platform::Ref<Platform::RectTransform>(strip)]() {
            if (Platform::RectTransform* live = strip.Get())
            {
                live->GetGameObject().SetActive(false);
            }
        });
    }
    if (Platform::RectTransform* info = _prestigeInfoPanel.Get())
    {
        (void)Platform::Tween::DoAnchorPosY(*info, -info->RectInRoot().height, 0.1);
    }
    if (Platform::UI::ScrollView* scroll = _mapScroll.Get())
    {
        // Stops the player from dragging the map against the camera tween and the flight that
        // follow.
        scroll->SetEnabled(false);
    }
    // Read now, before the prestige is made, and carried through the callbacks by value. `done`
    // counts the prestiges already made here and so is also the index of the counter to light:
    // with 2 done, the third one lights up.
    const double amount = prestige->CurrentPrestigeCurrency();
    const bool last = locations->NextPrestigeIsLastOfLocation();
    const int done = locations->CurrentLocationPrestiges();
    LocationPanel* origin = _locationPanels.back();
    _step = EStep::Counter;
    MoveCamera(*origin, [this, life = LifeToken(), amount, last, done]() {
        // The token tells whether the screen still exists; it must be tested before any member is
        // touched, which is why it comes first in the condition.
        if (life.expired() || _locationPanels.empty())
        {
            return;
        }
        LocationPanel* panel = _locationPanels.back();
        panel->SetPrestigeProgress(last, done, [this, life, amount]() {
            if (!life.expired() && !_locationPanels.empty())
            {
                Burst(amount, *_locationPanels.back());
            }
        });
    });
}

// Shows the reward leaving the panel, then raises the currency and bonus labels to their values
// after the move, and then picks the next step.
void MapScreen::Burst(double amount, const LocationPanel& origin)
{
    _step = EStep::Burst;
    MapView* view = View();
    Economy::Prestige::PrestigeModule* module = view != nullptr ? view->PrestigeModule() : nullptr;
    Economy::CurrencyController* shells = module != nullptr ? module->PrestigeCurrency() : nullptr;
    Game::CurrencyView* counter = Game::CurrencyView::Of(shells);
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayCollectGemsSound();
    }
    // A reward below 1 has no explosion to show, and the wait below is then zero as well, so the
    // sequence goes straight on.
    if (counter != nullptr && amount >= 1.0)
    {
        counter->CurrencyExplossion(amount, origin.GetGameObject().GetTransform().Position());
    }
    _delay = Platform::Engine::Current().GetScheduler().Delay(
        amount >= 1.0 ? kBurstDuration : 0.0,
        [this, amount]() {
            MapView* live = View();
            Economy::Prestige::PrestigeModule* prestigeModule = live != nullptr ? live->PrestigeModule() : nullptr;
            Economy::Prestige::PrestigeController* prestige =
                prestigeModule != nullptr ? prestigeModule->Controller() : nullptr;
            const Economy::CurrencyController* currency =
                prestigeModule != nullptr ? prestigeModule->PrestigeCurrency() : nullptr;
            // Without the controllers there are no figures to show, but the sequence still goes on
            // to Fade so that it reaches MakePrestige and its failure handling.
            if (prestige == nullptr || currency == nullptr)
            {
                Fade();
                return;
            }
            // The currency controller is not changed here; only the label runs ahead. With 40 held
            // and 5 to come it reads 45. If the move fails, SetIdle restores the label from the
            // real value.
            const double shown = currency->Value() + amount;
            if (Platform::UI::Label* held = _prestigeCurrencyText.Get())
            {
                held->SetText(Framework::BigNumbersHelper::FormatWithSuffix(shown, false));
            }
            if (Platform::UI::LocalizedText* bonus = _bonusText.Get())
            {
                // The bonus after the move: the factor of the next prestige count times the shells.
                bonus->SetParameter("PRESTIGE_MULTIPLIER", MultiplierText(prestige->PrestigeMultiplier()));
            }
            // Chosen after the pulse, or at once when there is no bonus panel: a prestige that
            // changes location gets the flight, any other one fades out where it stands.
            const auto next = [this, life = LifeToken()]() {
                if (life.expired())
                {
                    return;
                }
                MapView* v = View();
                Economy::Prestige::PrestigeLocationsManager* locations = v != nullptr ? v->Locations() : nullptr;
                if (locations != nullptr && locations->NextPrestigeChangeLocation())
                {
                    NewLocation();
                    return;
                }
                Fade();
            };
            Platform::Transform* bonusPanel = _bonusPanel.Get();
            if (bonusPanel == nullptr)
            {
                next();
                return;
            }
            Platform::Tween::Tween pulse = Platform::Tween::DoScale(*bonusPanel, 1.2f, kBonusPulseDuration);
            // Two yoyo loops mean once up to 1.2 and once back, so the panel ends at its starting
            // scale after twice kBonusPulseDuration.
            pulse.SetEase(Platform::Tween::EEase::InOutSine).SetLoops(2, Platform::Tween::ELoopType::Yoyo);
            pulse.OnComplete(next);
        },
        this);
}

// Adds the next location's panel and flies a plane to it from the one being left. Each missing
// piece along the way leads to Fade, so a visual gap cannot stop the prestige itself.
void MapScreen::NewLocation()
{
    _step = EStep::Flight;
    Platform::RectTransform* container = _mapContainer.Get();
    MapView* view = View();
    Economy::Prestige::PrestigeLocationsManager* locations = view != nullptr ? view->Locations() : nullptr;
    const Economy::Prestige::Location* leaving = locations != nullptr ? locations->CurrentLocation() : nullptr;
    if (container == nullptr || leaving == nullptr)
    {
        Fade();
        return;
    }
    if (Platform::RectTransform* pointer = _currentLocationPointer.Get())
    {
        // Hidden for the flight; PlacePointer shows it again at the new panel once the plane has
        // landed.
        pointer->GetGameObject().SetActive(false);
    }
    // The prestige is not made yet, so the manager still reports the location being left; the
    // destination is one further on.
    _currentLocationIndex = locations->CurrentLocationIndex() + 1;
    const Platform::Vector2 from = MapPositionOf(*leaving);
    const int index = _currentLocationIndex;
    Framework::AssetsHelper::Instantiate<LocationPanel>(
        _locationPanelTemplate, *container, [this, life = LifeToken(), index, from](LocationPanel* panel) {
            if (life.expired())
            {
                return;
            }
            if (panel == nullptr)
            {
                Fade();
                return;
            }
            // From here on the last panel is the destination, in line with how the rest of the
            // screen finds the tower's place.
            _locationPanels.push_back(panel);
            // No callback is given: the panel grows in while the plane is already being created
            // and sent off.
            panel->InitializeWithAnimation(*this, index, nullptr);
            Platform::RectTransform* map = _mapContainer.Get();
            if (map == nullptr)
            {
                Fade();
                return;
            }
            // The panel is held by a checked reference because both the plane's creation and its
            // landing use it later.
            Platform::Ref<LocationPanel> target(panel);
            Framework::AssetsHelper::Instantiate<Plane>(_planeTemplate, *map, [this, life, from, target](Plane* plane) {
                if (life.expired())
                {
                    return;
                }
                LocationPanel* destination = target.Get();
                if (plane == nullptr || destination == nullptr)
                {
                    Fade();
                    return;
                }
                if (auto* rect = plane->GetGameObject().GetTransform().AsRect())
                {
                    // The plane starts at the location being left. If the destination has no
                    // rectangle, the flight below also ends there, and the landing callback still
                    // follows.
                    rect->SetAnchoredPosition(from);
                }
                const auto* to = destination->GetGameObject().GetTransform().AsRect();
                plane->FlyTo(
                    to != nullptr ? to->AnchoredPosition() : from,
                    [this, plane = Platform::Ref<Plane>(plane)]() {
                        Platform::RectTransform* content = _mapContainer.Get();
                        const Plane* live = plane.Get();
                        const auto* scroll = _mapScroll.Get();
                        const auto* viewport =
                            scroll != nullptr ? scroll->GetGameObject().GetTransform().AsRect() : nullptr;
                        const auto* rect = live != nullptr ? live->GetGameObject().GetTransform().AsRect() : nullptr;
                        // Each call centres the map on the plane's present position with the same
                        // limits as the camera. Near an end of the map the content stands still
                        // and the plane moves across it.
                        if (content != nullptr && viewport != nullptr && rect != nullptr)
                        {
                            content->SetAnchoredPosition(
                                {CenteredContentX(
                                     rect->AnchoredPosition().x, viewport->RectInRoot().width, content->SizeDelta().x),
                                 content->AnchoredPosition().y});
                        }
                    },
                    [this, life, target]() {
                        if (life.expired())
                        {
                            return;
                        }
                        LocationPanel* landed = target.Get();
                        if (landed == nullptr)
                        {
                            Fade();
                            return;
                        }
                        PlacePointer(*landed);
                        // The empty counters of the new location appear only after the landing,
                        // and Fade waits until they have all been shown.
                        landed->ShowPrestigeProgress([this, life]() {
                            if (!life.expired())
                            {
                                Fade();
                            }
                        });
                    });
            });
        });
}

// The point where all branches of the sequence meet. After kFadeDelay the screen is covered, and
// the prestige is made behind the cover.
void MapScreen::Fade()
{
    _step = EStep::Fade;
    _delay = Platform::Engine::Current().GetScheduler().Delay(
        kFadeDelay,
        [this]() {
            Platform::UI::Image* fade = _fade.Get();
            if (fade == nullptr)
            {
                // Without a cover image the prestige is made directly after the delay; the image
                // is decoration, not a condition.
                MakePrestige();
                return;
            }
            Platform::Render::Color color = fade->Color();
            // Made transparent before it is activated, so the cover does not flash at the opacity
            // it was saved with.
            color.a = 0.0f;
            fade->SetColor(color);
            fade->GetGameObject().SetActive(true);
            Platform::Tween::Tween tween = Platform::UI::DoFade(*fade, 1.0f, kFadeDuration);
            tween.OnComplete([this, life = LifeToken()]() {
                if (!life.expired())
                {
                    MakePrestige();
                }
            });
        },
        this);
}

// The only place in the sequence that charges the price and asks for the prestige. It ends in
// either Reload or Fail.
void MapScreen::MakePrestige()
{
    MapView* view = View();
    Economy::Prestige::PrestigeController* prestige = view != nullptr ? view->Prestige() : nullptr;
    if (prestige == nullptr)
    {
        Fail("Prestige_Failed_Info");
        return;
    }
    if (_payPrice)
    {
        // Paid only now, in the same write as the prestige: a move cut short costs nothing.
        Economy::CurrencyPrice* price = prestige->NoResetProgressOnPrestigePrice();
        // A missing or free price goes straight on. Otherwise the player must be able to pay and
        // the payment must succeed; if either fails, the prestige is not attempted.
        if (price != nullptr && !price->IsFree() && (!price->CanPay() || !price->Pay()))
        {
            Fail("Prestige_Failed_Price");
            return;
        }
    }
    switch (prestige->Prestige(_resetProgress))
    {
        case Economy::Prestige::EPrestigeResult::Prestiged:
        // A prestige that was already made counts as success here, since the reload is what is
        // left to do.
        case Economy::Prestige::EPrestigeResult::AlreadyPrestiged:
            Reload();
            return;
        // RetryWrite can pick up from this failure without running the sequence again, provided
        // the controller reports the prestige as made.
        case Economy::Prestige::EPrestigeResult::NotWritten:
            Fail("Prestige_Failed_Write");
            return;
        case Economy::Prestige::EPrestigeResult::AtLimit:
            Fail("Prestige_Failed_Info");
            return;
    }
}

// Repeats only the writing of the records; it neither charges the price nor makes another
// prestige. It works only after Fail and only when a prestige was made.
void MapScreen::RetryWrite()
{
    MapView* view = View();
    Economy::Prestige::PrestigeController* prestige = view != nullptr ? view->Prestige() : nullptr;
    if (_step != EStep::Failed || prestige == nullptr || !prestige->HasPrestiged())
    {
        return;
    }
    if (!prestige->WriteRecords())
    {
        // Another failed write shows the popup again and leaves the step at Failed, so the retry
        // can be repeated.
        Fail("Prestige_Failed_Write");
        return;
    }
    Reload();
}

void MapScreen::Reload()
{
    _step = EStep::Prestiged;
    // Captures nothing, so it does not depend on this screen still existing when the ad view calls
    // it.
    const auto reload = []() {
        (void)Framework::ScenesManager::ReloadScene();
    };
    if (Game::IAdView* ads = Game::IAdView::Current())
    {
        // With an ad view present the reload is handed over to it and must come from there; the
        // direct call below is for when there is none.
        ads->TryShowInterstitial(kInterstitial, reload);
        return;
    }
    reload();
}

// Reports the failure and decides whether the map becomes usable again, which depends on whether a
// prestige was made and not on the reason given.
void MapScreen::Fail(const std::string& reasonTerm)
{
    _step = EStep::Failed;
    Framework::Log::Error(kLogClass, "The tower could not move: {0}", reasonTerm);
    MapView* view = View();
    const Economy::Prestige::PrestigeController* prestige = view != nullptr ? view->Prestige() : nullptr;
    // When this is true the map stays locked: the state in memory has already moved on, so the way
    // forward is RetryWrite and the reload, not a return to the old map.
    const bool made = prestige != nullptr && prestige->HasPrestiged();
    if (Game::ScreenView* failed = Game::ScreenView::Find(_failedView))
    {
        failed->Show<PrestigeFailedScreen>(
            [reasonTerm, made](PrestigeFailedScreen& popup) { popup.Setup(reasonTerm, made); });
    }
    if (!made)
    {
        // Nothing was made: the map is the map again.
        SetIdle();
    }
}

// Makes the map usable after a move that made nothing, by taking back the locks and the displaced
// interface parts that Prestige and Fade left behind.
void MapScreen::SetIdle()
{
    _isPrestiging = false;
    _payPrice = false;
    if (Platform::UI::Image* fade = _fade.Get())
    {
        fade->GetGameObject().SetActive(false);
    }
    if (Platform::GameObject* moving = _onPrestigePanel.Get())
    {
        moving->SetActive(false);
    }
    if (Platform::RectTransform* strip = MenuStrip())
    {
        // Activated as well as moved, because the slide in Prestige switched the strip off when it
        // ended.
        strip->GetGameObject().SetActive(true);
        strip->SetAnchoredPosition({strip->AnchoredPosition().x, 16.0f});
    }
    if (Platform::RectTransform* info = _prestigeInfoPanel.Get())
    {
        info->SetAnchoredPosition({info->AnchoredPosition().x, 0.0f});
    }
    if (Platform::UI::ScrollView* scroll = _mapScroll.Get())
    {
        scroll->SetEnabled(true);
    }
    if (Menu::MenuView* menu = Menu::MenuView::Current())
    {
        // Releases the lock that Prestige set; without this the menu could not be closed again and
        // Back would keep answering with the warning sound.
        menu->SetCloseLocked(false);
    }
    // Burst raised the labels to amounts that were never received, so they are read again from the
    // controllers. This also starts the pointer's timer again.
    SetPrestigeValues();
}

// Stops the pan, the subscriptions and the current timer, whose callbacks use this screen. Tweens
// without a stored handle check the life token instead.
void MapScreen::OnDestroy()
{
    _camera.Kill();
    _islandsInit.Reset();
    _confirmHide.Reset();
    Platform::Engine::Current().GetScheduler().Cancel(_delay);
    Screen::OnDestroy();
}

void MapScreen::Deserialize(const Platform::FieldReader& fields)
{
    Screen::Deserialize(fields);
    _specialEventIslands.Read(fields, "_specialEventIslands");
    _prestigePanel.Read(fields, "_prestigePanel");
    _prestigeCurrencyText.Read(fields, "_prestigeCurrencyText");
    _bonusPanel.Read(fields, "_bonusPanel");
    _bonusText.Read(fields, "_bonusText");
    _mapScroll.Read(fields, "_mapScroll");
    _mapContainer.Read(fields, "_mapContainer");
    _seaBackground.Read(fields, "_seaBackground");
    _currentLocationPointer.Read(fields, "_currentLocationPointer");
    _locationTitleText.Read(fields, "_locationTitleText");
    _prestigeRewardText.Read(fields, "_prestigeRewardText");
    _prestigeLockedPanel.Read(fields, "_prestigeLockedPanel");
    _prestigeLockedText.Read(fields, "_prestigeLockedText");
    _prestigeInfoPanel.Read(fields, "_prestigeInfoPanel");
    _prestigeButton.Read(fields, "_prestigeButton");
    _onPrestigePanel.Read(fields, "_onPrestigePanel");
    _fade.Read(fields, "_fade");
    fields.Read("_locationPanelTemplate", _locationPanelTemplate);
    fields.Read("_prestigeCounterTemplate", _prestigeCounterTemplate);
    fields.Read("_planeTemplate", _planeTemplate);
    fields.Read("_confirmView", _confirmView);
    fields.Read("_currencyInfoView", _currencyInfoView);
    fields.Read("_failedView", _failedView);
    fields.Read("_badgesView", _badgesView);
    std::vector<float> scale;
    // Accepted only as exactly two numbers, x then y; a missing or differently sized list leaves
    // the default scale in place. The origin below follows the same rule.
    if (fields.Read("_mapScale", scale) && scale.size() == 2)
    {
        _mapScale = {scale[0], scale[1]};
    }
    std::vector<float> origin;
    if (fields.Read("_mapOrigin", origin) && origin.size() == 2)
    {
        _mapOrigin = {origin[0], origin[1]};
    }
}

} // namespace Screens::Progress
