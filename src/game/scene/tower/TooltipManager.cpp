/*
 * Two mechanisms share the bubble: TooltipDo builds it on demand and queues callbacks until it
 * exists, while _currentTooltipController records who holds the turn or is next in line.
 * ShowTooltip activates a controller immediately when the turn is free; otherwise it deactivates
 * the holder and records the newcomer, which TooltipHidden activates later. Just one successor is
 * remembered, so a newer request replaces one still waiting.
 */
#include "game/scene/tower/TooltipManager.h"

#include "framework/assets/AssetsHelper.h"
#include "framework/log/Log.h"
#include "game/scene/tower/Tooltip.h"
#include "game/scene/tower/TooltipController.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace Game {

void TooltipManager::TooltipDo(std::function<void(Tooltip&)> callback)
{
    if (Tooltip* tooltip = _tooltip.Get())
    {
        callback(*tooltip);
        return;
    }
    _waiting.push_back(std::move(callback));
    // Calls made during a build only join the queue, so one instance is requested and the
    // callbacks later run in request order.
    if (_building)
    {
        return;
    }
    _building = true;
    Framework::AssetsHelper::Instantiate<Platform::GameObject>(
        _tooltipTemplate,
        GetGameObject().GetTransform(),
        [self = Platform::Ref<TooltipManager>(this)](Platform::GameObject* instance) {
            TooltipManager* manager = self.Get();
            if (manager == nullptr)
            {
                if (instance != nullptr)
                {
                    Framework::AssetsHelper::ReleaseInstance(*instance);
                }
                return;
            }
            manager->_building = false;
            Tooltip* tooltip = instance != nullptr ? instance->GetComponent<Tooltip>() : nullptr;
            if (tooltip == nullptr)
            {
                Framework::Log::Error(
                    "TooltipManager", "The template \"{0}\" gives no tooltip", manager->_tooltipTemplate);
                // A failed build drops the queued calls, but _building is already false, so the
                // next TooltipDo tries again.
                manager->_waiting.clear();
                if (instance != nullptr)
                {
                    Framework::AssetsHelper::ReleaseInstance(*instance);
                }
                return;
            }
            instance->SetActive(false);
            manager->_tooltip = tooltip;
            // Moving the queue into a local list keeps the loop independent of _waiting. The
            // bubble is looked up again for each call because an earlier call may have destroyed
            // it.
            auto waiting = std::move(manager->_waiting);
            manager->_waiting.clear();
            for (auto& call : waiting)
            {
                if (Tooltip* live = manager->_tooltip.Get())
                {
                    call(*live);
                }
            }
        });
}

void TooltipManager::ShowTooltip(TooltipController& controller)
{
    TooltipController* current = _currentTooltipController.Get();
    if (current == nullptr)
    {
        _currentTooltipController = &controller;
        controller.Activate();
        return;
    }
    if (current == &controller)
    {
        return;
    }
    // The bubble that is up goes first; the new floor shows once it has hidden.
    current->Deactivate();
    _currentTooltipController = &controller;
}

void TooltipManager::TooltipHidden(TooltipController& controller)
{
    TooltipController* current = _currentTooltipController.Get();
    // Suppose A is up and B asks: B becomes current. When A reports hidden it differs from
    // current, so B is activated; when B later hides it matches, and the turn is free.
    if (current == &controller)
    {
        _currentTooltipController = {};
        return;
    }
    if (current != nullptr)
    {
        current->Activate();
    }
}

void TooltipManager::OnDestroy()
{
    _waiting.clear();
}

void TooltipManager::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_powerRewardIcon", _powerRewardIcon);
    fields.Read("_rateRewardIcon", _rateRewardIcon);
    fields.Read("_tooltipTemplate", _tooltipTemplate);
}

} // namespace Game
