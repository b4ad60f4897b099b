/*
 * Exercises file reads and replacing writes in a real temporary folder, checking what is refused,
 * what stays on disk and how many syncs are made. The local text helpers use plain streams, so
 * contents are prepared and checked without the code under test. A parameterized suite puts
 * something other than a regular file at a path and expects the read to fail; the remaining tests
 * cover links, leftover temporaries, moving a damaged file aside and save rounds. The sync
 * counters do not belong to one test, so the round tests take a snapshot first and compare
 * differences.
 */
#include "platform/io/AtomicFile.h"
#include "support/TestEngine.h"

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace AtomicFile = Platform::AtomicFile;
using Testing::TempDir;

namespace {

using Bytes = std::vector<uint8_t>;

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Hands over the path with ".tmp" added as the prefix for temporary names, so a save of
// Economy_2.gd works with names that begin with Economy_2.gd.tmp.
bool Write(const std::filesystem::path& path, const std::string& text, std::string& error)
{
    // The span only views the text, which the caller keeps alive until the write returns.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    std::filesystem::path prefix = path;
    prefix += ".tmp";
    return AtomicFile::Write(path, prefix, bytes, error);
}

struct NotAFileCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    std::string name;
    /// Puts something that is not a regular file at the path.
    void (*make)(const std::filesystem::path& path);
};

// GoogleTest finds this overload through the argument's namespace and prints the name in place of
// the raw bytes of the struct.
void PrintTo(const NotAFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class AtomicFileNotAFile : public testing::TestWithParam<NotAFileCase>
{ };

} // namespace

// A named pipe would block the open for ever; a reader must answer at once with an error.
TEST_P(AtomicFileNotAFile, FailsAtOnceWithoutBlocking)
{
    TempDir dir;
    const auto path = dir.Path() / "Economy_2.gd";
    GetParam().make(path);
    // The read runs on its own thread so that a blocked open shows up as a timeout here and does
    // not hang the whole run. The path is captured by reference, so the thread has to finish
    // before this test returns.
    auto read = std::async(std::launch::async, [&path]() {
        Bytes out;
        std::string error;
        const auto result = AtomicFile::Read(path, 1024, out, error);
        return std::make_pair(result, error);
    });
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
    {
        // Unblock the reader so that the test can end, then fail.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        // A non-blocking open for writing succeeds on a pipe only while a reader has it open.
        // Closing it again gives that reader end of file, which lets it return.
        if (fd >= 0)
        {
            ::close(fd);
        }
        // FAIL returns from the test, so the reader must be done with the path before that.
        read.wait();
        FAIL() << "the read blocked";
    }
    const auto [result, error] = read.get();
    EXPECT_EQ(result, AtomicFile::EReadResult::Failed);
    // The message has to name the path, or a log line could not tell which file was refused.
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicFileNotAFile,
    testing::Values(
        NotAFileCase{
            "NamedPipe",
            [](const std::filesystem::path& p) {
                ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
            }},
        NotAFileCase{
            "Folder",
            [](const std::filesystem::path& p) {
                std::filesystem::create_directory(p);
            }},
        NotAFileCase{
            "SymbolicLink",
            [](const std::filesystem::path& p) {
                // The target is a readable regular file, so the failure can only come from the
                // link itself.
                WriteText(p.parent_path() / "elsewhere", "x");
                std::filesystem::create_symlink(p.parent_path() / "elsewhere", p);
            }}),
    [](const testing::TestParamInfo<NotAFileCase>& p) { return p.param.name; });

TEST(AtomicFile, FollowsALinkOnlyWhenAsked)
{
    TempDir dir;
    WriteText(dir.Path() / "target.json", "{}");
    std::filesystem::create_symlink(dir.Path() / "target.json", dir.Path() / "link.json");
    Bytes out;
    std::string error;
    EXPECT_EQ(
        AtomicFile::Read(dir.Path() / "link.json", 1024, out, error, AtomicFile::ELinks::Follow),
        AtomicFile::EReadResult::Read);
    EXPECT_EQ(out, (Bytes{'{', '}'}));
}

// Whatever holds the old fixed temporary name (a folder, a pipe, a link to another file) neither
// blocks the save nor receives its bytes.
TEST(AtomicFile, WritesWhateverHoldsTheTemporaryName)
{
    TempDir dir;
    const auto path = dir.Path() / "Generators_2.gd";
    std::filesystem::create_directory(dir.Path() / "Generators_2.gd.tmp");
    WriteText(dir.Path() / "victim", "keep");
    std::string error;
    ASSERT_TRUE(Write(path, "new", error)) << error;
    EXPECT_EQ(ReadText(path), "new");
    // The first write created the file; this one has to replace an existing one while the folder
    // still holds the .tmp name.
    ASSERT_TRUE(Write(path, "newer", error)) << error;
    EXPECT_EQ(ReadText(path), "newer");
    EXPECT_EQ(ReadText(dir.Path() / "victim"), "keep");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "Generators_2.gd.tmp"));
}

TEST(AtomicFile, TheFirstWriteRemovesTemporariesAKilledRunLeft)
{
    TempDir dir;
    const auto path = dir.Path() / "Prestige_2.gd";
    // The suffix decides what is removed: a1B2c3 has six characters and goes, while notours has
    // seven and must survive.
    WriteText(dir.Path() / "Prestige_2.gd.tmp.a1B2c3", "torn");
    WriteText(dir.Path() / "Prestige_2.gd.tmp.notours", "someone else's");
    std::string error;
    ASSERT_TRUE(Write(path, "record", error)) << error;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Prestige_2.gd", "Prestige_2.gd.tmp.notours"}));
}

TEST(AtomicFile, MovesAsideUnderTheNextNameWhenAFolderHoldsTheFirst)
{
    TempDir dir;
    const auto path = dir.Path() / "Economy_2.gd";
    const auto aside = dir.Path() / "Economy_2.gd.corrupt";
    WriteText(path, "damaged");
    // The inner folder keeps the first name from being empty, so it can be neither replaced nor
    // simply removed, and the file goes to .corrupt.1.
    std::filesystem::create_directories(aside / "full");
    std::string error;
    ASSERT_TRUE(AtomicFile::MoveAside(path, aside, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReadText(dir.Path() / "Economy_2.gd.corrupt.1"), "damaged");
}

// Saves made together are flushed together: each file once, the folder once when the last open
// round ends, however many rounds are nested. Outside a round every write is durable by itself.
TEST(AtomicFile, ARoundFlushesItsFolderOnceWhenTheLastRoundEnds)
{
    TempDir dir;
    std::string error;
    const AtomicFile::SyncCounts start = AtomicFile::Counts();
    {
        AtomicFile::SaveRound outer;
        {
            // This round ends while the outer one is still open, so its end must not flush the
            // folder; the folder count is still 0 after the third write.
            AtomicFile::SaveRound inner;
            ASSERT_TRUE(Write(dir.Path() / "Economy_2.gd", "coins", error)) << error;
            ASSERT_TRUE(Write(dir.Path() / "Generators_2.gd", "tower", error)) << error;
        }
        ASSERT_TRUE(Write(dir.Path() / "Prestige_2.gd", "prestige", error)) << error;
        const AtomicFile::SyncCounts during = AtomicFile::Counts();
        // Each of the three writes syncs its own file at once; only the folder sync waits.
        EXPECT_EQ(during.files - start.files, 3u);
        EXPECT_EQ(during.folders - start.folders, 0u);
        EXPECT_EQ(ReadText(dir.Path() / "Generators_2.gd"), "tower") << "in place before the round ends";
    }
    const AtomicFile::SyncCounts afterRound = AtomicFile::Counts();
    // All three files lie in one folder, so three renames share a single folder sync.
    EXPECT_EQ(afterRound.folders - start.folders, 1u);
    EXPECT_EQ(afterRound.renames - start.renames, 3u);

    ASSERT_TRUE(Write(dir.Path() / "Prestige_2.gd", "alone", error)) << error;
    const AtomicFile::SyncCounts alone = AtomicFile::Counts();
    // One sync for the file and one for its folder.
    EXPECT_EQ(alone.Syncs() - afterRound.Syncs(), 2u);
}

// A file rewritten whole many times in a round (a schedule posted entry by entry) is written once,
// with its last content, when the round ends; outside a round each write is made at once.
TEST(AtomicFile, ARoundWritesOnlyTheLastContentAskedForAFile)
{
    TempDir dir;
    const auto path = dir.Path() / "notifications.json";
    const auto bytes = [](const std::string& text) {
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    };
    const std::string first = "[1]";
    const std::string second = "[1, 2]";
    std::string error;
    const AtomicFile::SyncCounts start = AtomicFile::Counts();
    {
        // The round lasts as long as this object, so the counts are taken after the closing brace,
        // when the delayed write has been made.
        const AtomicFile::SaveRound round;
        ASSERT_TRUE(AtomicFile::WriteLatest(path, dir.Path() / "notifications.json.tmp", bytes(first), error));
        ASSERT_TRUE(AtomicFile::WriteLatest(path, dir.Path() / "notifications.json.tmp", bytes(second), error));
        // Both calls have succeeded, yet nothing is on disk. Write differs here: even inside a
        // round it puts the file in place at once.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    const AtomicFile::SyncCounts end = AtomicFile::Counts();
    EXPECT_EQ(ReadText(path), second);
    EXPECT_EQ(end.renames - start.renames, 1u);
    // Two requests cost one file sync and one folder sync, the same as a single write outside a
    // round.
    EXPECT_EQ(end.Syncs() - start.Syncs(), 2u);

    ASSERT_TRUE(AtomicFile::WriteLatest(path, dir.Path() / "notifications.json.tmp", bytes(first), error)) << error;
    EXPECT_EQ(ReadText(path), first);
}
