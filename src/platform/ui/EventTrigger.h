#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiAction.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform::UI {

/// A touch area: calls its entries when pointer events of their kind reach its object. Entries
/// can be added and removed at run time (a screen replaces the click entries of a tank).
/// Fields: "triggers": [{"eventID": name or number, "callback": [bindings]}].
class EventTrigger final : public Component, public IPointerHandler
{
public:
    using Handler = std::function<void(PointerEventData&)>;

    /// Adds an entry; answers its id for `RemoveEntry`.
    uint64_t AddEntry(EPointerEvent event, Handler handler);
    /// False when no entry has that id. Safe from inside a handler.
    bool RemoveEntry(uint64_t id);
    /// Removes every entry of one kind (template ones included).
    void ClearEntries(EPointerEvent event);
    void ClearAll();

    size_t EntryCount(EPointerEvent event) const;

    bool Handles(EPointerEvent event) const override;
    void OnPointerEvent(EPointerEvent event, PointerEventData& data) override;
    void Deserialize(const FieldReader& fields) override;

private:
    struct Entry
    {
        uint64_t id = 0;
        EPointerEvent event = EPointerEvent::PointerClick;
        Handler handler;
        std::shared_ptr<UiAction> action;
    };

    std::vector<Entry> _entries;
    uint64_t _nextId = 1;
};

} // namespace Platform::UI
