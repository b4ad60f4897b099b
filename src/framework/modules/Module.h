#pragma once

#include "framework/blocks/ICondition.h"
#include "framework/modules/ModuleInterfaces.h"
#include "framework/modules/ModuleSettings.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/DataAsset.h"

#include <memory>
#include <string>

namespace Framework {

class ModulesManager;

/// How a module is retired when the modules manager of its scene is unloaded.
enum class EModuleUnloadMode : int
{
    None = 0,
    Stop = 1,
    Clear = 2,
};

/// Base of every feature: a named data asset that a scene's modules manager sets up, then
/// initialises, and stops or clears when the scene goes. Its state survives scene changes
/// unless its unload mode stops or clears it. Main thread only.
class Module : public Platform::DataAsset
{
public:
    Module() = default;
    ~Module() override;

    /// The condition that must hold before the module initialises: its settings' one, none
    /// without settings.
    virtual ICondition* InitCondition() const;

    virtual EModuleUnloadMode UnloadModeWhenModuleExists() const { return EModuleUnloadMode::Clear; }

    virtual EModuleUnloadMode UnloadModeWhenModuleNotExists() const { return EModuleUnloadMode::Clear; }

    /// The key its views are found by: the settings' view key when they override it, else `Key`.
    virtual std::string ViewKey() const;

    virtual std::string PersistenceKey() const { return Key(); }

    /// Whether its set-up and start need no more of the modules listed before it than what their
    /// own set-up and start did before returning: the modules manager then begins it in the same
    /// frame while theirs are still finishing. By default a module waits for every earlier one.
    virtual bool StartsAlongsideEarlierModules() const { return false; }

    /// Whether loading may end before its start has finished: it waits on an outside service and
    /// nothing at start depends on it. The modules manager begins its start and goes on.
    virtual bool FinishesStartInBackground() const { return false; }

    /// Not initialised, not set up: the next Setup runs RunSetup again.
    virtual void Clear();
    /// Not initialised; a wait for the init condition ends; OnInitialize subscribers are dropped.
    virtual void Stop();
    /// Records the manager; sets up once (calls back at once when already set up).
    virtual void Setup(ModulesManager& manager, Callback callback);
    /// Initialises once the init condition holds. Calls back at once when the condition is not
    /// met yet; the module then initialises later by itself.
    virtual void Init(Callback callback);

    /// Retires the module by its unload mode; `exists` tells whether the next manager lists it.
    void Unload(bool exists);

    /// The manager that last set the module up (null when it is gone).
    ModulesManager* GetModulesManager() const { return _modulesManager.Get(); }

    bool IsSetup() const { return _isSetup; }

    bool IsInitialized() const { return _isInitialized; }

    Platform::Sink<> OnSetup() { return Platform::Sink<>(_onSetup); }

    Platform::Sink<> OnInitialize() { return Platform::Sink<>(_onInitialize); }

protected:
    /// The module's settings asset, which the init condition and the view key come from; none by
    /// default. A feature module answers its own.
    virtual const ModuleSettings* BaseSettings() const { return nullptr; }

    /// The feature's own set-up; must call back exactly once.
    virtual void RunSetup(Callback callback);
    /// The feature's own initialisation; must call back exactly once.
    virtual void RunInit(Callback callback);

private:
    void InitConditionCompleted();
    void ReleaseInitCondition(bool deferred = false);
    void RunInitAndRaise(Callback callback);

    Platform::Ref<ModulesManager> _modulesManager;
    bool _isSetup = false;
    bool _isInitialized = false;
    std::unique_ptr<IConditionController> _initConditionController;
    Platform::Subscription _initConditionSubscription;
    Platform::Event<> _onSetup;
    Platform::Event<> _onInitialize;
};

/// A module for a tutorial: once completed it never initialises again.
class TutorialModule : public Module
{
public:
    bool IsCompleted() const { return _isCompleted; }

    /// Marks the tutorial complete and raises OnComplete (on every call).
    virtual void Complete();

    Platform::Sink<> OnComplete() { return Platform::Sink<>(_onComplete); }

    void Init(Callback callback) override;
    void Stop() override;

protected:
    void SetCompleted(bool completed) { _isCompleted = completed; }

private:
    bool _isCompleted = false;
    Platform::Event<> _onComplete;
};

/// Base of the start-up downloaders.
class Downloader : public Platform::DataAsset, public IDownloader
{
public:
    bool CleanAfterInitialization() const override { return true; }
};

/// Base of the save-file upgraders.
class Upgrader : public Platform::DataAsset, public IUpgrader
{
public:
    int Progress() const { return _progress; }

    /// Stores the progress and reports the change; nothing when it is unchanged.
    void SetProgress(int progress);

    Platform::Sink<int> OnProgress() override { return Platform::Sink<int>(_onProgress); }

private:
    int _progress = 0;
    Platform::Event<int> _onProgress;
};

} // namespace Framework
