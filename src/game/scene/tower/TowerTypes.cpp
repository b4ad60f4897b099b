/*
 * Links the tower's C++ classes to the string names used for them, in two tables: component types
 * on the given engine, and button operations in the UI bindings. It has to run before tower
 * templates that use these names are built.
 */
#include "game/scene/tower/TowerTypes.h"

#include "game/scene/tower/ClosedGeneratorPanel.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/GeneratorUpgradeTooltipController.h"
#include "game/scene/tower/GeneratorsView.h"
#include "game/scene/tower/LevelsUpgrade.h"
#include "game/scene/tower/OpenedGeneratorPanel.h"
#include "game/scene/tower/TicketsOfficer.h"
#include "game/scene/tower/Tooltip.h"
#include "game/scene/tower/TooltipManager.h"
#include "game/scene/tower/TouchFishEffect.h"
#include "platform/app/Engine.h"
#include "platform/ui/UiAction.h"

namespace Game {

void RegisterTowerTypes(Platform::Engine& engine)
{
    auto& components = engine.ComponentTypes();
    // The string is independent of the class name: renaming a class leaves its key unchanged,
    // while changing the string breaks data that still uses the old one.
    components.Register<GeneratorsView>("GeneratorsView");
    components.Register<LevelsUpgrade>("LevelsUpgrade");
    components.Register<GeneratorPanel>("GeneratorPanel");
    components.Register<ClosedGeneratorPanel>("ClosedGeneratorPanel");
    components.Register<OpenedGeneratorPanel>("OpenedGeneratorPanel");
    components.Register<TouchFishEffect>("TouchFishEffect");
    components.Register<TicketsOfficer>("TicketsOfficer");
    components.Register<Tooltip>("Tooltip");
    components.Register<TooltipManager>("TooltipManager");
    components.Register<GeneratorUpgradeTooltipController>("GeneratorUpgradeTooltipController");
    // A binding pairs a component name with an operation name and a member function, so both
    // strings must match what the template's button stores.
    Platform::UI::Bindings::Register<LevelsUpgrade>(
        "LevelsUpgrade", "NextLevelsUpgrade", &LevelsUpgrade::NextLevelsUpgrade);
    Platform::UI::Bindings::Register<OpenedGeneratorPanel>(
        "OpenedGeneratorPanel", "ShowGeneratorInfo", &OpenedGeneratorPanel::ShowGeneratorInfo);
}

} // namespace Game
