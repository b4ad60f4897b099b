#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Services::CloudSave {

/// Why a restore of the save files was refused; the files in place are then untouched.
enum class ERestoreResult : int
{
    Restored = 0,
    DamagedArchive = 1,
    NoSaveFiles = 2,
    UnreadableSaveFile = 3,
    WriteFailed = 4,
};

/// The cloud copy of the save files: every top-level "*.gd" of the data folder in the archive
/// "savedata.zip", and its safe restore. Main thread only.
class CloudSaveArchive final
{
public:
    static constexpr std::string_view kArchiveName = "savedata.zip";

    /// Packs every top-level save file of `dataDir` into "savedata.zip" there and answers its bytes.
    static bool Pack(const std::filesystem::path& dataDir, std::vector<uint8_t>& out, std::string& error);

    /// Replaces the save files by those of an archive. The archive is unpacked into a folder of
    /// its own beside the saves, every "*.gd" in it must be one whole save record, and only then are
    /// the files moved in, each by an atomic rename (a journal lets the next start finish a move
    /// that a crash cut short). On any failure the live files stay as they were.
    [[nodiscard]] static ERestoreResult
    Restore(std::span<const uint8_t> data, const std::filesystem::path& dataDir, std::string& error);

    /// Finishes a restore that a crash interrupted between its moves (run before any save is read).
    static void CompletePendingRestore(const std::filesystem::path& dataDir);

    /// Whether bytes hold exactly one save record (a MessagePack array, nothing after it).
    static bool IsSaveRecord(std::span<const uint8_t> bytes);
};

} // namespace Services::CloudSave
