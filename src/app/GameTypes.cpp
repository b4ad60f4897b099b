#include "app/GameTypes.h"

#include "economy/EconomyTypes.h"
#include "engagement/EngagementTypes.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"
#include "platform/app/Engine.h"
#include "services/ServicesTypes.h"
#include "toolkit/ToolkitTypes.h"

namespace App {

void RegisterGameTypes(Platform::Engine& engine)
{
    Framework::RegisterFrameworkTypes(engine);
    Toolkit::RegisterToolkitTypes(engine);
    Economy::RegisterEconomyTypes(engine);
    Services::RegisterServicesTypes(engine);
    Engagement::RegisterEngagementTypes(engine);
    Game::RegisterGameRulesTypes(engine);
}

} // namespace App
