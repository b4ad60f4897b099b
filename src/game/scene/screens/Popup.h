#pragma once

#include "game/scene/screens/ScreenBehaviour.h"
#include "platform/scene/ComponentRef.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"

#include <functional>
#include <vector>

namespace Game {

/// Base of the game's popups, with the house motion: the dark overlay fades in evenly to
/// "_overlayAlpha" (0.6) while the panel "_content" scales from "_fromScale" ([0, 0]) to 1 with
/// "_showEase" (OutBack) in "_showDuration" (0.25 s), then the "_buttons" pop from 0 to 1 in
/// "_buttonsDuration" (0.2 s, OutBack); hiding fades the overlay out while the panel and the
/// buttons shrink back with "_hideEase" (InBack) in "_hideDuration" (0.2 s). Every number can be
/// overridden in the template; eases are written by name ("OutBack") or number. Close buttons bind
/// to "Popup.Hide", back buttons to "Popup.Back". A popup's own code is `OnOpen()` (fill it from
/// the model) and its own operations. Fields: "_overlay" (the overlay image's object),
/// "_content" (the panel's object), "_buttons" (object names), the motion's numbers, and
/// "_sounds" (true: the button sound as it opens, the close sound as it hides).
class Popup : public Screen
{
public:
    static constexpr float kOverlayAlpha = 0.6f;
    static constexpr double kShowDuration = 0.25;
    static constexpr double kHideDuration = 0.2;
    static constexpr double kButtonsDuration = 0.2;

    /// The whole show, buttons included (what a test steps past before it taps).
    double OpenDuration() const;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void PlayShowAnimation() override;
    void PlayHideAnimation(std::function<void()> done) override;

private:
    Platform::ComponentRef<Platform::UI::Graphic> _overlay;
    Platform::ComponentRef<Platform::Transform> _content;
    std::vector<Platform::ComponentRef<Platform::Transform>> _buttons;
    float _overlayAlpha = kOverlayAlpha;
    double _showDuration = kShowDuration;
    double _hideDuration = kHideDuration;
    double _buttonsDuration = kButtonsDuration;
    Platform::Tween::EEase _showEase = Platform::Tween::EEase::OutBack;
    Platform::Tween::EEase _hideEase = Platform::Tween::EEase::InBack;
    Platform::Vector2 _fromScale{0.0f, 0.0f};
    bool _sounds = true;
    Platform::Tween::Sequence _motion;
};

} // namespace Game
