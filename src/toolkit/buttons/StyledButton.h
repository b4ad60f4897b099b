#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/ComponentRef.h"
#include "platform/scene/Transform.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiAction.h"
#include "toolkit/behaviours/Behaviours.h"
#include "toolkit/buttons/ButtonStylePresets.h"

#include <vector>

namespace Platform::UI {
class Graphic;
class Image;
class Label;
class ScrollView;
} // namespace Platform::UI

namespace Toolkit {

/// The game's button, used by every screen and panel in place of the interface's plain one. It
/// fires in one of four modes (on click, on press, on press and release, on hold with repeats),
/// has an enabled flag of its own that shows the disabled look and sends presses to a separate
/// callback, animates between its normal, pressed and disabled looks from a `ButtonStylePresets`
/// asset, and hands drags to the scroll view that holds it, so that a list of buttons still
/// scrolls under a finger that started on one. Template type "StyledButton"; fields: "_mode"
/// (0 click, 1 down, 2 down and release, 3 hold), "_firstActionDelay" (0.5 s),
/// "_holdActionRate" (0.1 s), "_enabled", "_action", "_releaseAction", "_disabledAction"
/// (bindings), "_stylePresets" (asset), "_bottomImages", "_strokeImages", "_baseImages",
/// "_baseTexts", "_innerPanelImages", "_innerPanelTexts", "_tintGraphics" (object names),
/// "_resizeObject", "_rescaleObject" (object names), "_normalSize", "_pressedSize",
/// "_disabledSize" ([x, y]), "_normalScale", "_pressedScale", "_disabledScale" ([x, y, z]); the
/// per-state sizes and scales left out follow from the object's own and the style's offsets.
/// Main thread only.
class StyledButton final : public UiBehaviour, public Platform::UI::IPointerHandler
{
public:
    enum class ButtonMode : int
    {
        OnClick = 0,
        OnDown = 1,
        OnDownAndRelease = 2,
        OnHold = 3,
    };

    ButtonMode Mode() const { return _mode; }

    void SetMode(ButtonMode mode) { _mode = mode; }

    /// The button's own enabled flag, apart from the component being switched on.
    bool ButtonEnabled() const { return _enabled; }

    /// Plays the normal or the disabled look; a press in progress ends (a press-and-release
    /// button fires its release action). Raises `OnEnableChange`. The same value does nothing.
    void SetButtonEnabled(bool enabled);

    Platform::UI::UiAction& Action() { return _action; }

    Platform::UI::UiAction& ReleaseAction() { return _releaseAction; }

    /// Called when the button is pressed while not enabled.
    Platform::UI::UiAction& NoInteractableAction() { return _disabledAction; }

    const ButtonStylePresets* StylePresets() const { return _stylePresets.Get(); }

    /// Replaces the style asset and shows the current state in it at once; the asset already
    /// set does nothing.
    void SetStylePreset(const ButtonStylePresets* stylePresets);

    Platform::Sink<> OnEnableChange() { return Platform::Sink<>(_onEnableChange); }

    Platform::Sink<> OnStyleChange() { return Platform::Sink<>(_onStyleChange); }

    // Graphics that take the state's colours; nothing is recoloured until the next change.
    void AddBottomImages(const std::vector<Platform::UI::Image*>& images);
    void AddStrokeImages(const std::vector<Platform::UI::Image*>& images);
    void AddBaseImages(const std::vector<Platform::UI::Image*>& images);
    void AddBaseTexts(const std::vector<Platform::UI::Label*>& texts);
    void AddInnerPanelImages(const std::vector<Platform::UI::Image*>& images);
    void AddInnerPanelTexts(const std::vector<Platform::UI::Label*>& texts);
    void AddTintGraphics(const std::vector<Platform::UI::Graphic*>& graphics);

    /// The object whose rectangle size follows the state; the three sizes are taken from its size
    /// now and the style's offsets.
    void ChangeResizeObject(Platform::RectTransform* resizeObject);
    /// The object whose local scale follows the state, likewise.
    void ChangeRescaleObject(Platform::RectTransform* rescaleObject);

    bool IsPointerDown() const { return _pointerDown; }

    bool IsPointerHover() const { return _pointerHover; }

    bool IsRepeating() const { return _repeating; }

    bool Handles(Platform::UI::EPointerEvent event) const override;
    void OnPointerEvent(Platform::UI::EPointerEvent event, Platform::UI::PointerEventData& data) override;
    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    template <typename T>
    using Graphics = std::vector<Platform::ComponentRef<T>>;

    void OnPointerDown();
    void OnPointerUp();
    void OnPointerEnter();
    void OnPointerExit();
    void OnBeginDrag(Platform::UI::PointerEventData& data);
    void OnDrag(Platform::UI::PointerEventData& data);
    void OnEndDrag(Platform::UI::PointerEventData& data);
    void Forward(Platform::UI::EPointerEvent event, Platform::UI::PointerEventData& data);

    void ApplyPresets();
    void PlayAnimation(
        const ButtonStylePresets::ButtonStatePreset& statePreset, Platform::Vector3 scale, Platform::Vector2 size,
        bool immediate = false);
    void PlayPressAnimation();
    void PlayReleaseAnimation();
    void PlayEnableAnimation();
    void PlayDisableAnimation();
    void StartHold();
    void CallRepeatedAction();
    void CancelHold();
    void ComputeSizes();
    void ComputeScales();

    ButtonMode _mode = ButtonMode::OnClick;
    float _firstActionDelay = 0.5f;
    float _holdActionRate = 0.1f;
    bool _enabled = true;
    Platform::UI::UiAction _action;
    Platform::UI::UiAction _releaseAction;
    Platform::UI::UiAction _disabledAction;
    Platform::Ref<const ButtonStylePresets> _stylePresets;
    Graphics<Platform::UI::Image> _bottomImages;
    Graphics<Platform::UI::Image> _strokeImages;
    Graphics<Platform::UI::Image> _baseImages;
    Graphics<Platform::UI::Label> _baseTexts;
    Graphics<Platform::UI::Image> _innerPanelImages;
    Graphics<Platform::UI::Label> _innerPanelTexts;
    Graphics<Platform::UI::Graphic> _tintGraphics;
    Platform::ComponentRef<Platform::RectTransform> _resizeObject;
    Platform::ComponentRef<Platform::RectTransform> _rescaleObject;
    Platform::Vector2 _normalSize;
    Platform::Vector2 _pressedSize;
    Platform::Vector2 _disabledSize;
    Platform::Vector3 _normalScale{1.0f, 1.0f, 1.0f};
    Platform::Vector3 _pressedScale{1.0f, 1.0f, 1.0f};
    Platform::Vector3 _disabledScale{1.0f, 1.0f, 1.0f};
    bool _sizesGiven = false;
    bool _scalesGiven = false;
    bool _isNotDestroyed = true;
    Platform::Tween::Sequence _transitionSequence;
    std::vector<Platform::Tween::Tween> _tintTweens;
    Platform::Ref<Platform::UI::ScrollView> _parentScrollRect;
    bool _pointerDown = false;
    bool _pointerHover = false;
    bool _repeating = false;
    bool _dragging = false;
    Platform::ScheduleHandle _holdHandle;
    Platform::Event<> _onEnableChange;
    Platform::Event<> _onStyleChange;
};

} // namespace Toolkit
