#include "app/GameHost.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsSettings.h"
#include "framework/modules/ModulesManager.h"
#include "framework/persistence/MsgPackPersistenceProvider.h"
#include "platform/io/AtomicFile.h"
#include "support/HeadlessGame.h"
#include "support/ScriptedPlayer.h"

#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

namespace {

/// Every file of the data folder with its bytes.
std::map<std::string, std::string> Contents(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.is_regular_file())
        {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return files;
}

Economy::Generators::GeneratorsModule& Tower()
{
    return *dynamic_cast<Economy::Generators::GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
}

uint32_t LevelsOwned()
{
    uint32_t levels = 0;
    for (const auto& floor : Tower().Controller()->Generators())
    {
        levels += floor->Level();
    }
    return levels;
}

/// Lets a minute pass on both clocks with nobody playing.
void IdleMinute(Testing::HeadlessGame& game, App::GameHost& host)
{
    for (int i = 0; i < 60; i++)
    {
        game.Wall().Advance(1.0);
        host.RunFor(1.0);
    }
}

} // namespace

// A quit writes what changed while the game ran, not every record it holds, and makes it durable
// with one flush of the data folder: a phone is often killed right after.
TEST(HeadlessSaves, AQuitAfterAnIdleMinuteWritesOnlyWhatChanged)
{
    Testing::HeadlessGame game;
    {
        auto first = game.Boot();
        IdleMinute(game, *first);
        Testing::HeadlessGame::Quit(*first);
    }
    ASSERT_GT(Contents(game.DataDir()).size(), 8u) << "the first run leaves its records";

    auto host = game.Boot();
    IdleMinute(game, *host);
    const auto before = Contents(game.DataDir());
    const Platform::AtomicFile::SyncCounts start = Platform::AtomicFile::Counts();
    Testing::HeadlessGame::Quit(*host);
    host.reset();
    const Platform::AtomicFile::SyncCounts end = Platform::AtomicFile::Counts();
    EXPECT_LE(end.Syncs() - start.Syncs(), 8u) << (end.renames - start.renames) << " files replaced";

    // Every file that changed at the quit was replaced; the rest was left alone.
    const auto after = Contents(game.DataDir());
    uint64_t changed = 0;
    for (const auto& [name, bytes] : before)
    {
        ASSERT_TRUE(after.contains(name)) << name;
        changed += after.at(name) == bytes ? 0 : 1;
    }
    EXPECT_GT(changed, 0u) << "an idle minute changes the times saved";
    EXPECT_LE(changed, end.renames - start.renames);
}

// An hour of a player who collects every batch and buys a level whenever the coins allow it: each
// save of the coins and the tower costs the journal's flush and the folder's, not a flush of
// every file, and the quit still leaves every file whole and durable, the journal gone.
TEST(HeadlessSaves, AnHourOfBuyingEveryFrameStaysWithinItsSyncs)
{
    Testing::HeadlessGame game;
    // Twenty frames a second buy nearly as many levels as sixty, at a third of the frames.
    game.SetFrameStep(0.05);
    uint32_t levels = 0;
    {
        auto host = game.Boot();
        auto& controller = *Tower().Controller();
        auto& coins = *Tower().Settings().PurchaseCurrency();
        const Platform::AtomicFile::SyncCounts start = Platform::AtomicFile::Counts();
        for (int frame = 0; frame < 3600 * 20; frame++)
        {
            (void)Testing::PlayTowerFrame(controller, coins);
            host->Step();
        }
        const Platform::AtomicFile::SyncCounts end = Platform::AtomicFile::Counts();
        levels = LevelsOwned();
        RecordProperty("syncs", std::to_string(end.Syncs() - start.Syncs()));
        RecordProperty("levels", std::to_string(levels));
        EXPECT_GT(levels, 500u);
        EXPECT_LE(end.Syncs() - start.Syncs(), 2400u) << (end.renames - start.renames) << " files replaced";
        Testing::HeadlessGame::Quit(*host);
    }
    EXPECT_FALSE(
        std::filesystem::exists(game.DataDir() / std::string(Framework::MsgPackPersistenceProvider::kJournalName)));
    auto host = game.Boot();
    EXPECT_EQ(LevelsOwned(), levels);
}
