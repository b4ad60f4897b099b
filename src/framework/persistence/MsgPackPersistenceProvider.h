#pragma once

#include "framework/persistence/IPersistenceProvider.h"
#include "platform/scene/DataAsset.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Framework {

/// Reads and writes MessagePack save files in the data folder. A write goes to a temporary file
/// beside the save file, is flushed to the disk and renamed over the old file, so that a crash
/// or a kill at any moment leaves the old or the new record. Writes of one file are serialised
/// and never let an older record replace a newer one. A file that cannot be decoded is moved
/// aside to "<name>.corrupt" (the newest kept) before anything overwrites it; when it cannot be
/// moved, it is never written over in this process.
///
/// Files that must change together (a grouped write) first go, all of them, into one journal
/// file in their folder ("SaveGroup.journal", itself written atomically and flushed), then each
/// into place. The journal then stands as their durable copy: the files go into place without a
/// flush of their own, every later write of one of them rewrites the journal with all the
/// records it holds (one flush of the journal and one of the folder, however many files), and
/// when a round of saves ends (a pause, a quit) the journal is settled: its files are flushed and
/// it is removed. The first read or write of a folder by each engine replays a journal found
/// there, so that a crash at any moment leaves the group's files all old or all new; a journal
/// that is damaged is set aside and never replayed.
class MsgPackPersistenceProvider : public Platform::DataAsset, public IPersistenceProvider
{
public:
    /// Files larger than this are not save files of this game and count as unreadable.
    static constexpr uintmax_t kMaxFileBytes = 64ull * 1024 * 1024;
    static constexpr std::string_view kCorruptSuffix = ".corrupt";
    static constexpr std::string_view kTemporarySuffix = ".tmp";
    static constexpr std::string_view kJournalName = "SaveGroup.journal";

    ELoadStatus ReadBytes(const std::filesystem::path& filename, std::vector<uint8_t>& out) override;
    bool WriteBytes(const std::filesystem::path& filename, std::span<const uint8_t> bytes) override;
    void WriteBytesAsync(
        const std::filesystem::path& filename, std::vector<uint8_t> bytes,
        std::function<void(bool written)> onEnd) override;
    bool WriteGroup(std::span<const SaveGroupEntry> entries) override;
    void WriteGroupAsync(std::vector<SaveGroupEntry> entries, std::function<void(bool written)> onEnd) override;
    void Unreadable(const std::filesystem::path& filename, std::string_view reason) override;
    void TrailingBytes(const std::filesystem::path& filename, size_t count) override;

    /// Where a file that could not be read is kept.
    static std::filesystem::path CorruptPath(const std::filesystem::path& filename);
    /// The prefix of the temporary files a write of `filename` goes through.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& filename);

    /// Flushes the files of every standing journal and removes the journals, before something
    /// replaces the save files behind the game's back (a restore). Also at the end of each round
    /// of saves. Any thread.
    static void SettleJournals();

    /// Tests only: called after each save file is put in place (on the thread that wrote it).
    static void SetWrittenHook(std::function<void(const std::filesystem::path& filename)> hook);

    /// The bytes of a journal holding `entries` (names without their folder).
    static std::vector<uint8_t> EncodeJournal(std::span<const SaveGroupEntry> entries);
    /// The entries of a journal (names without their folder); nothing, with `error`, when the
    /// bytes are not a complete journal of plain save file names.
    static std::optional<std::vector<SaveGroupEntry>> DecodeJournal(std::span<const uint8_t> bytes, std::string& error);

protected:
    /// Called by every read and write first.
    virtual void Setup() { }

private:
    /// Writes `bytes` as the record of write number `sequence`; skipped (and true) when a newer
    /// record of that file has been written meanwhile.
    static bool
    WriteSequenced(const std::filesystem::path& filename, std::span<const uint8_t> bytes, uint64_t sequence);
    /// Numbers a write of `filename`; `queued` is its record when it waits for the worker.
    static uint64_t
    NextSequence(const std::filesystem::path& filename, std::shared_ptr<const std::vector<uint8_t>> queued = nullptr);
    /// The queued write number `sequence` of `filename` has ended: reads go to the file again.
    static void DropQueued(const std::filesystem::path& filename, uint64_t sequence);
    static bool WriteGroupSequenced(std::vector<SaveGroupEntry> entries, const std::vector<uint64_t>& sequences);
    /// Replays a journal left in the folder of `filename`, once per engine and folder.
    static void Recover(const std::filesystem::path& filename);
};

} // namespace Framework
