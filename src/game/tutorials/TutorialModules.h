#pragma once

#include "framework/log/Log.h"
#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"
#include "framework/persistence/PersistenceManager.h"
#include "game/tutorials/TutorialSaveData.h"
#include "game/tutorials/TutorialSettings.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

#include <memory>

namespace Game::Tutorials {

/// One guided tutorial of the main scene, as a module: it keeps only whether the tutorial is
/// finished (in "<PersistenceKey>_<VersionName>.gd"). A finished tutorial never initialises
/// again, so its scene controller, which starts on `OnInitialize`, never runs; an unfinished one
/// initialises once its settings' init condition holds. The controller calls `Complete()` when
/// the player has done what it asks. Field: "_settings". Main thread only.
template <typename TSettings>
class TutorialModuleOf : public Framework::TutorialModule
{
public:
    using Persistence = Framework::PersistenceManager<TutorialModuleOf, TutorialSaveData>;

    bool StartsAlongsideEarlierModules() const override { return true; }

    void Deserialize(const Platform::FieldReader& fields) override
    {
        TutorialModule::Deserialize(fields);
        _settings.Read(fields, "_settings");
    }

    /// The settings asset, else default settings (a module without one logs it at set-up).
    TSettings& Settings() const { return _settings.OrDefault(); }

    void SetSettings(TSettings* settings) { _settings.Set(settings); }

    /// Null before set-up.
    Persistence* GetPersistence() const { return _persistence.get(); }

    /// Marks the tutorial finished, writes that without blocking (the record is forgotten once
    /// written) and raises `OnComplete`.
    void Complete() override
    {
        SetCompleted(true);
        if (_persistence)
        {
            _persistence->SaveAsyncAndClear();
        }
        TutorialModule::Complete();
    }

protected:
    const Framework::ModuleSettings* BaseSettings() const override { return _settings.Get(); }

    void RunSetup(Framework::Callback callback) override
    {
        if (_settings.Get() == nullptr)
        {
            Framework::Log::Error("TutorialModule", "{0} has no settings", Key());
        }
        if (_persistence)
        {
            _persistence->Dispose();
        }
        _persistence = std::make_unique<Persistence>(*this, Settings());
        SetCompleted(_persistence->Data().isComplete);
        _persistence->Clear();
        Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
    }

private:
    Framework::SettingsSlot<TSettings> _settings;
    std::unique_ptr<Persistence> _persistence;
};

class GeneralImprovementsTutorialModule final : public TutorialModuleOf<GeneralImprovementsTutorialSettings>
{ };

class AutoCollectTutorialModule final : public TutorialModuleOf<AutoCollectTutorialSettings>
{ };

class CollectTutorialModule final : public TutorialModuleOf<CollectTutorialSettings>
{ };

class PurchaseGeneratorTutorialModule final : public TutorialModuleOf<PurchaseGeneratorTutorialSettings>
{ };

class UpgradeGeneratorTutorialModule final : public TutorialModuleOf<UpgradeGeneratorTutorialSettings>
{ };

class PrestigeTutorialModule final : public TutorialModuleOf<PrestigeTutorialSettings>
{ };

/// The missions tutorial is skipped, and counts as finished, for a player who already meets its
/// settings' completed condition when it initialises.
class MissionsTutorialModule final : public TutorialModuleOf<MissionsTutorialSettings>
{
public:
    void Init(Framework::Callback callback) override;
};

/// Registers the seven modules and their settings.
void RegisterTutorialsTypes(Platform::Engine& engine);

} // namespace Game::Tutorials
