/*
 * Turns the frame's raw touches into flags and object references that world objects can query. The
 * questions about state go through UpdateInput, which works once per frame number; the const ones
 * read the touch list or raycast the interface directly. With one touch the update finds the
 * interface hit, then the drag state, then the collider under the finger, because a press on an
 * object records the first and a click depends on the second. `_touchDown` keeps the pressed
 * object across frames and `_touch` the one under the finger now; a click needs the two to agree.
 */
#include "toolkit/input/PointerInputController.h"

#include "platform/app/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/io/FieldReader.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPipeline.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Toolkit {

using Platform::Vector2;
using Platform::Vector3;

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();

const std::vector<Platform::Input::Touch>& Touches()
{
    return Platform::Engine::Current().GetInput().Touches();
}

float Distance(Vector2 a, Vector2 b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}
} // namespace

Vector2 PointerInputController::ToWorld(Vector2 screen) const
{
    // A mapping set by the scene wins over both cameras below, which are then not looked up.
    if (_screenToWorld)
    {
        return _screenToWorld(screen);
    }
    // The camera of the template, else the main camera; without one, window pixels.
    const Platform::Render::Camera* camera = nullptr;
    if (Platform::GameObject* object = _cameraObject.Get())
    {
        camera = object->GetComponent<Platform::Render::Camera>();
    }
    if (camera == nullptr)
    {
        if (auto* pipeline = Platform::Render::RenderPipeline::Current())
        {
            camera = pipeline->MainCamera();
        }
    }
    return camera != nullptr ? camera->ScreenToWorld(screen) : screen;
}

// Gives the transform of the object that carries the collider, so a target passed to IsTouched or
// IsClicked has to be that object and not a parent of it.
Platform::Transform* PointerInputController::WorldTest(Vector2 screen) const
{
    auto* collider = Platform::Physics::Physics2D::OverlapPoint(ToWorld(screen), _touchableLayerMasks);
    return collider == nullptr ? nullptr : &collider->GetTransform();
}

void PointerInputController::UpdateInput()
{
    if (!Platform::Engine::HasCurrent())
    {
        return;
    }
    auto& engine = Platform::Engine::Current();
    const uint64_t frame = engine.GetTime().FrameCount();
    if (_lastRaycastFrame == frame)
    {
        return;
    }
    // These hold for one frame and are set anew from the touches. `_pinching`, `_pressSeen`,
    // `_wasTouchedUp`, `_touch` and `_touchDown` are left alone here, because they tell how this
    // frame continues the last update.
    _touchedDown = false;
    _touchedUp = false;
    _clicked = false;
    _dragging = false;
    _touchingUI = false;
    _pinchValue = 0.0f;
    const auto& touches = Touches();
    if (touches.size() == 1)
    {
        const auto& touch = touches.front();
        const Vector2 p = touch.position;
        _touchedDown = touch.phase == Platform::Input::ETouchPhase::Began;
        _touchedUp = touch.phase == Platform::Input::ETouchPhase::Ended;
        // Remembers whether the single touch has ended. If more fingers arrive while this is
        // false, the branch for other touch counts reports the release itself.
        _wasTouchedUp = _touchedUp;

        _touchingUI = IsOverUI(p);

        // A press becomes a drag once it has lasted the threshold time and the finger has gone
        // farther than the threshold size.
        const double now = engine.GetTime().GameTime();
        if (_touchedDown || !_pressSeen)
        {
            // A drag is measured from where the finger went down; a press whose start went
            // unseen counts from where it is now, so a quick tap is never a drag.
            _dragTime = now + _dragThresholdTime;
            _touchDownPosition = {p.x, p.y, 0.0f};
            _pressSeen = true;
        }
        else if (now >= _dragTime)
        {
            // With the defaults, a press at 5.0 s on (100, 100) can become a drag from 5.1 s on:
            // at (110, 100) the distance 10 is not over 12, at (115, 100) 15 is. The test is made
            // anew in each update, so a finger that comes back within 12 px is no longer dragging.
            _dragging = Distance(p, {_touchDownPosition.x, _touchDownPosition.y}) > _dragThresholdSize;
        }
        if (_touchedUp)
        {
            // The next touch then measures from its own start, even if its first frame goes
            // unseen.
            _pressSeen = false;
        }

        Platform::Transform* hit = WorldTest(p);
        if (hit != nullptr)
        {
            _touch = hit;
            if (_touchedDown)
            {
                _touchDownPosition = {p.x, p.y, 0.0f};
                _touchDown = hit;
                _touchDownTouchingUI = _touchingUI;
            }
            else if (_touchedUp && _touchDown.Get() == hit && !_dragging)
            {
                // Released on the pressed object without a drag. `_touch` stays set for this
                // frame, since IsClicked compares its target with it; the next update without
                // touches clears it.
                _touchDown.Reset();
                _clicked = true;
                _touchDownTouchingUI = false;
            }
            else if (_touch.Get() != _touchDown.Get())
            {
                // The finger is on another object than the pressed one, or no press is held.
                // Dropping the press means that sliding back to the first object and lifting there
                // is no click.
                _touchDown.Reset();
                _touchDownTouchingUI = false;
            }
        }
        else
        {
            // Off the colliders the press is given up as well, so a finger that slides off an
            // object and returns before lifting does not click it.
            _touch.Reset();
            _touchDown.Reset();
            _touchDownTouchingUI = false;
        }
    }
    else
    {
        // No touch is left, or the single touch is already closed: there is no release to report,
        // just leftovers to clear.
        if (_wasTouchedUp || touches.size() < 2)
        {
            _touch.Reset();
            _touchDown.Reset();
            _pressSeen = false;
        }
        else
        {
            // A second finger came before the first one lifted: the single touch ends here.
            _touchedUp = true;
            if (_touch)
            {
                // The first touch in the list stands for the single one: the object under it gets
                // the click if the press was on it too.
                Platform::Transform* hit = WorldTest(touches.front().position);
                _touch = hit;
                if (hit != nullptr && _touchDown.Get() == hit)
                {
                    _clicked = true;
                }
            }
            _touchDown.Reset();
            // Further frames with several fingers now take the branch above, so this release is
            // reported once.
            _wasTouchedUp = true;
        }
        _touchDownTouchingUI = false;
    }

    if (touches.size() == 2)
    {
        const float magnitude = Distance(touches[1].position, touches[0].position);
        // The first two-finger frame has no earlier distance to compare with, so it just stores
        // one and the value stays 0. After that, going from 200 px to 180 px gives 20.
        if (_pinching)
        {
            _pinchValue = _lastPinchMagnitude - magnitude;
            _lastPinchMagnitude = magnitude;
        }
        else
        {
            _pinching = true;
            _lastPinchMagnitude = magnitude;
        }
    }
    else
    {
        // One finger or three end the pinch too, so the next pinch starts from a fresh distance
        // instead of jumping by the difference to an old one.
        _pinching = false;
    }
    _lastRaycastFrame = frame;
}

bool PointerInputController::IsOverUI(Vector2 screen) const
{
    return AnyTouchableHit(screen, true);
}

bool PointerInputController::IsOverScreenUI(Vector2 screen) const
{
    return AnyTouchableHit(screen, false);
}

std::vector<Platform::UI::RaycastHit> PointerInputController::TouchableHits(Vector2 screen, bool worldCanvases) const
{
    std::vector<Platform::UI::RaycastHit> hits;
    if (!Platform::Engine::HasCurrent())
    {
        return hits;
    }
    auto& ui = Platform::Engine::Current().GetUi();
    // A canvas nested in a floor's world canvas (with a sorting of its own) keeps the render mode
    // it was made with, but is laid out in the world: what counts is the tree it is drawn with.
    const std::vector<Platform::UI::Canvas*> screenCanvases =
        worldCanvases ? std::vector<Platform::UI::Canvas*>() : ui.ScreenCanvases();
    for (const auto& hit : ui.RaycastAll(screen))
    {
        if (!worldCanvases && hit.canvas != nullptr
            && std::find(screenCanvases.begin(), screenCanvases.end(), hit.canvas) == screenCanvases.end())
        {
            continue;
        }
        // An element on layer 5 needs bit 5 of the mask, 1 << 5 = 32. The hits keep the order of
        // the raycast, which IsOverScrollableScreenUI relies on when it takes the first as the top
        // one.
        if ((_touchableUiLayerMasks & (1u << hit.graphic->GetGameObject().Layer())) != 0)
        {
            hits.push_back(hit);
        }
    }
    return hits;
}

bool PointerInputController::AnyTouchableHit(Vector2 screen, bool worldCanvases) const
{
    return !TouchableHits(screen, worldCanvases).empty();
}

bool PointerInputController::IsOverScrollableScreenUI(Vector2 screen) const
{
    const auto hits = TouchableHits(screen, false);
    if (hits.empty())
    {
        return false;
    }
    // Climbs from the top element through its parents, because the point may meet a picture or
    // label inside a list while the scroll handler sits on an ancestor. Hits beneath the top one
    // are not asked, so a list covered by another panel does not count.
    for (const Platform::Transform* node = &hits.front().graphic->GetTransform(); node != nullptr;
         node = node->Parent())
    {
        for (const auto& component : node->GetGameObject().Components())
        {
            const auto* handler = dynamic_cast<const Platform::UI::IPointerHandler*>(component.get());
            // A disabled handler is passed over and the search goes on upwards.
            if (handler != nullptr && component->IsAlive() && component->IsActiveAndEnabled()
                && handler->Handles(Platform::UI::EPointerEvent::Scroll))
            {
                return true;
            }
        }
    }
    return false;
}

bool PointerInputController::Touched()
{
    UpdateInput();
    // `_touchedUp` also covers the frame in which a second finger closes the single touch, when
    // the count is no longer 1.
    return Touches().size() == 1 || _touchedUp;
}

bool PointerInputController::TouchedDown()
{
    UpdateInput();
    return _touchedDown;
}

bool PointerInputController::TouchedUp()
{
    UpdateInput();
    return _touchedUp;
}

bool PointerInputController::IsDragging()
{
    UpdateInput();
    return _dragging;
}

bool PointerInputController::IsTouchingUI()
{
    UpdateInput();
    return _touchingUI;
}

bool PointerInputController::IsPinching()
{
    UpdateInput();
    return _pinching;
}

float PointerInputController::PinchValue()
{
    UpdateInput();
    return _pinchValue;
}

Platform::Transform* PointerInputController::Touch()
{
    UpdateInput();
    return _touch.Get();
}

Vector2 PointerInputController::TouchPosition() const
{
    if (!Platform::Engine::HasCurrent() || Touches().empty())
    {
        return {kInfinity, kInfinity};
    }
    return Touches().front().position;
}

bool PointerInputController::GetTouchScreenPosition(Vector3& position) const
{
    if (!Platform::Engine::HasCurrent() || Touches().size() != 1)
    {
        position = {kInfinity, kInfinity, kInfinity};
        return false;
    }
    const Vector2 p = Touches().front().position;
    position = {p.x, p.y, 0.0f};
    return true;
}

bool PointerInputController::GetTouchWorldPosition(Vector3& position) const
{
    if (!GetTouchScreenPosition(position))
    {
        // The caller is left with the infinite position set by the failed call; it must not reach
        // the camera's mapping.
        return false;
    }
    const Vector2 world = ToWorld({position.x, position.y});
    position = {world.x, world.y, 0.0f};
    return true;
}

bool PointerInputController::IsTouched(std::string_view tag, bool ignoreCanvas)
{
    // Touch() has to come first, as it runs the update: `_touchingUI` read after it belongs to
    // this frame.
    Platform::Transform* touch = Touch();
    return touch != nullptr && touch->GetGameObject().CompareTag(tag) && (ignoreCanvas || !_touchingUI);
}

bool PointerInputController::IsTouched(const Platform::Transform* target, bool ignoreCanvas)
{
    Platform::Transform* touch = Touch();
    return touch != nullptr && touch == target && (ignoreCanvas || !_touchingUI);
}

bool PointerInputController::IsTouchedDown(std::string_view tag, bool ignoreCanvas)
{
    // The order of the operands matters: IsTouched brings the state up to date before
    // `_touchedDown` is read. Swapped, the first question of a frame would see the flag of an
    // earlier one.
    return IsTouched(tag, ignoreCanvas) && _touchedDown;
}

bool PointerInputController::IsTouchedDown(const Platform::Transform* target, bool ignoreCanvas)
{
    return IsTouched(target, ignoreCanvas) && _touchedDown;
}

bool PointerInputController::IsTouchedOverWorldPanels(const Platform::Transform* target)
{
    // Passing true skips `_touchingUI`, which counts the world's canvases too; the second test
    // then looks at the screen's canvases alone.
    return IsTouched(target, true) && !IsOverScreenUI(TouchPosition());
}

bool PointerInputController::IsTouchedUp(std::string_view tag, bool ignoreCanvas)
{
    // The update keeps `_touch` in the frame of the release, so the object can still be matched
    // here.
    return IsTouched(tag, ignoreCanvas) && _touchedUp;
}

bool PointerInputController::IsTouchedUp(const Platform::Transform* target, bool ignoreCanvas)
{
    return IsTouched(target, ignoreCanvas) && _touchedUp;
}

bool PointerInputController::IsClicked(std::string_view tag, bool ignoreCanvas)
{
    // The press flag is read before the update on purpose (see the declaration).
    return (ignoreCanvas || !_touchDownTouchingUI) && IsTouched(tag, ignoreCanvas) && _clicked;
}

bool PointerInputController::IsClicked(const Platform::Transform* target, bool ignoreCanvas)
{
    return (ignoreCanvas || !_touchDownTouchingUI) && IsTouched(target, ignoreCanvas) && _clicked;
}

void PointerInputController::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("_dragThresholdTime", _dragThresholdTime);
    fields.Read("_dragThresholdSize", _dragThresholdSize);
    // Read as 64 bits and cut to 32, so -1 and 4294967295 both select all layers. A missing field
    // keeps the mask held before.
    int64_t mask = 0;
    if (fields.Read("_touchableLayerMasks", mask))
    {
        _touchableLayerMasks = static_cast<uint32_t>(mask);
    }
    if (fields.Read("_touchableUiLayerMasks", mask))
    {
        _touchableUiLayerMasks = static_cast<uint32_t>(mask);
    }
    _cameraObject.Read(fields, "_camera");
}

} // namespace Toolkit
