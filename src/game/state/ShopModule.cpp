/*
 * Wires the shop together at set-up: the settings apply their remote override first, then the
 * controller is made, and the callback is left for the next frame, when both steps are done. The
 * settings must be supplied before that, by Deserialize or the setter.
 */
#include "game/state/ShopModule.h"

#include "economy/generators/GeneratorsModule.h"
#include "framework/log/Log.h"
#include "game/state/ShopController.h"
#include "game/state/ShopSettings.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

namespace Game {

ShopModule::ShopModule() = default;

// Defined here, where ShopController is a complete type, because the unique_ptr member must be
// able to delete it.
ShopModule::~ShopModule() = default;

void ShopModule::SetSettings(ShopSettings* settings)
{
    _settings = settings;
}

void ShopModule::SetGeneratorsModule(Economy::Generators::GeneratorsModule* generators)
{
    _generatorsModule = generators;
}

void ShopModule::RunSetup(Framework::Callback callback)
{
    if (ShopSettings* settings = _settings.Get())
    {
        settings->Setup(*this);
    }
    else
    {
        Framework::Log::Error("ShopModule", "{0} has no settings; the shop is empty", Key());
    }
    // A repeated set-up destroys the previous controller, so pointers taken from Controller()
    // earlier are no longer valid.
    _controller = std::make_unique<ShopController>(*this);
    Platform::Engine::Current().GetScheduler().NextFrame(
        [callback = std::move(callback)]() {
            if (callback)
            {
                callback();
            }
        },
        this);
}

void ShopModule::Deserialize(const Platform::FieldReader& fields)
{
    Framework::Module::Deserialize(fields);
    ShopSettings* settings = nullptr;
    if (fields.ReadAsset("_settings", settings))
    {
        _settings = settings;
    }
    Economy::Generators::GeneratorsModule* generators = nullptr;
    // The Has test makes this field optional: a record without it keeps the current module.
    if (fields.Has("_generatorsModule") && fields.ReadAsset("_generatorsModule", generators))
    {
        _generatorsModule = generators;
    }
}

} // namespace Game
