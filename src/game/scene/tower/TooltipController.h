#pragma once

#include "game/scene/tower/TooltipManager.h"
#include "platform/core/Object.h"
#include "toolkit/behaviours/Behaviours.h"

namespace Game {

/// Something that shows the tower's one tooltip bubble. The first time it asks, the manager lets
/// it show once no other bubble is up; from then on it is active and shows directly. Main thread
/// only.
class TooltipController : public Toolkit::UiBehaviour
{
public:
    /// Fills the bubble and shows it (asking the manager for it).
    virtual void Show() = 0;

    /// Shows at once when active, else waits for the manager's turn.
    void PrepareShow();
    /// Becomes active and shows.
    void Activate();
    /// Stops being active; the bubble hides.
    void Deactivate();

    bool IsActive() const { return _isActive; }

    TooltipManager* Manager() const { return _manager.Get(); }

    void SetManager(TooltipManager* manager) { _manager = manager; }

private:
    Platform::Ref<TooltipManager> _manager;
    bool _isActive = false;
};

} // namespace Game
