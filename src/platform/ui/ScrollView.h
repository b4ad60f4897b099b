#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/scene/Transform.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiAction.h"

namespace Platform::UI {

enum class EMovementType : int
{
    /// The content can be pulled past its edges and springs back.
    Elastic = 1,
    /// The content stops at its edges.
    Clamped = 2,
    Unrestricted = 0,
};

/// A viewport that shows part of a larger content rectangle, moved by dragging (with inertia
/// after release and elastic edges) or by the wheel. Fields: "content", "viewport" (object
/// names; the viewport defaults to the scroll view's own rectangle), "horizontal", "vertical",
/// "movementType" (0 unrestricted, 1 elastic, 2 clamped), "elasticity" (seconds to spring back,
/// 0.1), "inertia", "decelerationRate" (0.135: the share of speed kept after a second),
/// "scrollSensitivity" (canvas units per wheel step), "onValueChanged" (template bindings, handed
/// the normalised position). Runs on unscaled time, so it scrolls while
/// the game is paused.
class ScrollView final : public Component, public IPointerHandler
{
public:
    ScrollView();

    RectTransform* Content() const { return _content.Get(); }

    void SetContent(RectTransform* content) { _content = content; }

    RectTransform* Viewport() const;

    bool Horizontal() const { return _horizontal; }

    bool Vertical() const { return _vertical; }

    EMovementType MovementType() const { return _movementType; }

    void SetMovementType(EMovementType type) { _movementType = type; }

    /// Speed of the content in canvas units per second.
    Vector2 Velocity() const { return _velocity; }

    void SetVelocity(Vector2 velocity) { _velocity = velocity; }

    void StopMovement() { _velocity = {}; }

    bool IsDragging() const { return _dragging; }

    /// 0 is the left (bottom) end, 1 the right (top) end; 0 when the content fits.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);

    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }

    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }

    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);

    /// Raised with the normalised position whenever the content moved.
    Sink<Vector2> OnValueChanged() { return Sink<Vector2>(_onValueChanged); }

    /// Moves the content by a drag of `delta` canvas units (used by the pointer events; tests).
    void DragBy(Vector2 delta);
    /// Advances inertia and the spring of the edges by `dt` seconds (called once a frame).
    void Tick(float dt);

    bool Handles(EPointerEvent event) const override;
    void OnPointerEvent(EPointerEvent event, PointerEventData& data) override;
    void Deserialize(const FieldReader& fields) override;

protected:
    void LateUpdate() override;

private:
    /// How far the content lies past its edges (0 inside).
    Vector2 Offset(Vector2 delta) const;
    Rect ContentInViewport() const;
    void SetContentPosition(Vector2 position);
    void Notify();

    ComponentRef<RectTransform> _content;
    ComponentRef<RectTransform> _viewport;
    bool _horizontal = false;
    bool _vertical = true;
    EMovementType _movementType = EMovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 40.0f;
    bool _dragging = false;
    Vector2 _velocity;
    Vector2 _pointerStart;
    Vector2 _contentStart;
    Vector2 _lastPosition;
    Vector2 _dragAccum;
    Vector2 _prevContentPosition;
    float _frameDt = 1.0f / 60.0f;
    Event<Vector2> _onValueChanged;
    UiAction _onValueChangedBindings{EUiValue::Vector2};
};

} // namespace Platform::UI
