#include "app/GameHost.h"
#include "platform/io/AtomicFile.h"
#include "support/HeadlessGame.h"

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
