/*
 * Carries a module through set-up, initialisation, stop and clear. Setup and Init pass a
 * continuation to RunSetup and RunInit; the flag, the event and the caller's callback follow only
 * when it is run, possibly frames later. Init can also wait on a condition controller, whose
 * completion resumes the work. Init does not check that set-up has happened, so the caller must
 * keep that order.
 */
#include "framework/modules/Module.h"

#include "framework/modules/ModulesManager.h"
#include "platform/app/Engine.h"

namespace Framework {

ICondition* Module::InitCondition() const
{
    const ModuleSettings* settings = BaseSettings();
    return settings != nullptr ? settings->InitCondition() : nullptr;
}

std::string Module::ViewKey() const
{
    const ModuleSettings* settings = BaseSettings();
    return settings != nullptr && settings->OverrideViewKey() ? settings->ViewKey() : Key();
}

Module::~Module() = default;

void Module::Setup(ModulesManager& manager, Callback callback)
{
    // Recorded before the early return, so a module that survived a scene change still points to
    // its new manager.
    _modulesManager = &manager;
    if (_isSetup)
    {
        if (callback)
        {
            callback();
        }
        return;
    }
    // The continuation holds `this`, so the module must outlive a set-up that finishes later.
    // OnSetup subscribers hear of it before the caller does.
    RunSetup([this, callback = std::move(callback)]() {
        _isSetup = true;
        _onSetup.Raise();
        if (callback)
        {
            callback();
        }
    });
}

void Module::Init(Callback callback)
{
    if (_isInitialized)
    {
        if (callback)
        {
            callback();
        }
        return;
    }
    if (ICondition* condition = InitCondition())
    {
        // A repeated Init while still waiting drops the earlier wait, which leaves one controller
        // and one subscription at most.
        ReleaseInitCondition();
        _initConditionController = condition->GetController();
        // A true result from Start counts as the condition already being met, and initialisation
        // goes straight on; so does having no controller.
        if (_initConditionController && !_initConditionController->Start())
        {
            _initConditionSubscription = _initConditionController->OnComplete().Subscribe(
                [this](IConditionController& /*controller*/) { InitConditionCompleted(); });
            // The caller is released now so that an unmet condition does not hold up its sequence.
            // The later initialisation passes no callback, so this one does not run twice.
            if (callback)
            {
                callback();
            }
            return;
        }
        ReleaseInitCondition();
    }
    RunInitAndRaise(std::move(callback));
}

void Module::RunInitAndRaise(Callback callback)
{
    RunInit([this, callback = std::move(callback)]() {
        _isInitialized = true;
        _onInitialize.Raise();
        if (callback)
        {
            callback();
        }
    });
}

void Module::InitConditionCompleted()
{
    ReleaseInitCondition(true);
    RunInitAndRaise(nullptr);
}

void Module::ReleaseInitCondition(bool deferred)
{
    _initConditionSubscription.Reset();
    if (!_initConditionController)
    {
        return;
    }
    _initConditionController->Dispose();
    if (!deferred || !Platform::Engine::HasCurrent())
    {
        _initConditionController.reset();
        return;
    }
    // The controller is in the middle of raising its completion: free it next frame.
    std::shared_ptr<IConditionController> released(std::move(_initConditionController));
    // The empty callback exists just to own the controller, which lives until the scheduler lets
    // the callback go.
    Platform::Engine::Current().GetScheduler().NextFrame([released]() {});
}

void Module::Stop()
{
    // The set-up flag and the OnSetup subscribers stay, so a later Init can run without another
    // Setup.
    _isInitialized = false;
    ReleaseInitCondition();
    _onInitialize.Clear();
}

void Module::Clear()
{
    // Stop is virtual, so a derived module's own stopping work runs on a clear as well.
    Stop();
    _isSetup = false;
}

void Module::Unload(bool exists)
{
    const EModuleUnloadMode mode = exists ? UnloadModeWhenModuleExists() : UnloadModeWhenModuleNotExists();
    switch (mode)
    {
        case EModuleUnloadMode::Clear:
            Clear();
            break;
        case EModuleUnloadMode::Stop:
            Stop();
            break;
        case EModuleUnloadMode::None:
            break;
    }
}

void Module::RunSetup(Callback callback)
{
    if (callback)
    {
        callback();
    }
}

void Module::RunInit(Callback callback)
{
    if (callback)
    {
        callback();
    }
}

void TutorialModule::Init(Callback callback)
{
    // A finished tutorial still calls back, or whoever starts the modules would wait for it.
    if (_isCompleted)
    {
        Stop();
        if (callback)
        {
            callback();
        }
        return;
    }
    Module::Init(std::move(callback));
}

void TutorialModule::Stop()
{
    // Completion itself is kept, so neither Stop nor Clear makes the tutorial run again.
    Module::Stop();
    _onComplete.Clear();
}

void TutorialModule::Complete()
{
    _isCompleted = true;
    _onComplete.Raise();
}

void Upgrader::SetProgress(int progress)
{
    if (progress == _progress)
    {
        return;
    }
    // Subscribers receive the difference, not the total: going from 3 to 5 raises 2, and back to 4
    // raises -1. The new value is stored first, so a handler reading Progress sees it.
    const int change = progress - _progress;
    _progress = progress;
    _onProgress.Raise(change);
}

} // namespace Framework
