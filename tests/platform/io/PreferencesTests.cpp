/*
 * Checks that preferences survive on disk and that a bad file costs neither the session nor its
 * own contents. A Preferences object loads its file when it is built and writes it on Save, so a
 * test plays a restart by building a second object on the same path. A file that cannot be read is
 * renamed with .corrupt added before a new one is saved. The fixture supplies a fresh folder and a
 * log capture that the tests share.
 */
#include "platform/app/Engine.h"
#include "platform/io/Preferences.h"
#include "support/TestEngine.h"

#include <fstream>
#include <limits>
#include <sys/stat.h>

#include <gtest/gtest.h>

using Platform::Preferences;
using Testing::CapturingLogSink;
using Testing::TempDir;

namespace {

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class PreferencesTest : public testing::Test
{
protected:
    std::filesystem::path File() const { return dir.Path() / "preferences.json"; }

    // Each test gets a new fixture object, and so an empty folder of its own.
    TempDir dir;
    // Already in place before the test body builds a Preferences, because load problems are logged
    // during construction.
    CapturingLogSink log;
};

struct CorruptPreferencesCase
{
    std::string name;
    std::string text;
};

void PrintTo(const CorruptPreferencesCase& c, std::ostream* os)
{
    *os << c.name;
}

// The parameter comes through WithParamInterface because PreferencesTest already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class PreferencesCorruptFile : public PreferencesTest, public testing::WithParamInterface<CorruptPreferencesCase>
{ };

} // namespace

TEST_F(PreferencesTest, KeepsIntsFloatsAndStringsAcrossRestarts)
{
    {
        Preferences preferences(File());
        preferences.SetInt("Count", -42);
        // 0.1f has no exact binary form, so the text written must have enough digits to give back
        // the very same float.
        preferences.SetFloat("Volume", 0.1f);
        // Written as a bare 2, this would come back as an int, and GetFloat answers its default
        // for ints.
        preferences.SetFloat("Whole", 2.0f);
        // The literal is split because a hex escape takes every hex digit that follows: \xad
        // directly before the letter a would be read as \xada.
        preferences.SetString(
            "Name",
            "Mar\xc3\xad"
            "a \"quoted\"");
        EXPECT_TRUE(preferences.IsDirty());
        ASSERT_TRUE(preferences.Save());
        EXPECT_FALSE(preferences.IsDirty());
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "preferences.json.tmp"));
    Preferences reloaded(File());
    EXPECT_EQ(reloaded.GetInt("Count"), -42);
    EXPECT_EQ(reloaded.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(reloaded.GetFloat("Whole"), 2.0f) << "a whole float stays a float";
    EXPECT_EQ(
        reloaded.GetString("Name"),
        "Mar\xc3\xad"
        "a \"quoted\"");
    EXPECT_FALSE(log.Contains("[ERROR]"));
}

TEST_F(PreferencesTest, SettingTheValuesItHoldsAsksForNoWrite)
{
    {
        Preferences preferences(File());
        preferences.SetInt("Count", 3);
        preferences.SetFloat("Volume", 0.1f);
        preferences.SetString("Name", "Reef");
        ASSERT_TRUE(preferences.Save());
    }
    Preferences reloaded(File());
    reloaded.SetInt("Count", 3);
    reloaded.SetFloat("Volume", 0.1f);
    reloaded.SetString("Name", "Reef");
    EXPECT_FALSE(reloaded.IsDirty()) << "a start that sets what is stored writes nothing";
    reloaded.SetFloat("Count", 3.0f);
    EXPECT_TRUE(reloaded.IsDirty()) << "another kind under the key is a change";
}

TEST_F(PreferencesTest, AnswersTheDefaultForMissingKeysAndOtherKinds)
{
    Preferences preferences(File());
    preferences.SetString("Text", "5");
    preferences.SetInt("Number", 5);
    EXPECT_EQ(preferences.GetInt("Missing", 3), 3);
    EXPECT_EQ(preferences.GetInt("Text", 3), 3);
    // Kinds are not converted: the key holds the int 5, so asking for a float gives the default
    // 1.5. In the same way the string "5" above is not parsed as an int.
    EXPECT_EQ(preferences.GetFloat("Number", 1.5f), 1.5f);
    EXPECT_EQ(preferences.GetString("Number", "none"), "none");
}

TEST_F(PreferencesTest, DeletedKeysStayDeletedAfterSaving)
{
    {
        Preferences preferences(File());
        preferences.SetInt("A", 1);
        preferences.SetInt("B", 2);
        // Puts A on disk first, so the second save has to remove a stored key and not merely leave
        // out a new one.
        preferences.Save();
        preferences.DeleteKey("A");
        EXPECT_FALSE(preferences.HasKey("A"));
        EXPECT_TRUE(preferences.HasKey("B"));
        preferences.Save();
    }
    Preferences reloaded(File());
    EXPECT_FALSE(reloaded.HasKey("A"));
    EXPECT_TRUE(reloaded.HasKey("B"));
    reloaded.DeleteAll();
    reloaded.Save();
    // A new object reads the file again, which shows that the deletion reached the disk and not
    // only memory.
    EXPECT_FALSE(Preferences(File()).HasKey("B"));
}

TEST_F(PreferencesTest, RefusesNonFiniteFloats)
{
    Preferences preferences(File());
    preferences.SetFloat("Volume", 0.5f);
    preferences.SetFloat("Volume", std::numeric_limits<float>::infinity());
    preferences.SetFloat("Other", std::numeric_limits<float>::quiet_NaN());
    // A refused value leaves the earlier one in place; it neither clears the key nor replaces it.
    EXPECT_EQ(preferences.GetFloat("Volume"), 0.5f);
    EXPECT_FALSE(preferences.HasKey("Other"));
    EXPECT_TRUE(log.Contains("Ignored a non-finite value"));
}

TEST_F(PreferencesTest, IgnoresStoredValuesOutsideTheKindsItKeeps)
{
    // 99999999999 is above the largest 32-bit int, 2147483647, and 1e300 is above the largest
    // float. A bool and a list are neither ints, floats nor strings.
    WriteText(File(), R"({"Good": 7, "Big": 99999999999, "Huge": 1e300, "Flag": true, "List": [1], "Name": "n"})");
    Preferences preferences(File());
    EXPECT_EQ(preferences.GetInt("Good"), 7);
    EXPECT_EQ(preferences.GetString("Name"), "n");
    for (const char* key : {"Big", "Huge", "Flag", "List"})
    {
        EXPECT_FALSE(preferences.HasKey(key)) << key;
    }
    // One message for each of the four rejected keys; the good entries beside them still load.
    EXPECT_EQ(log.Count("Ignored the preference"), 4u);
    EXPECT_TRUE(std::filesystem::exists(File())) << "a readable file is not set aside";
}

TEST_F(PreferencesTest, AFailedSaveIsReportedAndRetried)
{
    // A regular file stands where a folder is needed, so nothing can be created below it, whatever
    // rights the test runs with.
    const auto blocker = dir.Path() / "blocker";
    WriteText(blocker, "x");
    Preferences preferences(blocker / "preferences.json");
    preferences.SetInt("A", 1);
    EXPECT_FALSE(preferences.Save());
    // The values stay marked as unsaved after the failure, so a later Save still has something to
    // write.
    EXPECT_TRUE(preferences.IsDirty());
    EXPECT_TRUE(log.Contains("[ERROR][Preferences] Cannot save the preferences"));
}

TEST_F(PreferencesTest, APipeInTheFilesPlaceIsSetAsideWithoutBlocking)
{
    // Opening a pipe for reading normally waits for a writer, so a plain open in the constructor
    // would hang here.
    ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);
    Preferences preferences(File());
    EXPECT_TRUE(log.Contains("is not a file"));
    // symlink_status looks up the type without opening the pipe, so the check itself cannot block.
    EXPECT_EQ(
        std::filesystem::symlink_status(dir.Path() / "preferences.json.corrupt").type(),
        std::filesystem::file_type::fifo);
    preferences.SetInt("A", 1);
    ASSERT_TRUE(preferences.Save());
    EXPECT_EQ(Preferences(File()).GetInt("A"), 1);
}

TEST_F(PreferencesTest, AFileThatCannotBeSetAsideIsNeverWrittenOver)
{
    WriteText(File(), "{broken");
    // Takes all ten names, the plain .corrupt and .1 to .9, with folders that are not empty, so no
    // place is left to move the damaged file to.
    for (const std::string suffix : {"", ".1", ".2", ".3", ".4", ".5", ".6", ".7", ".8", ".9"})
    {
        std::filesystem::create_directories(dir.Path() / ("preferences.json.corrupt" + suffix) / "full");
    }
    Preferences preferences(File());
    preferences.SetInt("A", 1);
    // Saving would destroy the only copy of the damaged file, so it is refused while the values
    // stay usable in memory.
    EXPECT_FALSE(preferences.Save());
    EXPECT_EQ(ReadText(File()), "{broken");
    EXPECT_EQ(preferences.GetInt("A"), 1) << "the session goes on in memory";
}

TEST_F(PreferencesTest, TheEngineSavesThemWhenItShutsDown)
{
    // The clocks are declared outside the block because the engine is given their addresses and
    // must be gone before they are.
    Platform::ManualTimeSource time;
    Platform::ManualWallClock wall;
    {
        Platform::EngineOptions options;
        options.dataDir = dir.Path();
        options.timeSource = &time;
        options.wallClock = &wall;
        options.inlineWorker = true;
        Platform::Engine engine(std::move(options));
        // There is no Save call: the engine's destruction at the end of the block has to write the
        // value, into preferences.json in its data folder.
        engine.GetPreferences().SetString("Language", "en");
    }
    EXPECT_EQ(Preferences(File()).GetString("Language"), "en");
}

TEST_P(PreferencesCorruptFile, StartsEmptyAndKeepsTheFileAside)
{
    // The damaged text must be there before the Preferences is built, since that is when it is
    // read and set aside.
    WriteText(File(), GetParam().text);
    Preferences preferences(File());
    EXPECT_FALSE(preferences.HasKey("A"));
    EXPECT_TRUE(log.Contains("[ERROR][Preferences] Cannot read the preferences"));
    EXPECT_EQ(ReadText(dir.Path() / "preferences.json.corrupt"), GetParam().text);

    preferences.SetInt("A", 1);
    ASSERT_TRUE(preferences.Save());
    EXPECT_EQ(Preferences(File()).GetInt("A"), 1);
    // The new save goes to the original name and must leave the copy set aside untouched.
    EXPECT_EQ(ReadText(dir.Path() / "preferences.json.corrupt"), GetParam().text);
}

// The bytes FF and FE never occur in valid UTF-8. A hundred thousand open brackets would exhaust
// the stack of a parser that recursed without a limit. DeepButValid is well-formed JSON with 65
// arrays inside one another, so it is refused for its depth alone, and then even the plain "A": 1
// before it is not kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreferencesCorruptFile,
    testing::Values(
        CorruptPreferencesCase{"Empty", ""}, CorruptPreferencesCase{"Truncated", "{\"A\": 1, \"B\""},
        CorruptPreferencesCase{"NotAnObject", "[1, 2]"}, CorruptPreferencesCase{"InvalidUtf8", "{\"A\": \"\xff\xfe\"}"},
        CorruptPreferencesCase{"DeepNesting", std::string(100000, '[')},
        CorruptPreferencesCase{
            "DeepButValid", "{\"A\": 1, \"B\": " + std::string(65, '[') + std::string(65, ']') + "}"}),
    [](const testing::TestParamInfo<CorruptPreferencesCase>& p) { return p.param.name; });
