/*
 * Runs the start-up chain as callbacks that each begin the next item: upgraders, services and
 * downloaders one by one, then two passes over the modules, set-up and start. `Load` resets the
 * counters and enters the first pass; a pass whose list is used up enters the next, so an empty
 * list costs nothing. `_currentIndex` is the position in the running pass, while
 * `_currentLoadingStep` adds up over the whole chain for progress listeners. The module passes
 * share `StartModules`, which tells them apart by `_state`, so the state must be set before a pass
 * begins. `EndLoading` announces completion one frame later.
 */
#include "framework/modules/ModulesManager.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"

namespace Framework {

namespace {
constexpr std::string_view kLogClass = "ModulesManager";

/// An item's text form: its asset name, or its type when it is not an asset.
template <typename T>
std::string Describe(T* item)
{
    // The interfaces do not derive from DataAsset, so the cast looks across the object's real type
    // at run time. An item that is no asset is logged as the plain word "item".
    if (auto* asset = dynamic_cast<Platform::DataAsset*>(item))
    {
        return asset->Name();
    }
    return "item";
}

// Replaces `out` with the assets named under `key`, in field order. A bad entry adds an error and
// is skipped, so three names with an unknown second one give two items and one error.
template <typename T>
void ReadItems(
    const Platform::FieldReader& fields, std::string_view key, std::vector<T*>& out, std::vector<std::string>& errors)
{
    out.clear();
    for (const auto& item : fields.Items(key))
    {
        auto name = item.AsString();
        if (!name)
        {
            errors.push_back(std::string(key) + " holds an entry that is not an asset name");
            continue;
        }
        // A missing resolver, an unknown name and an asset of another type all end as a null
        // `typed`; `asset` is kept apart so that the message can tell an unknown name from a wrong
        // kind.
        Platform::DataAsset* asset = item.Resolver() != nullptr ? item.Resolver()->ResolveAsset(*name) : nullptr;
        T* typed = dynamic_cast<T*>(asset);
        if (typed == nullptr)
        {
            errors.push_back(
                std::string(key) + " names '" + *name + "', which is "
                + (asset == nullptr ? "not a known asset" : "not of the right kind"));
            continue;
        }
        out.push_back(typed);
    }
}
} // namespace

ModulesManager::~ModulesManager() = default;

void ModulesManager::Deserialize(const Platform::FieldReader& fields)
{
    // Cleared once here because the four reads below append to the same list, which `Load` later
    // checks before it starts anything.
    _configurationErrors.clear();
    ReadItems(fields, "_upgraders", _upgraders, _configurationErrors);
    ReadItems(fields, "_androidServices", _androidServices, _configurationErrors);
    ReadItems(fields, "_downloaders", _downloaders, _configurationErrors);
    ReadItems(fields, "_modules", _modules, _configurationErrors);
    for (const auto& error : _configurationErrors)
    {
        Log::Error(kLogClass, Key() + ": " + error);
    }
}

void ModulesManager::SetItems(
    std::vector<IUpgrader*> upgraders, std::vector<IServiceConnection*> services, std::vector<IDownloader*> downloaders,
    std::vector<Module*> modules)
{
    _upgraders = std::move(upgraders);
    _androidServices = std::move(services);
    _downloaders = std::move(downloaders);
    _modules = std::move(modules);
}

// Takes an absolute step, unlike `Advance`. The value is stored before the event, so listeners
// that read it back see the new one.
void ModulesManager::SetCurrentLoadingStep(int step)
{
    if (step == _currentLoadingStep)
    {
        return;
    }
    _currentLoadingStep = step;
    _onLoadProgress.Raise();
}

void ModulesManager::SetState(EState state)
{
    if (state == _state)
    {
        return;
    }
    _state = state;
    _onStateChange.Raise(state);
}

Module* ModulesManager::GetModule(std::string_view key) const
{
    for (Module* module : _modules)
    {
        if (module->Key() == key)
        {
            return module;
        }
    }
    return nullptr;
}

// Compares addresses, not keys: `Unload` uses it to learn whether the next manager lists this very
// module object.
bool ModulesManager::Exists(const Module* module) const
{
    for (const Module* listed : _modules)
    {
        if (listed == module)
        {
            return true;
        }
    }
    return false;
}

Module* ModulesManager::Get(std::string_view key)
{
    return Platform::Engine::Current().GetResources().Load<Module>(key);
}

void ModulesManager::Load()
{
    auto& engine = Platform::Engine::Current();
    if (HasConfigurationErrors())
    {
        engine.GetApplication().Fail("the modules manager '" + Key() + "' lists items that do not exist");
        return;
    }
    _lowMemorySubscription = engine.GetApplication().OnLowMemory().Subscribe([this]() { LowMemory(); });
    // A frame callback left from an earlier load would otherwise start a pass or report completion
    // in the middle of this one.
    engine.GetScheduler().Cancel(_endFrameHandle);
    engine.GetScheduler().Cancel(_passFrameHandle);
    SetState(EState::Awake);
    // The module passes index `_modules` up to this count, so the list must not shrink while a
    // load is running.
    _modulesLength = static_cast<int>(_modules.size());
    int upgradeSteps = 0;
    for (IUpgrader* upgrader : _upgraders)
    {
        upgradeSteps += upgrader->TotalSteps();
    }
    // Modules count twice, once for set-up and once for start. With 3 modules, 2 services, 1
    // downloader and an upgrader of 4 steps the total is 6 + 2 + 4 + 1 = 13.
    _totalLoadingSteps = 2 * _modulesLength + static_cast<int>(_androidServices.size()) + upgradeSteps
        + static_cast<int>(_downloaders.size());
    _currentLoadingStep = 0;
    _lockSaveGame = false;
    // Answers to module calls made under the previous number are ignored from here on.
    _loadRun++;
    _startingModules = false;
    StartUpgradePass();
}

void ModulesManager::Unload(ModulesManager* nextModulesManager)
{
    _lowMemorySubscription.Reset();
    // `_modulesLength` is 0 until the first `Load`, so a manager that was never loaded unloads
    // nothing; the second bound covers a list replaced by a shorter one since.
    for (int i = 0; i < _modulesLength && i < static_cast<int>(_modules.size()); i++)
    {
        Module* module = _modules[static_cast<size_t>(i)];
        module->Unload(nextModulesManager != nullptr && nextModulesManager->Exists(module));
    }
    SetState(EState::Unloaded);
}

void ModulesManager::Advance()
{
    _currentLoadingStep++;
    _currentIndex++;
    _onLoadProgress.Raise();
}

void ModulesManager::StartUpgradePass()
{
    SetState(EState::UpgradingPersistence);
    _currentIndex = 0;
    UpgradeItem();
}

// Subscribes to the upgrader's progress before starting it, as it may report or finish inside the
// `Upgrade` call. An upgrader whose `TotalSteps` is 4 can report 3 and then 1, which moves the
// step by 4 in all.
void ModulesManager::UpgradeItem()
{
    if (_currentIndex >= static_cast<int>(_upgraders.size()))
    {
        StartServicesPass();
        return;
    }
    IUpgrader* upgrader = _upgraders[static_cast<size_t>(_currentIndex)];
    _upgraderProgressSubscription = upgrader->OnProgress().Subscribe([this](int change) {
        if (change != 0)
        {
            _currentLoadingStep += change;
            _onLoadProgress.Raise();
        }
        Log::Notice(kLogClass, "Upgrading");
    });
    Log::Notice(kLogClass, std::to_string(_currentLoadingStep) + ": Upgrade " + Describe(upgrader));
    upgrader->Upgrade([this]() {
        // Dropped before the next upgrader begins, since one member holds the subscription for
        // whichever upgrader is running.
        _upgraderProgressSubscription.Reset();
        // The upgrader reported its own steps: only the position moves on.
        _currentIndex++;
        _onLoadProgress.Raise();
        UpgradeItem();
    });
}

void ModulesManager::StartServicesPass()
{
    SetState(EState::SettingUpServices);
    _currentIndex = 0;
    ServiceItem();
}

void ModulesManager::ServiceItem()
{
    if (_currentIndex >= static_cast<int>(_androidServices.size()))
    {
        StartDownloadPass();
        return;
    }
    IServiceConnection* service = _androidServices[static_cast<size_t>(_currentIndex)];
    Log::Notice(kLogClass, std::to_string(_currentLoadingStep) + ": Service " + Describe(service));
    service->Setup([this]() {
        Advance();
        ServiceItem();
    });
}

void ModulesManager::StartDownloadPass()
{
    SetState(EState::Downloading);
    _currentIndex = 0;
    DownloadItem();
}

void ModulesManager::DownloadItem()
{
    if (_currentIndex >= static_cast<int>(_downloaders.size()))
    {
        StartSetupPass();
        return;
    }
    IDownloader* downloader = _downloaders[static_cast<size_t>(_currentIndex)];
    Log::Notice(kLogClass, std::to_string(_currentLoadingStep) + ": Download " + Describe(downloader));
    downloader->Download([this]() {
        Advance();
        DownloadItem();
    });
}

void ModulesManager::StartSetupPass()
{
    SetState(EState::SettingUpModules);
    BeginModulePass();
}

void ModulesManager::StartInitPass()
{
    SetState(EState::InitializingModules);
    BeginModulePass();
}

// Both module passes start from these values. `_passFirstStep` is frozen because answers move the
// loading step: from step 7, the third module is logged as 9 however many have answered.
void ModulesManager::BeginModulePass()
{
    _currentIndex = 0;
    _modulesInFlight = 0;
    _passOverlapped = false;
    _passFirstStep = _currentLoadingStep;
    StartModules();
}

// Begins as many modules as may run now and ends the pass once all have answered. If B starts
// alongside A but C does not, A and B begin together and C waits until both have answered, because
// each answer calls this method again.
void ModulesManager::StartModules()
{
    // A module that answers at once re-enters here: the loop below picks up where it is.
    if (_startingModules)
    {
        _startAgain = true;
        return;
    }
    _startingModules = true;
    // Remembered for the whole call, so the check after the loop can tell whether a module's call
    // has changed the state meanwhile.
    const bool initializing = _state == EState::InitializingModules;
    do
    {
        _startAgain = false;
        while (_currentIndex < _modulesLength)
        {
            Module* module = _modules[static_cast<size_t>(_currentIndex)];
            if (_modulesInFlight > 0)
            {
                if (!module->StartsAlongsideEarlierModules())
                {
                    break;
                }
                _passOverlapped = true;
            }
            Log::Notice(
                kLogClass,
                std::to_string(_passFirstStep + _currentIndex) + (initializing ? ": Initialize " : ": Setup ")
                    + module->Key());
            // Moved on before the module is called, so an answer given inside the call already
            // finds the next module here.
            _currentIndex++;
            // Such a module gets no callback and counts as answered at once, so neither later
            // modules nor the end of loading waits for it.
            if (initializing && module->FinishesStartInBackground())
            {
                module->Init(nullptr);
                ModuleAnswered();
                continue;
            }
            _modulesInFlight++;
            // Shared on the heap because a Callback can be copied, and all copies must see the
            // same flag.
            auto answered = std::make_shared<bool>(false);
            Callback done = [this, answered, run = _loadRun]() {
                // A second answer, or one from a load that started over, is not counted.
                if (*answered || run != _loadRun)
                {
                    return;
                }
                *answered = true;
                _modulesInFlight--;
                ModuleAnswered();
                StartModules();
            };
            if (initializing)
            {
                module->Init(std::move(done));
            }
            else
            {
                module->Setup(*this, std::move(done));
            }
        }
    } while (_startAgain);
    // Cleared before the next pass is entered below; otherwise its own `StartModules` call would
    // only set `_startAgain` and return without starting anything.
    _startingModules = false;
    // With modules still waiting or unanswered, the pass is left open and a later answer comes
    // back here to finish it.
    if (_currentIndex < _modulesLength || _modulesInFlight > 0
        || _state != (initializing ? EState::InitializingModules : EState::SettingUpModules))
    {
        return;
    }
    if (initializing)
    {
        EndLoading();
        return;
    }
    // Without overlap the start pass follows within the same call.
    if (!_passOverlapped)
    {
        StartInitPass();
        return;
    }
    // Set-ups that ran together are followed by starts on the next frame, so that whoever waits
    // for a module's set-up sees it before anything has started, as when each took its own frame.
    _passFrameHandle = Platform::Engine::Current().GetScheduler().NextFrame(
        [this, run = _loadRun]() {
            if (run == _loadRun)
            {
                StartInitPass();
            }
        },
        this);
}

// Counts the step only; unlike `Advance` it leaves `_currentIndex` alone, which moved when the
// module began.
void ModulesManager::ModuleAnswered()
{
    _currentLoadingStep++;
    _onLoadProgress.Raise();
}

void ModulesManager::EndLoading()
{
    // Downloaders clean up before the unused assets are unloaded, so that anything they let go of
    // can be unloaded too.
    for (IDownloader* downloader : _downloaders)
    {
        if (downloader->CleanAfterInitialization())
        {
            downloader->Clean();
        }
    }
    auto& engine = Platform::Engine::Current();
    engine.GetResources().UnloadUnusedAssets();
    _endFrameHandle = engine.GetScheduler().NextFrame(
        [this]() {
            // The state changes before the event, so completion listeners already find
            // `IsLoaded()` true.
            SetState(EState::Loaded);
            _onLoadComplete.Raise();
        },
        this);
}

void ModulesManager::LowMemory()
{
    if (_state == EState::Unloaded)
    {
        return;
    }
    Log::Warn(kLogClass, "Memory Low, unloading unused assets...");
    Platform::Engine::Current().GetResources().UnloadUnusedAssets();
    Log::Warn(kLogClass, "Unused assets unloaded");
}

} // namespace Framework
