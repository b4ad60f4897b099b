/*
 * Provides doubles for the module tests: a condition met by hand, a module that records its hooks,
 * and a downloader, a service and an upgrader that finish at once. They run no work of their own,
 * so a test alone decides when a load moves on. Counters and flags are public for tests to read or
 * set. Journals and conditions are held by plain pointer, so the test has to keep them alive as
 * long as the modules that use them.
 */
#pragma once

#include "framework/modules/Module.h"
#include "framework/modules/ModulesManager.h"

#include <functional>
#include <string>
#include <vector>

namespace Testing {

/// A condition whose controller completes when the test says so.
class ManualCondition final : public Framework::ICondition
{
public:
    // Keeps a reference to the condition that made it, and touches it even in the destructor, so
    // the condition has to outlive its controllers.
    class Controller final : public Framework::IConditionController
    {
    public:
        explicit Controller(ManualCondition& owner)
            : _owner(owner)
        { }

        ~Controller() override { Dispose(); }

        Platform::Sink<Framework::IConditionController&> OnProgress() override
        {
            return Platform::Sink<Framework::IConditionController&>(_onProgress);
        }

        Platform::Sink<Framework::IConditionController&> OnComplete() override
        {
            return Platform::Sink<Framework::IConditionController&>(_onComplete);
        }

        double Progress() const override { return _owner.met ? 1.0 : 0.0; }

        double CompleteValue() const override { return 1.0; }

        bool Check() override { return _owner.met; }

        // Registers this controller as the one Meet() will notify. The result says whether the
        // condition holds already; in that case no completion event is raised from here.
        bool Start() override
        {
            _owner.live = this;
            return _owner.met;
        }

        void Stop() override
        {
            // Only the registered controller clears the pointer, so stopping an older one does not
            // cut off a newer one.
            if (_owner.live == this)
            {
                _owner.live = nullptr;
            }
        }

        void Reset() override { }

        void Dispose() override
        {
            Stop();
            _onProgress.Clear();
            _onComplete.Clear();
            // Disposal can come twice, by an explicit call and again from the destructor, but is
            // counted once.
            if (!_disposed)
            {
                _disposed = true;
                _owner.disposed++;
            }
        }

        void Complete() { _onComplete.Raise(*this); }

    private:
        ManualCondition& _owner;
        bool _disposed = false;
        Platform::Event<Framework::IConditionController&> _onProgress;
        Platform::Event<Framework::IConditionController&> _onComplete;
    };

    std::unique_ptr<Framework::IConditionController> GetController() override
    {
        return std::make_unique<Controller>(*this);
    }

    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override { return nullptr; }

    /// Makes the condition hold and tells the running controller.
    void Meet()
    {
        // Set before the event is raised, so a listener that calls Check() or Progress() already
        // sees the condition as met.
        met = true;
        if (live != nullptr)
        {
            live->Complete();
        }
    }

    bool met = false;
    // The controller started last and not yet stopped, or null. It is not owned here; Stop()
    // resets it before the controller is destroyed.
    Controller* live = nullptr;
    // Counts disposed controllers, which lets a test see that a module let go of its own.
    int disposed = 0;
};

/// A module that records its lifecycle and can hold back its callbacks.
class TestModule : public Framework::Module
{
public:
    explicit TestModule(std::string name, std::vector<std::string>* journal = nullptr)
        : _journal(journal)
    {
        SetName(std::move(name));
    }

    Framework::ICondition* InitCondition() const override { return condition; }

    Framework::EModuleUnloadMode UnloadModeWhenModuleExists() const override { return whenExists; }

    Framework::EModuleUnloadMode UnloadModeWhenModuleNotExists() const override { return whenNotExists; }

    int setups = 0;
    int inits = 0;
    // When true, RunSetup stores its callback in heldSetup and returns. The setup stays unfinished
    // until the test calls heldSetup().
    bool holdSetup = false;
    Framework::Callback heldSetup;
    // Null means the module has no condition to wait for. The test owns the object.
    Framework::ICondition* condition = nullptr;
    Framework::EModuleUnloadMode whenExists = Framework::EModuleUnloadMode::Clear;
    Framework::EModuleUnloadMode whenNotExists = Framework::EModuleUnloadMode::Clear;

protected:
    void RunSetup(Framework::Callback callback) override
    {
        setups++;
        // Noted before the callback, because the callback may set up the next module right away
        // and its line would otherwise come first.
        Note("setup " + Key());
        if (holdSetup)
        {
            heldSetup = std::move(callback);
            return;
        }
        callback();
    }

    void RunInit(Framework::Callback callback) override
    {
        inits++;
        Note("init " + Key());
        // An empty callback is accepted here and skipped.
        if (callback)
        {
            callback();
        }
    }

private:
    void Note(const std::string& line)
    {
        if (_journal != nullptr)
        {
            _journal->push_back(line);
        }
    }

    // Not owned, and null when the test wants no journal.
    std::vector<std::string>* _journal;
};

/// A downloader and a service that call back at once.
class TestDownloader final : public Framework::Downloader
{
public:
    explicit TestDownloader(std::string name, bool clean = true)
        : _clean(clean)
    {
        SetName(std::move(name));
    }

    bool CleanAfterInitialization() const override { return _clean; }

    void Download(Framework::Callback callback) override
    {
        downloads++;
        // Runs inside Download(), so the manager's next step starts before this call returns.
        callback();
    }

    void Clean() override { cleans++; }

    int downloads = 0;
    int cleans = 0;

private:
    bool _clean;
};

// Setup and Connect call back at once, yet the service never reports itself connected and never
// raises its state event. A load that goes through with it does not depend on a connection.
class TestService final : public Platform::DataAsset, public Framework::IServiceConnection
{
public:
    explicit TestService(std::string name) { SetName(std::move(name)); }

    Platform::Sink<Framework::EConnectState> OnConnectStateChange() override
    {
        return Platform::Sink<Framework::EConnectState>(_onState);
    }

    bool IsConnected() const override { return false; }

    void Setup(Framework::Callback callback) override { callback(); }

    void Connect(Framework::Callback callback) override { callback(); }

    void Disconnect() override { }

private:
    Platform::Event<Framework::EConnectState> _onState;
};

class TestUpgrader final : public Framework::Upgrader
{
public:
    explicit TestUpgrader(std::string name) { SetName(std::move(name)); }

    int TotalSteps() const override { return 1; }

    void Upgrade(Framework::Callback callback) override
    {
        // Progress reaches TotalSteps before the callback, so the whole step is reported by the
        // time the upgrade counts as finished.
        SetProgress(1);
        callback();
    }
};

} // namespace Testing
