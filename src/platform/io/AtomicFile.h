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

enum class ELinks : int
{
    /// A symbolic link in the place of the file is not the file (the data folder's own files).
    Refuse = 0,
    /// A symbolic link is followed (files the player names, the game's data).
    Follow = 1,
};

/// Reads a whole regular file of at most `maxBytes`; a larger file fails (nothing is allocated
/// for it). The open never blocks: a named pipe, a device, a folder or (unless `links` says
/// otherwise) a symbolic link in the file's place fails with an error instead.
EReadResult Read(
    const std::filesystem::path& path, uintmax_t maxBytes, std::vector<uint8_t>& out, std::string& error,
    ELinks links = ELinks::Refuse);

/// Replaces `path` with `bytes`: writes a new temporary file beside it, named `temporaryPrefix`
/// plus a random ending and created exclusively (so nothing else, a folder or another file, can
/// hold that name), flushes it to the disk, renames it over `path` and flushes the folder. A
/// crash at any moment leaves the old or the new content at `path`; the temporaries a crash
/// leaves behind are removed by the next write of the same file in a later run. On failure the
/// old file is untouched and `error` says why. Without `flushFolder` the rename is not yet
/// durable: the caller flushes the folder itself (`FlushFolder`), once for several files.
bool Write(
    const std::filesystem::path& path, const std::filesystem::path& temporaryPrefix, std::span<const uint8_t> bytes,
    std::string& error, bool flushFolder = true);

/// Makes the renames and removals done in `folder` durable.
void FlushFolder(const std::filesystem::path& folder);

/// Whether `name` (a file name, no folder) is a temporary of a write made with `temporaryPrefix`.
bool IsTemporaryOf(const std::filesystem::path& temporaryPrefix, const std::string& name);

/// Moves whatever stands at `path` (a file, a pipe, a folder...) aside to `aside`, replacing an
/// older file there. When `aside` cannot take it (a folder holds the name, say), the first free
/// name of `aside.1` .. `aside.9` is used. False (with `error`) when nothing could be moved: the
/// caller must then leave `path` alone.
bool MoveAside(const std::filesystem::path& path, const std::filesystem::path& aside, std::string& error);

} // namespace AtomicFile

} // namespace Platform
