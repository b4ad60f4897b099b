#pragma once

#include "game/scene/tower/TowerLook.h"
#include "platform/core/Object.h"
#include "platform/scene/ComponentRef.h"
#include "toolkit/behaviours/Behaviours.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Platform::UI {
class Label;
}

namespace Game {

class GeneratorsView;

/// The HUD toggle of how many levels one tap on a floor's upgrade button buys. A mode n > 0 buys
/// n levels; 0 buys as many as the shown coins afford; -1 buys the affordable levels up to and
/// including the next milestone. Each tap moves to the next mode (past the last, back to the
/// first); at start nothing is applied. Fields: "_generatorsView", "_levelsUpgradeText" (objects),
/// "_levelsUpgrade" (the modes). Main thread only.
class LevelsUpgrade final : public Toolkit::UiBehaviour
{
public:
    static constexpr std::string_view kNextTerm = "Generators_LevelsUpgrade_Next";
    static constexpr std::string_view kMaxTerm = "Generators_LevelsUpgrade_Max";

    LevelsUpgrade();

    /// The toggle's tap.
    void NextLevelsUpgrade();

    /// The current mode.
    int32_t CurrentLevelUpgrade() const;

    int LevelsUpgradeIndex() const { return _levelsUpgradeIndex; }

    const std::vector<int32_t>& Modes() const { return _levelsUpgrade; }

    void SetModes(std::vector<int32_t> modes);

    void SetGeneratorsView(GeneratorsView* view);

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Update() override;

private:
    void Apply(double value);

    Platform::ComponentRef<GeneratorsView> _generatorsView;
    Platform::ComponentRef<Platform::UI::Label> _levelsUpgradeText;
    std::vector<int32_t> _levelsUpgrade{1, 10, -1, 0};
    int _levelsUpgradeIndex = 0;
    /// Modes 0 and -1 follow the counter: the last value applied, negative when not following.
    double _followedValue = -1.0;
    bool _following = false;
};

} // namespace Game
