/*
 * Runs the upgraders that turn version 1 save files into version 2 files and checks what is left
 * on disk. A test writes old records into the data folder, runs the load chain and then reads the
 * results. On success the new file appears and the old one is renamed with a .bak suffix; when the
 * old file is unreadable, the new one already exists or writing fails, the old file stays in
 * place. The last test repeats the migration through a full headless start of the game.
 */
#include "economy/currencies/EconomyFixture.h"
#include "economy/currencies/EconomySaveData.h"
#include "engagement/deals/DealsModule.h"
#include "engagement/deals/DealsSaveData.h"
#include "engagement/missions/MissionsModule.h"
#include "engagement/missions/MissionsSaveData.h"
#include "framework/persistence/MsgPackPersistenceProvider.h"
#include "framework/timers/TimeHelper.h"
#include "game/state/CurrencyIndexToKeysUpgrader.h"
#include "game/state/GameStateSaveData.h"
#include "game/state/GameStateSettings.h"
#include "game/state/SaveDataV1.h"
#include "support/HeadlessGame.h"
#include "support/SaveFiles.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace Game::Deprecated;

/// A provider whose every write fails, as a full disk would.
class FailingWritesProvider final : public Framework::MsgPackPersistenceProvider
{
public:
    // Reports failure without touching the disk. Reading is inherited unchanged, so old files can
    // still be loaded.
    bool WriteBytes(const fs::path&, std::span<const uint8_t>) override { return false; }
};

std::vector<uint8_t> ReadBytes(const fs::path& file)
{
    // Binary mode keeps the bytes free of newline translation. A file that cannot be opened gives
    // an empty vector.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes)
{
    // The stream closes when the function returns, so the bytes are on file before the upgraders
    // look for them.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// The four upgraders of the loading scene over a data folder, with an economy of coins, pearls
/// and tickets, a deals module and a missions module whose progressive set has ten missions.
class SaveMigrationTest : public testing::Test, public Testing::EconomyFixture
{
protected:
    SaveMigrationTest()
        : EconomyFixture(true)
    {
        auto& resources = t.Engine().GetResources();
        // Shared by the three settings assets below. The version name 2 is what separates their
        // files, such as GameState_2.gd, from the old _1 files.
        const std::string persisted = R"("_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2")";
        resources.AddSource("GameStateSettings", R"({"type": "GameStateSettings", "fields": {)" + persisted + "}}");
        resources.AddSource("DealsSettings", R"({"type": "DealsSettings", "fields": {)" + persisted + "}}");
        resources.AddSource("Deals", R"({"type": "DealsModule", "fields": {"_settings": "DealsSettings"}})");
        // Ten missions give valid indices 0 to 9, the boundary that the mission cases test.
        for (int i = 0; i < 10; i++)
        {
            resources.AddSource("M" + std::to_string(i), R"({"type": "MissionModel", "fields": {}})");
        }
        resources.AddSource("Progressive", R"({"type": "ProgressiveMissionsProvider", "fields": {"_missions":
                ["M0", "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9"]}})");
        resources.AddSource(
            "MissionsSettings",
            R"({"type": "MissionsSettings", "fields": {"_missionsSets": ["Progressive"], )" + persisted + "}}");
        resources.AddSource("Missions", R"({"type": "MissionsModule", "fields": {"_settings": "MissionsSettings"}})");
        resources.AddSource("GameStateUpgrader", R"({"type": "GameStateUpgrader_v1", "fields": {
                "_oldPersistenceProvider": "TidemoorPersistenceProvider", "_gameStateSettings": "GameStateSettings"}})");
        resources.AddSource("EconomyUpgrader", R"({"type": "CurrencyIndexToKeysUpgrader", "fields": {
                "_economyV1Provider": "TidemoorPersistenceProvider", "_economyModule": "Economy"}})");
        resources.AddSource("DealsUpgrader", R"({"type": "DealsUpgrader_v1", "fields": {
                "_dealsV1Provider": "TidemoorPersistenceProvider", "_dealsModule": "Deals"}})");
        resources.AddSource("MissionsUpgrader", R"({"type": "MissionsUpgrader_v1", "fields": {
                "_missionsV1Provider": "TidemoorPersistenceProvider", "_missionsModule": "Missions"}})");
        // Loaded only after the sources they refer to by name have been registered. The order here
        // is the order in which the upgraders are handed to the load chain.
        for (const char* name : {"GameStateUpgrader", "EconomyUpgrader", "DealsUpgrader", "MissionsUpgrader"})
        {
            // The asset is loaded by its general type and cast across to the upgrader interface; a
            // type that does not implement it would give null.
            upgraders.push_back(dynamic_cast<Framework::IUpgrader*>(resources.Load<Platform::DataAsset>(name)));
        }
    }

    /// Runs the loading scene's chain: the upgraders, then the economy module.
    void Load()
    {
        // Economy is the only module handed over. The deals and missions modules take part just as
        // the targets their upgraders refer to.
        loading.SetItems(upgraders, {}, {}, {economy});
        loading.Load();
        // A failed ASSERT returns from Load only, so the calling test carries on with its own
        // checks.
        ASSERT_TRUE(t.StepUntil([&] { return loading.IsLoaded(); }, 600));
    }

    fs::path File(std::string_view name) const { return t.DataDir() / std::string(name); }

    template <typename T>
    void WriteRecord(std::string_view name, const T& record)
    {
        WriteBytes(File(name), Framework::MsgPackEncode(record));
    }

    // The counters differ from one another, so two fields swapped during migration would show up
    // in the comparison.
    static GameStateSaveData_v1 OldGameState()
    {
        GameStateSaveData_v1 old;
        old.saveTimestamp = 3.9e9;
        old.sessionsCount = 12;
        old.totalRewardedAdsCompleted = 4;
        old.totalSoftCurrencyEarned = 1e6;
        old.currentFirstTimeFlowStep = 45;
        old.maxSoftCurrency = 2e5;
        old.maxAllGeneratorsLevel = 30;
        old.totalImproveGeneratorsPurchased = 8;
        old.totalDynamicInteractiveElementsTouched = 9;
        old.totalTemporaryBoostAdded = 2;
        old.totalWheelSpined = 5;
        // This count does not appear in the statistics expected after migration.
        old.totalLegendaryChestOpened = 77;
        return old;
    }

    Testing::CapturingLogSink log;
    Framework::ModulesManager loading;
    // Non-owning pointers to the loaded assets.
    std::vector<Framework::IUpgrader*> upgraders;
};

TEST_F(SaveMigrationTest, AnOldGameStateBecomesTheNewRecordAndItsBackup)
{
    WriteRecord("GameState_1.gd", OldGameState());
    // Taken before Load, which moves the file away; later the same bytes are expected in the
    // backup.
    const std::vector<uint8_t> oldBytes = ReadBytes(File("GameState_1.gd"));
    // An older backup is already in the way, and the migration has to replace it.
    WriteBytes(File("GameState_1.gd.bak"), {0x01, 0x02});
    Load();

    const auto record = Testing::ReadRecord<Game::GameStateSaveData>(File("GameState_2.gd"));
    EXPECT_EQ(record.saveTimestamp, 3.9e9);
    EXPECT_EQ(record.sessionsCount, 12);
    EXPECT_EQ(record.currentFirstTimeFlowStep, 45);
    EXPECT_FALSE(record.noAds);
    // The old fields are regrouped: level 30, maximum 2e5, earned 1e6, then 8 improvements, 9
    // touches, 2 boosts, 5 wheel spins and 4 rewarded adverts. The final 0 has no counterpart in
    // the old record.
    EXPECT_EQ(record.generalStats, (Game::GameGeneralStatsData{30, 2e5, 1e6, 8, 9, 2, 5, 4, 0}));
    ASSERT_TRUE(record.retentionStats);
    EXPECT_EQ(record.retentionStats->daysPlayed, 0u);
    EXPECT_EQ(record.retentionStats->gameSeconds, 0.0f);
    // The first-open time is taken at migration, not from the old save's timestamp of 3.9e9. The
    // margin of 5 allows for the time the load takes.
    EXPECT_NEAR(record.retentionStats->firstOpenTimestamp, Framework::TimeHelper::GetTimestamp(), 5.0);
    EXPECT_FALSE(fs::exists(File("GameState_1.gd")));
    EXPECT_EQ(ReadBytes(File("GameState_1.gd.bak")), oldBytes);
}

TEST_F(SaveMigrationTest, AnExistingNewFileWinsAndBothStayAsTheyAre)
{
    WriteRecord("GameState_1.gd", OldGameState());
    Game::GameStateSaveData current;
    // Differs from the 12 sessions in the old record, so an overwrite would change the bytes.
    current.sessionsCount = 99;
    WriteRecord("GameState_2.gd", current);
    const std::vector<uint8_t> oldBytes = ReadBytes(File("GameState_1.gd"));
    const std::vector<uint8_t> newBytes = ReadBytes(File("GameState_2.gd"));
    Load();

    EXPECT_EQ(ReadBytes(File("GameState_1.gd")), oldBytes);
    EXPECT_EQ(ReadBytes(File("GameState_2.gd")), newBytes);
    // With a version 2 file present the old one is not even renamed.
    EXPECT_FALSE(fs::exists(File("GameState_1.gd.bak")));
}

TEST_F(SaveMigrationTest, AnUnreadableOldFileIsKeptAndNothingIsWrittenForIt)
{
    // An array header promising 4294967295 elements, followed by a single byte.
    const std::vector<uint8_t> garbage = {0xdd, 0xff, 0xff, 0xff, 0xff, 0x00};
    WriteBytes(File("GameState_1.gd"), garbage);
    WriteBytes(File("Economy_1.gd"), garbage);
    WriteRecord("Deals_1.gd", DealsSaveData_v1{"Starter", 4e9});
    Load();

    EXPECT_EQ(ReadBytes(File("GameState_1.gd")), garbage);
    EXPECT_EQ(ReadBytes(File("Economy_1.gd")), garbage);
    EXPECT_FALSE(fs::exists(File("GameState_2.gd")));
    EXPECT_FALSE(fs::exists(File("GameState_1.gd.bak")));
    // The unreadable file is neither backed up nor set aside under another name; it keeps its own
    // name and bytes.
    EXPECT_FALSE(fs::exists(File("GameState_1.gd.corrupt")));
    EXPECT_TRUE(log.Contains("GameState_1.gd cannot be read"));
    // What could be read is still migrated.
    EXPECT_TRUE(fs::exists(File("Deals_2.gd")));
    EXPECT_TRUE(fs::exists(File("Deals_1.gd.bak")));
}

// isBool selects what is written as the second element: flag, or sessions as an integer. In either
// case sessions is also the count expected after migration.
struct SessionsCase
{
    std::string name;
    bool isBool;
    bool flag;
    int32_t sessions;
};

void PrintTo(const SessionsCase& c, std::ostream* os)
{
    *os << c.name;
}

// WithParamInterface adds only the parameter, because the fixture already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class SaveMigrationSessions : public SaveMigrationTest, public testing::WithParamInterface<SessionsCase>
{ };

TEST_P(SaveMigrationSessions, TheSessionsElementMayBeABoolean)
{
    const SessionsCase& c = GetParam();
    Framework::MsgPackWriter writer;
    // Written by hand because the record type would not produce a boolean here. Two elements are
    // enough: the old record may be shorter than its full layout.
    writer.ArrayHeader(2);
    writer.Double(3.9e9);
    if (c.isBool)
    {
        writer.Bool(c.flag);
    }
    else
    {
        writer.Int(c.sessions);
    }
    WriteBytes(File("GameState_1.gd"), writer.Take());
    Load();

    EXPECT_EQ(Testing::ReadRecord<Game::GameStateSaveData>(File("GameState_2.gd")).sessionsCount, c.sessions);
}

// A boolean is inverted on the way to a count: true becomes 0 and false becomes 1. An integer such
// as 7 passes through.
INSTANTIATE_TEST_SUITE_P(
    Sessions, SaveMigrationSessions,
    testing::ValuesIn(std::vector<SessionsCase>{
        {"True", true, true, 0}, {"False", true, false, 1}, {"Integer", false, false, 7}}),
    [](const testing::TestParamInfo<SessionsCase>& row) { return row.param.name; });

TEST_F(SaveMigrationTest, CurrencyAmountsByPositionGetTheirKeys)
{
    // The old format has no keys, so position decides: index 0 goes to Coins and index 1 to
    // Pearls.
    WriteRecord("Economy_1.gd", EconomySaveData_v1{std::vector<double>{10.0, 20.0}});
    Load();

    const auto record = Testing::ReadRecord<Economy::EconomySaveData>(File("Economy_2.gd"));
    EXPECT_EQ(*record.GetCurrencyDataByKey("Coins"), Economy::CurrencyData(std::string("Coins"), 10.0));
    EXPECT_EQ(*record.GetCurrencyDataByKey("Pearls"), Economy::CurrencyData(std::string("Pearls"), 20.0));
    // The old list has no third amount, so the 3 does not come from the file.
    EXPECT_EQ(*record.GetCurrencyDataByKey("Tickets"), Economy::CurrencyData(std::string("Tickets"), 3.0));
    EXPECT_TRUE(fs::exists(File("Economy_1.gd.bak")));
    // The economy module set up after the upgraders reads the migrated amounts.
    EXPECT_EQ(pearls->Value(), 20.0);
}

struct MissionsCase
{
    std::string name;
    int32_t progressiveIndex;
    int32_t setIndex;
    // Empty when the progressive index lies beyond the set, where there is no mission to point at.
    std::optional<std::vector<int32_t>> indices;
};

void PrintTo(const MissionsCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveMigrationMissions : public SaveMigrationTest, public testing::WithParamInterface<MissionsCase>
{ };

TEST_P(SaveMigrationMissions, MissionsMoveIntoTheirSets)
{
    const MissionsCase& c = GetParam();
    MissionsSaveData_v1 old;
    old.currentProgressiveMissionIndex = c.progressiveIndex;
    // One mission has an old index within the progressive set's ten and the other, 12, lies
    // outside it.
    old.currentMissions = std::vector<MissionData_v1>{{"M4", 4, 10, 3, false, true}, {"Daily", 12, 5, 5, true, false}};
    WriteRecord("Missions_1.gd", old);
    Load();

    const auto record = Testing::ReadRecord<Engagement::Missions::MissionsSaveData>(File("Missions_2.gd"));
    EXPECT_EQ(record.currentMissionsSetIndex, c.setIndex);
    EXPECT_EQ(record.currentSetMissionsIndices, c.indices);
    ASSERT_TRUE(record.currentMissions);
    // Only the second value of each entry changes, from 4 to 0 and from 12 to 1; key, numbers and
    // flags carry over in the same order. The result does not depend on the progressive index of
    // the case.
    EXPECT_EQ(
        *record.currentMissions,
        (std::vector<Engagement::Missions::MissionData>{
            {"M4", 0, 10, 3, false, true}, {"Daily", 1, 5, 5, true, false}}));
    EXPECT_TRUE(fs::exists(File("Missions_1.gd.bak")));
}

// Index 4 is below the ten missions, so set 0 stays current with mission 4 in it. Index 10 is one
// past the last, so the set index moves on to 1.
INSTANTIATE_TEST_SUITE_P(
    Sets, SaveMigrationMissions,
    testing::ValuesIn(std::vector<MissionsCase>{
        {"InsideTheProgressiveSet", 4, 0, std::vector<int32_t>{4}}, {"PastIt", 10, 1, std::nullopt}}),
    [](const testing::TestParamInfo<MissionsCase>& row) { return row.param.name; });

TEST_F(SaveMigrationTest, DealsKeepTheCurrentDealActive)
{
    WriteRecord("Deals_1.gd", DealsSaveData_v1{"Starter", 4e9});
    Load();

    const auto record = Testing::ReadRecord<Engagement::Deals::DealsSaveData>(File("Deals_2.gd"));
    ASSERT_TRUE(record.unlockedDeals);
    // The old record supplies only the key and 4e9; the 2 and the 0 are filled in by the upgrade.
    EXPECT_EQ(*record.unlockedDeals, (std::vector<Engagement::Deals::DealData>{{"Starter", 2, 4e9, 0}}));
}

TEST_F(SaveMigrationTest, AnEmptyDealKeyWritesNothingButStillMovesTheOldFile)
{
    WriteRecord("Deals_1.gd", DealsSaveData_v1{"", 4e9});
    Load();

    EXPECT_FALSE(fs::exists(File("Deals_2.gd")));
    // Moving the old file even when there is nothing to write means the next load finds no version
    // 1 deals to upgrade again.
    EXPECT_FALSE(fs::exists(File("Deals_1.gd")));
    EXPECT_TRUE(fs::exists(File("Deals_1.gd.bak")));
}

TEST_F(SaveMigrationTest, TheLoadChainGoesOnAfterAFailedUpgrader)
{
    // Declared before Load so that it is alive while the chain writes through the raw pointer held
    // by the settings.
    FailingWritesProvider failing;
    // Only the game state settings get the failing provider, so the missions upgrader can still
    // write its file.
    t.Engine().GetResources().Load<Game::GameStateSettings>("GameStateSettings")->SetPersistenceProvider(&failing);
    WriteRecord("GameState_1.gd", OldGameState());
    WriteRecord("Missions_1.gd", MissionsSaveData_v1{});
    Load();

    EXPECT_TRUE(economy->IsInitialized());
    // The old file may be renamed only once its successor is written; otherwise a failed write
    // would leave no GameState_1.gd to retry from.
    EXPECT_TRUE(fs::exists(File("GameState_1.gd")));
    EXPECT_FALSE(fs::exists(File("GameState_1.gd.bak")));
    EXPECT_TRUE(log.Contains("GameState_2.gd could not be written"));
    EXPECT_TRUE(fs::exists(File("Missions_2.gd")));
}

TEST(SaveMigration, AHeadlessStartOnVersionOneFilesLeavesTheNewFilesAndBackups)
{
    Testing::HeadlessGame game;
    const fs::path data = game.DataDir();
    // Only the timestamp and the 6 sessions are given; the remaining fields keep their defaults.
    // The files must exist before Boot, since the migration runs during the start.
    WriteBytes(data / "GameState_1.gd", Framework::MsgPackEncode(GameStateSaveData_v1{3.9e9, 6}));
    WriteBytes(data / "Economy_1.gd", Framework::MsgPackEncode(EconomySaveData_v1{std::vector<double>{1234.0, 50.0}}));
    WriteBytes(data / "Deals_1.gd", Framework::MsgPackEncode(DealsSaveData_v1{"Starter", 4e9}));
    WriteBytes(data / "Missions_1.gd", Framework::MsgPackEncode(MissionsSaveData_v1{}));
    auto host = game.Boot();
    ASSERT_NE(host, nullptr);

    for (const char* name : {"GameState", "Economy", "Deals", "Missions"})
    {
        EXPECT_TRUE(fs::exists(data / (std::string(name) + "_2.gd"))) << name;
        EXPECT_TRUE(fs::exists(data / (std::string(name) + "_1.gd.bak"))) << name;
        EXPECT_FALSE(fs::exists(data / (std::string(name) + "_1.gd"))) << name;
    }
    const auto economy = Testing::ReadRecord<Economy::EconomySaveData>(data / "Economy_2.gd");
    ASSERT_NE(economy.GetCurrencyDataByKey("Coins"), nullptr);
    // A lower bound, not equality, because the running game may already have added coins to the
    // migrated 1234.
    EXPECT_GE(economy.GetCurrencyDataByKey("Coins")->Ammount(), 1234.0);
    // The 6 migrated sessions plus the one this start counts. A 6 would mean that the start was
    // not saved, a 1 that the old count was lost.
    EXPECT_EQ(Testing::ReadRecord<Game::GameStateSaveData>(data / "GameState_2.gd").sessionsCount, 7);
    // The files are examined while the host is still running, so they show what the start wrote
    // and not what quitting might add.
    Testing::HeadlessGame::Quit(*host);
}

} // namespace
