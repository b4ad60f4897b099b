#pragma once

#include "framework/log/Log.h"
#include "framework/modules/Module.h"
#include "framework/modules/SettingsSlot.h"
#include "platform/app/Engine.h"
#include "platform/core/TypeName.h"
#include "platform/io/FieldReader.h"

#include <functional>
#include <memory>
#include <utility>

namespace Framework {

/// The one body of a feature module made of a settings asset, a controller and a persistence
/// manager. It reads "_settings"; at set-up it builds the persistence manager (its record starts
/// cleared) and then the controller, and answers on the next frame; at init it initialises the
/// controller; at stop and at destruction it disposes of both. `TModule` is the feature's module
/// (the class deriving from this one); `TController` is made from `(TModule&)` and has `Init()`
/// and `Dispose()`; `TPersistence` is made from `(TModule&, TSettings&)` and has `Clear()` and
/// `Dispose()`. Define the feature module's constructor and destructor where the controller and
/// persistence types are complete (its .cpp); elsewhere they may stay declared only. Main thread only.
template <typename TModule, typename TSettings, typename TController, typename TPersistence>
class FeatureModule : public Module
{
public:
    ~FeatureModule() override { DisposeRuntime(); }

    bool StartsAlongsideEarlierModules() const override { return true; }

    void Deserialize(const Platform::FieldReader& fields) override
    {
        Module::Deserialize(fields);
        _settings.Read(fields, "_settings");
    }

    /// The settings asset, else default settings (a module without one logs it at set-up).
    TSettings& Settings() const { return _settings.OrDefault(); }

    void SetSettings(TSettings* settings) { _settings.Set(settings); }

    /// Null before set-up and after a stop.
    TController* Controller() const { return _controller.get(); }

    /// Null before set-up and after a stop.
    TPersistence* Persistence() const { return _persistence.get(); }

    void Stop() override
    {
        Module::Stop();
        DisposeRuntime();
    }

protected:
    const ModuleSettings* BaseSettings() const override { return _settings.Get(); }

    /// Called at set-up before the persistence manager and the controller are built.
    virtual void PrepareSetup() { }

    void RunSetup(Callback callback) override
    {
        DisposeRuntime();
        if (_settings.Get() == nullptr)
        {
            Log::Error(Platform::SimpleTypeName<TModule>(), "{0} has no settings", Key());
        }
        PrepareSetup();
        auto& self = static_cast<TModule&>(*this);
        _persistence = std::make_unique<TPersistence>(self, Settings());
        _controller = std::make_unique<TController>(self);
        _persistence->Clear();
        // Built here, where the controller and persistence types are complete, so that a stop
        // can be asked for anywhere the module is known.
        _disposeRuntime = [this]() {
            if (_controller)
            {
                _controller->Dispose();
            }
            if (_persistence)
            {
                _persistence->Dispose();
            }
            _controller.reset();
            _persistence.reset();
        };
        Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
    }

    void RunInit(Callback callback) override
    {
        if (_controller)
        {
            _controller->Init();
        }
        if (callback)
        {
            callback();
        }
    }

private:
    void DisposeRuntime()
    {
        if (_disposeRuntime)
        {
            std::function<void()> dispose = std::move(_disposeRuntime);
            _disposeRuntime = nullptr;
            dispose();
        }
    }

    SettingsSlot<TSettings> _settings;
    std::unique_ptr<TPersistence> _persistence;
    std::unique_ptr<TController> _controller;
    std::function<void()> _disposeRuntime;
};

} // namespace Framework
