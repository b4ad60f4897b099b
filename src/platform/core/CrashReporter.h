#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace Platform {

/// Writes a short crash report into the data folder when the process dies on a fatal signal.
namespace CrashReporter {
/// Installs the signal handlers; the report goes to `folder/crash-report.txt`.
void Install(const std::filesystem::path& folder);
/// Replaces the metadata that a report carries. Main thread only.
void SetMetadata(const std::map<std::string, std::string>& metadata);
} // namespace CrashReporter

} // namespace Platform
