#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

/// A random identifier of 32 hex digits, kept in `fileName` in the data folder: read back when a
/// valid one is there, else made and stored (a damaged one is replaced, with a warning naming
/// `what`). Without a data folder a new one is made every run.
std::string KeptRandomId(const std::filesystem::path& dataDir, std::string_view fileName, std::string_view what);

} // namespace Platform
