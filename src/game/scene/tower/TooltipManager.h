#pragma once

#include "platform/core/Object.h"
#include "platform/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace Game {

class Tooltip;
class TooltipController;

/// Keeps the tower's one tooltip bubble (built from the template "Tooltip" the first time it is
/// needed) and decides whose turn it is: a second floor that asks while a bubble is up shows once
/// that bubble has hidden. Fields: "_powerRewardIcon", "_rateRewardIcon" (sprite keys of income
/// and speed milestones), "_tooltipTemplate". Main thread only.
class TooltipManager final : public Platform::Component
{
public:
    const std::string& PowerRewardIcon() const { return _powerRewardIcon; }

    const std::string& RateRewardIcon() const { return _rateRewardIcon; }

    /// Runs `callback` with the bubble, at once when it exists, else once it is built.
    void TooltipDo(std::function<void(Tooltip&)> callback);
    /// A controller that has not shown yet asks for the bubble.
    void ShowTooltip(TooltipController& controller);
    /// The bubble of `controller` has hidden.
    void TooltipHidden(TooltipController& controller);

    TooltipController* CurrentController() const { return _currentTooltipController.Get(); }

    /// The bubble, once built.
    Tooltip* GetTooltip() const { return _tooltip.Get(); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    std::string _powerRewardIcon;
    std::string _rateRewardIcon;
    std::string _tooltipTemplate = "Tooltip";
    Platform::Ref<Tooltip> _tooltip;
    Platform::Ref<TooltipController> _currentTooltipController;
    bool _building = false;
    std::vector<std::function<void(Tooltip&)>> _waiting;
};

} // namespace Game
