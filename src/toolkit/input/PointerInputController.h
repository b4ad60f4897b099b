#pragma once

#include "framework/update/Singleton.h"
#include "platform/core/Object.h"
#include "platform/scene/ComponentRef.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiSystem.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace Toolkit {

/// What the single touch of this frame does to the world: touched, pressed down, released,
/// clicked on an object, dragging, over the interface, or pinching with two fingers. World
/// objects ask it instead of taking interface events. The state is brought up to date by the
/// first question of each frame, so every reader of a frame sees the same values. Fields:
/// "_dragThresholdTime" (0.1 s), "_dragThresholdSize" (12 px), "_touchableLayerMasks",
/// "_touchableUiLayerMasks" (layer masks, all layers by default), "_camera" (an object with a
/// camera). One per scene. Main thread only.
class PointerInputController final : public Framework::Singleton<PointerInputController>
{
public:
    /// Turns a window point into the world (the camera's mapping).
    using ScreenToWorld = std::function<Platform::Vector2(Platform::Vector2 screen)>;

    float DragThresholdTime() const { return _dragThresholdTime; }

    float DragThresholdSize() const { return _dragThresholdSize; }

    /// Exactly one touch is present, or the touch ended this frame.
    bool Touched();
    bool TouchedDown();
    bool TouchedUp();
    /// A touch held for the threshold time and moved farther than the threshold size.
    bool IsDragging();
    bool IsTouchingUI();
    bool IsPinching();
    /// Change of the two-finger distance since the last frame: positive while the fingers close.
    float PinchValue();
    /// The world object under the touch this frame.
    Platform::Transform* Touch();

    /// The first touch's window position, else (+inf, +inf). Does not update the state.
    Platform::Vector2 TouchPosition() const;
    /// With exactly one touch: its window position (z 0) and true; else (+inf, +inf, +inf) and false.
    bool GetTouchScreenPosition(Platform::Vector3& position) const;
    /// The same, turned into the world by the camera.
    bool GetTouchWorldPosition(Platform::Vector3& position) const;

    bool IsTouched(std::string_view tag, bool ignoreCanvas);
    bool IsTouched(const Platform::Transform* target, bool ignoreCanvas);
    bool IsTouchedDown(std::string_view tag, bool ignoreCanvas);
    bool IsTouchedDown(const Platform::Transform* target, bool ignoreCanvas);
    /// Whether the touch is on `target`, counting as in its way only the panels drawn over the
    /// screen: an object flying in front of the world's panels (the floors) takes the touch there.
    bool IsTouchedOverWorldPanels(const Platform::Transform* target);
    bool IsTouchedUp(std::string_view tag, bool ignoreCanvas);
    bool IsTouchedUp(const Platform::Transform* target, bool ignoreCanvas);
    /// A release this frame on the object the touch went down on, with the press not over the
    /// interface (read before this frame's update: the first question of a frame sees the last
    /// frame's value), unless `ignoreCanvas`.
    bool IsClicked(std::string_view tag, bool ignoreCanvas);
    bool IsClicked(const Platform::Transform* target, bool ignoreCanvas);

    /// Whether an element on a touchable interface layer lies under the window point (the
    /// wheel over a panel belongs to the panel). Does not update the state.
    bool IsOverUI(Platform::Vector2 screen) const;

    /// The same, counting only the canvases drawn over the screen: panels laid out in the world
    /// (the floors' canvases) scroll with it, so the wheel over them still moves the view.
    bool IsOverScreenUI(Platform::Vector2 screen) const;

    /// Whether the top element of the canvases drawn over the screen under the window point
    /// scrolls itself (a list): the wheel there is the list's. Elsewhere, over the counters and
    /// buttons of the HUD too, the wheel moves the view. Does not update the state.
    bool IsOverScrollableScreenUI(Platform::Vector2 screen) const;

    /// The mapping from window points to the world (the camera's, set by the scene).
    void SetScreenToWorld(ScreenToWorld mapping) { _screenToWorld = std::move(mapping); }

    void SetLayerMasks(uint32_t world, uint32_t ui)
    {
        _touchableLayerMasks = world;
        _touchableUiLayerMasks = ui;
    }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    /// The touchable hits under the point, the top one first (world canvases left out unless asked).
    std::vector<Platform::UI::RaycastHit> TouchableHits(Platform::Vector2 screen, bool worldCanvases) const;
    bool AnyTouchableHit(Platform::Vector2 screen, bool worldCanvases) const;
    void UpdateInput();
    Platform::Transform* WorldTest(Platform::Vector2 screen) const;
    Platform::Vector2 ToWorld(Platform::Vector2 screen) const;

    float _dragThresholdTime = 0.1f;
    float _dragThresholdSize = 12.0f;
    uint32_t _touchableLayerMasks = 0xFFFFFFFFu;
    uint32_t _touchableUiLayerMasks = 0xFFFFFFFFu;
    Platform::ObjectRef _cameraObject;
    ScreenToWorld _screenToWorld;
    uint64_t _lastRaycastFrame = 0;
    bool _touchedDown = false;
    bool _touchedUp = false;
    bool _clicked = false;
    bool _dragging = false;
    bool _touchingUI = false;
    Platform::Vector3 _touchDownPosition;
    /// The current touch's press was seen: the input is read only in frames that ask for it, so
    /// a quick tap may show only its end.
    bool _pressSeen = false;
    Platform::Ref<Platform::Transform> _touchDown;
    Platform::Ref<Platform::Transform> _touch;
    bool _touchDownTouchingUI = false;
    bool _pinching = false;
    float _pinchValue = 0.0f;
    double _dragTime = 0.0;
    float _lastPinchMagnitude = 0.0f;
    bool _wasTouchedUp = true;
};

} // namespace Toolkit
