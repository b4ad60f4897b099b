#pragma once

#include "framework/modules/Module.h"
#include "framework/modules/ModuleInterfaces.h"
#include "platform/core/Event.h"
#include "platform/scene/DataAsset.h"
#include "platform/time/Scheduler.h"

#include <string>
#include <string_view>
#include <vector>

namespace Framework {

/// The per-scene list of upgraders, service connections, downloaders and modules, loaded in one
/// fixed chain: every upgrader, service and downloader calls back before the next starts; every
/// module is set up before any starts. Modules begin in list order, each once the earlier ones
/// have answered unless it starts alongside them (`Module::StartsAlongsideEarlierModules`), so
/// that independent modules load in the same frame. Asset fields:
/// "_upgraders", "_androidServices", "_downloaders", "_modules" (asset names). Main thread only.
class ModulesManager final : public Platform::DataAsset
{
public:
    enum class EState : int
    {
        Awake = 0,
        UpgradingPersistence = 1,
        SettingUpServices = 2,
        Downloading = 3,
        SettingUpModules = 4,
        InitializingModules = 5,
        Loaded = 6,
        Unloaded = 7,
    };

    ~ModulesManager() override;
    void Deserialize(const Platform::FieldReader& fields) override;

    /// Starts the load chain.
    void Load();
    /// Retires every module by its unload mode against the next scene's manager.
    void Unload(ModulesManager* nextModulesManager);

    /// The first listed module with that key, else null.
    Module* GetModule(std::string_view key) const;

    template <typename T>
    T* GetModule() const
    {
        for (Module* module : _modules)
        {
            if (auto* typed = dynamic_cast<T*>(module))
            {
                return typed;
            }
        }
        return nullptr;
    }

    template <typename T>
    T* GetModule(std::string_view key) const
    {
        return dynamic_cast<T*>(GetModule(key));
    }

    bool Exists(const Module* module) const;
    /// The module asset of that name, whether or not a manager lists it.
    static Module* Get(std::string_view key);

    int TotalLoadingSteps() const { return _totalLoadingSteps; }

    int CurrentLoadingStep() const { return _currentLoadingStep; }

    void SetCurrentLoadingStep(int step);

    EState State() const { return _state; }

    void SetState(EState state);

    bool IsLoaded() const { return _state == EState::Loaded; }

    /// While set, every persistence manager of this manager's modules refuses to save.
    bool LockSaveGame() const { return _lockSaveGame; }

    void SetLockSaveGame(bool locked) { _lockSaveGame = locked; }

    /// Whether the asset listed names that could not be resolved.
    bool HasConfigurationErrors() const { return !_configurationErrors.empty(); }

    Platform::Sink<> OnLoadProgress() { return Platform::Sink<>(_onLoadProgress); }

    Platform::Sink<> OnLoadComplete() { return Platform::Sink<>(_onLoadComplete); }

    Platform::Sink<EState> OnStateChange() { return Platform::Sink<EState>(_onStateChange); }

    /// For tests and code-built managers: the lists.
    void SetItems(
        std::vector<IUpgrader*> upgraders, std::vector<IServiceConnection*> services,
        std::vector<IDownloader*> downloaders, std::vector<Module*> modules);

    const std::vector<Module*>& Modules() const { return _modules; }

private:
    void StartUpgradePass();
    void UpgradeItem();
    void StartServicesPass();
    void ServiceItem();
    void StartDownloadPass();
    void DownloadItem();
    void StartSetupPass();
    void StartInitPass();
    void BeginModulePass();
    void StartModules();
    void ModuleAnswered();
    void EndLoading();
    void Advance();
    void LowMemory();

    std::vector<IUpgrader*> _upgraders;
    std::vector<IServiceConnection*> _androidServices;
    std::vector<IDownloader*> _downloaders;
    std::vector<Module*> _modules;

    std::vector<std::string> _configurationErrors;
    int _modulesLength = 0;
    int _totalLoadingSteps = 0;
    int _currentLoadingStep = 0;
    int _currentIndex = 0;
    /// The modules of the running pass that have begun and not answered yet.
    int _modulesInFlight = 0;
    /// The loading step of the running pass's first module (the log numbers modules by list place).
    int _passFirstStep = 0;
    /// Counts loads, so that answers from an earlier one are ignored.
    uint64_t _loadRun = 0;
    /// Whether a module of the running pass began while earlier ones had not answered.
    bool _passOverlapped = false;
    bool _startingModules = false;
    bool _startAgain = false;
    EState _state = EState::Awake;
    bool _lockSaveGame = false;
    Platform::Event<> _onLoadProgress;
    Platform::Event<> _onLoadComplete;
    Platform::Event<EState> _onStateChange;
    Platform::Subscription _lowMemorySubscription;
    Platform::Subscription _upgraderProgressSubscription;
    Platform::ScheduleHandle _endFrameHandle;
    Platform::ScheduleHandle _passFrameHandle;
};

} // namespace Framework
