/*
 * Connects cloud save to the module life cycle and swaps a downloaded copy into the running game.
 * The settings build the provider from their data and own it; the module only borrows it through
 * Controller and passes on setup, init and stop. Without a provider those steps do nothing, yet
 * startup still continues.
 */
#include "services/cloudsave/CloudSaveModule.h"

#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "framework/persistence/MsgPackPersistenceProvider.h"
#include "framework/scenes/ScenesManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "services/cloudsave/GamesServiceCloudSaveProvider.h"

namespace Services::CloudSave {

void CloudSaveSettings::Deserialize(const Platform::FieldReader& fields)
{
    Framework::ModuleSettings::Deserialize(fields);
    fields.Read("_saveGameName", _saveGameName);
    const Platform::FieldReader provider = fields.Child("_provider");
    // No provider entry is a valid setup, so it returns without an error and leaves the provider
    // as it was, null by default.
    if (!provider.IsValid() || provider.IsNull())
    {
        return;
    }
    std::string type;
    provider.Read("type", type);
    if (type != "GamesServiceCloudSaveProvider")
    {
        Framework::Log::Error("CloudSaveSettings", "Unknown cloud-save provider \"{0}\" in {1}", type, Key());
        return;
    }
    // The provider reads its own data before it is stored, so Provider() never hands out one that
    // is half configured.
    auto created = std::make_unique<GamesServiceCloudSaveProvider>();
    created->Read(provider.Child("data"));
    _provider = std::move(created);
}

void CloudSaveModule::Deserialize(const Platform::FieldReader& fields)
{
    Framework::Module::Deserialize(fields);
    _settings.Read(fields, "_settings");
}

ICloudSaveProvider* CloudSaveModule::Controller() const
{
    return Settings().Provider();
}

void CloudSaveModule::RunSetup(Framework::Callback callback)
{
    if (ICloudSaveProvider* provider = Controller())
    {
        provider->Setup(*this);
    }
    // Called with or without a provider, as the caller learns only through it that this step is
    // over.
    callback();
}

void CloudSaveModule::RunInit(Framework::Callback callback)
{
    if (ICloudSaveProvider* provider = Controller())
    {
        provider->Init();
    }
    callback();
}

// Disposes the provider but does not destroy it: the settings keep it, so a later setup reuses the
// same object.
void CloudSaveModule::Stop()
{
    Framework::Module::Stop();
    if (ICloudSaveProvider* provider = Controller())
    {
        provider->Dispose();
    }
}

ERestoreResult CloudSaveModule::RestoreAndRelaunch(std::span<const uint8_t> archive)
{
    Framework::ModulesManager* manager = Framework::ScenesManager::CurrentModulesManager();
    if (manager != nullptr)
    {
        // Locked before anything else, so that the running game does not save its old state over
        // the restored files. Only a failed restore unlocks again; after a success the lock stays
        // on through the relaunch.
        manager->SetLockSaveGame(true);
    }
    // A save journal left standing would be replayed over the restored files at the relaunch.
    Framework::MsgPackPersistenceProvider::SettleJournals();
    auto& engine = Platform::Engine::Current();
    std::string error;
    const ERestoreResult result = CloudSaveArchive::Restore(archive, engine.DataDir(), error);
    if (result != ERestoreResult::Restored)
    {
        Framework::Log::Error("CloudSaveModule", "The cloud copy was not restored: {0}", error);
        if (manager != nullptr)
        {
            manager->SetLockSaveGame(false);
        }
        return result;
    }
    engine.GetApplication().Relaunch();
    return result;
}

} // namespace Services::CloudSave
