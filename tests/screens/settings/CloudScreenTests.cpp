/*
 * Plays the settings' cloud panel against a local games service: saving, deleting, loading,
 * dismissed confirmations, failures and damaged copies. The fixture boots a game over one data
 * folder, opens the panel and presses an action with its confirmation; the tests then read the
 * panel's terms and compare the files on disk. Some tests put a copy in the cloud through the
 * provider directly, to get contents that the panel itself wouldn't upload. The service's
 * behaviour is set by writing services.json into the data folder. Save files are compared by name
 * and bytes, so a failed action must leave them exactly as they were.
 */
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "framework/modules/ModulesManager.h"
#include "framework/persistence/PersistenceManager.h"
#include "framework/scenes/ScenesManager.h"
#include "framework/timers/DateTime.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/io/ZipArchive.h"
#include "platform/services/SavedGamesService.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/settings/CloudScreen.h"
#include "services/cloudsave/CloudSaveModule.h"
#include "support/HeadlessGame.h"
#include "support/TestEngine.h"
#include "support/ZipBuilder.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Platform::UI::EClickResult;
using Platform::UI::UiTestHooks;
using Screens::Settings::CloudScreen;

constexpr const char* kCloud = "Screens/SettingsCloudView/SettingsCloud/";

std::string Node(const std::string& path)
{
    return std::string(kCloud) + path;
}

Platform::UI::NodeState Read(const std::string& path)
{
    // A missing node is reported as a failure, and a default state is returned so that the caller
    // can go on reading its fields.
    const auto state = UiTestHooks::Read(Node(path));
    EXPECT_TRUE(state.has_value()) << path;
    return state.value_or(Platform::UI::NodeState{});
}

bool WaitingShown()
{
    Game::ScreenView* waiting = Game::ScreenView::Find("Waiting");
    return waiting != nullptr && waiting->IsVisible();
}

// Looked up on each call, because a reboot replaces the modules and a reference kept from before
// would point into the old game.
Economy::CurrencyController& Coins()
{
    auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
    EXPECT_NE(economy, nullptr);
    return *economy->GetCurrency("Coins");
}

Services::CloudSave::ICloudSaveProvider& Provider()
{
    auto* module = dynamic_cast<Services::CloudSave::CloudSaveModule*>(Framework::ModulesManager::Get("CloudSave"));
    EXPECT_TRUE(module != nullptr && module->Controller() != nullptr) << "the main scene lists the cloud save";
    return *module->Controller();
}

/// The files of a folder by name, with their bytes; with `extension`, only those.
std::map<std::string, std::vector<uint8_t>> Files(const fs::path& folder, const std::string& extension = {})
{
    // The map is ordered by name and holds the bytes, so two snapshots are equal only when the
    // same files have the same contents. Subfolders aren't entered.
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::directory_iterator(folder))
    {
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
        {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] =
                std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
    }
    return files;
}

// Limited to the .gd files, so the archive and services.json in the same folder don't affect the
// comparisons.
std::map<std::string, std::vector<uint8_t>> SaveFiles(const fs::path& folder)
{
    return Files(folder, ".gd");
}

/// A player past the tutorials, signed in to the local games service, on the settings' cloud panel.
class CloudPanel : public ::testing::Test
{
protected:
    void SetUp() override { Boot(); }

    void Boot()
    {
        // The old host has to be gone before the new one starts on the same data folder. Assigning
        // alone would boot the new one first and only then destroy the old.
        host.reset();
        host = game.Boot();
        ASSERT_TRUE(host);
        Settle();
    }

    void Open()
    {
        ASSERT_EQ(UiTestHooks::Click("SettingsButton/SettingsLink"), EClickResult::Clicked);
        host->RunFor(0.6);
        ASSERT_EQ(UiTestHooks::Click("Screens/SettingsView/Settings/Panel/Cloud"), EClickResult::Clicked)
            << "the cloud needs the games service signed in";
        // Only a moment passes here, so the tests call Settle before they read what the service
        // answered.
        host->RunFor(0.05);
    }

    CloudScreen* Panel() const
    {
        Game::ScreenView* view = Game::ScreenView::Find("SettingsCloud");
        return view != nullptr ? view->ScreenAs<CloudScreen>() : nullptr;
    }

    /// Presses an action and confirms it (or, with `confirm` false, closes the confirmation).
    void Act(const std::string& button, const std::string& confirmation, bool confirm = true)
    {
        // The wait lets the confirmation open before it is answered. No frame runs after the
        // answer, so the caller decides how long the action itself gets.
        ASSERT_EQ(UiTestHooks::Click(Node("Panel/" + button)), EClickResult::Clicked) << button;
        host->RunFor(0.6);
        const std::string answer = confirm ? "/ConfirmContent/ConfirmYes" : "/ConfirmContent/ConfirmNo";
        ASSERT_EQ(UiTestHooks::Click(Node(confirmation + answer)), EClickResult::Clicked) << confirmation;
    }

    void Settle() { host->RunFor(1.0); }

    // Declared before the host, so the game outlives it when the fixture is destroyed.
    Testing::HeadlessGame game;
    std::unique_ptr<App::GameHost> host;
};

TEST_F(CloudPanel, SaveFillsThePanelAndDeleteEmptiesIt)
{
    Open();
    Settle();
    EXPECT_EQ(Read("Panel/Info").term, "Cloud_SavedGame_Empty");
    EXPECT_FALSE(Read("Panel/Load").enabled);

    Act("Save", "ConfirmSave");
    std::vector<std::string> saves;
    // Listed straight after the confirming tap, before more frames run and could change the
    // folder. The map hands the names over in sorted order.
    for (const auto& [name, bytes] : SaveFiles(game.DataDir()))
    {
        saves.push_back(name);
    }
    Settle();
    EXPECT_FALSE(WaitingShown());
    const auto info = Read("Panel/Info");
    EXPECT_EQ(info.term, "Cloud_SavedGame");
    const std::string description = info.parameters.count("SAVED_GAME") ? info.parameters.at("SAVED_GAME") : "";
    // A match searched for only at position 0 means that the text starts with these words.
    EXPECT_EQ(description.rfind("Date: ", 0), 0u) << description;
    EXPECT_NE(description.find("\nTime played: "), std::string::npos) << description;
    EXPECT_NE(description.find("\nDevice: "), std::string::npos) << description;
    EXPECT_TRUE(Read("Panel/Load").enabled) << "available at once after the save";
    EXPECT_TRUE(Read("Panel/Delete").enabled);
    EXPECT_FALSE(Read("Panel/Status").active) << "nothing went wrong";

    // The archive holds exactly the save files of the data folder, by their bare names.
    std::vector<uint8_t> archive;
    std::ifstream in(game.DataDir() / "savedata.zip", std::ios::binary);
    archive.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::string error;
    auto reader = Platform::ZipReader::Open(archive, error);
    ASSERT_TRUE(reader) << error;
    std::vector<std::string> entries;
    for (const auto& entry : reader->Entries())
    {
        entries.push_back(entry.name);
    }
    // The order inside the archive doesn't matter; sorting makes it comparable with the sorted
    // names from the folder.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, saves);

    Act("Delete", "ConfirmDelete");
    Settle();
    EXPECT_FALSE(WaitingShown());
    EXPECT_EQ(Read("Panel/Info").term, "Cloud_SavedGame_Empty");
    EXPECT_FALSE(Read("Panel/Load").enabled);
    EXPECT_FALSE(Read("Panel/Delete").enabled);
    EXPECT_EQ(UiTestHooks::Click(Node("Panel/Load")), EClickResult::Disabled);
}

TEST_F(CloudPanel, AConfirmationClosedWithoutConfirmingAddsNoSecondUpload)
{
    // Set up before the panel opens, so it sees the log lines of all three attempts.
    Testing::CapturingLogSink log;
    Open();
    Settle();
    Act("Save", "ConfirmSave", false);
    host->RunFor(0.6);
    ASSERT_EQ(UiTestHooks::Click(Node("Panel/Save")), EClickResult::Clicked);
    host->RunFor(0.6);
    host->GetEngine().GetInput().InjectKey(Platform::Input::EKey::Back);
    host->RunFor(0.6);
    ASSERT_NE(Panel(), nullptr) << "the back key closed only the confirmation";
    Act("Save", "ConfirmSave");
    Settle();
    // Three confirmations were opened, one closed by its button, one by the back key and one
    // confirmed. A handler left behind by a dismissed one would write the archive again, so the
    // count must be 1.
    EXPECT_EQ(log.Count("Zip file writed!"), 1u);
    EXPECT_EQ(Read("Panel/Info").term, "Cloud_SavedGame");
}

TEST_F(CloudPanel, ACopyWithoutADescriptionIsShownAsUnknown)
{
    bool saved = false;
    // The subscription has to be kept in a variable to stay alive. It is declared after the flag
    // it writes to, so it ends first.
    auto answer = Provider().OnSave().Subscribe([&](bool ok, const auto&) { saved = ok; });
    // The description is empty and the three bytes are no archive; the copy is only shown here,
    // not loaded.
    Provider().SaveGame({"savedata", "", 0.0, 0.0f}, {1, 2, 3});
    Settle();
    ASSERT_TRUE(saved);
    Open();
    Settle();
    EXPECT_EQ(Read("Panel/Info").term, "Cloud_SavedGame");
    EXPECT_EQ(Read("Panel/Info").parameters.at("SAVED_GAME"), CloudScreen::kUnknownMetadata);
}

TEST_F(CloudPanel, AFailingServiceHidesTheWaitingOverlayAndSaysTheSaveFailed)
{
    // The game is quit first, so that the setting is in place when the next one boots with it.
    Testing::HeadlessGame::Quit(*host);
    std::ofstream(game.DataDir() / "services.json") << R"({"savedGames": "fail"})";
    Boot();
    Open();
    Settle();
    Act("Save", "ConfirmSave");
    Settle();
    EXPECT_FALSE(WaitingShown());
    const auto status = Read("Panel/Status");
    EXPECT_TRUE(status.active);
    EXPECT_EQ(status.term, "Cloud_SaveFailed");
    EXPECT_EQ(Read("Panel/Info").term, "Cloud_SavedGame_Empty") << "the controls keep their state";
    EXPECT_FALSE(Read("Panel/Load").enabled);
}

/// An action of the panel tried once the network has gone, with the player still signed in.
struct OfflineCase
{
    const char* name;
    const char* button;
    const char* confirmation;
    const char* failedTerm;
};

void PrintTo(const OfflineCase& c, std::ostream* os)
{
    *os << c.name;
}

class CloudPanelOffline : public CloudPanel, public ::testing::WithParamInterface<OfflineCase>
{ };

TEST_P(CloudPanelOffline, HidesTheWaitingOverlaySaysWhatFailedAndChangesNothing)
{
    Open();
    Settle();
    // The network still works here, so there is a real copy that the load and delete rows could
    // act on.
    Act("Save", "ConfirmSave");
    Settle();
    ASSERT_EQ(Read("Panel/Info").term, "Cloud_SavedGame");
    const fs::path copy =
        Platform::SavedGamesService::CloudRoot(game.DataDir()) / "local-player" / "savedata.savedgame";
    ASSERT_TRUE(fs::exists(copy));
    const auto copyBefore = Files(copy.parent_path());
    // Writes out whatever is waiting, so that a late save can't change the folder between the two
    // snapshots.
    ASSERT_TRUE(Framework::FlushPendingSaves());
    const auto before = SaveFiles(game.DataDir());

    // Written while the game runs, after the panel has opened and saved, so the failure meets a
    // panel whose buttons are all enabled.
    std::ofstream(game.DataDir() / "services.json") << R"({"network": false})";
    Act(GetParam().button, GetParam().confirmation);
    Settle();
    EXPECT_FALSE(WaitingShown());
    const auto status = Read("Panel/Status");
    EXPECT_TRUE(status.active);
    EXPECT_EQ(status.term, GetParam().failedTerm);
    EXPECT_EQ(Read("Panel/Info").term, "Cloud_SavedGame") << "the controls keep their state";
    EXPECT_TRUE(Read("Panel/Load").enabled);
    EXPECT_TRUE(Read("Panel/Delete").enabled);
    EXPECT_FALSE(host->GetEngine().GetApplication().RelaunchRequested());
    // A failed action must not leave saving locked, or later progress would be lost.
    EXPECT_FALSE(Framework::ScenesManager::CurrentModulesManager()->LockSaveGame());
    EXPECT_EQ(SaveFiles(game.DataDir()), before);
    ASSERT_TRUE(fs::exists(copy)) << "the copy stays in the cloud";
    EXPECT_EQ(Files(copy.parent_path()), copyBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cloud, CloudPanelOffline,
    ::testing::Values(
        OfflineCase{"Save", "Save", "ConfirmSave", "Cloud_SaveFailed"},
        OfflineCase{"Load", "Load", "ConfirmLoad", "Cloud_LoadFailed"},
        OfflineCase{"Delete", "Delete", "ConfirmDelete", "Cloud_DeleteFailed"}),
    [](const ::testing::TestParamInfo<OfflineCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(CloudPanel, LoadPutsTheCopyInPlaceAndTheGameRelaunchesOnIt)
{
    Coins().Add(1000.0);
    host->Step();
    const double saved = Coins().Value();
    // Quitting and booting again puts the coins on disk before the save files are packed for the
    // cloud.
    Testing::HeadlessGame::Quit(*host);
    Boot();
    Open();
    Settle();
    Act("Save", "ConfirmSave");
    Settle();
    ASSERT_EQ(Read("Panel/Info").term, "Cloud_SavedGame");

    // Moves the live game well past the copy, so that the value after the load shows which of the
    // two was used.
    Coins().Add(5000.0);
    host->Step();
    Testing::HeadlessGame::Quit(*host);
    Boot();
    // A looser bound than the 5000 added; it only has to show that the live game is clearly ahead
    // of the copy.
    ASSERT_GT(Coins().Value(), saved + 4000.0);
    Open();
    Settle();
    ASSERT_TRUE(Read("Panel/Load").enabled);
    Act("Load", "ConfirmLoad");
    // The game quits to relaunch: step frames only until it asks to.
    for (int frame = 0; frame < 120 && !host->GetEngine().GetApplication().RelaunchRequested(); frame++)
    {
        host->Step();
    }
    EXPECT_TRUE(host->GetEngine().GetApplication().RelaunchRequested());
    host->Step();

    // The test does the relaunch itself: a new host on the same data folder must read the restored
    // files.
    Boot();
    EXPECT_DOUBLE_EQ(Coins().Value(), saved);
}

/// A cloud copy no honest save would make.
struct HostileCase
{
    const char* name;
    // Gets the data folder so that an entry can aim at a place beside it. It is a plain function
    // pointer, so the rows can use only lambdas without captures.
    std::vector<uint8_t> (*make)(const fs::path& dataDir);
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string Record()
{
    return std::string("\x92\x01\x02", 3);
}

/// Where an escaping entry would land: beside the data folder.
fs::path Outside(const fs::path& dataDir)
{
    // For a data folder /tmp/data this gives /tmp/data-escaped.gd. The folder's own name is part
    // of it, so games with different folder names check different files.
    return dataDir.parent_path() / (dataDir.filename().string() + "-escaped.gd");
}

std::vector<uint8_t> Oversized(const fs::path& /*dataDir*/)
{
    auto bytes = Testing::ZipBuilder().Add("Economy_2.gd", Record()).Build();
    // Both headers claim nearly four gigabytes of data.
    for (size_t i = 0; i + 4 <= bytes.size(); i++)
    {
        // These are the ZIP signatures of a local file header and of a central directory header.
        // The uncompressed size is 22 bytes into the first and 24 into the second.
        const bool local = bytes[i] == 0x50 && bytes[i + 1] == 0x4b && bytes[i + 2] == 3 && bytes[i + 3] == 4;
        const bool central = bytes[i] == 0x50 && bytes[i + 1] == 0x4b && bytes[i + 2] == 1 && bytes[i + 3] == 2;
        const size_t at = local ? i + 22 : (central ? i + 24 : 0);
        // Zero can stand for no header found, since a real position is at least 22.
        if (at != 0)
        {
            // The size is stored with its lowest byte first, so the four bytes read as 0xfffffff0,
            // or 4294967280.
            bytes[at] = 0xf0;
            bytes[at + 1] = 0xff;
            bytes[at + 2] = 0xff;
            bytes[at + 3] = 0xff;
        }
    }
    return bytes;
}

class CloudPanelHostileCopy : public CloudPanel, public ::testing::WithParamInterface<HostileCase>
{ };

TEST_P(CloudPanelHostileCopy, LeavesTheLiveSavesAsTheyWereAndSavingWorking)
{
    bool uploaded = false;
    auto answer = Provider().OnSave().Subscribe([&](bool ok, const auto&) { uploaded = ok; });
    // Goes to the provider directly, with an ordinary description, so the panel offers the copy
    // for loading like any other.
    Provider().SaveGame({"savedata", "Date: 2026/12/27 - 10:00:00", 0.0, 0.0f}, GetParam().make(game.DataDir()));
    Settle();
    ASSERT_TRUE(uploaded);
    // Pending saves are written before the snapshot; otherwise one of them could look like a
    // change made by the restore.
    ASSERT_TRUE(Framework::FlushPendingSaves());
    const auto before = SaveFiles(game.DataDir());

    Open();
    Settle();
    Act("Load", "ConfirmLoad");
    Settle();
    EXPECT_FALSE(host->GetEngine().GetApplication().RelaunchRequested());
    EXPECT_FALSE(WaitingShown());
    EXPECT_EQ(Read("Panel/Status").term, "Cloud_RestoreFailed");
    EXPECT_EQ(SaveFiles(game.DataDir()), before);
    EXPECT_FALSE(fs::exists(Outside(game.DataDir())));
    // The refused restore must not leave its working folder behind.
    EXPECT_FALSE(fs::exists(game.DataDir() / ".restore"));

    EXPECT_FALSE(Framework::ScenesManager::CurrentModulesManager()->LockSaveGame());
    // An unlocked flag alone doesn't prove that saving works, so a change is made and must survive
    // a quit and a new boot.
    Coins().Add(321.0);
    host->Step();
    const double kept = Coins().Value();
    Testing::HeadlessGame::Quit(*host);
    Boot();
    EXPECT_DOUBLE_EQ(Coins().Value(), kept) << "saving goes on";
}

INSTANTIATE_TEST_SUITE_P(
    Cloud, CloudPanelHostileCopy,
    ::testing::Values(
        HostileCase{
            "ParentStep",
            [](const fs::path& dataDir) {
                // Read from inside the data folder, the step up leads to the very file that the
                // test expects not to exist.
                return Testing::ZipBuilder().Add("../" + Outside(dataDir).filename().string(), Record()).Build();
            }},
        HostileCase{
            "AbsoluteName",
            [](const fs::path& dataDir) {
                // A full path as the entry's name: joined to a folder with the filesystem library,
                // it would replace that folder.
                return Testing::ZipBuilder().Add(Outside(dataDir).string(), Record()).Build();
            }},
        HostileCase{
            "LinkEntry",
            [](const fs::path& dataDir) {
                // The name is an ordinary save file's, but the Unix mode marks the entry as a
                // symbolic link, and its content is a target outside the folder.
                return Testing::ZipBuilder().Add({"Economy_2.gd", Outside(dataDir).string(), 0120777}).Build();
            }},
        HostileCase{
            "Truncated",
            [](const fs::path&) {
                auto bytes = Testing::ZipBuilder().Add("Economy_2.gd", Record()).Build();
                // A ZIP keeps its directory at the end, so cutting off the second half loses it.
                bytes.resize(bytes.size() / 2);
                return bytes;
            }},
        HostileCase{"Oversized", &Oversized}),
    [](const ::testing::TestParamInfo<HostileCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(CloudScreen, TheDescriptionHasTheDateTheTimePlayedAndTheDevice)
{
    const auto now = Framework::DateTime::FromParts(2026, 3, 4, 5, 6, 7.0);
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(
        CloudScreen::GenerateDescription(*now, 3725.0f, "Reef (x86_64)"),
        "Date: 2026/03/04 - 05:06:07\nTime played: 1h 02m\nDevice: Reef (x86_64)");
}

} // namespace
