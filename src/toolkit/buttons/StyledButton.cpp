/*
 * Drives a button that turns pointer events into actions and moves its size, scale and colours
 * between a normal, a pressed and a disabled look. Deserialize fills the fields, Awake finds the
 * enclosing scroll view and measures sizes and scales not given as data, and OnEnable applies the
 * look at once. Pointer handlers keep _pointerDown and _pointerHover up to date, invoke the
 * actions that _mode asks for and change the look through PlayAnimation. Hold mode runs as a chain
 * of single delays on the engine's scheduler, and drags are passed on to the scroll view.
 */
#include "toolkit/buttons/StyledButton.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiFields.h"
#include "toolkit/behaviours/BehaviourFields.h"
#include "toolkit/buttons/StylePreset.h"

#include <string>

namespace Toolkit {

using Platform::Vector2;
using Platform::Vector3;
using Platform::Render::Color;
using Platform::UI::EPointerEvent;

namespace {

// Null items are dropped. An item added twice is stored twice.
template <typename T>
void Append(std::vector<Platform::ComponentRef<T>>& into, const std::vector<T*>& items)
{
    for (T* item : items)
    {
        if (item != nullptr)
        {
            into.emplace_back(item);
        }
    }
}

// A reference can outlast its graphic: one whose Get gives null is passed over and stays in the
// list.
template <typename T>
void SetColors(const std::vector<Platform::ComponentRef<T>>& graphics, Color color)
{
    for (const auto& graphic : graphics)
    {
        if (T* alive = graphic.Get())
        {
            alive->SetColor(color);
        }
    }
}

// Adds one colour tween per living graphic to the caller's sequence, so that a single Kill in
// PlayAnimation ends them together with the size and scale tweens.
template <typename T>
void JoinColors(
    Platform::Tween::Sequence& sequence, const std::vector<Platform::ComponentRef<T>>& graphics, Color color,
    double duration)
{
    for (const auto& graphic : graphics)
    {
        if (T* alive = graphic.Get())
        {
            sequence.Join(Platform::UI::DoColor(*alive, color, duration));
        }
    }
}

Vector2 Plus(Vector2 a, Vector2 b)
{
    return {a.x + b.x, a.y + b.y};
}

Vector2 Minus(Vector2 a, Vector2 b)
{
    return {a.x - b.x, a.y - b.y};
}

} // namespace

void StyledButton::Awake()
{
    // The walk starts at the button's own transform and stops at the first scroll view, so with
    // nested lists the innermost one gets the drags.
    for (Platform::Transform* at = &GetTransform(); at != nullptr; at = at->Parent())
    {
        if (auto* scroll = at->GetGameObject().GetComponent<Platform::UI::ScrollView>())
        {
            _parentScrollRect = scroll;
            break;
        }
    }
    // Missing presets are not fatal: the methods that change the look do nothing without them,
    // while the pointer handlers still invoke their actions.
    if (!_stylePresets)
    {
        Framework::Log::Error("StyledButton", "{0} has no style presets; it keeps its look", GetGameObject().Name());
    }
    // Sizes and scales have to be known before ApplyPresets runs, because it writes the normal
    // ones back to the objects. Values given in the data win over measured ones.
    if (_resizeObject && !_sizesGiven)
    {
        ComputeSizes();
    }
    if (_rescaleObject && !_scalesGiven)
    {
        ComputeScales();
    }
}

void StyledButton::OnEnable()
{
    ApplyPresets();
}

void StyledButton::OnDisable()
{
    // The press ends here without a pointer-up, so the release action is sent now. With the flags
    // cleared below, a pointer-up that still arrives invokes nothing.
    if (_pointerDown && _mode == ButtonMode::OnDownAndRelease)
    {
        _releaseAction.Invoke();
    }
    _pointerDown = false;
    _pointerHover = false;
    CancelHold();
}

void StyledButton::OnDestroy()
{
    _transitionSequence.Kill();
    _transitionSequence = {};
    // PlayAnimation and the hold methods test this flag, so code that goes on after the
    // destruction, such as the rest of StartHold behind its action, starts no tween and books no
    // delay.
    _isNotDestroyed = false;
    CancelHold();
}

void StyledButton::SetButtonEnabled(bool enabled)
{
    if (_enabled == enabled)
    {
        return;
    }
    // Set before any animation, because PlayReleaseAnimation picks its look from _enabled: a
    // button disabled during a press goes straight from the pressed to the disabled look.
    _enabled = enabled;
    if (enabled)
    {
        PlayEnableAnimation();
    }
    else
    {
        if (_pointerDown)
        {
            if (_mode == ButtonMode::OnDownAndRelease)
            {
                _releaseAction.Invoke();
            }
            PlayReleaseAnimation();
            _pointerDown = false;
        }
        else
        {
            PlayDisableAnimation();
        }
        _pointerHover = false;
        CancelHold();
    }
    // Raised last, when flags and hold are settled, so listeners see the finished state. Setting
    // the value it already has does not get this far.
    _onEnableChange.Raise();
}

void StyledButton::SetStylePreset(const ButtonStylePresets* stylePresets)
{
    // Passing the presets already in use changes nothing and raises no event. Passing null in
    // place of presets is stored and reported, but the present look stays, as ApplyPresets has
    // nothing to apply.
    if (stylePresets == _stylePresets.Get())
    {
        return;
    }
    _stylePresets = stylePresets;
    ApplyPresets();
    _onStyleChange.Raise();
}

// Adding does not recolour: new images take their colour with the next look that PlayAnimation
// applies. The other Add methods work the same way.
void StyledButton::AddBottomImages(const std::vector<Platform::UI::Image*>& images)
{
    Append(_bottomImages, images);
}

void StyledButton::AddStrokeImages(const std::vector<Platform::UI::Image*>& images)
{
    Append(_strokeImages, images);
}

void StyledButton::AddBaseImages(const std::vector<Platform::UI::Image*>& images)
{
    Append(_baseImages, images);
}

void StyledButton::AddBaseTexts(const std::vector<Platform::UI::Label*>& texts)
{
    Append(_baseTexts, texts);
}

void StyledButton::AddInnerPanelImages(const std::vector<Platform::UI::Image*>& images)
{
    Append(_innerPanelImages, images);
}

void StyledButton::AddInnerPanelTexts(const std::vector<Platform::UI::Label*>& texts)
{
    Append(_innerPanelTexts, texts);
}

void StyledButton::AddTintGraphics(const std::vector<Platform::UI::Graphic*>& graphics)
{
    Append(_tintGraphics, graphics);
}

// The rectangle's present size counts as the normal one, and the presets' values are used only as
// differences from their normal look. At 200 x 80, with a normal resize of [2, 2] and a pressed
// one of [-8, -2], the difference is [-10, -4] and the pressed size 190 x 76.
void StyledButton::ComputeSizes()
{
    Platform::RectTransform* rect = _resizeObject.Get();
    if (rect == nullptr)
    {
        return;
    }
    const Vector2 v = rect->SizeDelta();
    Vector2 pressed;
    Vector2 disabled;
    if (const ButtonStylePresets* presets = _stylePresets.Get())
    {
        pressed = Minus(presets->Pressed().Resize(), presets->Normal().Resize());
        disabled = Minus(presets->Disabled().Resize(), presets->Normal().Resize());
    }
    _normalSize = v;
    _pressedSize = Plus(v, pressed);
    _disabledSize = Plus(v, disabled);
}

// Works like ComputeSizes on x and y of the local scale, while z is carried over because the
// presets hold two values. A scale of [1, 1, 1] with a normal rescale of [1, 1] and a pressed one
// of [0.9, 0.9] gives [0.9, 0.9, 1].
void StyledButton::ComputeScales()
{
    Platform::RectTransform* rect = _rescaleObject.Get();
    if (rect == nullptr)
    {
        return;
    }
    const Vector3 v = rect->LocalScale();
    Vector2 pressed;
    Vector2 disabled;
    if (const ButtonStylePresets* presets = _stylePresets.Get())
    {
        pressed = Minus(presets->Pressed().Rescale(), presets->Normal().Rescale());
        disabled = Minus(presets->Disabled().Rescale(), presets->Normal().Rescale());
    }
    _normalScale = v;
    _pressedScale = {v.x + pressed.x, v.y + pressed.y, v.z};
    _disabledScale = {v.x + disabled.x, v.y + disabled.y, v.z};
}

// The new object is measured as it comes, so hand it over at its normal size. The result replaces
// sizes that came from the data. With null the old sizes stay, and later looks skip the resizing.
void StyledButton::ChangeResizeObject(Platform::RectTransform* resizeObject)
{
    _resizeObject = resizeObject;
    ComputeSizes();
    if (resizeObject == nullptr)
    {
        return;
    }
    if (!IsActiveAndEnabled())
    {
        resizeObject->SetSizeDelta(_disabledSize);
    }
    else if (_pointerDown)
    {
        // Set directly and not tweened, so that the new object catches up with a press already
        // under way.
        resizeObject->SetSizeDelta(_pressedSize);
    }
}

// Follows ChangeResizeObject: the present scale is taken as the normal one, and scales from the
// data are replaced.
void StyledButton::ChangeRescaleObject(Platform::RectTransform* rescaleObject)
{
    _rescaleObject = rescaleObject;
    ComputeScales();
    if (rescaleObject == nullptr)
    {
        return;
    }
    if (!IsActiveAndEnabled())
    {
        rescaleObject->SetLocalScale(_disabledScale);
    }
    else if (_pointerDown)
    {
        rescaleObject->SetLocalScale(_pressedScale);
    }
}

// Has to name the same events as the switch in OnPointerEvent, so a new event needs a case in
// both. The drag events are claimed even when there is no scroll view to pass them to.
bool StyledButton::Handles(EPointerEvent event) const
{
    switch (event)
    {
        case EPointerEvent::PointerDown:
        case EPointerEvent::PointerUp:
        case EPointerEvent::PointerEnter:
        case EPointerEvent::PointerExit:
        case EPointerEvent::InitializePotentialDrag:
        case EPointerEvent::BeginDrag:
        case EPointerEvent::Drag:
        case EPointerEvent::EndDrag:
            return true;
        default:
            return false;
    }
}

void StyledButton::OnPointerEvent(EPointerEvent event, Platform::UI::PointerEventData& data)
{
    switch (event)
    {
        case EPointerEvent::PointerDown:
            OnPointerDown();
            break;
        case EPointerEvent::PointerUp:
            OnPointerUp();
            break;
        case EPointerEvent::PointerEnter:
            OnPointerEnter();
            break;
        case EPointerEvent::PointerExit:
            OnPointerExit();
            break;
        case EPointerEvent::InitializePotentialDrag:
            // Passed on without touching the press, since no drag has begun yet.
            Forward(event, data);
            break;
        case EPointerEvent::BeginDrag:
            OnBeginDrag(data);
            break;
        case EPointerEvent::Drag:
            OnDrag(data);
            break;
        case EPointerEvent::EndDrag:
            OnEndDrag(data);
            break;
        default:
            break;
    }
}

void StyledButton::OnPointerDown()
{
    // A disabled button records no press, so the pointer-up, enter or exit that follows invokes
    // nothing.
    if (!_enabled)
    {
        _disabledAction.Invoke();
        return;
    }
    switch (_mode)
    {
        case ButtonMode::OnClick:
            PlayPressAnimation();
            break;
        case ButtonMode::OnDown:
        case ButtonMode::OnDownAndRelease:
            _action.Invoke();
            PlayPressAnimation();
            break;
        case ButtonMode::OnHold:
            PlayPressAnimation();
            // Drops a delay left from an earlier press, so that two chains of repeats do not run
            // side by side.
            CancelHold();
            if (_isNotDestroyed && Platform::Engine::HasCurrent())
            {
                _holdHandle = Platform::Engine::Current().GetScheduler().Delay(
                    _firstActionDelay, [this]() { StartHold(); }, this);
            }
            break;
    }
    _pointerDown = true;
    _pointerHover = true;
}

void StyledButton::OnPointerUp()
{
    // The press must still be on. A drag that scrolls the list, SetButtonEnabled(false) and
    // OnDisable all clear _pointerDown, and the pointer-up then has no action to send.
    if (_enabled && _pointerDown)
    {
        switch (_mode)
        {
            case ButtonMode::OnClick:
            case ButtonMode::OnHold:
                // Sliding off the button before letting go cancels the click. In OnHold mode this
                // call comes on top of the repeats, so a tap shorter than _firstActionDelay still
                // fires once.
                if (_pointerHover)
                {
                    _action.Invoke();
                }
                break;
            case ButtonMode::OnDown:
                break;
            case ButtonMode::OnDownAndRelease:
                _releaseAction.Invoke();
                break;
        }
        PlayReleaseAnimation();
    }
    _pointerDown = false;
    _pointerHover = false;
    // A hold that has not begun belongs to this press only: the next press starts its own.
    CancelHold();
}

void StyledButton::OnPointerEnter()
{
    // Coming back with the pointer still down presses the button again, including the action in
    // OnDownAndRelease mode. In OnHold mode only the look returns, and repeats that have ended do
    // not start again.
    if (_enabled && !_dragging && _pointerDown && !_pointerHover)
    {
        if (_mode == ButtonMode::OnDownAndRelease)
        {
            _action.Invoke();
        }
        PlayPressAnimation();
    }
    _pointerHover = true;
}

void StyledButton::OnPointerExit()
{
    // Leaving keeps _pointerDown set, which is what lets OnPointerEnter press the button again.
    if (_enabled && !_dragging && _pointerDown && _pointerHover)
    {
        if (_mode == ButtonMode::OnDownAndRelease)
        {
            _releaseAction.Invoke();
        }
        PlayReleaseAnimation();
    }
    _pointerHover = false;
}

// Handles claims the drag events for the button, so the list around it hears of them through here.
// A scroll view that is inactive or disabled gets nothing.
void StyledButton::Forward(EPointerEvent event, Platform::UI::PointerEventData& data)
{
    if (Platform::UI::ScrollView* scroll = _parentScrollRect.Get(); scroll != nullptr && scroll->IsActiveAndEnabled())
    {
        scroll->OnPointerEvent(event, data);
    }
}

void StyledButton::OnBeginDrag(Platform::UI::PointerEventData& data)
{
    // Without a scroll view a drag leaves the press alone, so a finger that moves a little within
    // the button still clicks.
    if (!_parentScrollRect)
    {
        return;
    }
    // An OnDownAndRelease press is left out, because its action has already fired and its release
    // is still to come.
    if (_enabled && _pointerDown && _pointerHover && _mode != ButtonMode::OnDownAndRelease)
    {
        // The finger scrolls the list: this press fires nothing.
        _pointerDown = false;
        _pointerHover = false;
        CancelHold();
        PlayReleaseAnimation();
    }
    Forward(EPointerEvent::BeginDrag, data);
    _dragging = false;
}

void StyledButton::OnDrag(Platform::UI::PointerEventData& data)
{
    if (!_parentScrollRect)
    {
        return;
    }
    Forward(EPointerEvent::Drag, data);
    // While this is set, OnPointerEnter and OnPointerExit invoke nothing and only keep track of
    // the hover.
    _dragging = true;
}

void StyledButton::OnEndDrag(Platform::UI::PointerEventData& data)
{
    if (!_parentScrollRect)
    {
        return;
    }
    // OnPointerExit sends no release during a drag, so a press whose finger is now outside is
    // released here, unless a pointer-up has already cleared _pointerDown.
    if (_mode == ButtonMode::OnDownAndRelease && _pointerDown && !_pointerHover)
    {
        _releaseAction.Invoke();
        PlayReleaseAnimation();
    }
    Forward(EPointerEvent::EndDrag, data);
}

// Runs when _firstActionDelay has passed. With that delay at 0.5 and _holdActionRate at 0.1, a
// press held for 0.75 fires at about 0.5, 0.6 and 0.7, and once more when let go over the button.
void StyledButton::StartHold()
{
    // This delay has run out, so its handle is dropped before the action runs. A CancelHold called
    // from the action would otherwise try to cancel a spent delay.
    _holdHandle = {};
    if (!_pointerDown || !_pointerHover)
    {
        return;
    }
    _repeating = true;
    _action.Invoke();
    // The action may have destroyed the button, and then no repeat is booked.
    if (_isNotDestroyed)
    {
        _holdHandle = Platform::Engine::Current().GetScheduler().Delay(
            _holdActionRate, [this]() { CallRepeatedAction(); }, this);
    }
}

// Books its own successor, so _holdActionRate is the wait between two calls and not a number of
// calls: 0.05 repeats twice as often as 0.1.
void StyledButton::CallRepeatedAction()
{
    _holdHandle = {};
    if (!_pointerDown)
    {
        _repeating = false;
        return;
    }
    // No new delay is booked here, so a pointer found outside at this moment ends the repeats. One
    // that left and came back between two calls goes unnoticed.
    if (!_pointerHover || !_repeating)
    {
        return;
    }
    _action.Invoke();
    if (_isNotDestroyed)
    {
        _holdHandle = Platform::Engine::Current().GetScheduler().Delay(
            _holdActionRate, [this]() { CallRepeatedAction(); }, this);
    }
}

// May be called with no hold pending. Handle and flag are reset even when there is no engine left
// to cancel with, so the button does not keep a stale delay.
void StyledButton::CancelHold()
{
    if (_holdHandle.IsValid() && Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_holdHandle);
    }
    _holdHandle = {};
    _repeating = false;
}

void StyledButton::ApplyPresets()
{
    const ButtonStylePresets* presets = _stylePresets.Get();
    if (presets == nullptr)
    {
        return;
    }
    if (_enabled)
    {
        // The last argument forces a duration of zero, so a button that appears does not slide or
        // fade into its look.
        PlayAnimation(presets->Normal(), _normalScale, _normalSize, true);
    }
    else
    {
        PlayAnimation(presets->Disabled(), _disabledScale, _disabledSize, true);
    }
}

void StyledButton::PlayPressAnimation()
{
    if (const ButtonStylePresets* presets = _stylePresets.Get())
    {
        PlayAnimation(presets->Pressed(), _pressedScale, _pressedSize);
    }
}

void StyledButton::PlayReleaseAnimation()
{
    if (const ButtonStylePresets* presets = _stylePresets.Get())
    {
        if (_enabled)
        {
            PlayAnimation(presets->Normal(), _normalScale, _normalSize);
        }
        else
        {
            PlayAnimation(presets->Disabled(), _disabledScale, _disabledSize);
        }
    }
}

void StyledButton::PlayEnableAnimation()
{
    if (const ButtonStylePresets* presets = _stylePresets.Get())
    {
        PlayAnimation(presets->Normal(), _normalScale, _normalSize);
    }
}

void StyledButton::PlayDisableAnimation()
{
    if (const ButtonStylePresets* presets = _stylePresets.Get())
    {
        PlayAnimation(presets->Disabled(), _disabledScale, _disabledSize);
    }
}

// Moves the button to one look, over the presets' transition time or at once when the duration is
// not above zero. The presets' getters return copies, so statePreset refers to a temporary that
// ends with the call: no tween callback may capture it.
void StyledButton::PlayAnimation(
    const ButtonStylePresets::ButtonStatePreset& statePreset, Vector3 scale, Vector2 size, bool immediate)
{
    if (!_isNotDestroyed || !Platform::Tween::TweenEngine::HasCurrent())
    {
        return;
    }
    const float duration = immediate || !_stylePresets ? 0.0f : _stylePresets->TransitionsDuration();
    // Null when the look names no style. Size, scale and tint still change then, and the style
    // colours stay.
    const StylePreset* style = statePreset.Style();
    // The running transition has to stop first, or its tweens would go on writing the same sizes,
    // scales and colours as the new ones.
    _transitionSequence.Kill();
    _transitionSequence = {};
    if (duration > 0.0f)
    {
        Platform::Tween::Sequence sequence = Platform::Tween::TweenEngine::Current().CreateSequence(this);
        if (Platform::RectTransform* resize = _resizeObject.Get())
        {
            sequence.Join(Platform::Tween::DoSizeDelta(*resize, size, duration));
        }
        if (Platform::RectTransform* rescale = _rescaleObject.Get())
        {
            sequence.Join(Platform::Tween::DoScale(*rescale, scale, duration));
        }
        if (style != nullptr)
        {
            JoinColors(sequence, _bottomImages, style->BottomColor(), duration);
            JoinColors(sequence, _strokeImages, style->StrokeColor(), duration);
            JoinColors(sequence, _baseImages, style->BaseColor(), duration);
            JoinColors(sequence, _baseTexts, style->BaseTextColor(), duration);
            JoinColors(sequence, _innerPanelImages, style->InnerPanelColor(), duration);
            JoinColors(sequence, _innerPanelTexts, style->InnerPanelTextColor(), duration);
        }
        // Empties the handle at the end, so that _transitionSequence does not go on naming a
        // finished transition.
        sequence.OnComplete([this]() { _transitionSequence = {}; });
        _transitionSequence = sequence;
    }
    else
    {
        if (Platform::RectTransform* resize = _resizeObject.Get())
        {
            resize->SetSizeDelta(size);
        }
        if (Platform::RectTransform* rescale = _rescaleObject.Get())
        {
            rescale->SetLocalScale(scale);
        }
        if (style != nullptr)
        {
            SetColors(_bottomImages, style->BottomColor());
            SetColors(_strokeImages, style->StrokeColor());
            SetColors(_baseImages, style->BaseColor());
            SetColors(_baseTexts, style->BaseTextColor());
            SetColors(_innerPanelImages, style->InnerPanelColor());
            SetColors(_innerPanelTexts, style->InnerPanelTextColor());
        }
    }
    // The tint cross-fades on real time, so a paused game still shows presses.
    for (auto& tween : _tintTweens)
    {
        tween.Kill();
    }
    // The tint tweens are not part of the sequence, so killing that does not reach them. Their own
    // list is emptied here, or ended tweens would pile up with every change of look.
    _tintTweens.clear();
    for (const auto& graphic : _tintGraphics)
    {
        Platform::UI::Graphic* alive = graphic.Get();
        if (alive == nullptr)
        {
            continue;
        }
        if (duration > 0.0f)
        {
            _tintTweens.push_back(Platform::UI::DoColor(*alive, statePreset.TintColor(), duration).SetUnscaled());
        }
        else
        {
            // Written after the style colours, so in an immediate change a graphic in both a
            // colour list and the tint list ends up with the tint.
            alive->SetColor(statePreset.TintColor());
        }
    }
}

void StyledButton::Deserialize(const Platform::FieldReader& fields)
{
    // Starts from the present mode, which stays when the field is not read. The bounds have to
    // match the values of ButtonMode, because the cast itself checks nothing.
    int mode = static_cast<int>(_mode);
    if (Platform::UI::ReadEnumRange(fields, "_mode", mode, 0, 3))
    {
        _mode = static_cast<ButtonMode>(mode);
    }
    Platform::UI::ReadClamped(fields, "_firstActionDelay", _firstActionDelay, 0.0f, 3600.0f);
    // Repeats faster than a frame would fire every frame; the floor keeps the scheduler sane.
    Platform::UI::ReadClamped(fields, "_holdActionRate", _holdActionRate, 0.01f, 3600.0f);
    // Read straight into the member and not through SetButtonEnabled, so loading plays no
    // animation and raises no event. ApplyPresets shows the result when the button is enabled in
    // the scene.
    fields.Read("_enabled", _enabled);
    _action.Read(*this, fields, "_action");
    _releaseAction.Read(*this, fields, "_releaseAction");
    _disabledAction.Read(*this, fields, "_disabledAction");
    ButtonStylePresets* presets = nullptr;
    // Read through a local pointer, so presets set earlier stay when the field gives none.
    if (fields.ReadAsset("_stylePresets", presets))
    {
        _stylePresets = presets;
    }
    Platform::ReadRefs(fields, "_bottomImages", _bottomImages);
    Platform::ReadRefs(fields, "_strokeImages", _strokeImages);
    Platform::ReadRefs(fields, "_baseImages", _baseImages);
    Platform::ReadRefs(fields, "_baseTexts", _baseTexts);
    Platform::ReadRefs(fields, "_innerPanelImages", _innerPanelImages);
    Platform::ReadRefs(fields, "_innerPanelTexts", _innerPanelTexts);
    Platform::ReadRefs(fields, "_tintGraphics", _tintGraphics);
    _resizeObject.Read(fields, "_resizeObject");
    _rescaleObject.Read(fields, "_rescaleObject");
    // _normalSize decides for all three sizes: without it Awake measures the resize object and
    // overwrites the pressed and disabled sizes read below. The data should therefore give all
    // three or none.
    _sizesGiven = Platform::UI::ReadVector(fields, "_normalSize", _normalSize);
    Platform::UI::ReadVector(fields, "_pressedSize", _pressedSize);
    Platform::UI::ReadVector(fields, "_disabledSize", _disabledSize);
    // The same rule holds for the scales, where a list without exactly three numbers counts as not
    // given.
    _scalesGiven = ReadVector3(fields, "_normalScale", _normalScale);
    ReadVector3(fields, "_pressedScale", _pressedScale);
    ReadVector3(fields, "_disabledScale", _disabledScale);
}

} // namespace Toolkit
