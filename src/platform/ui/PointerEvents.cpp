/*
 * Converts pointer events to and from their template names, both ways by a linear search of one
 * table, so an event missing from the table is unknown in both directions.
 */
#include "platform/ui/PointerEvents.h"

#include <array>
#include <utility>

namespace Platform::UI {

namespace {
constexpr std::array<std::pair<EPointerEvent, std::string_view>, 11> kNames{{
    {EPointerEvent::PointerEnter, "PointerEnter"},
    {EPointerEvent::PointerExit, "PointerExit"},
    {EPointerEvent::PointerDown, "PointerDown"},
    {EPointerEvent::PointerUp, "PointerUp"},
    {EPointerEvent::PointerClick, "PointerClick"},
    {EPointerEvent::Drag, "Drag"},
    {EPointerEvent::Drop, "Drop"},
    {EPointerEvent::Scroll, "Scroll"},
    {EPointerEvent::InitializePotentialDrag, "InitializePotentialDrag"},
    {EPointerEvent::BeginDrag, "BeginDrag"},
    {EPointerEvent::EndDrag, "EndDrag"},
}};
} // namespace

std::optional<EPointerEvent> PointerEventFromName(std::string_view name)
{
    for (const auto& [event, text] : kNames)
    {
        // The match is exact, case included: "pointerclick" finds nothing.
        if (text == name)
        {
            return event;
        }
    }
    return std::nullopt;
}

std::string_view PointerEventName(EPointerEvent event)
{
    for (const auto& [value, text] : kNames)
    {
        if (value == event)
        {
            return text;
        }
    }
    // No row uses this text, so handing it back to PointerEventFromName gives no event.
    return "Unknown";
}

} // namespace Platform::UI
