/*
 * Routes show requests by _isActive: an inactive controller asks its manager, which may call
 * Activate back at once or leave that until TooltipHidden. Inactive and without a manager,
 * PrepareShow does nothing.
 */
#include "game/scene/tower/TooltipController.h"

#include "game/scene/tower/Tooltip.h"
#include "game/scene/tower/TooltipManager.h"

namespace Game {

void TooltipController::PrepareShow()
{
    if (_isActive)
    {
        Show();
        return;
    }
    if (TooltipManager* manager = _manager.Get())
    {
        manager->ShowTooltip(*this);
    }
}

void TooltipController::Activate()
{
    _isActive = true;
    Show();
}

void TooltipController::Deactivate()
{
    _isActive = false;
    if (TooltipManager* manager = _manager.Get())
    {
        manager->TooltipDo([](Tooltip& tooltip) { tooltip.Hide(); });
    }
}

} // namespace Game
