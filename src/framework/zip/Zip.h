#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Framework {

/// Bounds on what one archive may unpack; an archive beyond them fails before anything is written
/// (entry count) or as soon as the bound is crossed (sizes).
struct ZipLimits
{
    size_t maxEntries = 512;
    uint64_t maxTotalBytes = 128ull * 1024 * 1024;
    uint64_t maxEntryBytes = 64ull * 1024 * 1024;
};

/// Packs files into a ZIP archive and unpacks an archive held in memory into a folder.
/// Main thread, or any one thread at a time.
class Zip final
{
public:
    /// Creates the archive `filename` with one Deflate entry per file, named by the file's bare
    /// name, in order. False (with `error`) when a file cannot be read or the archive written.
    static bool Compress(
        const std::filesystem::path& filename, const std::vector<std::filesystem::path>& files, std::string& error);

    /// Extracts every entry of `data` into `folder` (created when missing), in directory order; a
    /// later entry of the same name replaces an earlier one. Entries that would land outside
    /// `folder` (absolute names, drive letters, parent steps, backslashes, symbolic links, paths
    /// through a linked folder) are skipped with a warning. False (with `error`) when the archive
    /// cannot be read, an entry is damaged, a limit is crossed or a file cannot be written; the
    /// entries written before the failure stay.
    static bool Decompress(
        std::span<const uint8_t> data, const std::filesystem::path& folder, std::string& error,
        const ZipLimits& limits = {});

    /// Whether an entry name stays inside the folder it is unpacked into.
    static bool IsSafeEntryName(std::string_view name);
};

} // namespace Framework
