#pragma once

#include "platform/tween/Tween.h"
#include "screens/tutorial/FreeScreenWait.h"
#include "screens/tutorial/TutorialController.h"

#include <string>
#include <utility>
#include <vector>

namespace Game::Tutorials {
class PrestigeTutorialSettings;
}

namespace Economy::Prestige {
class PrestigeModule;
}

namespace Game {
class ScreenView;
}

namespace Screens::Tutorial {

/// Leads the player to the map the first time the tower can move: a hand on the Menu button
/// (which now opens on the map), the keeper's story on the map presenting the shells and the
/// bonus they give, then a hand on "Move the tower" until the move is confirmed (steps 38 to
/// 45, the end of the first-time flow). Until it begins the map is off, in the menu and for the
/// prestige notice; a player who has moved the tower before never sees it. Fields:
/// "_prestigeModule" (module asset), "_mapTab" ("Map"), "_mapView" (the map's template, "Map"),
/// "_confirmPrestigeView" (the confirmation's template, "PrestigeConfirmation"),
/// "_hideComponents" (names of HUD objects hidden on the map), the names of the map's parts it
/// presents: "_prestigeInfoPanel", "_prestigeCurrencyButton", "_prestigeCurrencyInfoIcon",
/// "_bonusPanel", "_prestigeButton", and the base's. Main thread only.
class PrestigeTutorialController final : public TutorialController
{
public:
    static constexpr Platform::Vector2 kPresentAt{0.0f, 200.0f};
    static constexpr float kPresentScale = 1.8f;
    /// The most of the screen's width a presented part may take.
    static constexpr float kPresentWidth = 0.95f;
    static constexpr double kPresentSeconds = 0.5;
    static constexpr double kReturnSeconds = 0.3;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void Begin() override;
    void Unsubscribe() override;

private:
    const Game::Tutorials::PrestigeTutorialSettings* Settings() const;
    Game::ScreenView* MapScreenView() const;
    /// A part of the open map by name, or null.
    Platform::GameObject* MapPart(const std::string& name) const;
    Platform::RectTransform* MapRect(const std::string& name) const;
    void SetMapEnabled(bool enabled, bool tab) const;
    void WaitForScreen();
    void BeginTutorial();
    void MapShown();
    void OnTextNext(int32_t index);
    void StoryEnded();
    void ConfirmationShown();
    void Prestiged();
    /// Switches the menu's other tabs off while the move is pointed at (remembering which were
    /// on), or back on.
    void SetOtherTabsEnabled(bool enabled);
    /// Moves a lifted part to the middle of the screen, scaled up, remembering where it was.
    Platform::Tween::Tween Present(Platform::RectTransform& rect);
    Platform::Tween::Tween ReturnHome(Platform::RectTransform& rect);
    /// Up to `kPresentScale`, as far as the part fits the screen's width.
    static float PresentScale(const Platform::RectTransform& rect);

    Platform::Ref<Economy::Prestige::PrestigeModule> _prestigeModule;
    std::string _mapTab = "Map";
    std::string _mapView = "Map";
    std::string _confirmPrestigeView = "PrestigeConfirmation";
    std::vector<std::string> _hideComponents;
    std::string _prestigeInfoPanel = "PrestigeInfo";
    std::string _prestigeCurrencyButton = "ShellsRow";
    std::string _prestigeCurrencyInfoIcon = "ShellsInfo";
    std::string _bonusPanel = "Bonus";
    std::string _prestigeButton = "PrestigeButton";
    HiddenObjects _hidden;
    std::vector<std::string> _lockedTabs;
    /// The shells and the bonus, out of the map (under the overlay's front) while presented.
    Platform::Ref<Platform::RectTransform> _currencyRect;
    Platform::Ref<Platform::RectTransform> _bonusRect;
    std::vector<std::pair<Platform::Ref<Platform::RectTransform>, Platform::Vector2>> _homes;
    FreeScreenWait _freeScreen;
    Platform::Tween::Sequence _motion;
    Platform::Subscription _prestigeAvailable;
    Platform::Subscription _mapShow;
    Platform::Subscription _textNext;
    Platform::Subscription _confirmShow;
    Platform::Subscription _prestige;
};

} // namespace Screens::Tutorial
