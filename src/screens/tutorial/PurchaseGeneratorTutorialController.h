#pragma once

#include "platform/tween/Tween.h"
#include "screens/tutorial/TutorialController.h"

#include <string>
#include <utility>
#include <vector>

namespace Game {
class GeneratorPanel;
}

namespace Game::Tutorials {
class PurchaseGeneratorTutorialSettings;
}

namespace Platform {
class RectTransform;
}

namespace Screens::Tutorial {

/// The first tutorial of the tower: after the camera's intro glide a keeper explains the
/// aquarium, gives a bag of coins worth the first tank to a player who cannot afford it yet,
/// presents the two counters one after the other and points at the first floor's Buy button
/// until the tank is bought (steps 4 to 8). The overlay, the camera hold and the lifted floor stay
/// for the collect tutorial. A player who already owns the first tank finishes it at once.
/// Fields (besides the shared ones): "_softCurrencyPanel", "_hardCurrencyPanel" (names of the
/// HUD counters' objects). Main thread only.
class PurchaseGeneratorTutorialController final : public TutorialController
{
public:
    /// Where a presented counter goes (anchored, from its place at the top) and how big it grows.
    static constexpr Platform::Vector2 kPresentAt{0.0f, -700.0f};
    static constexpr float kPresentScale = 1.8f;
    static constexpr double kPresentSeconds = 0.5;
    static constexpr double kReturnSeconds = 0.3;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Begin() override;
    void Unsubscribe() override;

private:
    Game::Tutorials::PurchaseGeneratorTutorialSettings* Settings() const;
    void AfterGlide();
    void PresentCounters();
    void OnTextNext(int32_t index);
    void PointAtPurchase();
    void Finish();
    Platform::RectTransform* Counter(const std::string& name) const;
    /// Moves a counter to the middle of the screen, or back where it was.
    Platform::Tween::Tween Present(Platform::RectTransform& counter);
    Platform::Tween::Tween ReturnHome(Platform::RectTransform& counter);

    std::string _softCurrencyPanel = "Coins";
    std::string _hardCurrencyPanel = "Pearls";
    Platform::Ref<Game::GeneratorPanel> _generator0Panel;
    Platform::Subscription _autoMoveEnd;
    Platform::Subscription _textNext;
    Platform::Subscription _levelChange;
    Platform::Tween::Sequence _counterMotion;
    /// Where each presented counter stood.
    std::vector<std::pair<Platform::Ref<Platform::RectTransform>, Platform::Vector2>> _homes;
};

} // namespace Screens::Tutorial
