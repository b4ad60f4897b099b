#pragma once

#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"
#include "platform/scene/DataAsset.h"
#include "services/cloudsave/CloudSaveArchive.h"
#include "services/cloudsave/CloudSaveProvider.h"

#include <memory>
#include <string>

namespace Services::CloudSave {

/// Which provider keeps the cloud copy and under which saved-game name. Fields: "_provider"
/// ({"type": "GamesServiceCloudSaveProvider", "data": {"gamesService": "<connection asset>"}};
/// none switches cloud save off) and "_saveGameName".
class CloudSaveSettings final : public Framework::ModuleSettings
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    ICloudSaveProvider* Provider() const { return _provider.get(); }

    const std::string& SaveGameName() const { return _saveGameName; }

    bool IsEnabled() const { return _provider != nullptr; }

    void SetProvider(std::unique_ptr<ICloudSaveProvider> provider) { _provider = std::move(provider); }

private:
    std::unique_ptr<ICloudSaveProvider> _provider;
    std::string _saveGameName = "savedata";
};

/// Cloud save: sets up and initialises the settings' provider, and disposes it at every stop.
/// Field: "_settings". Main thread only.
class CloudSaveModule final : public Framework::Module
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    /// The provider; null when cloud save is off.
    ICloudSaveProvider* Controller() const;

    CloudSaveSettings& Settings() const { return _settings.OrDefault(); }

    void SetSettings(CloudSaveSettings* settings) { _settings.Set(settings); }

    void Stop() override;

    /// Puts a downloaded cloud copy in place of the save files: local saving is locked first; when
    /// the archive is sound the files are swapped in and the application relaunches; otherwise the
    /// files stay, saving is unlocked and the reason is answered (and logged).
    [[nodiscard]] static ERestoreResult RestoreAndRelaunch(std::span<const uint8_t> archive);

protected:
    const Framework::ModuleSettings* BaseSettings() const override { return _settings.Get(); }

    void RunSetup(Framework::Callback callback) override;
    void RunInit(Framework::Callback callback) override;

private:
    Framework::SettingsSlot<CloudSaveSettings> _settings;
};

} // namespace Services::CloudSave
