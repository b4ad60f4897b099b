#include "app/GameTypes.h"

#include "economy/EconomyTypes.h"
#include "framework/FrameworkTypes.h"
#include "platform/app/Engine.h"
#include "services/ServicesTypes.h"

namespace App {

void RegisterGameTypes(Platform::Engine& engine)
{
    Framework::RegisterFrameworkTypes(engine);
    Economy::RegisterEconomyTypes(engine);
    Services::RegisterServicesTypes(engine);
}

} // namespace App
