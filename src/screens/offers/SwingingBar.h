#pragma once

#include "platform/core/Event.h"
#include "platform/scene/ComponentRef.h"
#include "platform/tween/Tween.h"
#include "toolkit/behaviours/Behaviours.h"

#include <vector>

namespace Platform::UI {
class Label;
}

namespace Screens::Offers {

/// An arrow that swings left and right over a row of multiplier panels and tells which value it
/// points at: a popup sets it up with its best multiplier and the step between panels, starts it,
/// and stops it when the player takes the reward, reading the value under the arrow.
///
/// Fields: "_arrow" (the arrow's object), "_valuePanels" (a list, left to right or in any order:
/// `{"panel": "X3", "valueTexts": ["X3/Text"]}`). A panel covers the arrow where its rectangle
/// and the arrow's pivot overlap on the screen, so the panels may be laid out as any siblings of
/// the arrow's travel, from -265 to 265 on its anchored x. Template: `SwingingBar` in
/// `assets/screens/offers/SwingingBar.json`, embedded by the popups that use it. Main thread only.
class SwingingBar final : public Toolkit::UiBehaviour
{
public:
    /// The arrow's anchored x at either end of the swing.
    static constexpr float kTravel = 265.0f;
    /// One way across; a full swing out and back takes twice this.
    static constexpr double kSwingSeconds = 0.5;

    /// Panel i gets the value `maxValue - i * interval` and the text "x<value>" on each of its
    /// labels; the arrow goes back to the left end, and the value under it is taken.
    void Setup(float maxValue, float interval);
    /// Starts swinging for good (once: a swing already running goes on).
    void Init();
    /// Stops the swing where the arrow is and answers the value it points at.
    float Stop();
    /// Stops the swing without reading it.
    void DisposeTween();

    /// The value under the arrow when it was last checked (0 before any panel was under it).
    float CurrentValue() const { return _currentValue; }

    bool IsSwinging() const { return _swingingTween.IsActive(); }

    /// Raised each time the arrow moves onto a panel of another value.
    Platform::Sink<float> OnValueChange() { return Platform::Sink<float>(_onValueChange); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct SwingingBarPanelValue
    {
        Platform::ComponentRef<Platform::RectTransform> panel;
        std::vector<Platform::ComponentRef<Platform::UI::Label>> valueTexts;
        float value = 0.0f;
    };

    void CheckValue();

    Platform::ComponentRef<Platform::RectTransform> _arrow;
    std::vector<SwingingBarPanelValue> _valuePanels;
    float _currentValue = 0.0f;
    Platform::Tween::Tween _swingingTween;
    Platform::Event<float> _onValueChange;
};

} // namespace Screens::Offers
