#pragma once

#include "framework/persistence/MsgPack.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Framework {

/// What a read of a save file found.
enum class ELoadStatus : int
{
    Missing = 0,
    Read = 1,
    Unreadable = 2,
};

/// One file of a grouped write: its name and its whole new content.
struct SaveGroupEntry
{
    std::filesystem::path filename;
    std::vector<uint8_t> bytes;
};

/// Reads and writes save files: one MessagePack value a file. The typed operations encode and
/// decode on the calling thread; only bytes go to the file system.
class IPersistenceProvider
{
public:
    virtual ~IPersistenceProvider() = default;

    /// Reads a whole save file; a write of it asked for last and still queued on the worker is
    /// read as the file's content, so a load always sees the newest write asked for. Main thread.
    virtual ELoadStatus ReadBytes(const std::filesystem::path& filename, std::vector<uint8_t>& out) = 0;
    /// Replaces the file with `bytes` so that a crash at any moment leaves the old or the new
    /// content, never a mix; answers whether it was written (failures are logged). Writes of one
    /// file are serialised, and a write never replaces a newer one requested after it. Any thread.
    virtual bool WriteBytes(const std::filesystem::path& filename, std::span<const uint8_t> bytes) = 0;
    /// Writes on the worker thread; `onEnd(written)` runs once, on the main thread, also after a
    /// failed write. Main thread only.
    virtual void WriteBytesAsync(
        const std::filesystem::path& filename, std::vector<uint8_t> bytes, std::function<void(bool written)> onEnd) = 0;

    /// Replaces several files of one folder together: a crash at any moment leaves all of them
    /// old or, once the next start has read the folder, all of them new. Answers whether every
    /// file was written. This default writes them one after the other, without that promise.
    /// Any thread.
    virtual bool WriteGroup(std::span<const SaveGroupEntry> entries)
    {
        bool written = true;
        for (const SaveGroupEntry& entry : entries)
        {
            written = WriteBytes(entry.filename, entry.bytes) && written;
        }
        return written;
    }

    /// `WriteGroup` on the worker thread; `onEnd(written)` runs once, on the main thread, also
    /// after a failed write. Main thread only.
    virtual void WriteGroupAsync(std::vector<SaveGroupEntry> entries, std::function<void(bool written)> onEnd)
    {
        struct Pending
        {
            size_t left = 0;
            bool written = true;
        };

        auto pending = std::make_shared<Pending>();
        pending->left = entries.size();
        for (SaveGroupEntry& entry : entries)
        {
            WriteBytesAsync(entry.filename, std::move(entry.bytes), [pending, onEnd](bool written) {
                pending->written = pending->written && written;
                if (--pending->left == 0 && onEnd)
                {
                    onEnd(pending->written);
                }
            });
        }
    }

    /// A file that could not be decoded: logs `reason` as an error and keeps the file aside
    /// before anything can overwrite it. Main thread.
    virtual void Unreadable(const std::filesystem::path& filename, std::string_view reason) = 0;
    /// A file that decoded with bytes left after its value.
    virtual void TrailingBytes(const std::filesystem::path& filename, size_t count) = 0;

    /// The record stored in the file, or a new T when there is no readable record.
    template <HasMsgPackFormatter T>
    T LoadData(const std::filesystem::path& filename)
    {
        std::vector<uint8_t> bytes;
        const ELoadStatus status = ReadBytes(filename, bytes);
        if (status == ELoadStatus::Missing)
        {
            return T{};
        }
        if (status == ELoadStatus::Unreadable)
        {
            Unreadable(filename, "the file cannot be read");
            return T{};
        }
        T record{};
        std::string error;
        size_t consumed = 0;
        if (!MsgPackDecode(std::span<const uint8_t>(bytes), record, &error, &consumed))
        {
            Unreadable(filename, bytes.empty() ? "the file is empty" : error);
            // A half-read record must not leak into the game: start from a new one.
            return T{};
        }
        if (consumed < bytes.size())
        {
            TrailingBytes(filename, bytes.size() - consumed);
        }
        return record;
    }

    /// Encodes and writes the record now; answers whether it was written.
    template <HasMsgPackFormatter T>
    bool SaveData(const T& data, const std::filesystem::path& filename)
    {
        const std::vector<uint8_t> bytes = MsgPackEncode(data);
        return WriteBytes(filename, bytes);
    }

    /// Encodes the record now (on the calling thread) and writes the bytes on the worker;
    /// `onEnd(written)` runs once, on the main thread, also after a failed write.
    template <HasMsgPackFormatter T>
    void SaveDataAsync(const T& data, const std::filesystem::path& filename, std::function<void(bool written)> onEnd)
    {
        WriteBytesAsync(filename, MsgPackEncode(data), std::move(onEnd));
    }
};

} // namespace Framework
