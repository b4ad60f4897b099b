#include "app/GameTypes.h"

#include "framework/FrameworkTypes.h"

#include "platform/Engine.h"

namespace App {

void RegisterGameTypes(Platform::Engine& engine)
{
    Framework::RegisterFrameworkTypes(engine);
}

} // namespace App
