/*
 * Exercises cloud saving from single requests up to a whole game that uploads, plays on and
 * restores across boots. The provider tests answer the sign-in by hand, step the engine so that
 * the saved games service can reply, then read the vectors filled by the fixture's subscriptions.
 * The archive tests pack and restore temporary folders and compare file bytes, including damaged
 * archives and half-finished restores. The game tests join both halves: packed bytes travel
 * through the provider and back into the data folder, and a fresh boot must show the old balance.
 */
#include "framework/modules/ModuleInterfaces.h"
#include "framework/persistence/MsgPack.h"
#include "framework/persistence/MsgPackPersistenceProvider.h"
#include "services/cloudsave/CloudSaveArchive.h"
#include "services/cloudsave/CloudSaveModule.h"
#include "services/cloudsave/GamesServiceCloudSaveProvider.h"
#include "support/TestEngine.h"
#include "support/ZipBuilder.h"

#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace Services::CloudSave;
using Platform::ESavedGameStatus;

/// A games-service sign-in the test answers by hand.
class FakeConnection final : public Framework::IServiceConnection
{
public:
    Platform::Sink<Framework::EConnectState> OnConnectStateChange() override
    {
        return Platform::Sink<Framework::EConnectState>(_onChange);
    }

    bool IsConnected() const override { return state == Framework::EConnectState::Connected; }

    // Set-up here never signs in. The callback is run without a check, unlike in Connect(), so it
    // must not be empty.
    void Setup(Framework::Callback callback) override { callback(); }

    // Announces Connecting and runs the callback while no answer exists yet. Code that took this
    // callback for a finished sign-in would fail the tests; the outcome arrives later, through
    // Answer().
    void Connect(Framework::Callback callback) override
    {
        ++connects;
        state = Framework::EConnectState::Connecting;
        _onChange.Raise(state);
        if (callback)
        {
            callback();
        }
    }

    void Disconnect() override { Answer(Framework::EConnectState::Disconnected); }

    // The state is stored before the event is raised, so a listener that asks IsConnected() during
    // the notification already gets the new answer.
    void Answer(Framework::EConnectState answer)
    {
        state = answer;
        _onChange.Raise(answer);
    }

    // Public so that a test can start signed in by assigning it, which raises no event.
    Framework::EConnectState state = Framework::EConnectState::Disconnected;
    // Counts sign-in requests, which shows whether waiting operations share one.
    int connects = 0;

private:
    Platform::Event<Framework::EConnectState> _onChange;
};

// Member order matters here. Destruction runs in reverse, so the subscriptions go first, then the
// vectors their callbacks write to, then the provider, and after it the connection and the engine
// it was wired to.
class CloudSaveFixture : public testing::Test
{
protected:
    CloudSaveFixture()
    {
        _provider.SetGamesService(&_connection);
        Platform::SavedGamesOptions options;
        // A subfolder of the temporary folder, so that tests can look for the stored file directly
        // or put a second service on the same saves.
        options.folder = _cloud.Path() / "player";
        _provider.SetSavedGames(
            std::make_unique<Platform::SavedGamesService>(options, Engine().GetScheduler(), Engine().WallClock()));
        _saves = _provider.OnSave().Subscribe([this](bool ok, const CloudSaveMeta& meta) {
            saveAnswers.push_back({ok, meta});
        });
        // Each load adds an answer, but only the bytes of the latest one are kept.
        _loads =
            _provider.OnLoad().Subscribe([this](bool ok, const CloudSaveMeta& meta, const std::vector<uint8_t>& data) {
                loadAnswers.push_back({ok, meta});
                loadedData = data;
            });
        // The same split as for loads: the outcomes pile up, while the list of games is replaced
        // by each fetch.
        _fetches = _provider.OnFetch().Subscribe([this](bool ok, const std::vector<CloudSaveMeta>& games) {
            fetchAnswers.push_back(ok);
            fetched = games;
        });
        _deletes = _provider.OnDelete().Subscribe([this](bool ok) { deleteAnswers.push_back(ok); });
    }

    Platform::Engine& Engine() { return _engine.Engine(); }

    // Gives half a second of engine time to answers that come through the scheduler. Tests that
    // expect an answer at once leave this call out on purpose.
    void Settle() { _engine.Advance(0.5); }

    // Switches the network through the services file in the data folder. The temporary stream
    // closes at the end of the statement, so the file is complete before the next request can look
    // at it.
    void SetNetwork(bool reachable)
    {
        std::ofstream(_engine.DataDir() / "services.json")
            << (reachable ? R"({"network": true})" : R"({"network": false})");
    }

    Testing::TestEngine _engine;
    Testing::TempDir _cloud;
    FakeConnection _connection;
    GamesServiceCloudSaveProvider _provider;
    std::vector<std::pair<bool, CloudSaveMeta>> saveAnswers;
    std::vector<std::pair<bool, CloudSaveMeta>> loadAnswers;
    std::vector<bool> fetchAnswers;
    std::vector<bool> deleteAnswers;
    std::vector<CloudSaveMeta> fetched;
    std::vector<uint8_t> loadedData;

private:
    Platform::Subscription _saves;
    Platform::Subscription _loads;
    Platform::Subscription _fetches;
    Platform::Subscription _deletes;
};

TEST_F(CloudSaveFixture, OperationsWaitingForSignInEachAnswerOnce)
{
    _provider.SaveGame({"savedata", "Date: today", 0.0, 0.0f}, {1, 2, 3});
    _provider.FetchAllGames();
    // Two operations wait but only one Connect() was made: the second joins the sign-in already
    // under way.
    EXPECT_EQ(_connection.connects, 1);
    EXPECT_EQ(_provider.PendingSignIns(), 2u);

    _connection.Answer(Framework::EConnectState::Connected);
    Settle();
    // The exact count matters: an operation that stayed subscribed to the sign-in after its answer
    // could answer twice.
    ASSERT_EQ(saveAnswers.size(), 1u);
    EXPECT_TRUE(saveAnswers[0].first);
    EXPECT_EQ(saveAnswers[0].second.description, "Date: today");
    ASSERT_EQ(fetchAnswers.size(), 1u);

    // Loading after the sign-in proves that the bytes handed over while still signed out were kept
    // and stored, not just reported as saved.
    _provider.LoadGame("savedata");
    Settle();
    ASSERT_EQ(loadAnswers.size(), 1u);
    EXPECT_TRUE(loadAnswers[0].first);
    EXPECT_EQ(loadedData, (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(CloudSaveFixture, ARefusedSignInFailsEveryWaitingOperation)
{
    _provider.SaveGame({"savedata", "", 0.0, 0.0f}, {1});
    _provider.DeleteGame("savedata");
    // Created before the answer because the message is written while Answer() runs.
    Testing::CapturingLogSink log;
    _connection.Answer(Framework::EConnectState::Disconnected);
    // No engine time has passed since the refusal, so the waiting operations must fail inside
    // Answer() itself.
    ASSERT_EQ(saveAnswers.size(), 1u);
    EXPECT_FALSE(saveAnswers[0].first);
    EXPECT_EQ(deleteAnswers, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains("could not be reached"));
}

TEST_F(CloudSaveFixture, OfflineASaveFailsAtOnceWithAnEmptyRecord)
{
    SetNetwork(false);
    Testing::CapturingLogSink log;
    _provider.SaveGame({"savedata", "progress", 0.0, 0.0f}, {1});
    ASSERT_EQ(saveAnswers.size(), 1u);
    EXPECT_FALSE(saveAnswers[0].first);
    // The request was named "savedata", so an empty name shows that a failed save does not echo
    // the caller's record.
    EXPECT_TRUE(saveAnswers[0].second.name.empty());
    EXPECT_TRUE(log.Contains("There is not Internet connection"));
    // The network is checked before the sign-in; offline, no sign-in is even tried.
    EXPECT_EQ(_connection.connects, 0);
}

TEST_F(CloudSaveFixture, FetchReportsWholeSecondsAndTimePlayedFollowsTheLoadedGame)
{
    _connection.state = Framework::EConnectState::Connected;
    CloudSaveModule module;
    _provider.Setup(module);
    // The save is made at 90.7 seconds and must come back as 90, so the fraction is cut off;
    // rounding would give 91. Settling moves the clock to about 91.2 before the fetch, so 90 also
    // shows that the time belongs to the moment of the save.
    _engine.Advance(90.7, 0.1);
    _provider.SaveGame({"savedata", "", 0.0, 0.0f}, {9});
    Settle();
    _provider.FetchAllGames();
    Settle();
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0].totalTimePlayed, 90.0f);

    _provider.LoadGame("savedata");
    // Stops at the step that brings the answer. Settle() could let most of half a second more
    // count as time played, far beyond the 0.01 tolerance below.
    ASSERT_TRUE(_engine.StepUntil([this]() { return !loadAnswers.empty(); }));
    // Time played goes on from the loaded game's own.
    EXPECT_NEAR(_provider.TotalTimePlayed(), 90.0f, 0.01f);
    // Ten more seconds on top of the loaded 90 give 100; the tolerance of 0.2 allows for a step or
    // two of 0.1 around the load.
    _engine.Advance(10.0, 0.1);
    EXPECT_NEAR(_provider.TotalTimePlayed(), 100.0f, 0.2f);
}

TEST_F(CloudSaveFixture, DeletingReportsTheDeletionsOwnOutcome)
{
    _connection.state = Framework::EConnectState::Connected;
    // Nothing is stored under this name, so the first answer is false. The second deletion follows
    // a real save and answers true, which shows that the result is not simply that of reaching the
    // service.
    _provider.DeleteGame("never-saved");
    Settle();
    _provider.SaveGame({"savedata", "", 0.0, 0.0f}, {1});
    Settle();
    _provider.DeleteGame("savedata");
    Settle();
    EXPECT_EQ(deleteAnswers, (std::vector<bool>{false, true}));
    EXPECT_FALSE(fs::exists(_cloud.Path() / "player" / "savedata.savedgame"));
}

TEST_F(CloudSaveFixture, AFailingServiceAnswersWithItsStatus)
{
    _connection.state = Framework::EConnectState::Connected;
    Platform::SavedGamesOptions options;
    options.folder = _cloud.Path() / "player";
    options.fail = true;
    // Replaces the fixture's service while the provider's subscribers stay, so the failure still
    // reaches loadAnswers.
    _provider.SetSavedGames(
        std::make_unique<Platform::SavedGamesService>(options, Engine().GetScheduler(), Engine().WallClock()));
    Testing::CapturingLogSink log;
    _provider.LoadGame("savedata");
    Settle();
    ASSERT_EQ(loadAnswers.size(), 1u);
    EXPECT_FALSE(loadAnswers[0].first);
    EXPECT_TRUE(log.Contains("Error loading saved game: InternalError"));
}

TEST(SavedGamesService, RefusesNamesThatAreNotPlainFileNames)
{
    // A valid name becomes a file name in the saves folder. The cases cover a step to the parent,
    // a folder separator, a leading dot, an empty name and a backslash, which is refused even on
    // platforms where it does not separate folders.
    for (const char* name : {"../x", "a/b", ".hidden", "", "x\\y"})
    {
        EXPECT_FALSE(Platform::SavedGamesService::IsValidName(name)) << name;
    }
    EXPECT_TRUE(Platform::SavedGamesService::IsValidName("savedata"));
}

// --- The archive of the save files --------------------------------------------------------

std::vector<uint8_t> Record(int value)
{
    // Builds the content that the archive tests treat as a readable save: a two-element array of
    // the number and a short string. Different numbers give different bytes, so comparing a file
    // with Record(n) tells which version is on disk.
    Framework::MsgPackWriter writer;
    writer.ArrayHeader(2);
    writer.Int(value);
    writer.String("x");
    return writer.Bytes();
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    // Replaces what the file held. Binary mode keeps bytes that look like line ends unchanged, and
    // the stream closes with the statement, so the data can be read back right after.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators do not skip whitespace bytes, as formatted reading would. A missing
    // file gives an empty vector, so a comparison with a record fails instead of throwing.
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(CloudSaveArchive, PacksTheTopLevelSavesAndRestoresThem)
{
    Testing::TempDir data;
    WriteBytes(data.Path() / "Economy_2.gd", Record(1));
    WriteBytes(data.Path() / "Generators_2.gd", Record(2));
    // The two files that must stay out of the archive: one that is no save file, and below it a
    // save in a subfolder. Were folders searched and flattened, Nested_2.gd would turn up at the
    // top level after the restore.
    WriteBytes(data.Path() / "preferences.json", {'{', '}'});
    fs::create_directories(data.Path() / "cloud");
    WriteBytes(data.Path() / "cloud" / "Nested_2.gd", Record(3));

    std::vector<uint8_t> archive;
    std::string error;
    ASSERT_TRUE(CloudSaveArchive::Pack(data.Path(), archive, error)) << error;

    WriteBytes(data.Path() / "Economy_2.gd", Record(10));
    // Made after the copy: its feature was at its start in the copy.
    WriteBytes(data.Path() / "Missions_2.gd", Record(4));
    ASSERT_EQ(CloudSaveArchive::Restore(archive, data.Path(), error), ERestoreResult::Restored) << error;
    // A restore makes the set of saves match the copy, removing later ones too. Keeping this file
    // would mix newer progress with older. The preferences are not part of the set and stay.
    EXPECT_FALSE(fs::exists(data.Path() / "Missions_2.gd"));
    EXPECT_TRUE(fs::exists(data.Path() / "preferences.json"));
    EXPECT_EQ(ReadBytes(data.Path() / "Economy_2.gd"), Record(1));
    EXPECT_EQ(ReadBytes(data.Path() / "Generators_2.gd"), Record(2));
    EXPECT_FALSE(fs::exists(data.Path() / "Nested_2.gd"));
    EXPECT_FALSE(fs::exists(data.Path() / ".restore"));
}

struct HostileArchiveCase
{
    // Also serves as the test's name suffix, so it must be unique and hold only letters, digits
    // and underscores.
    std::string label;
    std::vector<uint8_t> bytes;
    ERestoreResult expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it, failures would print the raw bytes of the case.
void PrintTo(const HostileArchiveCase& c, std::ostream* out)
{
    *out << c.label;
}

class CloudSaveHostileArchive : public testing::TestWithParam<HostileArchiveCase>
{ };

TEST_P(CloudSaveHostileArchive, LeavesTheLiveSavesUntouched)
{
    Testing::TempDir root;
    // The live folder lies one level below the temporary root, so an entry named "../evil.gd" that
    // got through would land in the root, where the test looks for it.
    const fs::path data = root.Path() / "data";
    fs::create_directories(data);
    WriteBytes(data / "Economy_2.gd", Record(7));

    std::string error;
    EXPECT_EQ(CloudSaveArchive::Restore(GetParam().bytes, data, error), GetParam().expected);
    EXPECT_EQ(ReadBytes(data / "Economy_2.gd"), Record(7));
    EXPECT_FALSE(fs::exists(root.Path() / "evil.gd"));
    EXPECT_FALSE(fs::exists(data / ".restore"));
}

std::vector<HostileArchiveCase> HostileArchives()
{
    // Holds 99 where the live save holds 7, so content taken from one of these archives cannot
    // pass for the untouched file.
    const auto record = Record(99);
    const std::string good(record.begin(), record.end());
    auto truncated = Testing::ZipBuilder().Add("Economy_2.gd", good).Build();
    // A zip is read from its end record, 22 bytes when it has no comment. Cutting 30 bytes removes
    // that record and a piece of the directory before it.
    truncated.resize(truncated.size() - 30);
    // The cases fall into three groups. Broken containers are damaged archives. An entry that is
    // not exactly one record, even by one extra byte, makes the whole archive unreadable, also
    // when a good entry comes first. Entries with paths leading outside, or with the Unix link
    // mode 0120777 in place of a regular file's 0100644, do not count as saves, so nothing is left
    // to restore.
    return {
        {"Truncated", truncated, ERestoreResult::DamagedArchive},
        {"NotAnArchive", {1, 2, 3, 4}, ERestoreResult::DamagedArchive},
        {"CrcMismatch",
         Testing::ZipBuilder().Add({"Economy_2.gd", good, 0100644, 0xdeadbeef}).Build(),
         ERestoreResult::DamagedArchive},
        {"NotARecord",
         Testing::ZipBuilder().Add("Generators_2.gd", good).Add("Economy_2.gd", "not a record").Build(),
         ERestoreResult::UnreadableSaveFile},
        {"TrailingBytes",
         Testing::ZipBuilder().Add("Economy_2.gd", good + "x").Build(),
         ERestoreResult::UnreadableSaveFile},
        {"OnlyEscapes",
         Testing::ZipBuilder().Add("../evil.gd", good).Add("/tmp/evil.gd", good).Build(),
         ERestoreResult::NoSaveFiles},
        {"SymbolicLink",
         Testing::ZipBuilder().Add({"Economy_2.gd", "/etc/passwd", 0120777}).Build(),
         ERestoreResult::NoSaveFiles},
    };
}

INSTANTIATE_TEST_SUITE_P(
    Archives, CloudSaveHostileArchive, testing::ValuesIn(HostileArchives()),
    [](const testing::TestParamInfo<HostileArchiveCase>& caseInfo) { return caseInfo.param.label; });

TEST(CloudSaveArchive, ANextStartFinishesARestoreACrashCutShort)
{
    Testing::TempDir data;
    WriteBytes(data.Path() / "Economy_2.gd", Record(1));
    WriteBytes(data.Path() / "Generators_2.gd", Record(2));
    // The state a crash leaves after the journal was written and the first file moved.
    fs::create_directories(data.Path() / ".restore");
    // The first file has already been moved: live it holds 10, and it is gone from the staging
    // folder. The second still waits there with 20 while the live one holds 2.
    WriteBytes(data.Path() / "Economy_2.gd", Record(10));
    WriteBytes(data.Path() / ".restore" / "Generators_2.gd", Record(20));
    // The journal still names both files, so finishing must accept a listed file that is no longer
    // staged as already moved, not as an error.
    std::ofstream(data.Path() / ".restore-journal") << "Economy_2.gd\nGenerators_2.gd\n";

    CloudSaveArchive::CompletePendingRestore(data.Path());
    EXPECT_EQ(ReadBytes(data.Path() / "Economy_2.gd"), Record(10));
    EXPECT_EQ(ReadBytes(data.Path() / "Generators_2.gd"), Record(20));
    EXPECT_FALSE(fs::exists(data.Path() / ".restore-journal"));
    EXPECT_FALSE(fs::exists(data.Path() / ".restore"));
}

// A pending restore that leads out of the data folder was not left by a restore: it is refused,
// the saves stay as they are, and nothing outside is moved in.
TEST(CloudSaveArchive, APendingRestoreThatLeavesTheDataFolderIsRefused)
{
    struct Case
    {
        const char* what;
        // Runs once both folders exist, because the links it makes point from one into the other.
        std::function<void(const fs::path& data, const fs::path& outside)> stage;
        const char* journal;
    };

    const Case cases[] = {
        {"the staging folder is a link to an outside folder",
         [](const fs::path& data, const fs::path& outside) {
             fs::create_directory_symlink(outside, data / ".restore");
         },
         "Economy_2.gd\n"},
        {"a staged file is a link to an outside file",
         [](const fs::path& data, const fs::path& outside) {
             fs::create_directories(data / ".restore");
             // The staging folder is a real one here, so checking the folder alone would not be
             // enough; the staged file itself has to be looked at.
             fs::create_symlink(outside / "Economy_2.gd", data / ".restore" / "Economy_2.gd");
         },
         "Economy_2.gd\n"},
        {"the journal names a file outside",
         [](const fs::path& data, const fs::path&) { fs::create_directories(data / ".restore"); },
         "../outside/Economy_2.gd\nEconomy_2.gd\n"},
    };
    for (const Case& c : cases)
    {
        // All cases share one test body, so this is what names the failing one.
        SCOPED_TRACE(c.what);
        Testing::TempDir root;
        const fs::path data = root.Path() / "data";
        // A sibling of the data folder, which is where "../outside/Economy_2.gd" leads from there.
        const fs::path outside = root.Path() / "outside";
        fs::create_directories(data);
        fs::create_directories(outside);
        // The live save holds 7 and the outside file 66, so a file moved or followed in either
        // direction shows up in the comparisons.
        WriteBytes(data / "Economy_2.gd", Record(7));
        WriteBytes(outside / "Economy_2.gd", Record(66));
        c.stage(data, outside);
        std::ofstream(data / ".restore-journal") << c.journal;

        CloudSaveArchive::CompletePendingRestore(data);
        EXPECT_EQ(ReadBytes(data / "Economy_2.gd"), Record(7));
        EXPECT_EQ(ReadBytes(outside / "Economy_2.gd"), Record(66));
        EXPECT_FALSE(fs::exists(data / ".restore-journal"));
        // The next start has nothing left to refuse; what a link pointed at is still there.
        CloudSaveArchive::CompletePendingRestore(data);
        // Looks at the link itself. A plain exists() follows it, and would call a link left behind
        // absent if its target were gone.
        EXPECT_FALSE(fs::exists(fs::symlink_status(data / ".restore")));
        EXPECT_EQ(ReadBytes(data / "Economy_2.gd"), Record(7));
        EXPECT_EQ(ReadBytes(outside / "Economy_2.gd"), Record(66));
    }
}

} // namespace

#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsPersistenceManager.h"
#include "economy/generators/GeneratorsSettings.h"
#include "framework/modules/ModulesManager.h"
#include "framework/scenes/ScenesManager.h"
#include "support/HeadlessGame.h"

namespace {

// Asks the module registry anew on each call, because every boot builds its own game. It needs a
// booted game with this module, and the reference must not be kept past that host.
Economy::Generators::GeneratorsModule& Tower()
{
    return *dynamic_cast<Economy::Generators::GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
}

Economy::CurrencyController& Coins()
{
    return *Tower().Settings().PurchaseCurrency();
}

TEST(CloudSave, ARestoredCloudCopyIsThePlayersProgressAfterTheRelaunch)
{
    Testing::HeadlessGame game;
    Testing::TempDir cloud;
    FakeConnection connection;
    connection.state = Framework::EConnectState::Connected;
    // Builds a provider for each boot, since its scheduler and clock belong to that boot's engine.
    // The cloud folder and the connection are shared, so the copy outlives the session that
    // uploaded it.
    auto provider = [&](Platform::Engine& engine) {
        auto made = std::make_unique<GamesServiceCloudSaveProvider>();
        made->SetGamesService(&connection);
        Platform::SavedGamesOptions options;
        options.folder = cloud.Path();
        made->SetSavedGames(
            std::make_unique<Platform::SavedGamesService>(options, engine.GetScheduler(), engine.WallClock()));
        return made;
    };

    double saved = 0.0;
    {
        auto host = game.Boot();
        Coins().Add(1000.0);
        host->Step();
        // Read after the step, so that it includes whatever the step itself changed. The next boot
        // must show the same value, so quitting has to leave it on disk.
        saved = Coins().Value();
        Testing::HeadlessGame::Quit(*host);
    }
    {
        auto host = game.Boot();
        ASSERT_DOUBLE_EQ(Coins().Value(), saved);
        auto cloudSave = provider(host->GetEngine());
        std::vector<uint8_t> archive;
        std::string error;
        // Packed before more coins are added, which fixes the copy at the saved balance.
        ASSERT_TRUE(CloudSaveArchive::Pack(game.DataDir(), archive, error)) << error;
        bool done = false;
        auto subscription = cloudSave->OnSave().Subscribe([&](bool ok, const CloudSaveMeta&) {
            EXPECT_TRUE(ok);
            done = true;
        });
        cloudSave->SaveGame({"savedata", "Date: 2026-12-26", 0.0, 0.0f}, archive);
        // Bounds the wait to 20 steps, so a lost answer fails the test instead of hanging it.
        for (int i = 0; i < 20 && !done; ++i)
        {
            host->Step();
        }
        ASSERT_TRUE(done);

        Coins().Add(5000.0);
        host->Step();
        Testing::HeadlessGame::Quit(*host);
    }
    {
        auto host = game.Boot();
        // Makes sure the later progress really reached the disk, or the restore would have nothing
        // to undo. The limit of 4000 leaves slack below the 5000 added.
        ASSERT_GT(Coins().Value(), saved + 4000.0);
        auto cloudSave = provider(host->GetEngine());
        std::vector<uint8_t> downloaded;
        auto subscription =
            cloudSave->OnLoad().Subscribe([&](bool ok, const CloudSaveMeta&, const std::vector<uint8_t>& data) {
                // A failed assertion here leaves only the callback. The bytes then stay empty, and
                // the check after the loop ends the test.
                ASSERT_TRUE(ok);
                downloaded = data;
            });
        cloudSave->LoadGame("savedata");
        for (int i = 0; i < 20 && downloaded.empty(); ++i)
        {
            host->Step();
        }
        ASSERT_FALSE(downloaded.empty());
        // The coins and the tower saved together just before: their journal stands, and must not
        // come back over the restored files.
        ASSERT_EQ(Tower().Controller()->GetGenerator(0)->Upgrade(), Economy::EPurchaseResult::Bought);
        ASSERT_TRUE(Tower().Persistence()->Save());
        // Confirms the starting point: without a standing journal, the final balance would say
        // nothing about whether the journal is kept from returning.
        ASSERT_TRUE(fs::exists(game.DataDir() / std::string(Framework::MsgPackPersistenceProvider::kJournalName)));
        // More coins come in while the restore runs: locked saving keeps them off the disk.
        Coins().Add(777.0);
        EXPECT_EQ(CloudSaveModule::RestoreAndRelaunch(downloaded), ERestoreResult::Restored);
        EXPECT_TRUE(host->GetEngine().GetApplication().RelaunchRequested());
        // The relaunch is only requested so far, so the old game still runs a step with the 777
        // coins in memory. They must not be written over the restored files.
        host->Step();
    }
    auto host = game.Boot();
    // This boot plays the part of the relaunch. The 5000 coins, the price of the upgrade and the
    // 777 coins must all have left no trace.
    EXPECT_DOUBLE_EQ(Coins().Value(), saved);
}

TEST(CloudSave, ARefusedRestoreUnlocksSavingAndKeepsTheFiles)
{
    Testing::HeadlessGame game;
    auto host = game.Boot();
    Testing::CapturingLogSink log;
    // Starts with the signature of a zip entry but has no directory behind it, so a check of the
    // first bytes alone would accept it.
    const std::vector<uint8_t> garbage{'P', 'K', 3, 4, 0, 0};
    EXPECT_EQ(CloudSaveModule::RestoreAndRelaunch(garbage), ERestoreResult::DamagedArchive);
    EXPECT_FALSE(host->GetEngine().GetApplication().RelaunchRequested());
    // Saving is locked for a restore and has to be released when it is refused, or the game would
    // run on without keeping progress.
    EXPECT_FALSE(Framework::ScenesManager::CurrentModulesManager()->LockSaveGame());
    EXPECT_TRUE(log.Contains("The cloud copy was not restored"));
}

} // namespace
