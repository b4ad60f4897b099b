/*
 * Puts save records through MsgPackPersistenceProvider and checks both what it answers and what
 * really stands on the disk. Records are built from a seed, so one number tells which save a file
 * holds and whether it is whole. ReadAll and WriteAll bypass the provider, to plant files behind
 * its back or to look at the raw result. Single files come first, with damaged, blocked,
 * unchanged, queued and killed saves; then pairs of files that a journal ties together.
 * Asynchronous saves report when the test steps the engine.
 */
#include "framework/persistence/MsgPackPersistenceProvider.h"
#include "framework/persistence/PersistenceFakes.h"
#include "framework/persistence/TidemoorPersistenceProvider.h"
#include "platform/core/LogSink.h"
#include "platform/io/AtomicFile.h"
#include "support/CorruptInputs.h"
#include "support/TestEngine.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <future>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

using Framework::MsgPackEncode;
using Framework::MsgPackPersistenceProvider;
using Testing::CapturingLogSink;
using Testing::SampleSaveData;
using Testing::TempDir;
using Testing::TestEngine;

namespace {

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty result and no error, so a missing file and an empty
// one look the same here.
Bytes ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// A record whose every field follows from `seed`, so that a torn or mixed file is recognisable.
SampleSaveData SeededRecord(uint64_t seed)
{
    SampleSaveData record;
    record.total = static_cast<int64_t>(seed);
    record.saveTimestamp = static_cast<double>(seed) * 0.5;
    record.note = "record " + std::to_string(seed);
    // The length runs from 20 to 319 entries, so neighbouring seeds differ in size: 299 gives 319
    // entries and 300 gives 20.
    const size_t count = 20 + seed % 300;
    for (size_t i = 0; i < count; i++)
    {
        // Each entry carries the seed too, so a mix of two saves cannot compare equal. Seed 7 at
        // index 2 gives "7/2", 9.0, 2 and false.
        record.entries.push_back(
            {std::to_string(seed) + "/" + std::to_string(i),
             static_cast<double>(seed + i),
             static_cast<int32_t>(i),
             (seed + i) % 2 == 0});
    }
    return record;
}

// Takes the seed back from the record's own total, rebuilds the record and compares. The kill test
// relies on this, since it cannot know which save the child finished last.
bool IsCompleteSeededRecord(const SampleSaveData& record)
{
    return record == SeededRecord(static_cast<uint64_t>(record.total));
}

// Gives each test a fresh engine, provider and log capture. Members are built in the order they
// stand and destroyed in reverse, so the engine outlasts the provider.
class MsgPackPersistenceProviderTest : public testing::Test
{
protected:
    std::filesystem::path File() const { return t.DataDir() / "Sample_2.gd"; }

    TestEngine t;
    MsgPackPersistenceProvider provider;
    CapturingLogSink log;
};

struct CorruptFileCase
{
    std::string name;
    Bytes bytes;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. A failure then shows the case name and not a dump of bytes.
void PrintTo(const CorruptFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class MsgPackPersistenceProviderCorruptFile : public MsgPackPersistenceProviderTest,
                                              public testing::WithParamInterface<CorruptFileCase>
{ };

} // namespace

TEST_F(MsgPackPersistenceProviderTest, MissingFileIsANewRecord)
{
    EXPECT_EQ(provider.LoadData<SampleSaveData>(File()), SampleSaveData{});
    EXPECT_TRUE(log.Contains("Loading data from " + File().string()));
    EXPECT_FALSE(log.Contains("File found!"));
}

TEST_F(MsgPackPersistenceProviderTest, WrittenRecordReadsBackEqual)
{
    const SampleSaveData record = SeededRecord(42);
    ASSERT_TRUE(provider.SaveData(record, File()));
    EXPECT_TRUE(log.Contains("Saving data to " + File().string()));
    EXPECT_EQ(provider.LoadData<SampleSaveData>(File()), record);
    EXPECT_TRUE(log.Contains("File found! Reading..."));
    EXPECT_FALSE(std::filesystem::exists(MsgPackPersistenceProvider::TemporaryPath(File())));
}

// The first record has 319 entries, the second 20. Only the raw bytes can show leftovers of the
// first, because a load ignores whatever follows the record.
TEST_F(MsgPackPersistenceProviderTest, AShorterRecordLeavesNoOlderBytes)
{
    ASSERT_TRUE(provider.SaveData(SeededRecord(299), File()));
    const SampleSaveData small = SeededRecord(300);
    ASSERT_TRUE(provider.SaveData(small, File()));
    EXPECT_EQ(ReadAll(File()), MsgPackEncode(small));
}

// Trailing bytes cost a warning and nothing more: the record is used, and the file stays in place
// where an undecodable one would be moved aside.
TEST_F(MsgPackPersistenceProviderTest, BytesAfterTheRecordAreIgnoredWithAWarning)
{
    Bytes bytes = MsgPackEncode(SeededRecord(3));
    bytes.insert(bytes.end(), {0x01, 0x02});
    WriteAll(File(), bytes);
    EXPECT_EQ(provider.LoadData<SampleSaveData>(File()), SeededRecord(3));
    EXPECT_TRUE(log.Contains("has 2 bytes after its record"));
    EXPECT_TRUE(std::filesystem::exists(File()));
}

TEST_P(MsgPackPersistenceProviderCorruptFile, IsReadAsANewRecordAndKeptAside)
{
    WriteAll(File(), GetParam().bytes);
    EXPECT_EQ(provider.LoadData<SampleSaveData>(File()), SampleSaveData{});
    EXPECT_EQ(log.Count("[ERROR]"), 1u);
    EXPECT_TRUE(log.Contains("Kept the unreadable save file"));
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_EQ(ReadAll(MsgPackPersistenceProvider::CorruptPath(File())), GetParam().bytes);

    // The next save writes a new file and leaves the kept one alone.
    ASSERT_TRUE(provider.SaveData(SeededRecord(1), File()));
    EXPECT_EQ(ReadAll(MsgPackPersistenceProvider::CorruptPath(File())), GetParam().bytes);
}

// Each case is refused for a different reason. HugeArrayHeader announces 2147483647 entries with
// no data behind the count, so memory must not be reserved on its word. InvalidUtf8 and
// IntegerOutOfRange are well formed except for one field: an overlong sequence in the note, and an
// unsigned 64-bit maximum that does not fit the signed total. NotMessagePack begins with 0x7b,
// which MessagePack reads as the integer 123 and not as the array that starts a record.
INSTANTIATE_TEST_SUITE_P(
    Cases, MsgPackPersistenceProviderCorruptFile,
    testing::Values(
        CorruptFileCase{"Empty", {}},
        CorruptFileCase{
            "Truncated",
            [] {
                Bytes b = MsgPackEncode(SeededRecord(5));
                b.resize(b.size() / 2);
                return b;
            }()},
        CorruptFileCase{"WrongTypes", {0x96, 0xa1, 'x', 0xc3, 0xc3, 0xc3, 0xc3, 0xc3}},
        CorruptFileCase{"HugeArrayHeader", {0x96, 0xcb, 0, 0, 0,    0,    0,    0,    0,    0,    0xca,
                                            0,    0,    0, 0, 0x00, 0xc0, 0xdd, 0x7f, 0xff, 0xff, 0xff}},
        CorruptFileCase{"InvalidUtf8", {0x96, 0x00, 0x00, 0x00, 0xa2, 0xc0, 0xaf, 0x90, 0x92, 0xc0, 0xc0}},
        CorruptFileCase{
            "IntegerOutOfRange",
            {0x96, 0x00, 0x00, 0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xc0, 0x90, 0x92, 0xc0, 0xc0}},
        CorruptFileCase{"NotMessagePack", {'{', '"', 'a', '"', ':', '1', '}'}}),
    [](const testing::TestParamInfo<CorruptFileCase>& p) { return p.param.name; });

// Both files are refused because a bare integer is not a record. The second one takes over the
// name of the first, so repeated damage does not fill the folder, at the price of the older copy.
TEST_F(MsgPackPersistenceProviderTest, KeepsOnlyTheNewestCorruptFile)
{
    WriteAll(File(), {0x01});
    (void)provider.LoadData<SampleSaveData>(File());
    WriteAll(File(), {0x02});
    (void)provider.LoadData<SampleSaveData>(File());
    EXPECT_EQ(ReadAll(MsgPackPersistenceProvider::CorruptPath(File())), Bytes{0x02});
}

// Opening a pipe for reading waits for a writer, and none comes here. A load that opened the file
// before looking at its type would hang this test.
TEST_F(MsgPackPersistenceProviderTest, APipeInTheFilesPlaceIsSetAsideWithoutBlocking)
{
    ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);
    EXPECT_EQ(provider.LoadData<SampleSaveData>(File()), SampleSaveData{});
    EXPECT_TRUE(log.Contains("is not a file"));
    EXPECT_EQ(
        std::filesystem::symlink_status(MsgPackPersistenceProvider::CorruptPath(File())).type(),
        std::filesystem::file_type::fifo);
    ASSERT_TRUE(provider.SaveData(SeededRecord(3), File()));
    EXPECT_EQ(provider.LoadData<SampleSaveData>(File()), SeededRecord(3));
}

// Bytes that cannot be moved aside are the only copy, so the provider refuses to save over them.
// The load still answers a default record, but the save answers false.
TEST_F(MsgPackPersistenceProviderTest, AFileThatCannotBeSetAsideIsNeverWrittenOver)
{
    const Bytes damaged{0x96, 0x01};
    WriteAll(File(), damaged);
    // Folders with contents hold every name the file could be moved to.
    std::filesystem::create_directories(MsgPackPersistenceProvider::CorruptPath(File()) / "full");
    // The plain name and the suffixes .1 to .9 make ten names. A file cannot be renamed onto a
    // folder, so all ten are blocked.
    for (int i = 1; i <= 9; i++)
    {
        auto other = MsgPackPersistenceProvider::CorruptPath(File());
        other += "." + std::to_string(i);
        std::filesystem::create_directories(other / "full");
    }
    EXPECT_EQ(provider.LoadData<SampleSaveData>(File()), SampleSaveData{});
    EXPECT_TRUE(log.Contains("cannot move aside"));
    EXPECT_FALSE(provider.SaveData(SeededRecord(4), File()));
    EXPECT_EQ(ReadAll(File()), damaged);
}

TEST_F(MsgPackPersistenceProviderTest, FailedWriteAnswersFalseAndKeepsTheOldFile)
{
    // A regular file stands where the path needs a folder, so nothing can be created below it,
    // whatever rights the test runs with.
    const auto blocker = t.DataDir() / "blocker";
    WriteAll(blocker, {0x00});
    const auto unwritable = blocker / "Sample_2.gd";
    EXPECT_FALSE(provider.SaveData(SeededRecord(1), unwritable));
    EXPECT_TRUE(log.Contains("Cannot save " + unwritable.string()));

    // Both start values are the opposite of what is expected, so a callback that never runs fails
    // the test.
    int calls = 0;
    bool result = true;
    provider.SaveDataAsync(SeededRecord(1), unwritable, [&](bool written) {
        calls++;
        result = written;
    });
    t.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
}

namespace {
struct UnchangedRecordCase
{
    std::string name;
    /// What happens to the file between the two saves of the same record.
    void (*meanwhile)(const std::filesystem::path& file);
    bool written;
};

void PrintTo(const UnchangedRecordCase& c, std::ostream* os)
{
    *os << c.name;
}

class MsgPackPersistenceProviderUnchanged : public MsgPackPersistenceProviderTest,
                                            public testing::WithParamInterface<UnchangedRecordCase>
{ };
} // namespace

// A record the file already holds is not written again, unless the file is no longer the one
// this process wrote or read: something else may have changed it.
TEST_P(MsgPackPersistenceProviderUnchanged, IsWrittenOnlyWhenTheFileMayDiffer)
{
    const UnchangedRecordCase& c = GetParam();
    const Bytes record = MsgPackEncode(SeededRecord(7));
    // WriteBytes takes encoded bytes, so both saves hand over exactly the same content and only
    // the state of the file can make a difference.
    ASSERT_TRUE(provider.WriteBytes(File(), record));
    c.meanwhile(File());
    const Platform::AtomicFile::SyncCounts start = Platform::AtomicFile::Counts();
    ASSERT_TRUE(provider.WriteBytes(File(), record));
    const Platform::AtomicFile::SyncCounts end = Platform::AtomicFile::Counts();
    // A replacement costs one rename and two syncs, a skipped save none of either. Earlier saves
    // have already raised the counters, hence the differences.
    EXPECT_EQ(end.renames - start.renames, c.written ? 1u : 0u);
    EXPECT_EQ(end.Syncs() - start.Syncs(), c.written ? 2u : 0u);
    EXPECT_EQ(ReadAll(File()), record);
}

// Only Untouched may be skipped. ReplacedByTheSameBytes shows what the decision rests on: the
// content is equal, but the file is a new one under the old name, so it is written again.
INSTANTIATE_TEST_SUITE_P(
    Cases, MsgPackPersistenceProviderUnchanged,
    testing::Values(
        UnchangedRecordCase{"Untouched", [](const std::filesystem::path&) {}, false},
        UnchangedRecordCase{"Removed", [](const std::filesystem::path& file) { std::filesystem::remove(file); }, true},
        UnchangedRecordCase{
            "Rewritten",
            [](const std::filesystem::path& file) { WriteAll(file, MsgPackEncode(SeededRecord(8))); },
            true},
        UnchangedRecordCase{
            "ReplacedByTheSameBytes",
            [](const std::filesystem::path& file) {
                const Bytes bytes = ReadAll(file);
                std::filesystem::remove(file);
                WriteAll(file, bytes);
            },
            true}),
    [](const testing::TestParamInfo<UnchangedRecordCase>& p) { return p.param.name; });

// A record read from the file and saved unchanged (a pause with nothing new) costs nothing.
TEST_F(MsgPackPersistenceProviderTest, ARecordSavedAsItWasReadIsNotWritten)
{
    WriteAll(File(), MsgPackEncode(SeededRecord(5)));
    const SampleSaveData record = provider.LoadData<SampleSaveData>(File());
    const Platform::AtomicFile::SyncCounts start = Platform::AtomicFile::Counts();
    // The loaded record must encode to the very bytes that were read, or this save would count as
    // a change.
    ASSERT_TRUE(provider.SaveData(record, File()));
    EXPECT_EQ(Platform::AtomicFile::Counts().Syncs(), start.Syncs());
    ASSERT_TRUE(provider.SaveData(SeededRecord(6), File()));
    EXPECT_EQ(provider.LoadData<SampleSaveData>(File()), SeededRecord(6));
}

TEST(MsgPackPersistenceProvider, AsyncSaveEndsOnceOnTheMainThreadAfterTheWrite)
{
    TestEngine t(TestEngine::Options{{}, false});
    MsgPackPersistenceProvider provider;
    const auto file = t.DataDir() / "Async_2.gd";
    const auto mainThread = std::this_thread::get_id();
    int calls = 0;
    provider.SaveDataAsync(SeededRecord(8), file, [&](bool written) {
        calls++;
        EXPECT_TRUE(written);
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        EXPECT_EQ(ReadAll(file), MsgPackEncode(SeededRecord(8)));
    });
    // The write is finished after this wait, but its callback is still pending: it runs inside
    // Step, on the thread that calls Step, and a second Step must not run it again.
    t.Engine().GetWorker().WaitIdle();
    EXPECT_EQ(calls, 0) << "the end waits for the main thread";
    t.Step();
    EXPECT_EQ(calls, 1);
    t.Step();
    EXPECT_EQ(calls, 1);
}

TEST(MsgPackPersistenceProvider, AnOlderAsyncRecordNeverReplacesANewerOne)
{
    TestEngine t(TestEngine::Options{{}, false});
    MsgPackPersistenceProvider provider;
    const auto file = t.DataDir() / "Order_2.gd";
    // Declared after the engine and so destroyed before it. If an assertion leaves the test early,
    // the abandoned promise still ends the wait and the worker is not stuck.
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    // Hold the worker so that the asynchronous write runs after the synchronous one.
    t.Engine().GetWorker().Post([opened]() { opened.wait(); });
    bool reported = false;
    provider.SaveDataAsync(SeededRecord(1), file, [&](bool written) { reported = written; });
    // Record 1 was asked for first but waits behind the held task, while this save writes record 2
    // at once. When the gate opens, the queued write must notice that it is out of date and leave
    // the file alone.
    ASSERT_TRUE(provider.SaveData(SeededRecord(2), file));
    gate.set_value();
    // The gate has to open before this wait, or the worker would never become idle.
    t.Engine().GetWorker().WaitIdle();
    t.Step();
    EXPECT_TRUE(reported) << "the newer record on the disk holds the state of the older request";
    EXPECT_EQ(provider.LoadData<SampleSaveData>(file), SeededRecord(2));
}

TEST(MsgPackPersistenceProvider, AReadSeesTheNewestWriteAskedForEvenWhileItIsQueued)
{
    TestEngine t(TestEngine::Options{{}, false});
    MsgPackPersistenceProvider provider;
    const auto file = t.DataDir() / "Queued_2.gd";
    ASSERT_TRUE(provider.SaveData(SeededRecord(1), file));
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    // Hold the worker, as a scene change right after a purchase finds it busy.
    t.Engine().GetWorker().Post([opened]() { opened.wait(); });
    int ends = 0;
    provider.SaveDataAsync(SeededRecord(2), file, [&](bool) { ends++; });
    // The provider answers with the queued record, while the raw read that follows shows record 1
    // still on the disk.
    EXPECT_EQ(provider.LoadData<SampleSaveData>(file), SeededRecord(2)) << "not the older file";
    EXPECT_EQ(ReadAll(file), MsgPackEncode(SeededRecord(1))) << "the write itself is still queued";
    provider.SaveDataAsync(SeededRecord(3), file, [&](bool) { ends++; });
    EXPECT_EQ(provider.LoadData<SampleSaveData>(file), SeededRecord(3));
    gate.set_value();
    t.Engine().GetWorker().WaitIdle();
    t.Step();
    // Each request gets its callback, also the one for record 2, which a newer request overtook.
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(ReadAll(file), MsgPackEncode(SeededRecord(3)));
    EXPECT_EQ(provider.LoadData<SampleSaveData>(file), SeededRecord(3));
}

TEST(MsgPackPersistenceProvider, AKilledSaveLeavesTheOldOrTheNewRecordOnDisk)
{
    /// Drops the child's log lines.
    class SilentSink final : public Platform::ILogSink
    {
    public:
        void Write(Platform::ELogSeverity, std::string_view) override { }
    };

    TempDir dir;
    const auto file = dir.Path() / "Killed_2.gd";
    // Shared memory stays common to both processes after the fork, so the parent can watch the
    // child count its saves. An ordinary variable would be copied, and the parent would see no
    // change.
    void* mapping =
        ::mmap(nullptr, sizeof(std::atomic<uint64_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    auto* saves = new (mapping) std::atomic<uint64_t>(0);

    std::mt19937 random(1234u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int rounds = 0;
    int tornTemporaries = 0;
    for (; rounds < 40 && std::chrono::steady_clock::now() < deadline; rounds++)
    {
        saves->store(0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            SilentSink silent;
            Platform::SetLogSink(&silent);
            MsgPackPersistenceProvider writer;
            // The loop has no exit: the child ends by the kill and never returns into the test
            // runner.
            for (uint64_t i = 1;; i++)
            {
                // Seeds do not repeat between rounds while a child makes fewer than 100000 saves:
                // save 2 of round 3 has seed 300002.
                writer.SaveData(SeededRecord(static_cast<uint64_t>(rounds) * 100000 + i), file);
                // Stored only after the save has returned, so a count of 1 means that one record
                // is completely in place.
                saves->store(i);
            }
        }
        // Let it finish a save or two, then kill it at a random moment of the next ones.
        const uint64_t target = 1 + random() % 2;
        while (saves->load() < target && std::chrono::steady_clock::now() < deadline + std::chrono::seconds(2))
        { }
        // volatile keeps the compiler from dropping the loop, so the kill really comes after a
        // varying delay of 0 to 399999 steps.
        volatile uint64_t spin = 0;
        const uint64_t spins = random() % 400000;
        for (uint64_t i = 0; i < spins; i++)
        {
            spin = spin + 1;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Once the child has been waited for, it can no longer change the folder during the
        // checks. Any end other than the signal means that it stopped by itself.
        ASSERT_TRUE(WIFSIGNALED(status));

        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        {
            if (Platform::AtomicFile::IsTemporaryOf(
                    MsgPackPersistenceProvider::TemporaryPath(file), entry.path().filename().string()))
            {
                // The write that was cut off; the game never reads it and the next save replaces it.
                tornTemporaries++;
                continue;
            }
            ASSERT_EQ(entry.path(), file) << "no other file may appear";
            const Bytes bytes = ReadAll(entry.path());
            SampleSaveData record;
            ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(bytes), record)) << "round " << rounds;
            EXPECT_TRUE(IsCompleteSeededRecord(record)) << "round " << rounds;
        }
        // The target is at least 1, so a save was finished before the kill, and later saves must
        // replace the file without a moment in which it is gone.
        ASSERT_TRUE(std::filesystem::exists(file)) << "a completed save must stay on disk";
    }
    ::munmap(mapping, sizeof(std::atomic<uint64_t>));
    EXPECT_GE(rounds, 5);
    // Reported but not checked, because it depends on timing whether a kill hits a half-written
    // temporary.
    RecordProperty("tornTemporaries", tornTemporaries);
}

TEST(TidemoorPersistenceProvider, IsSetUpByItsFirstUse)
{
    TestEngine t;
    Framework::TidemoorPersistenceProvider provider;
    (void)provider.LoadData<SampleSaveData>(t.DataDir() / "None_2.gd");
    EXPECT_TRUE(Framework::TidemoorPersistenceProvider::IsSetUp());
}

namespace {

/// Two files of one folder and the journal a grouped write of `coins` and `tower` leaves while
/// it runs.
struct Pair
{
    std::filesystem::path coins;
    std::filesystem::path tower;

    explicit Pair(const std::filesystem::path& folder)
        : coins(folder / "Economy_2.gd")
        , tower(folder / "Generators_2.gd")
    { }

    // The two records have neighbouring seeds, so a half-applied group shows: Entries(10) holds 10
    // for coins and 11 for tower. Tests also rely on coins being entry 0 and tower entry 1.
    std::vector<Framework::SaveGroupEntry> Entries(uint64_t seed) const
    {
        return {{coins, MsgPackEncode(SeededRecord(seed))}, {tower, MsgPackEncode(SeededRecord(seed + 1))}};
    }

    std::filesystem::path Journal() const
    {
        return coins.parent_path() / std::string(MsgPackPersistenceProvider::kJournalName);
    }
};

} // namespace

// A group stands in the journal, the durable copy of its files, until a round of saves ends (a
// pause, a quit): then its files are flushed and the journal goes.
TEST(MsgPackPersistenceProviderGroup, WritesEveryFileAndTheEndOfARoundRemovesTheJournal)
{
    TestEngine t;
    MsgPackPersistenceProvider provider;
    const Pair pair(t.DataDir());
    {
        // The round ends when this leaves scope. The checks inside the block therefore see the
        // standing journal, those after it the settled files.
        const Platform::AtomicFile::SaveRound round;
        ASSERT_TRUE(provider.WriteGroup(pair.Entries(10)));
        EXPECT_EQ(provider.LoadData<SampleSaveData>(pair.coins), SeededRecord(10));
        EXPECT_EQ(provider.LoadData<SampleSaveData>(pair.tower), SeededRecord(11));
        EXPECT_TRUE(std::filesystem::exists(pair.Journal()));
        // A file that does not hold its record when the round ends (its write failed) is put in
        // place from the journal before the journal goes.
        WriteAll(pair.tower, {0xc0});
    }
    EXPECT_FALSE(std::filesystem::exists(pair.Journal()));
    EXPECT_EQ(ReadAll(pair.tower), MsgPackEncode(SeededRecord(11)));

    int calls = 0;
    provider.WriteGroupAsync(pair.Entries(20), [&](bool written) {
        calls++;
        EXPECT_TRUE(written);
    });
    t.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(provider.LoadData<SampleSaveData>(pair.tower), SeededRecord(21));
}

// A file the group holds unchanged is left alone. While the journal stands, each save of its files
// rewrites it and flushes it and the folder, however many files changed; once it is settled, one
// changed file is replaced by itself.
TEST(MsgPackPersistenceProviderGroup, WritesOnlyTheFilesThatChanged)
{
    TestEngine t;
    MsgPackPersistenceProvider provider;
    const Pair pair(t.DataDir());
    ASSERT_TRUE(provider.WriteGroup(pair.Entries(10)));
    const auto records = [&pair](uint64_t coins, uint64_t tower) {
        return std::vector<Framework::SaveGroupEntry>{
            {pair.coins, MsgPackEncode(SeededRecord(coins))}, {pair.tower, MsgPackEncode(SeededRecord(tower))}};
    };

    struct Step
    {
        std::vector<Framework::SaveGroupEntry> entries;
        bool settleFirst;
        uint64_t renames;
        uint64_t syncs;
        bool journalStands;
    };

    // The steps build on one another, so their order matters. Step 1 changes coins only: the
    // journal and one file are renamed, and the two syncs go to the journal and the folder. Step 2
    // changes both files, which makes three renames for the same two syncs. Step 4 changes one
    // file while no journal stands, so one rename is enough. Step 5 changes both and starts a
    // journal again.
    const std::vector<Step> steps{
        {pair.Entries(10), false, 0, 0, true},
        {records(12, 11), false, 2, 2, true},
        {pair.Entries(20), false, 3, 2, true},
        // Settling flushes both files, the folder, and the folder again once the journal is gone.
        {pair.Entries(20), true, 0, 4, false},
        {records(22, 21), false, 1, 2, false},
        {pair.Entries(30), false, 3, 2, true},
    };
    for (size_t i = 0; i < steps.size(); i++)
    {
        // Read before settling, so that the four syncs of step 3 are counted; the unchanged group
        // written after it adds none.
        const Platform::AtomicFile::SyncCounts start = Platform::AtomicFile::Counts();
        if (steps[i].settleFirst)
        {
            MsgPackPersistenceProvider::SettleJournals();
        }
        ASSERT_TRUE(provider.WriteGroup(steps[i].entries)) << i;
        const Platform::AtomicFile::SyncCounts end = Platform::AtomicFile::Counts();
        EXPECT_EQ(end.renames - start.renames, steps[i].renames) << i;
        EXPECT_EQ(end.Syncs() - start.Syncs(), steps[i].syncs) << i;
        EXPECT_EQ(ReadAll(pair.coins), steps[i].entries[0].bytes) << i;
        EXPECT_EQ(ReadAll(pair.tower), steps[i].entries[1].bytes) << i;
        EXPECT_EQ(std::filesystem::exists(pair.Journal()), steps[i].journalStands) << i;
    }
}

// The files of a standing journal were never flushed themselves: when the machine loses them (a
// power cut), the next start puts them back from the journal, each with its newest record, also
// one saved by itself after the group.
TEST(MsgPackPersistenceProviderGroup, FilesLostBeforeTheirFlushComeBackFromTheStandingJournal)
{
    TempDir folder;
    const Pair pair(folder.Path());
    {
        TestEngine t({}, folder.Path());
        MsgPackPersistenceProvider provider;
        ASSERT_TRUE(provider.WriteGroup(pair.Entries(10)));
        // Saved alone while the journal stands, so the journal has to take record 40 in place of
        // the group's record 10. Otherwise the recovery would bring back the older coins.
        ASSERT_TRUE(provider.SaveData(SeededRecord(40), pair.coins));
    }
    WriteAll(pair.coins, {});
    std::filesystem::remove(pair.tower);

    TestEngine t({}, folder.Path());
    MsgPackPersistenceProvider provider;
    EXPECT_EQ(provider.LoadData<SampleSaveData>(pair.coins), SeededRecord(40));
    EXPECT_EQ(provider.LoadData<SampleSaveData>(pair.tower), SeededRecord(11));
    EXPECT_FALSE(std::filesystem::exists(pair.Journal()));
}

// A crash after the first file of a group: the next engine's first read completes the group.
TEST(MsgPackPersistenceProviderGroup, TheNextStartCompletesAGroupThatWasCutOff)
{
    TestEngine t;
    const Pair pair(t.DataDir());
    WriteAll(pair.coins, MsgPackEncode(SeededRecord(31)));
    WriteAll(pair.tower, MsgPackEncode(SeededRecord(1)));
    // Planted as a stopped process would leave it: the journal carries both records of the group,
    // 30 for coins and 31 for tower.
    WriteAll(pair.Journal(), MsgPackPersistenceProvider::EncodeJournal(pair.Entries(30)));
    CapturingLogSink log;
    MsgPackPersistenceProvider provider;
    // Loading one file completes the whole group: this call asks for tower, yet coins holds its
    // journal record afterwards too.
    EXPECT_EQ(provider.LoadData<SampleSaveData>(pair.tower), SeededRecord(31));
    EXPECT_EQ(provider.LoadData<SampleSaveData>(pair.coins), SeededRecord(30));
    EXPECT_FALSE(std::filesystem::exists(pair.Journal()));
    EXPECT_TRUE(log.Contains("Completed the save that was cut off"));
}

TEST(MsgPackPersistenceProviderGroup, ADamagedJournalIsSetAsideAndNeverReplayed)
{
    TestEngine t;
    const Pair pair(t.DataDir());
    WriteAll(pair.coins, MsgPackEncode(SeededRecord(1)));
    Bytes journal = MsgPackPersistenceProvider::EncodeJournal(pair.Entries(40));
    // Flips a single bit in the middle. The length and the first bytes stay right, so the damage
    // has to be found in the content.
    journal[journal.size() / 2] ^= 0x10;
    WriteAll(pair.Journal(), journal);
    CapturingLogSink log;
    MsgPackPersistenceProvider provider;
    // Coins still at seed 1 and no tower file show that nothing was applied, not even a part that
    // could still be read.
    EXPECT_EQ(provider.LoadData<SampleSaveData>(pair.coins), SeededRecord(1));
    EXPECT_FALSE(std::filesystem::exists(pair.tower));
    EXPECT_TRUE(log.Contains("Cannot complete the save that was cut off"));
    auto aside = pair.Journal();
    aside += ".corrupt";
    EXPECT_EQ(ReadAll(aside), journal);
    EXPECT_FALSE(std::filesystem::exists(pair.Journal()));
}

TEST(MsgPackPersistenceProviderGroup, DecodesOnlyWholeJournalsOfPlainSaveFileNames)
{
    const Pair pair("/anywhere");
    const Bytes good = MsgPackPersistenceProvider::EncodeJournal(pair.Entries(50));
    std::string error;
    const auto decoded = MsgPackPersistenceProvider::DecodeJournal(good, error);
    ASSERT_TRUE(decoded.has_value()) << error;
    ASSERT_EQ(decoded->size(), 2u);
    EXPECT_EQ((*decoded)[0].filename, "Economy_2.gd");
    EXPECT_EQ((*decoded)[1].bytes, MsgPackEncode(SeededRecord(51)));

    // Damage must make the whole journal invalid, since a partial list would let half a group be
    // replayed.
    for (const Testing::CorruptInput& input : Testing::MakeCorruptInputs(good))
    {
        EXPECT_FALSE(MsgPackPersistenceProvider::DecodeJournal(input.bytes, error).has_value()) << input.name;
    }
    // These journals are intact and fail only for the name they carry. A replay writes to the
    // names it finds, so a name that leads out of the folder, a hidden file, another file type or
    // a temporary must be refused.
    for (const std::string name : {"..", ".hidden.gd", "preferences.json", "Economy_2.gd.tmp", ""})
    {
        const std::vector<Framework::SaveGroupEntry> entries{{name, {0xc0}}};
        EXPECT_FALSE(
            MsgPackPersistenceProvider::DecodeJournal(MsgPackPersistenceProvider::EncodeJournal(entries), error)
                .has_value())
            << name;
    }
}
