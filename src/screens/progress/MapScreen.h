#pragma once

#include "game/scene/screens/ScreenBehaviour.h"
#include "platform/core/Event.h"
#include "platform/scene/ComponentRef.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <string>
#include <vector>

namespace Economy::Prestige {
class Location;
}

namespace Platform {
class RectTransform;
}

namespace Platform::UI {
class Button;
class Image;
class Label;
class LocalizedText;
class ScrollView;
} // namespace Platform::UI

namespace Screens::Progress {

class LocationPanel;
class MapView;

/// The prestige map, a tab of the bottom menu: a sea that scrolls sideways with a panel per
/// location reached and its prestige counters, the shells held with the income bonus they give,
/// what moving the tower now would bring, and the way to the confirmation. Once confirmed it
/// plays the move: the location's counter lights, shells burst into their counter, a new
/// location may appear and the plane flies there, the screen fades to black, the prestige is
/// made, an interstitial may play and the scene is reloaded. While it plays the back key and
/// the menu's close only warn. Fields: "_specialEventIslands" (optional, see
/// `ISpecialEventIslands`), "_prestigePanel", "_prestigeCurrencyText", "_bonusPanel",
/// "_bonusText", "_mapScroll", "_mapContainer", "_seaBackground", "_currentLocationPointer",
/// "_locationPanelTemplate", "_prestigeCounterTemplate", "_planeTemplate" (template keys),
/// "_locationTitleText", "_prestigeRewardText", "_prestigeLockedPanel", "_prestigeLockedText",
/// "_prestigeInfoPanel", "_prestigeButton", "_onPrestigePanel", "_fade", "_mapScale",
/// "_mapOrigin" (a location's map position times the scale, from the origin), and the popups'
/// templates "_confirmView", "_currencyInfoView", "_failedView", "_badgesView". Buttons bind
/// "MapScreen.ShowConfirmPrestige", "ShowPrestigeCurrencyInfo", "ShowBadgesScreen"; the scroll
/// view "MapScreen.OnScrollValueChange". Template: `assets/screens/progress/Map.json`. Main
/// thread only.
class MapScreen final : public Game::Screen
{
public:
    /// Where the prestige sequence is.
    enum class EStep : int
    {
        Idle = 0,
        Counter = 1,
        Burst = 2,
        Flight = 3,
        Fade = 4,
        /// The prestige is made and on disk; the interstitial and the reload follow.
        Prestiged = 5,
        /// The prestige could not be made or written; the failure is shown.
        Failed = 6,
    };

    static constexpr double kCameraDuration = 0.2;
    static constexpr double kBurstDuration = 1.2;
    static constexpr double kBonusPulseDuration = 0.2;
    static constexpr double kFadeDelay = 0.5;
    static constexpr double kFadeDuration = 1.0;
    static constexpr double kPointerDelay = 0.5;
    static constexpr float kPointerHeight = 120.0f;
    static constexpr const char* kInterstitial = "int_ChangeAquarium";

    MapScreen();
    ~MapScreen() override;
    MapScreen(const MapScreen&) = delete;
    MapScreen& operator=(const MapScreen&) = delete;

    /// The content's x that centres a point at `x` of the content in a viewport `viewport` wide,
    /// kept inside the content `content` wide.
    static float CenteredContentX(float x, float viewport, float content);

    MapView* View() const;

    /// The anchored position of a location on the map.
    Platform::Vector2 MapPositionOf(const Economy::Prestige::Location& location) const;

    const std::string& PrestigeCounterTemplate() const { return _prestigeCounterTemplate; }

    Platform::RectTransform* MapContainer() const { return _mapContainer.Get(); }

    /// Raised after every scroll of the map (the islands check what is in view).
    Platform::Sink<> OnMapScroll() { return Platform::Sink<>(_onMapScroll); }

    const std::vector<LocationPanel*>& LocationPanels() const { return _locationPanels; }

    bool IsPrestiging() const { return _isPrestiging; }

    EStep Step() const { return _step; }

    /// Starts the prestige sequence (the confirmation calls it once it has closed); a second
    /// call does nothing. `payPrice`: the prestige without reset is paid right before it is made.
    void Prestige(bool resetProgress, bool payPrice = false);
    /// The failure popup's retry: writes the records again, and reloads once they are on disk.
    void RetryWrite();

    void ShowConfirmPrestige();
    void ShowPrestigeCurrencyInfo();
    void ShowBadgesScreen();
    void OnScrollValueChange();

    /// Centres the map on a location's panel at once.
    void SetCamera(const LocationPanel& panel);

    void Back() override;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;
    void OnDestroy() override;

private:
    void Setup();
    void SetPrestigeValues();
    void PlacePointer(const LocationPanel& panel);
    float ContentXFor(const LocationPanel& panel) const;
    void MoveCamera(const LocationPanel& panel, std::function<void()> onComplete);
    void Burst(double amount, const LocationPanel& origin);
    void NewLocation();
    void Fade();
    void MakePrestige();
    void Reload();
    void Fail(const std::string& reasonTerm);
    void SetIdle();

    Platform::ObjectRef _specialEventIslands;
    Platform::ObjectRef _prestigePanel;
    Platform::ComponentRef<Platform::UI::Label> _prestigeCurrencyText;
    Platform::ComponentRef<Platform::Transform> _bonusPanel;
    Platform::ComponentRef<Platform::UI::LocalizedText> _bonusText;
    Platform::ComponentRef<Platform::UI::ScrollView> _mapScroll;
    Platform::ComponentRef<Platform::RectTransform> _mapContainer;
    Platform::ObjectRef _seaBackground;
    Platform::ComponentRef<Platform::RectTransform> _currentLocationPointer;
    Platform::ComponentRef<Platform::UI::LocalizedText> _locationTitleText;
    Platform::ComponentRef<Platform::UI::LocalizedText> _prestigeRewardText;
    Platform::ObjectRef _prestigeLockedPanel;
    Platform::ComponentRef<Platform::UI::LocalizedText> _prestigeLockedText;
    Platform::ComponentRef<Platform::RectTransform> _prestigeInfoPanel;
    Platform::ComponentRef<Platform::UI::Button> _prestigeButton;
    Platform::ObjectRef _onPrestigePanel;
    Platform::ComponentRef<Platform::UI::Image> _fade;
    std::string _locationPanelTemplate = "LocationPanel";
    std::string _prestigeCounterTemplate = "PrestigeCounter";
    std::string _planeTemplate = "PrestigePlane";
    std::string _confirmView = "PrestigeConfirmation";
    std::string _currencyInfoView = "PrestigeCurrencyInfo";
    std::string _failedView = "PrestigeFailed";
    std::string _badgesView = "BadgesPopup";
    Platform::Vector2 _mapScale{800.0f, 300.0f};
    Platform::Vector2 _mapOrigin{300.0f, 0.0f};

    std::vector<LocationPanel*> _locationPanels;
    int _currentLocationIndex = 0;
    bool _isPrestiging = false;
    bool _resetProgress = true;
    bool _payPrice = false;
    EStep _step = EStep::Idle;
    Platform::Tween::Sequence _sequence;
    Platform::Tween::Tween _camera;
    Platform::ScheduleHandle _delay;
    Platform::Subscription _islandsInit;
    Platform::Subscription _confirmHide;
    Platform::Event<> _onMapScroll;
};

} // namespace Screens::Progress
