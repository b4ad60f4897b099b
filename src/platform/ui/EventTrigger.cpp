/*
 * Keeps a list of entries, each an event kind with a code handler or a binding read from fields,
 * and runs the matching ones in the order they were added. AddEntry and Deserialize take ids from
 * one counter. Dispatch goes by those ids rather than by position, so callbacks may change the
 * list while it runs.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/io/FieldReader.h"

#include <algorithm>

namespace Platform::UI {

uint64_t EventTrigger::AddEntry(EPointerEvent event, Handler handler)
{
    // An id is not used again, even after ClearAll, so a stale one removes nothing.
    const uint64_t id = _nextId++;
    _entries.push_back({id, event, std::move(handler), nullptr});
    return id;
}

bool EventTrigger::RemoveEntry(uint64_t id)
{
    const size_t before = _entries.size();
    std::erase_if(_entries, [id](const Entry& e) { return e.id == id; });
    return _entries.size() != before;
}

void EventTrigger::ClearEntries(EPointerEvent event)
{
    std::erase_if(_entries, [event](const Entry& e) { return e.event == event; });
}

void EventTrigger::ClearAll()
{
    _entries.clear();
}

size_t EventTrigger::EntryCount(EPointerEvent event) const
{
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [event](const Entry& e) { return e.event == event; }));
}

bool EventTrigger::Handles(EPointerEvent event) const
{
    // A touch area takes the events it lists, and clicks even with no entry yet, so that an
    // area whose entries are replaced at run time keeps blocking what lies beneath.
    return event == EPointerEvent::PointerClick || event == EPointerEvent::PointerDown || EntryCount(event) > 0;
}

void EventTrigger::OnPointerEvent(EPointerEvent event, PointerEventData& data)
{
    // Entries may be added or removed by a handler: call those present when the event came.
    std::vector<uint64_t> ids;
    for (const Entry& entry : _entries)
    {
        if (entry.event == event)
        {
            ids.push_back(entry.id);
        }
    }
    for (uint64_t id : ids)
    {
        auto it = std::find_if(_entries.begin(), _entries.end(), [id](const Entry& e) { return e.id == id; });
        // An earlier callback of this same event has removed the entry.
        if (it == _entries.end())
        {
            continue;
        }
        if (it->action)
        {
            // The local copy keeps the callable alive when it removes its own entry or adds one
            // that makes the vector reallocate.
            auto action = it->action;
            action->Invoke();
        }
        else if (it->handler)
        {
            auto handler = it->handler;
            handler(data);
        }
        // A callback may have ended this component, so its entries are not touched again.
        if (!IsAlive())
        {
            return;
        }
    }
}

void EventTrigger::Deserialize(const FieldReader& fields)
{
    size_t index = 0;
    for (const FieldReader& item : fields.Items("triggers"))
    {
        // The index also advances past rejected items, so a bad third item is reported as
        // triggers[2].
        const std::string where = "triggers[" + std::to_string(index++) + "]";
        std::optional<EPointerEvent> event;
        const FieldReader id = item.Child("eventID");
        if (auto name = id.AsString())
        {
            event = PointerEventFromName(*name);
        }
        else if (auto number = id.AsInt())
        {
            // The range is tested before the cast; 17 leaves the event empty and is reported
            // below.
            if (*number >= 0 && *number <= 16)
            {
                event = PointerEventFromName(PointerEventName(static_cast<EPointerEvent>(*number)));
            }
        }
        if (!event)
        {
            fields.Error("field '" + where + ".eventID' is not a pointer event (for example \"PointerClick\")");
            continue;
        }
        auto action = std::make_shared<UiAction>();
        action->Read(*this, item.WithResolver(fields.Resolver()), "callback");
        _entries.push_back({_nextId++, *event, nullptr, std::move(action)});
    }
}

} // namespace Platform::UI
