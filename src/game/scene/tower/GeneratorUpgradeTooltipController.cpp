/*
 * Announces the next milestone of a floor's generator when it is close enough. Each level change
 * runs `Describe` and, if there is something to show, calls `PrepareShow`; `Show` then runs
 * `Describe` again and fills the shared tooltip through the manager. `Init` has to come first, as
 * it supplies the panel, the manager and the level subscription.
 */
#include "game/scene/tower/GeneratorUpgradeTooltipController.h"

#include "economy/generators/Generator.h"
#include "game/scene/tower/OpenedGeneratorPanel.h"
#include "game/scene/tower/Tooltip.h"
#include "game/scene/tower/TooltipManager.h"
#include "platform/app/Engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace Game {

namespace {
std::string Number(double value)
{
    // "%g" keeps six significant digits and drops trailing zeros: 2.0 reads "2" and 1.5 reads
    // "1.5", while 1000000 turns into "1e+06".
    std::array<char, 32> text{};
    const int written = std::snprintf(text.data(), text.size(), "%g", value);
    return written > 0 ? std::string(text.data()) : std::string();
}
} // namespace

GeneratorUpgradeTooltipController::Description GeneratorUpgradeTooltipController::Describe(
    uint32_t level, std::pair<uint32_t, float> nextRate, std::pair<uint32_t, double> nextPower)
{
    Description description;
    const uint32_t next = std::min(nextRate.first, nextPower.first);
    // A floor past its last milestone has none "next" (the largest level), so nothing shows.
    if (next <= level || static_cast<float>(next - level) > static_cast<float>(kLevelsAhead))
    {
        return description;
    }
    description.show = true;
    // On a tie the power reward is announced, since the comparison is strict.
    description.rate = nextRate.first < nextPower.first;
    if (description.rate)
    {
        description.levels = nextRate.first - level;
        // A factor that is not positive (a broken table) reads as no speed-up, not an infinite one.
        const float factor = nextRate.second;
        // The rate factor shortens a duration, so its inverse is the speed-up shown: 0.5 reads as
        // 2 and 0.25 as 4.
        description.reward = factor > 0.0f && std::isfinite(factor) ? static_cast<double>(1.0f / factor) : 1.0;
    }
    else
    {
        description.levels = nextPower.first - level;
        description.reward = nextPower.second;
    }
    return description;
}

void GeneratorUpgradeTooltipController::Init(OpenedGeneratorPanel& panel)
{
    _openedGeneratorPanel = &panel;
    SetManager(Platform::Engine::Current().FindObjectOfType<TooltipManager>());
    Economy::Generators::Generator* generator = panel.Generator();
    if (generator == nullptr)
    {
        return;
    }
    _levelChange = generator->OnLevelChange().Subscribe([this](uint32_t) { OnLevelChange(); });
}

void GeneratorUpgradeTooltipController::OnLevelChange()
{
    const OpenedGeneratorPanel* panel = _openedGeneratorPanel.Get();
    const Economy::Generators::Generator* generator = panel != nullptr ? panel->Generator() : nullptr;
    if (generator == nullptr)
    {
        return;
    }
    if (Describe(generator->Level(), generator->NextRateMultiplier(), generator->NextPowerMultiplier()).show)
    {
        PrepareShow();
    }
}

void GeneratorUpgradeTooltipController::Show()
{
    TooltipManager* manager = Manager();
    if (manager == nullptr)
    {
        return;
    }
    // Each link is resolved inside the callback, because the controller, panel or generator may
    // have gone before the manager runs it; one missing link leaves the tooltip as it was.
    manager->TooltipDo([self = Platform::Ref<GeneratorUpgradeTooltipController>(this)](Tooltip& tooltip) {
        GeneratorUpgradeTooltipController* controller = self.Get();
        const OpenedGeneratorPanel* panel = controller != nullptr ? controller->_openedGeneratorPanel.Get() : nullptr;
        const Economy::Generators::Generator* generator = panel != nullptr ? panel->Generator() : nullptr;
        TooltipManager* owner = controller != nullptr ? controller->Manager() : nullptr;
        Platform::RectTransform* rect = controller != nullptr ? controller->RectTransform() : nullptr;
        if (generator == nullptr || owner == nullptr || rect == nullptr)
        {
            return;
        }
        // Computed anew, so the texts and icon match the level at this moment rather than the one
        // that prompted the tooltip.
        const Description description =
            Describe(generator->Level(), generator->NextRateMultiplier(), generator->NextPowerMultiplier());
        auto& texts = Platform::Engine::Current().GetLocalisation();
        const std::string action = texts.Translate(kActionTerm, {{"0", std::to_string(description.levels)}});
        const std::string reward =
            texts.Translate(description.rate ? kRateRewardTerm : kPowerRewardTerm, {{"0", Number(description.reward)}});
        tooltip.Setup(
            *controller, action, reward, description.rate ? owner->RateRewardIcon() : owner->PowerRewardIcon());
        tooltip.Show(*rect, {0.0f, 0.0f});
    });
}

void GeneratorUpgradeTooltipController::OnDestroy()
{
    // The handler captures a plain `this`, so it must be unsubscribed before the controller goes.
    _levelChange.Reset();
}

} // namespace Game
