/*
 * Resolves a boost module key through its binding and, when no module answers, logs the error
 * under the caller's class name and still returns null, which callers must handle.
 */
#include "economy/boost/TemporaryBoostModuleLookup.h"

#include "economy/boost/TemporaryBoostModule.h"
#include "framework/log/Log.h"

namespace Economy::Boost {

TemporaryBoostModule* FindTemporaryBoostModule(std::string_view key, std::string_view logClass)
{
    TemporaryBoostModule* module = TemporaryBoostModuleBinding::Find(std::string(key))->Module();
    if (module == nullptr)
    {
        Framework::Log::Error(logClass, "no temporary boost module '{0}'", key);
    }
    return module;
}

} // namespace Economy::Boost
