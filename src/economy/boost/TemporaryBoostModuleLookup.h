#pragma once

#include "framework/modules/ModuleBinding.h"

#include <string_view>

namespace Economy::Boost {

class TemporaryBoostModule;

using TemporaryBoostModuleBinding = Framework::ModuleBinding<TemporaryBoostModule>;

/// The boost module of a key named in a record, found at once so that a block read and used in
/// the same frame already reaches it; null (logged as an error of `logClass`) when that key
/// names no boost module.
TemporaryBoostModule* FindTemporaryBoostModule(std::string_view key, std::string_view logClass);

} // namespace Economy::Boost
