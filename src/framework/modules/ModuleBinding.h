#pragma once

#include "framework/assets/AssetsHelper.h"
#include "framework/modules/Module.h"
#include "platform/app/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>

namespace Framework {

/// The module that a building block names by its key. The module asset is loaded by address on
/// a later frame; until it has arrived the module is absent. Shared between a block and its
/// pending load, so the load may finish after the block is gone. Main thread only.
template <typename TModule>
class ModuleBinding final
{
public:
    /// Starts loading the module; it is set on a later frame when the key names a `TModule`.
    static std::shared_ptr<ModuleBinding> Resolve(std::string key)
    {
        auto binding = std::make_shared<ModuleBinding>();
        binding->_key = std::move(key);
        if (binding->_key.empty() || !Platform::Engine::HasCurrent())
        {
            binding->_resolved = true;
            return binding;
        }
        std::weak_ptr<ModuleBinding> weak = binding;
        Framework::AssetsHelper::GetModule<TModule>(binding->_key, [weak](TModule* module) {
            if (auto self = weak.lock())
            {
                self->_module = module;
                self->_raw = module;
                self->_resolved = true;
                self->_onResolved.Raise();
            }
        });
        return binding;
    }

    /// A binding to a module at hand (absent for null; `key` is then the key it was asked for).
    static std::shared_ptr<ModuleBinding> Of(TModule* module, std::string key = {})
    {
        auto binding = std::make_shared<ModuleBinding>();
        binding->_module = module;
        binding->_raw = module;
        binding->_resolved = true;
        binding->_key = module != nullptr ? module->Key() : std::move(key);
        return binding;
    }

    /// The module of that key found at once (its asset loaded now), so that a block read and used
    /// in the same frame already reaches it; absent when the key names no `TModule`.
    static std::shared_ptr<ModuleBinding> Find(std::string key)
    {
        TModule* module = nullptr;
        if (!key.empty() && Platform::Engine::HasCurrent())
        {
            module = dynamic_cast<TModule*>(Platform::Engine::Current().GetResources().Load<Framework::Module>(key));
        }
        return Of(module, std::move(key));
    }

    TModule* Module() const { return _module.Get() != nullptr ? _raw : nullptr; }

    /// The module's key once it is there, else the key asked for.
    std::string Key() const
    {
        const Framework::Module* module = _module.Get();
        return module != nullptr ? module->Key() : _key;
    }

    bool IsResolved() const { return _resolved; }

    /// Raised once when the lookup finishes, module found or not.
    Platform::Sink<> OnResolved() { return Platform::Sink<>(_onResolved); }

private:
    // Held as a module: a feature module may declare a `LifeToken` of its own that hides the
    // object's, which `Ref<TModule>` would then follow.
    Platform::Ref<Framework::Module> _module;
    TModule* _raw = nullptr;
    std::string _key;
    bool _resolved = false;
    Platform::Event<> _onResolved;
};

} // namespace Framework
