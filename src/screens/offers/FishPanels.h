#pragma once

#include "platform/core/Object.h"
#include "platform/scene/ComponentRef.h"
#include "toolkit/behaviours/Behaviours.h"

namespace Platform::UI {
class Button;
class Image;
} // namespace Platform::UI

namespace Economy::Generators {
class FishModel;
class Generator;
class GeneratorsModule;
} // namespace Economy::Generators

namespace Game {
class SpecialFishModel;
}

namespace Screens::Offers {

/// The small tile of a special fish (information popups, deal rows, reward screens): the fish's
/// icon on its rarity's colours when owned (or shown as owned), its silhouette on darkened colours
/// when not; its button, bound to "SpecialFishPanel.ShowFishInfo", opens the fish popup and works
/// only for a fish shown as owned, unless hidden. Fields: "_iconImage", "_backgroundImage",
/// "_strokeImage", "_flagIconImage" (the fish's floor, optional), "_button", "_buttonPanel".
/// Main thread only.
class SpecialFishPanel final : public Toolkit::UiBehaviour
{
public:
    /// What darkens a tile of a fish not owned, colour by colour.
    static constexpr float kLockedTint = 0.3f;

    void Setup(const Game::SpecialFishModel& fish, bool forceUnlocked, bool forceHideButton);
    void SetForceUnlocked(bool forceUnlocked);
    void SetForceHideButton(bool forceHideButton);
    void ShowFishInfo();

    const Game::SpecialFishModel* Fish() const { return _fish.Get(); }

    /// Owned, or shown as owned.
    bool ShownUnlocked() const;

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    void RefreshStyle();
    void RefreshButton();

    Platform::ComponentRef<Platform::UI::Image> _iconImage;
    Platform::ComponentRef<Platform::UI::Image> _backgroundImage;
    Platform::ComponentRef<Platform::UI::Image> _strokeImage;
    Platform::ComponentRef<Platform::UI::Image> _flagIconImage;
    Platform::ComponentRef<Platform::UI::Button> _button;
    Platform::ComponentRef<Platform::Transform> _buttonPanel;
    Platform::Ref<const Game::SpecialFishModel> _fish;
    bool _forceUnlocked = false;
    bool _forceHideButton = false;
};

/// The tile of a fish a floor's improvement brings, in the floor's information popup: its
/// picture on warm colours once the improvement is bought (or for the floor's own first fish),
/// its silhouette on greys before. Its button, bound to "GeneralImprovementFishPanel.ShowFishInfo",
/// opens the fish popup on an unlocked fish. Fields: "_iconImage", "_backgroundImage",
/// "_strokeImage", "_button", "_buttonPanel". Main thread only.
class GeneralImprovementFishPanel final : public Toolkit::UiBehaviour
{
public:
    static constexpr const char* kUnlockedBackground = "#BA7343";
    static constexpr const char* kUnlockedStroke = "#8C5238";
    static constexpr const char* kLockedBackground = "#4C4C4C";
    static constexpr const char* kLockedStroke = "#999999";

    /// `improvementGlobalIndex` is -1 for the floor's own first fish.
    void Setup(
        const Economy::Generators::FishModel& fish, const Economy::Generators::Generator& generator,
        int improvementGlobalIndex, bool unlocked);
    void ShowFishInfo();

    bool Unlocked() const { return _unlocked; }

    int ImprovementGlobalIndex() const { return _improvementGlobalIndex; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Platform::ComponentRef<Platform::UI::Image> _iconImage;
    Platform::ComponentRef<Platform::UI::Image> _backgroundImage;
    Platform::ComponentRef<Platform::UI::Image> _strokeImage;
    Platform::ComponentRef<Platform::UI::Button> _button;
    Platform::ComponentRef<Platform::Transform> _buttonPanel;
    Platform::Ref<const Economy::Generators::FishModel> _fish;
    Platform::Ref<const Economy::Generators::GeneratorsModule> _tower;
    int _generatorIndex = -1;
    int _improvementGlobalIndex = -1;
    bool _unlocked = false;
};

} // namespace Screens::Offers
