#include "economy/boost/TemporaryBoostModuleLookup.h"

#include "economy/boost/TemporaryBoostModule.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"

namespace Economy::Boost {

TemporaryBoostModule* FindTemporaryBoostModule(std::string_view key, std::string_view logClass)
{
    auto* module = key.empty() ? nullptr : dynamic_cast<TemporaryBoostModule*>(Framework::ModulesManager::Get(key));
    if (module == nullptr)
    {
        Framework::Log::Error(logClass, "no temporary boost module '{0}'", key);
    }
    return module;
}

} // namespace Economy::Boost
