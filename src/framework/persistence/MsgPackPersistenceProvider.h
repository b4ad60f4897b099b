#pragma once

#include "framework/persistence/IPersistenceProvider.h"
#include "platform/scene/DataAsset.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace Framework {

/// Reads and writes MessagePack save files in the data folder. A write goes to a temporary file
/// beside the save file, is flushed to the disk and renamed over the old file, so that a crash
/// or a kill at any moment leaves the old or the new record. Writes of one file are serialised
/// and never let an older record replace a newer one. A file that cannot be decoded is moved
/// aside to "<name>.corrupt" (the newest kept) before anything overwrites it; when it cannot be
/// moved, it is never written over in this process.
class MsgPackPersistenceProvider : public Platform::DataAsset, public IPersistenceProvider
{
public:
    /// Files larger than this are not save files of this game and count as unreadable.
    static constexpr uintmax_t kMaxFileBytes = 64ull * 1024 * 1024;
    static constexpr std::string_view kCorruptSuffix = ".corrupt";
    static constexpr std::string_view kTemporarySuffix = ".tmp";

    ELoadStatus ReadBytes(const std::filesystem::path& filename, std::vector<uint8_t>& out) override;
    bool WriteBytes(const std::filesystem::path& filename, std::span<const uint8_t> bytes) override;
    void WriteBytesAsync(
        const std::filesystem::path& filename, std::vector<uint8_t> bytes,
        std::function<void(bool written)> onEnd) override;
    void Unreadable(const std::filesystem::path& filename, std::string_view reason) override;
    void TrailingBytes(const std::filesystem::path& filename, size_t count) override;

    /// Where a file that could not be read is kept.
    static std::filesystem::path CorruptPath(const std::filesystem::path& filename);
    /// The prefix of the temporary files a write of `filename` goes through.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& filename);

protected:
    /// Called by every read and write first.
    virtual void Setup() { }

private:
    /// Writes `bytes` as the record of write number `sequence`; skipped (and true) when a newer
    /// record of that file has been written meanwhile.
    static bool
    WriteSequenced(const std::filesystem::path& filename, std::span<const uint8_t> bytes, uint64_t sequence);
    static uint64_t NextSequence(const std::filesystem::path& filename);
};

} // namespace Framework
