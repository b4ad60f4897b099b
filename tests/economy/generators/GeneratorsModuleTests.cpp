/*
 * Runs a small tower of floors through saving, loading, resetting, time jumps and remote settings,
 * and checks the results in memory and on disk. Tests that need a particular past put a save file
 * in the data folder or change the settings map first, then call Start, which reads both. After
 * that they act on the floors, move the fixture's clock forward and decode the written file to
 * compare it with the live state. The order matters: a save or setting supplied after Start would
 * not take part in the load being tested.
 */
#include "GeneratorsFixture.h"
#include "economy/generators/GeneratorsSaveData.h"
#include "economy/generators/TimeJumpReward.h"
#include "framework/config/ConfigRecord.h"
#include "framework/remote/RemoteConfig.h"
#include "framework/timers/TimeHelper.h"
#include "platform/services/RemoteConfigService.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

using Economy::Generators::GeneratorData;
using Economy::Generators::GeneratorsSaveData;

namespace {

// A file that cannot be opened gives an empty vector, because the stream iterator is then already
// at its end.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    // Opening for output truncates, so an older save at this path is replaced as a whole. The
    // stream closes on return, so the bytes are there for a following Start.
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Start is left to the tests, so that each can place a save or change settings before the module
// loads.
class GeneratorsModuleTest : public testing::Test, public Testing::GeneratorsFixture
{
protected:
    std::filesystem::path SaveFile() const { return t.DataDir() / "Generators_2.gd"; }

    /// A save written `secondsAgo` before now with these entries.
    void WriteSave(std::optional<std::vector<GeneratorData>> list, double secondsAgo = 0.0)
    {
        GeneratorsSaveData data;
        // Moving the timestamp back makes the load see that many seconds away; 0 means the game
        // was quit just now.
        data._saveTimestamp = Framework::TimeHelper::GetTimestamp() - secondsAgo;
        data._list = std::move(list);
        WriteFile(SaveFile(), Framework::MsgPackEncode(data));
    }

    // Uses EXPECT because ASSERT cannot leave a function that returns a value. After a failed
    // decode the test is marked as failed but goes on with whatever the record holds.
    GeneratorsSaveData ReadSave() const
    {
        GeneratorsSaveData data;
        const auto bytes = ReadFile(SaveFile());
        EXPECT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(bytes), data));
        return data;
    }
};

TEST(GeneratorsModule, TheTowerIsSavedAndRestoredAfterARestart)
{
    // Declared outside the block so that the bytes outlive the first game and its data folder.
    std::vector<uint8_t> saved;
    {
        Testing::GeneratorsFixture first;
        first.Start();
        first.SetCoins(1e6);
        ASSERT_EQ(first.Floor(0).Upgrade(), Economy::EPurchaseResult::Bought);
        ASSERT_EQ(first.Floor(0).Upgrade(), Economy::EPurchaseResult::Bought);
        ASSERT_EQ(first.Floor(1).Upgrade(), Economy::EPurchaseResult::Bought);
        first.t.Step(0.5);
        EXPECT_FALSE(std::filesystem::exists(first.t.DataDir() / "Generators_2.gd")) << "saves wait one second";
        // Together with the half second above this makes 1.5 s, past the one-second delay, so the
        // file now exists.
        first.t.Advance(1.0);
        saved = ReadFile(first.t.DataDir() / "Generators_2.gd");
        GeneratorsSaveData data;
        ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(saved), data));
        ASSERT_TRUE(data._list.has_value());
        ASSERT_EQ(data._list->size(), 3u);
        EXPECT_EQ((*data._list)[0]._level, 2u);
        EXPECT_EQ((*data._list)[1]._level, 1u);
        // A floor that was not bought still has its entry, which keeps list positions equal to
        // floor indices.
        EXPECT_EQ((*data._list)[2], (GeneratorData{0, 0.0f}));
        EXPECT_NEAR(data._saveTimestamp, Framework::TimeHelper::GetTimestamp(), 1.0);
    }
    Testing::GeneratorsFixture second;
    // The second fixture has its own data folder, so the save is copied there before Start looks
    // for it.
    WriteFile(second.t.DataDir() / "Generators_2.gd", saved);
    second.Start();
    EXPECT_EQ(second.Floor(0).Level(), 2u);
    EXPECT_EQ(second.Floor(1).Level(), 1u);
    EXPECT_EQ(second.Floor(2).Level(), 0u);
    // An entry holds just a level and a countdown, so the price has to be worked out again from
    // the restored level 2.
    EXPECT_EQ(second.Floor(0).UpgradeCost(), 22.5);
    EXPECT_GT(second.Floor(1).NextGenerationTimeLeft(), 0.0f);
    EXPECT_EQ(second.module->Progression()->MinLevel(), 0u);
}

TEST_F(GeneratorsModuleTest, PausingWritesTheTowerAtOnce)
{
    Start();
    Floor(0).SetLevel(3);
    // No clock step follows, so the file read below can only come from the pause itself and not
    // from the delayed save.
    t.Engine().GetApplication().NotifyPause(true);
    EXPECT_EQ((*ReadSave()._list)[0]._level, 3u);
    EXPECT_NEAR(module->Persistence()->TimeSinceLastSave(), 0.0f, 0.01f);
}

TEST_F(GeneratorsModuleTest, AShorterSaveListLeavesTheNewFloorsUnowned)
{
    // One entry for a tower of three floors: entries are matched by index, and floors past the end
    // of the list start at level 0.
    WriteSave(std::vector<GeneratorData>{{4, 1.0f}});
    Start();
    EXPECT_EQ(Floor(0).Level(), 4u);
    EXPECT_EQ(Floor(1).Level(), 0u);
    EXPECT_EQ(Floor(2).Level(), 0u);
    EXPECT_EQ(Floor(2).NextGenerationTimeLeft(), 0.0f);
    SetCoins(1e6);
    EXPECT_EQ(Floor(2).Upgrade(), Economy::EPurchaseResult::Bought);
    t.Advance(1.5);
    EXPECT_EQ(ReadSave()._list->size(), 3u) << "the next save covers the whole tower";
}

TEST_F(GeneratorsModuleTest, ALongerSaveListLoadsTheFloorsThatExist)
{
    WriteSave(std::vector<GeneratorData>{{1, 1.0f}, {2, 1.0f}, {3, 1.0f}, {9, 1.0f}, {9, 1.0f}});
    Start();
    EXPECT_EQ(Floor(0).Level(), 1u);
    EXPECT_EQ(Floor(2).Level(), 3u);
    EXPECT_EQ(Controller().Generators().size(), 3u);
    // The lowest of levels 1, 2 and 3. The two surplus entries at level 9 create no floors and do
    // not count.
    EXPECT_EQ(module->Progression()->MinLevel(), 1u);
}

TEST_F(GeneratorsModuleTest, SavedCountdownsThatAreNotUsableStartAtZero)
{
    // The sink must be in place before Start, since the messages are logged during the load.
    Testing::CapturingLogSink log;
    WriteSave(std::vector<GeneratorData>{
        {1, std::numeric_limits<float>::quiet_NaN()}, {1, -5.0f}, {1, std::numeric_limits<float>::infinity()}});
    Start();
    for (size_t i = 0; i < 3; i++)
    {
        EXPECT_TRUE(std::isfinite(Floor(i).NextGenerationTimeLeft()));
        EXPECT_GE(Floor(i).NextGenerationTimeLeft(), 0.0f);
    }
    // One message for each of the three entries: NaN, negative and infinite.
    EXPECT_EQ(log.Count("is not usable; it starts at 0"), 3u);
}

TEST_F(GeneratorsModuleTest, RestartResetsTheTowerAndSavesIt)
{
    // Sets a milestone at level 1 that gives a factor of 2. With all three floors at level 5 the
    // lowest level has passed it, so the global multiplier is 2; back at level 0 it is 1 again.
    settings["_powerMultiplierEquation"] = Milestones({1}, {2.0f});
    Start();
    for (size_t i = 0; i < 3; i++)
    {
        Floor(i).SetLevel(5);
    }
    ASSERT_EQ(module->Progression()->GlobalPowerMultiplier(), 2.0f);
    Controller().Restart();
    EXPECT_EQ(module->Progression()->MinLevel(), 0u);
    EXPECT_EQ(module->Progression()->GlobalPowerMultiplier(), 1.0f);
    EXPECT_EQ(Floor(0).Level(), 0u);
    // A single default step is enough here, unlike the wait of over a second after a purchase.
    t.Step();
    const auto saved = ReadSave();
    EXPECT_EQ(*saved._list, (std::vector<GeneratorData>(3, GeneratorData{0, 0.0f})));
    EXPECT_FALSE(module->Persistence()->HasData()) << "the record is read again from the written file";
}

TEST_F(GeneratorsModuleTest, ATimeJumpPaysTheTowersIncomeForItsSeconds)
{
    Start();
    Floor(0).SetLevel(1);
    Floor(1).SetLevel(1);
    // 2 a batch every 2 s and 20 every 4 s.
    ASSERT_EQ(Controller().TotalPowerPerSecond(), 6.0);
    // No step runs between here and the last check of the coins, so the difference is the time
    // jump's payment alone: 2 / 2 + 20 / 4 = 6 a second, times 3600 = 21,600.
    const double before = Coins();
    EXPECT_EQ(Controller().TimeJump(3600.0f), 6.0 * 3600.0);
    EXPECT_EQ(Coins(), before + 6.0 * 3600.0);

    // The type must be registered before Get, which builds the config from the type name and the
    // JSON text.
    Framework::ConfigTypeRegistry::Instance().Register<Economy::Generators::TimeJumpRewardConfig>();
    Framework::RewardConfig record(
        std::string(Economy::Generators::TimeJumpRewardConfig::kTypeName),
        R"({"generatorsModule": "Generators", "time": 3600})");
    auto reward = record.Get();
    ASSERT_NE(reward, nullptr);
    auto controller = reward->GetController();
    controller->Take(2.0f);
    auto& timeJump = dynamic_cast<Economy::Generators::TimeJumpRewardController&>(*controller);
    // Take(2) doubles the reward: 6 a second over 2 × 3600 s is 43,200. The record written back
    // below still has the plain 3600.
    EXPECT_EQ(timeJump.RewardValue(), 6.0 * 7200.0);
    EXPECT_EQ(
        *Framework::RewardConfig::FromModel(reward.get()).data, R"({"generatorsModule":"Generators","time":3600})");
}

TEST_F(GeneratorsModuleTest, ATimeJumpOfANewPlayerPaysTheFirstFloorsNextLevel)
{
    Start();
    // Level 1 of the first floor: 2 every 2 s.
    EXPECT_EQ(Controller().GetTimeJumpPower(3600.0f), 3600.0);
    // Without the minimum reward a tower with no owned floor earns 0 a second, so the jump is
    // worth nothing.
    module->Settings().SetUseMinRewardOnTimeJumps(false);
    EXPECT_EQ(Controller().GetTimeJumpPower(3600.0f), 0.0);
    // A plain product of 0 and NaN would be NaN, so the result 0 relies on a check of the input.
    EXPECT_EQ(Controller().GetTimeJumpPower(std::numeric_limits<float>::quiet_NaN()), 0.0);
}

} // namespace

namespace {

TEST_F(GeneratorsModuleTest, RemoteValuesOverrideTheOfflineSettingsOnceAndBadOnesAreKeptOut)
{
    auto& resources = t.Engine().GetResources();
    resources.AddSource("RemoteProvider", R"({"type": "AppServicesRemoteConfigProvider", "fields": {}})");
    resources.AddSource("RemoteConfig", R"({"type": "RemoteConfig", "fields": {"_provider": "RemoteProvider"}})");
    Platform::RemoteConfigServiceOptions options;
    options.file = t.DataDir() / "remote-config.json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the download reads it.
    std::ofstream(options.file) << R"({"Generators_MaxOfflineTime": 120, "Generators_OfflineMultiplier": -3,
        "Generators_OfflinePremiumPrice": 25})";
    t.Engine().InstallRemoteConfig(
        std::make_unique<Platform::RemoteConfigService>(t.Engine().GetScheduler(), t.Engine().GetTime(), options));
    int downloads = 0;
    resources.Load<Framework::RemoteConfig>("RemoteConfig")->Download([&] { downloads++; });
    // The callback needs the engine's clock to run; the count proves that the values have arrived
    // before the module starts.
    t.Advance(1.0);
    ASSERT_EQ(downloads, 1);

    // Settings are given as JSON text, which is why the asset name below carries its own quotes.
    settings["_useRemoteConfig"] = "true";
    settings["_remoteConfig"] = R"("RemoteConfig")";
    Testing::CapturingLogSink log;
    Start();
    const auto& applied = module->Settings();
    EXPECT_EQ(applied.MaxOfflineTime(), 120.0f);
    // The remote -3 is refused and logged, and the multiplier stays at 1. The video multiplier,
    // which the file does not mention, stays at 2.
    EXPECT_EQ(applied.OfflineRewardMultiplier(), 1.0f);
    EXPECT_EQ(applied.OfflineRewardMultiplierPurchaseCost(), 25.0);
    EXPECT_EQ(applied.OfflineRewardVideoMultiplier(), 2.0f);
    // The offline controller must see the remote cap too, not just the settings object.
    EXPECT_EQ(Offline().MaxOfflineTime(), 120.0f);
    EXPECT_TRUE(log.Contains("Generators_OfflineMultiplier = -3 is not usable"));
    EXPECT_TRUE(applied.IsSetup());
}

} // namespace
