/*
 * Gives persistence tests a module, its save record and a provider that keeps files in memory. A
 * save goes from module to record through Fill, from record to bytes through the MessagePack
 * formatters at the end, and from there into the provider's map, keyed by the path's string.
 * Counters and lists of file names show which route a save took. Asynchronous writes post their
 * answer to the current engine's main queue, so a test needs a live engine and must run it to get
 * the callback.
 */
#pragma once

#include "framework/config/ConfigRecord.h"
#include "framework/modules/Module.h"
#include "framework/modules/ModulesManager.h"
#include "framework/persistence/IPersistenceProvider.h"
#include "framework/persistence/MsgPack.h"
#include "framework/persistence/PersistenceManager.h"
#include "framework/persistence/PersistenceSettings.h"
#include "framework/persistence/RewardConfigFormatter.h"
#include "platform/app/Engine.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Testing {

// Declared early because the two types need each other: Fill takes the module by reference, while
// the module holds a whole record by value.
class SampleModule;

/// One entry of the sample record.
struct SampleEntry
{
    std::string key;
    double amount = 0.0;
    int32_t level = 0;
    bool unlocked = false;
    bool operator==(const SampleEntry&) const = default;
};

/// A save record with a field of every kind the game's records use.
struct SampleSaveData
{
    double saveTimestamp = 0.0;
    float multiplier = 1.0f;
    int64_t total = 0;
    std::optional<std::string> note;
    std::vector<SampleEntry> entries;
    Framework::RewardConfig reward;

    void Fill(SampleModule& module);
    bool operator==(const SampleSaveData&) const = default;
};

/// A module whose state is one sample record.
class SampleModule final : public Framework::Module
{
public:
    explicit SampleModule(std::string key = "Sample") { SetName(std::move(key)); }

    SampleSaveData state;
    int fills = 0;

    // A pause passes over a module that has not had this call. Setup comes first and receives the
    // module's own manager, the one tests lock saving through.
    void MarkInitialized()
    {
        Setup(manager, nullptr);
        Init(nullptr);
    }

    Framework::ModulesManager manager;
};

// Replaces the whole record, timestamp included. The count tells tests whether a save got as far
// as building its record.
inline void SampleSaveData::Fill(SampleModule& module)
{
    module.fills++;
    *this = module.state;
}

using SamplePersistenceManager = Framework::PersistenceManager<SampleModule, SampleSaveData>;

/// A save-file provider in memory, whose writes can be made to fail.
class InMemoryPersistenceProvider final : public Framework::IPersistenceProvider
{
public:
    Framework::ELoadStatus ReadBytes(const std::filesystem::path& filename, std::vector<uint8_t>& out) override
    {
        reads++;
        auto found = files.find(filename.string());
        if (found == files.end())
        {
            return Framework::ELoadStatus::Missing;
        }
        out = found->second;
        return Framework::ELoadStatus::Read;
    }

    bool WriteBytes(const std::filesystem::path& filename, std::span<const uint8_t> bytes) override
    {
        // Counted before the failure check, so a failed write counts too; it leaves the bytes
        // stored earlier under that name as they were.
        writes++;
        if (failWrites)
        {
            return false;
        }
        files[filename.string()].assign(bytes.begin(), bytes.end());
        return true;
    }

    void WriteBytesAsync(
        const std::filesystem::path& filename, std::vector<uint8_t> bytes,
        std::function<void(bool written)> onEnd) override
    {
        asyncWrites++;
        // The bytes are stored during the call, so writes goes up along with asyncWrites, and
        // changing failWrites later can't alter the answer. The callback alone is delayed.
        const bool written = WriteBytes(filename, bytes);
        Platform::Engine::Current().MainQueue().Post([onEnd, written]() {
            if (onEnd)
            {
                onEnd(written);
            }
        });
    }

    bool WriteGroup(std::span<const Framework::SaveGroupEntry> entries) override
    {
        std::vector<std::string>& names = groups.emplace_back();
        for (const Framework::SaveGroupEntry& entry : entries)
        {
            names.push_back(entry.filename.filename().string());
        }
        return IPersistenceProvider::WriteGroup(entries);
    }

    void
    WriteGroupAsync(std::vector<Framework::SaveGroupEntry> entries, std::function<void(bool written)> onEnd) override
    {
        // The names have to be taken before the entries are moved into the base call.
        std::vector<std::string>& names = asyncGroups.emplace_back();
        for (const Framework::SaveGroupEntry& entry : entries)
        {
            names.push_back(entry.filename.filename().string());
        }
        IPersistenceProvider::WriteGroupAsync(std::move(entries), std::move(onEnd));
    }

    // Dropping the bytes makes the next read of that name report Missing.
    void Unreadable(const std::filesystem::path& filename, std::string_view /*reason*/) override
    {
        unreadable++;
        files.erase(filename.string());
    }

    void TrailingBytes(const std::filesystem::path& /*filename*/, size_t /*count*/) override { }

    std::map<std::string, std::vector<uint8_t>> files;
    /// The files of each grouped write, in order.
    std::vector<std::vector<std::string>> groups;
    /// The files of each grouped write made on the worker, in order.
    std::vector<std::vector<std::string>> asyncGroups;
    bool failWrites = false;
    int reads = 0;
    int writes = 0;
    int asyncWrites = 0;
    int unreadable = 0;
};

} // namespace Testing

// Has to stand before the record's formatter, which uses it for its entries: a specialisation must
// be declared before the use that would instantiate the general template.
template <>
struct Framework::MsgPackFormatter<Testing::SampleEntry>
{
    static void Write(MsgPackWriter& w, const Testing::SampleEntry& v)
    {
        // The format is positional: the 4 must match the number of values that follow, and Read
        // must take them in the same order. An entry {"Tank", 1.0, 2, true} becomes an array of
        // those four.
        w.ArrayHeader(4);
        w.String(v.key);
        w.Double(v.amount);
        w.Int(v.level);
        w.Bool(v.unlocked);
    }

    static bool Read(MsgPackReader& r, Testing::SampleEntry& v)
    {
        size_t count = 0;
        // The chain stops at the first failure, with the fields read so far already changed.
        return BeginRecord(r, 4, count) && r.Read(v.key) && r.Read(v.amount) && r.Read(v.level) && r.Read(v.unlocked)
            && EndRecord(r, count, 4);
    }
};

template <>
struct Framework::MsgPackFormatter<Testing::SampleSaveData>
{
    static void Write(MsgPackWriter& w, const Testing::SampleSaveData& v)
    {
        w.ArrayHeader(6);
        w.Double(v.saveTimestamp);
        w.Float(v.multiplier);
        w.Int(v.total);
        w.String(v.note);
        MsgPackFormatter<std::vector<Testing::SampleEntry>>::Write(w, v.entries);
        MsgPackFormatter<RewardConfig>::Write(w, v.reward);
    }

    static bool Read(MsgPackReader& r, Testing::SampleSaveData& v)
    {
        size_t count = 0;
        return BeginRecord(r, 6, count) && r.Read(v.saveTimestamp) && r.Read(v.multiplier) && r.Read(v.total)
            && r.Read(v.note) && MsgPackFormatter<std::vector<Testing::SampleEntry>>::Read(r, v.entries)
            && MsgPackFormatter<RewardConfig>::Read(r, v.reward) && EndRecord(r, count, 6);
    }
};
