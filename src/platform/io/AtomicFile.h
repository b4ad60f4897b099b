#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Platform {

/// Whole-file reads and crash-safe replacement of files in the data folder. Any thread.
namespace AtomicFile {

enum class EReadResult : int
{
    Missing = 0,
    Read = 1,
    Failed = 2,
};

/// Reads a whole file of at most `maxBytes`; a larger file fails (nothing is allocated for it).
EReadResult Read(const std::filesystem::path& path, uintmax_t maxBytes, std::vector<uint8_t>& out, std::string& error);

/// Replaces `path` with `bytes`: writes `temporary` (beside it), flushes it to the disk,
/// renames it over `path` and flushes the folder. A crash at any moment leaves the old or the
/// new content at `path`. On failure the old file is untouched and `error` says why.
bool Write(
    const std::filesystem::path& path, const std::filesystem::path& temporary, std::span<const uint8_t> bytes,
    std::string& error);

/// Moves a file aside to `aside`, replacing an older file there; false (with `error`) when the
/// move failed.
bool MoveAside(const std::filesystem::path& path, const std::filesystem::path& aside, std::string& error);

} // namespace AtomicFile

} // namespace Platform
