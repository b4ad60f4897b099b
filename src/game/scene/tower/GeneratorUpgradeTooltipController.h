#pragma once

#include "game/scene/tower/TooltipController.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Game {

class OpenedGeneratorPanel;

/// The upgrade tooltip of an opened floor: when a level bought leaves ten levels or fewer to the
/// floor's next milestone, the bubble tells how many and what the milestone gives (the speed-up
/// of a cycle-time milestone, or the income factor; when both fall on the same level, the
/// income). It sits on the floor's panel and the bubble pops in under it. Main thread only.
class GeneratorUpgradeTooltipController final : public TooltipController
{
public:
    static constexpr uint32_t kLevelsAhead = 10;
    static constexpr const char* kActionTerm = "Tooltip_GeneratorUpgrade_Action";
    static constexpr const char* kRateRewardTerm = "Tooltip_GeneratorUpgrade_RateReward";
    static constexpr const char* kPowerRewardTerm = "Tooltip_GeneratorUpgrade_PowerReward";

    /// What the tooltip says at a level, given the next cycle-time milestone (level, factor) and
    /// the next income milestone (level, factor).
    struct Description
    {
        bool show = false;
        /// The cycle-time milestone is described (else the income one).
        bool rate = false;
        uint32_t levels = 0;
        /// The speed-up (1 / the cycle-time factor) or the income factor.
        double reward = 1.0;
    };

    static Description
    Describe(uint32_t level, std::pair<uint32_t, float> nextRate, std::pair<uint32_t, double> nextPower);

    /// Follows the floor's level from now on.
    void Init(OpenedGeneratorPanel& panel);

    void Show() override;

protected:
    void OnDestroy() override;

private:
    void OnLevelChange();

    Platform::Ref<OpenedGeneratorPanel> _openedGeneratorPanel;
    Platform::Subscription _levelChange;
};

} // namespace Game
