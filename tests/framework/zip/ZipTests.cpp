/*
 * Packs and unpacks archives in temporary folders and checks both the files that appear and those
 * that must not. Ordinary archives come from Zip::Compress; ZipBuilder makes the ones with
 * duplicate names, outside paths, links or a wrong checksum, so that Decompress is tested apart
 * from the packer. The expected behaviour falls into two groups: an entry that would land outside
 * the target folder is skipped and the rest still unpacks, while a damaged archive or an exceeded
 * limit makes the whole call return false.
 */
#include "framework/zip/Zip.h"
#include "support/TestEngine.h"
#include "support/ZipBuilder.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Framework::Zip;
using Testing::ZipBuilder;

void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // caller goes on. Binary mode keeps line endings and byte counts unchanged.
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, so comparing with non-empty text also
// shows that the file exists.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    const std::string text = ReadText(path);
    return {text.begin(), text.end()};
}

/// Every regular file below `root`, as paths relative to it.
std::vector<std::string> FilesBelow(const fs::path& root)
{
    std::vector<std::string> files;
    // Throws when `root` does not exist. Linked folders are listed but not entered.
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        // is_regular_file follows links, so a link with a missing target would escape notice
        // without the second test.
        if (entry.is_regular_file() || entry.is_symlink())
        {
            files.push_back(fs::relative(entry.path(), root).string());
        }
    }
    // Directory order is unspecified; sorting lets the tests compare whole lists.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Zip, PacksBareNamesAndTheLaterOfTwoSameNamedEntriesWins)
{
    Testing::TempDir dir;
    WriteText(dir.Path() / "a" / "Economy_2.gd", "first");
    WriteText(dir.Path() / "b" / "Economy_2.gd", "second");
    WriteText(dir.Path() / "a" / "Generators_2.gd", std::string(5000, 'g'));
    // Already in the target folder, so unpacking must also overwrite an existing file.
    WriteText(dir.Path() / "out" / "Economy_2.gd", "old");
    const fs::path archive = dir.Path() / "savedata.zip";

    std::string error;
    // Both Economy_2.gd sources shrink to the same bare name, and the one listed later, "second",
    // has to win.
    ASSERT_TRUE(Zip::Compress(
        archive,
        {dir.Path() / "a" / "Economy_2.gd", dir.Path() / "b" / "Economy_2.gd", dir.Path() / "a" / "Generators_2.gd"},
        error))
        << error;
    ASSERT_TRUE(Zip::Decompress(ReadBytes(archive), dir.Path() / "out", error)) << error;

    EXPECT_EQ(FilesBelow(dir.Path() / "out"), (std::vector<std::string>{"Economy_2.gd", "Generators_2.gd"}));
    EXPECT_EQ(ReadText(dir.Path() / "out" / "Economy_2.gd"), "second");
    EXPECT_EQ(ReadText(dir.Path() / "out" / "Generators_2.gd"), std::string(5000, 'g'));
}

TEST(Zip, UnpackingTwoEntriesOfOneNameKeepsTheLater)
{
    Testing::TempDir dir;
    // Built by hand so that the unpacking side has to settle the duplicate, without help from the
    // packer.
    const auto bytes = ZipBuilder().Add("Economy_2.gd", "first").Add("Economy_2.gd", "second").Build();
    std::string error;
    ASSERT_TRUE(Zip::Decompress(bytes, dir.Path(), error)) << error;
    EXPECT_EQ(ReadText(dir.Path() / "Economy_2.gd"), "second");
}

TEST(Zip, AnEmptyListGivesAnEmptyArchive)
{
    Testing::TempDir dir;
    const fs::path archive = dir.Path() / "empty.zip";
    std::string error;
    ASSERT_TRUE(Zip::Compress(archive, {}, error)) << error;
    ASSERT_TRUE(Zip::Decompress(ReadBytes(archive), dir.Path() / "out", error)) << error;
    // The listing would throw on a missing folder, so the target must be created even when there
    // is nothing to unpack.
    EXPECT_TRUE(FilesBelow(dir.Path() / "out").empty());
}

TEST(Zip, AMissingSourceFailsAndLeavesNoArchive)
{
    Testing::TempDir dir;
    const fs::path archive = dir.Path() / "savedata.zip";
    std::string error;
    EXPECT_FALSE(Zip::Compress(archive, {dir.Path() / "missing.gd"}, error));
    EXPECT_FALSE(error.empty());
    // A half-written archive must not stay behind, where it could be taken for a complete one.
    EXPECT_FALSE(fs::exists(archive));
}

struct HostileEntryCase
{
    std::string label;
    ZipBuilder::Entry entry;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in failures instead of
// the raw bytes of the struct.
void PrintTo(const HostileEntryCase& c, std::ostream* out)
{
    *out << c.label;
}

class ZipHostileEntry : public testing::TestWithParam<HostileEntryCase>
{ };

TEST_P(ZipHostileEntry, IsSkippedAndNothingLandsOutsideTheFolder)
{
    Testing::TempDir dir;
    // Two levels below the temporary root, so that a file climbing out by one or two steps still
    // lands where the listing below can see it.
    const fs::path target = dir.Path() / "data" / "inner";
    fs::create_directories(target);
    const auto bytes = ZipBuilder().Add("Economy_2.gd", "safe").Add(GetParam().entry).Build();

    std::string error;
    // One bad entry does not fail the archive; the ordinary entry beside it must still come out.
    ASSERT_TRUE(Zip::Decompress(bytes, target, error)) << error;

    EXPECT_EQ(FilesBelow(dir.Path()), (std::vector<std::string>{"data/inner/Economy_2.gd"}));
}

// Backslashes and drive letters are refused on every platform, not just where they act as path
// syntax. The last case is a link by its mode, with the link's target as its content. The labels
// become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Names, ZipHostileEntry,
    testing::Values(
        HostileEntryCase{"ParentStep", {"../evil.gd", "x"}},
        HostileEntryCase{"DeepParentStep", {"sub/../../evil.gd", "x"}},
        HostileEntryCase{"Absolute", {"/tmp/evil.gd", "x"}}, HostileEntryCase{"DriveLetter", {"C:/evil.gd", "x"}},
        HostileEntryCase{"Backslashes", {"..\\evil.gd", "x"}},
        HostileEntryCase{"SymbolicLink", {"link.gd", "/etc/passwd", 0120777}}),
    [](const testing::TestParamInfo<HostileEntryCase>& caseInfo) { return caseInfo.param.label; });

TEST(Zip, AnEntryThroughALinkedFolderIsSkipped)
{
    Testing::TempDir dir;
    const fs::path target = dir.Path() / "target";
    fs::create_directories(target);
    fs::create_directories(dir.Path() / "elsewhere");
    // The entry name looks harmless here; it is the link already on disk that leads out of the
    // target, so checking the name alone would not catch it.
    fs::create_directory_symlink(dir.Path() / "elsewhere", target / "sub");

    std::string error;
    ASSERT_TRUE(Zip::Decompress(ZipBuilder().Add("sub/evil.gd", "x").Build(), target, error)) << error;
    EXPECT_FALSE(fs::exists(dir.Path() / "elsewhere" / "evil.gd"));
}

TEST(Zip, AFileLinkInTheFolderIsReplacedNotWrittenThrough)
{
    Testing::TempDir dir;
    const fs::path target = dir.Path() / "target";
    fs::create_directories(target);
    WriteText(dir.Path() / "outside.gd", "keep");
    // Opening this path for writing would follow the link and change outside.gd; the link itself
    // has to be replaced by a new file.
    fs::create_symlink(dir.Path() / "outside.gd", target / "Economy_2.gd");

    std::string error;
    ASSERT_TRUE(Zip::Decompress(ZipBuilder().Add("Economy_2.gd", "new").Build(), target, error)) << error;
    EXPECT_EQ(ReadText(dir.Path() / "outside.gd"), "keep");
    EXPECT_EQ(ReadText(target / "Economy_2.gd"), "new");
}

TEST(Zip, DamagedArchivesFail)
{
    Testing::TempDir dir;
    auto good = ZipBuilder().Add("Economy_2.gd", "some content").Build();
    auto truncated = good;
    // A zip keeps its directory at the end, so cutting off the second half removes what a reader
    // needs to find the entries.
    truncated.resize(truncated.size() / 2);
    // The last value replaces the checksum of the content, so the archive is well formed and fails
    // only when the data is verified.
    auto badCrc = ZipBuilder().Add({"Economy_2.gd", "some content", 0100644, 0x12345678}).Build();

    for (const auto* bytes : {&truncated, &badCrc})
    {
        // Declared inside the loop so that a message from the first archive cannot satisfy the
        // check for the second.
        std::string error;
        EXPECT_FALSE(Zip::Decompress(*bytes, dir.Path() / "out", error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(Zip::Decompress(std::vector<uint8_t>{'n', 'o', 'p', 'e'}, dir.Path() / "out", error));
}

TEST(Zip, LimitsStopABombAndAFloodOfEntries)
{
    Testing::TempDir dir;
    // Two megabytes of zeros compress to a few kilobytes.
    WriteText(dir.Path() / "zeros.gd", std::string(2 * 1024 * 1024, '\0'));
    const fs::path archive = dir.Path() / "bomb.zip";
    std::string error;
    ASSERT_TRUE(Zip::Compress(archive, {dir.Path() / "zeros.gd"}, error)) << error;
    // Shows that the archive really is small, so its own size gives no hint of the 2 MiB it
    // expands to.
    ASSERT_LT(fs::file_size(archive), 64u * 1024);

    Framework::ZipLimits limits;
    // Half the size of the entry. The call must fail and must not leave the part written before
    // the limit was hit.
    limits.maxEntryBytes = 1024 * 1024;
    EXPECT_FALSE(Zip::Decompress(ReadBytes(archive), dir.Path() / "bomb", error, limits));
    EXPECT_FALSE(fs::exists(dir.Path() / "bomb" / "zeros.gd"));

    ZipBuilder flood;
    for (int i = 0; i < 20; ++i)
    {
        flood.Add("f" + std::to_string(i) + ".gd", "x");
    }
    // Half of the 20 entries. Each holds one byte, so the entry size limit still in force cannot
    // be the cause of the failure.
    limits.maxEntries = 10;
    EXPECT_FALSE(Zip::Decompress(flood.Build(), dir.Path() / "flood", error, limits));
    // Refusing before or after creating the folder are both fine. The existence test comes first
    // because the listing throws on a missing folder.
    EXPECT_TRUE(!fs::exists(dir.Path() / "flood") || FilesBelow(dir.Path() / "flood").empty());
}

} // namespace
