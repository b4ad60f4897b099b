/*
 * Measures how fast a record of 1,000 entries is encoded, saved to disk and decoded through the
 * framework's MsgPack code, with msgpack-cxx packing the same values as a yardstick. MakeRecord
 * builds identical data for each benchmark, outside the timed loops. The two formatter
 * specialisations turn the structs into nested arrays without field names, so Write and Read have
 * to agree on field order and count.
 */
#include "framework/persistence/MsgPack.h"
#include "framework/persistence/MsgPackPersistenceProvider.h"
#include "platform/core/LogSink.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <msgpack.hpp>

namespace {

/// A generator-like entry; the record holds 1,000 of them.
struct BenchEntry
{
    std::string key;
    double amount = 0.0;
    int32_t level = 0;
    bool unlocked = false;
};

struct BenchRecord
{
    double saveTimestamp = 0.0;
    std::vector<BenchEntry> entries;
};

BenchRecord MakeRecord()
{
    BenchRecord record;
    record.saveTimestamp = 3976214400.5;
    for (int i = 0; i < 1000; i++)
    {
        // The values follow from the index, so runs are comparable: i = 3 gives "Floor3", 4.5e6,
        // level 21 and unlocked, while i = 4 gives level 28 and locked.
        record.entries.push_back({"Floor" + std::to_string(i), 1.5e6 * i, i * 7, i % 3 == 0});
    }
    return record;
}

/// Drops log lines so that the figures measure the work, not the terminal.
class SilentSink final : public Platform::ILogSink
{
public:
    void Write(Platform::ELogSeverity, std::string_view) override { }
};

} // namespace

// The unnamed namespace is closed around the specialisations because C++ accepts them only in a
// namespace that encloses the primary template. They also have to come before the first use that
// would instantiate them.
template <>
struct Framework::MsgPackFormatter<BenchEntry>
{
    static void Write(MsgPackWriter& w, const BenchEntry& v)
    {
        w.ArrayHeader(4);
        w.String(v.key);
        w.Double(v.amount);
        w.Int(v.level);
        w.Bool(v.unlocked);
    }

    static bool Read(MsgPackReader& r, BenchEntry& v)
    {
        size_t count = 0;
        // The && chain reads the fields in the order Write put them and stops at the first
        // failure, which can leave v partly filled.
        return BeginRecord(r, 4, count) && r.Read(v.key) && r.Read(v.amount) && r.Read(v.level) && r.Read(v.unlocked)
            && EndRecord(r, count, 4);
    }
};

template <>
struct Framework::MsgPackFormatter<BenchRecord>
{
    static void Write(MsgPackWriter& w, const BenchRecord& v)
    {
        w.ArrayHeader(2);
        w.Double(v.saveTimestamp);
        MsgPackFormatter<std::vector<BenchEntry>>::Write(w, v.entries);
    }

    static bool Read(MsgPackReader& r, BenchRecord& v)
    {
        size_t count = 0;
        return BeginRecord(r, 2, count) && r.Read(v.saveTimestamp)
            && MsgPackFormatter<std::vector<BenchEntry>>::Read(r, v.entries) && EndRecord(r, count, 2);
    }
};

namespace {

void BM_EncodeRecord(benchmark::State& state)
{
    const BenchRecord record = MakeRecord();
    for (auto _ : state)
    {
        auto bytes = Framework::MsgPackEncode(record);
        benchmark::DoNotOptimize(bytes.data());
    }
}

BENCHMARK(BM_EncodeRecord);

/// The same values packed by msgpack-cxx alone, for comparison with our writer.
void BM_MsgPackCxxPack(benchmark::State& state)
{
    const BenchRecord record = MakeRecord();
    for (auto _ : state)
    {
        msgpack::sbuffer buffer;
        msgpack::packer<msgpack::sbuffer> packer(buffer);
        // Same layout as our formatters: an outer array of two, then an array of four for each
        // entry.
        packer.pack_array(2);
        packer.pack_double(record.saveTimestamp);
        packer.pack_array(static_cast<uint32_t>(record.entries.size()));
        for (const BenchEntry& entry : record.entries)
        {
            packer.pack_array(4);
            packer.pack_str(static_cast<uint32_t>(entry.key.size()));
            packer.pack_str_body(entry.key.data(), static_cast<uint32_t>(entry.key.size()));
            packer.pack_double(entry.amount);
            packer.pack_int32(entry.level);
            if (entry.unlocked)
            {
                packer.pack_true();
            }
            else
            {
                packer.pack_false();
            }
        }
        benchmark::DoNotOptimize(buffer.data());
    }
}

BENCHMARK(BM_MsgPackCxxPack);

void BM_EncodeWriteRename(benchmark::State& state)
{
    SilentSink silent;
    // The sink is a local object, so the previous one is kept here and put back before this
    // function returns; otherwise the logger would hold a dangling pointer.
    Platform::ILogSink* previous = Platform::SetLogSink(&silent);
    // The process id keeps benchmark processes running at the same time out of each other's
    // folder.
    const auto folder = std::filesystem::temp_directory_path() / ("tidemoor-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Framework::MsgPackPersistenceProvider provider;
    const BenchRecord record = MakeRecord();
    for (auto _ : state)
    {
        const bool written = provider.SaveData(record, folder / "Bench_2.gd");
        benchmark::DoNotOptimize(written);
    }
    std::error_code ignored;
    // The error_code overload keeps a failed clean-up from throwing.
    std::filesystem::remove_all(folder, ignored);
    Platform::SetLogSink(previous);
}

BENCHMARK(BM_EncodeWriteRename)->Unit(benchmark::kMicrosecond);

void BM_DecodeRecord(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = Framework::MsgPackEncode(MakeRecord());
    for (auto _ : state)
    {
        // A fresh record each time makes every pass pay for allocating and freeing the entries.
        BenchRecord record;
        const bool ok = Framework::MsgPackDecode(std::span<const uint8_t>(bytes), record);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(record.entries.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(BM_DecodeRecord);

} // namespace
