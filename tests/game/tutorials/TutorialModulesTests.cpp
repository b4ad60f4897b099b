/*
 * Tests how a tutorial remembers that it is finished, from the stored bytes up to modules loaded
 * by a modules manager. The record tests decode and encode TutorialSaveData directly. The session
 * tests load each kind of tutorial in a new engine on the same folder, so the save file is the
 * only thing that passes from one session to the next. The last test covers a tutorial whose end
 * is already met when it starts.
 */
#include "app/GameTypes.h"
#include "framework/modules/ModulesManager.h"
#include "game/tutorials/TutorialModules.h"
#include "game/tutorials/TutorialSaveData.h"
#include "support/AlwaysMet.h"
#include "support/CorruptInputs.h"
#include "support/TestEngine.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;
using Game::Tutorials::TutorialSaveData;

/// One stored form of the record and what it reads as.
struct RecordCase
{
    const char* name;
    Bytes bytes;
    // The expected result; its opposite is what the record holds before decoding.
    bool complete;
};

// Found by GoogleTest through the argument's type, so a failing case is shown by name and not as
// raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os)
{
    *os << c.name;
}

class TutorialRecordBytes : public ::testing::TestWithParam<RecordCase>
{ };

TEST_P(TutorialRecordBytes, ReadsAsFinishedOnlyWhenItsFirstElementIsTrue)
{
    // Starts from the opposite of the expected value, so a decode that left the field alone would
    // fail. For "Nil" the record starts as finished and must read as not finished.
    TutorialSaveData record{!GetParam().complete};
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(GetParam().bytes), record));
    EXPECT_EQ(record.isComplete, GetParam().complete);
}

// In MessagePack 0x91 opens an array of one element, 0xc3 is true and 0xc2 false. The longer
// record, 0x93, has two more elements after the boolean, which must be skipped without an error.
// An empty array and nil hold no boolean and read as not finished.
INSTANTIATE_TEST_SUITE_P(
    TutorialSaveData, TutorialRecordBytes,
    ::testing::Values(
        RecordCase{"Finished", {0x91, 0xc3}, true}, RecordCase{"NotFinished", {0x91, 0xc2}, false},
        RecordCase{"NewerWithMoreElements", {0x93, 0xc3, 0x07, 0xa1, 'x'}, true},
        RecordCase{"EmptyArray", {0x90}, false}, RecordCase{"Nil", {0xc0}, false}));

TEST(TutorialSaveData, IsWrittenAsOneBooleanInAnArrayAndSurvivesCorruptInputs)
{
    EXPECT_EQ(Framework::MsgPackEncode(TutorialSaveData{true}), (Bytes{0x91, 0xc3}));
    EXPECT_EQ(Framework::MsgPackEncode(TutorialSaveData{false}), (Bytes{0x91, 0xc2}));
    Testing::ExpectSurvivesCorruptInputs(TutorialSaveData{true});
}

/// One of the seven tutorials: its module and settings types, as the assets name them.
struct TutorialKind
{
    const char* module;
    const char* settings;
};

void PrintTo(const TutorialKind& kind, std::ostream* os)
{
    *os << kind.module;
}

/// A tutorial module "Tutorial" (saved as "Tutorial_2.gd") in a modules manager of its own; each
/// `Session` is a new process on the same folder.
class TutorialModuleSessions : public ::testing::TestWithParam<TutorialKind>
{
protected:
    // The manager goes before the engine because it holds a module that was loaded from the
    // engine's resources. Session takes them down in the same order.
    ~TutorialModuleSessions() override
    {
        manager.reset();
        engine.reset();
    }

    // Ends the running session, if there is one, and starts the next on the same folder. A failed
    // ASSERT in here only leaves this function; the calling test goes on.
    void Session()
    {
        manager.reset();
        engine.reset();
        engine = std::make_unique<Testing::TestEngine>(Testing::TestEngine::Options{}, data.Path());
        // The sources below name their types as text, so the types must be registered before the
        // module is loaded.
        App::RegisterGameTypes(engine->Engine());
        auto& resources = engine->Engine().GetResources();
        resources.AddSource("TidemoorPersistenceProvider", R"({"type": "TidemoorPersistenceProvider", "fields": {}})");
        resources.AddSource(
            "TutorialSettings",
            std::string(R"({"type": ")") + GetParam().settings
                + R"(", "fields": {"_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2"}})");
        resources.AddSource(
            "Tutorial",
            std::string(R"({"type": ")") + GetParam().module + R"(", "fields": {"_settings": "TutorialSettings"}})");
        module = resources.Load<Framework::TutorialModule>("Tutorial");
        ASSERT_NE(module, nullptr);
        initialized = 0;
        completed = 0;
        // Subscribed before the manager loads, since a tutorial can start during the load and that
        // event would be missed. The counters are cleared above, so they count this session only.
        initialize = module->OnInitialize().Subscribe([this]() { initialized++; });
        complete = module->OnComplete().Subscribe([this]() { completed++; });
        manager = std::make_unique<Framework::ModulesManager>();
        manager->SetItems({}, {}, {}, {module});
        manager->Load();
        ASSERT_TRUE(engine->StepUntil([&] { return manager->IsLoaded(); }));
    }

    std::filesystem::path File() const { return data.Path() / "Tutorial_2.gd"; }

    // A missing file gives nullopt and an empty one gives an empty vector, so a test can tell
    // "never written" from "written with nothing".
    std::optional<Bytes> FileBytes() const
    {
        std::ifstream in(File(), std::ios::binary);
        if (!in)
        {
            return std::nullopt;
        }
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void WriteFile(const Bytes& bytes) const
    {
        // Opening an ofstream this way empties an existing file, so the bytes given become its
        // whole content.
        std::ofstream out(File(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    Testing::TempDir data;
    std::unique_ptr<Testing::TestEngine> engine;
    std::unique_ptr<Framework::ModulesManager> manager;
    Framework::TutorialModule* module = nullptr;
    int initialized = 0;
    int completed = 0;
    Platform::Subscription initialize;
    Platform::Subscription complete;
};

TEST_P(TutorialModuleSessions, RunsUntilCompletedAndNeverAgain)
{
    Session();
    EXPECT_FALSE(module->IsCompleted());
    EXPECT_TRUE(module->IsInitialized()) << "no init condition: it runs as the load chain reaches it";
    EXPECT_EQ(initialized, 1);
    EXPECT_FALSE(FileBytes().has_value()) << "nothing is written before the end";

    module->Complete();
    EXPECT_EQ(completed, 1);
    // The completed event has come by the time Complete returns, but the file is looked at only
    // after a step of the engine.
    engine->Step();
    EXPECT_EQ(FileBytes(), (Bytes{0x91, 0xc3}));

    Session();
    // The new module knows this from the two bytes of the file alone, as the engine, manager and
    // module of the first session are gone.
    EXPECT_TRUE(module->IsCompleted());
    EXPECT_FALSE(module->IsInitialized()) << "a finished tutorial is stopped at its start";
    EXPECT_EQ(initialized, 0);

    // A file that says "not finished" runs it again.
    WriteFile({0x91, 0xc2});
    Session();
    EXPECT_FALSE(module->IsCompleted());
    EXPECT_EQ(initialized, 1);
}

// The same three sessions run for each kind, so a new tutorial module is covered by adding its
// pair of type names here.
INSTANTIATE_TEST_SUITE_P(
    Tutorials, TutorialModuleSessions,
    ::testing::Values(
        TutorialKind{"GeneralImprovementsTutorialModule", "GeneralImprovementsTutorialSettings"},
        TutorialKind{"AutoCollectTutorialModule", "AutoCollectTutorialSettings"},
        TutorialKind{"CollectTutorialModule", "CollectTutorialSettings"},
        TutorialKind{"PurchaseGeneratorTutorialModule", "PurchaseGeneratorTutorialSettings"},
        TutorialKind{"UpgradeGeneratorTutorialModule", "UpgradeGeneratorTutorialSettings"},
        TutorialKind{"MissionsTutorialModule", "MissionsTutorialSettings"},
        TutorialKind{"PrestigeTutorialModule", "PrestigeTutorialSettings"}));

// A player who already meets the missions tutorial's end never sees it: it is saved as finished
// as it starts and its controller is never started.
TEST(MissionsTutorialModule, AnEndAlreadyMetCompletesItBeforeItRuns)
{
    // Declared before the engine, and the engine before the manager: locals are destroyed in
    // reverse order, so the manager goes first and the folder last.
    Testing::TempDir data;
    Testing::TestEngine engine(Testing::TestEngine::Options{}, data.Path());
    App::RegisterGameTypes(engine.Engine());
    auto& resources = engine.Engine().GetResources();
    resources.AddSource("TidemoorPersistenceProvider", R"({"type": "TidemoorPersistenceProvider", "fields": {}})");
    resources.AddSource(
        "MissionsTutorialSettings",
        R"({"type": "MissionsTutorialSettings", "fields": {"_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2"}})");
    resources.AddSource(
        "MissionsTutorial",
        R"({"type": "MissionsTutorialModule", "fields": {"_settings": "MissionsTutorialSettings"}})");
    auto* module = resources.Load<Game::Tutorials::MissionsTutorialModule>("MissionsTutorial");
    ASSERT_NE(module, nullptr);
    // Set between loading the module and the manager's Load, so the end is already met when the
    // tutorial is about to start.
    module->Settings().SetCompletedCondition(std::make_unique<Testing::AlwaysMet>());
    int initialized = 0;
    int completed = 0;
    auto onInitialize = module->OnInitialize().Subscribe([&]() { initialized++; });
    auto onComplete = module->OnComplete().Subscribe([&]() { completed++; });
    Framework::ModulesManager manager;
    manager.SetItems({}, {}, {}, {module});
    manager.Load();
    ASSERT_TRUE(engine.StepUntil([&] { return manager.IsLoaded(); }));
    engine.Step();
    EXPECT_TRUE(module->IsCompleted());
    EXPECT_EQ(completed, 1);
    // Completed once but not initialized at all: the end is noticed before the start, not right
    // after it.
    EXPECT_EQ(initialized, 0);
    EXPECT_FALSE(module->IsInitialized());
    // Read after the extra step above. The file must hold the same finished record that a tutorial
    // played to its end writes.
    std::ifstream in(data.Path() / "MissionsTutorial_2.gd", std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), (Bytes{0x91, 0xc3}));
}

} // namespace
