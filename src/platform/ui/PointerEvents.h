#pragma once

#include "platform/scene/Transform.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace Platform {
class GameObject;
}

namespace Platform::UI {

class Canvas;

/// The pointer events the interface sends; the values are those stored in templates.
enum class EPointerEvent : int
{
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
};

/// The event's name as templates write it ("PointerClick"); nothing for an unknown name.
std::optional<EPointerEvent> PointerEventFromName(std::string_view name);
std::string_view PointerEventName(EPointerEvent event);

/// What a handler learns about the pointer. Positions are window pixels, y down.
struct PointerEventData
{
    int fingerId = 0;
    Vector2 position;
    Vector2 pressPosition;
    /// Movement since the last event of this pointer, window pixels.
    Vector2 delta;
    /// Wheel steps (scroll events).
    float scrollDelta = 0.0f;
    /// The object the press went to (its handler), when there is one.
    GameObject* pressed = nullptr;
    /// The object the drag went to, when dragging.
    GameObject* dragged = nullptr;
    /// The object hit under the pointer (the top raycast target).
    GameObject* hit = nullptr;
    bool dragging = false;
    /// Whether a release still counts as a click (no drag took the pointer).
    bool eligibleForClick = false;
    /// Set by a handler that wants no handler above it in the tree to get this event.
    bool used = false;
};

/// Implemented by components that receive pointer events. The interface looks for the first
/// object, from the one hit up through its parents, with an enabled component that `Handles` the
/// event. Main thread only.
class IPointerHandler
{
public:
    virtual ~IPointerHandler() = default;
    virtual bool Handles(EPointerEvent event) const = 0;
    virtual void OnPointerEvent(EPointerEvent event, PointerEventData& data) = 0;
};

} // namespace Platform::UI
