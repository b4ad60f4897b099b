/*
 * Boots a module with a tree of grouped badges, drives it through its controller or a reward, and
 * compares the badge state in memory with the record on disk. Boot builds the tree from JSON
 * sources and LoadModule brings the module up; Restart repeats this on the same data folder, so
 * what the second run knows comes from the save. Several tests delete the save file first, so that
 * its return or absence shows whether a call wrote. The last test checks the byte layout without
 * an engine.
 */
#include "../EngagementModuleFixture.h"
#include "engagement/badges/Badge.h"
#include "engagement/badges/BadgeReward.h"
#include "engagement/badges/BadgesController.h"
#include "engagement/badges/BadgesGroup.h"
#include "engagement/badges/BadgesModule.h"
#include "engagement/badges/BadgesSaveData.h"
#include "engagement/badges/BadgesSettings.h"
#include "framework/config/ConfigRecords.h"
#include "support/CorruptInputs.h"
#include "support/SaveFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace Engagement::Badges;

/// A super-group "Tower" holding "Floors" (FirstFloor, TenFloors) and "Moves" (FirstPrestige,
/// FirstFloor again: a duplicate key), in its own data folder.
class BadgesFixture : public Testing::EngagementModuleFixture
{
protected:
    // The ASSERT leaves this helper but not the calling test. The version name "2" in the settings
    // ends up in the file name that SaveFile expects.
    void Boot()
    {
        auto& resources = StartEngine();
        resources.AddSource("FirstFloor", R"({"type": "Badge", "fields": {}})");
        resources.AddSource("TenFloors", R"({"type": "Badge", "fields": {}})");
        resources.AddSource("FirstPrestige", R"({"type": "Badge", "fields": {}})");
        resources.AddSource("FirstFloorCopy", R"({"type": "Badge", "fields": {}})");
        resources.AddSource("Floors", R"({"type": "BadgesGroup", "fields": {"_badges": ["FirstFloor", "TenFloors"]}})");
        resources.AddSource(
            "Moves", R"({"type": "BadgesGroup", "fields": {"_badges": ["FirstPrestige", "FirstFloorCopy"]}})");
        resources.AddSource(
            "Tower", R"({"type": "BadgesGroup", "fields": {"_isSuperGroup": true, "_groups": ["Floors", "Moves"]}})");
        resources.AddSource("BadgesSettings", R"({"type": "BadgesSettings", "fields": {
            "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2",
            "_useGroups": true, "_groups": ["Tower"]}})");
        resources.AddSource("Badges", R"({"type": "BadgesModule", "fields": {"_settings": "BadgesSettings"}})");
        module = resources.Load<BadgesModule>("Badges");
        ASSERT_NE(module, nullptr);
        LoadModule(*module);
    }

    // Boot assigns module anew, so badges must be fetched again through Get instead of being kept
    // from the run before.
    void Restart()
    {
        Quit();
        Boot();
    }

    // The key must be one of the badge sources registered in Boot, because the result is
    // dereferenced at once.
    Badge& Get(const char* key) { return *Engine().GetResources().Load<Badge>(key); }

    std::filesystem::path SaveFile() const { return _data.Path() / "Badges_2.gd"; }

    // Reads the file at each call, so called inside an event handler it shows what is on disk at
    // that moment.
    BadgesSaveData Saved() const { return Testing::ReadRecord<BadgesSaveData>(SaveFile()); }

    BadgesModule* module = nullptr;
};

TEST_F(BadgesFixture, OwningALockedBadgeRaisesTheChangeBeforeTheWriteAndTheOwnAfterIt)
{
    Boot();
    Badge& badge = Get("TenFloors");
    std::vector<std::string> order;
    // The data folder starts without a save, so the file's mere existence tells whether the write
    // came before this event.
    auto change = badge.OnValueChange().Subscribe([&](Badge&, int previous) {
        EXPECT_EQ(previous, 0);
        order.push_back(std::filesystem::exists(SaveFile()) ? "change after write" : "change");
    });
    // The opposite check: this handler reads the record back, so the value 1 must already be on
    // disk when the event is raised.
    auto own = module->Controller()->OnBadgeOwn().Subscribe([&](Badge& owned) {
        EXPECT_EQ(&owned, &badge);
        order.push_back(Saved().GetBadgeByKey("TenFloors")->value == 1 ? "own after write" : "own");
    });
    module->Controller()->OwnBadge(badge, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"change", "own after write"}));
    EXPECT_TRUE(badge.Owned());
    EXPECT_GT(badge.OwnedTimestamp(), 0.0);

    // Owning it again changes nothing and writes nothing.
    std::filesystem::remove(SaveFile());
    // With the file gone, a second write would bring it back; the order list staying at two
    // entries shows that neither event was raised again.
    module->Controller()->OwnBadge(badge, 1);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(BadgesFixture, SeeingABadgeSavesOnlyWhenTheStateChanges)
{
    Boot();
    Badge& badge = Get("FirstPrestige");
    module->Controller()->OwnBadge(badge, 1);
    std::vector<int> previous;
    auto change = badge.OnValueChange().Subscribe([&](Badge&, int value) { previous.push_back(value); });
    std::filesystem::remove(SaveFile());
    // The badge already has the value 1 from OwnBadge, so this neither writes nor raises the
    // change; moving on to 2 does both and reports 1 as the previous value.
    module->Controller()->SetValue(badge, 1);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    module->Controller()->SetValue(badge, 2);
    EXPECT_EQ(previous, (std::vector<int>{1}));
    EXPECT_EQ(Saved().GetBadgeByKey("FirstPrestige")->value, 2);
    module->Controller()->SetValue(badge, 7); // not a state
    EXPECT_EQ(badge.Value(), 2);
}

TEST_F(BadgesFixture, GroupsAreWrittenDepthFirstAndRestoredAcrossARestart)
{
    Boot();
    module->Controller()->OwnBadge(Get("FirstFloor"), 1);
    const BadgesSaveData saved = Saved();
    ASSERT_TRUE(saved.badges);
    std::vector<std::string> keys;
    for (const BadgeData& badge : *saved.badges)
    {
        keys.push_back(*badge.key);
    }
    // The badges of Floors come first, then those of Moves, in the order their groups list them.
    // Locked badges are written too: only FirstFloor is owned here.
    EXPECT_EQ(keys, (std::vector<std::string>{"FirstFloor", "TenFloors", "FirstPrestige", "FirstFloorCopy"}));
    // The parent is the group that lists the badge directly, not the super-group above it. A
    // group's own key finds no badge.
    EXPECT_EQ(module->Settings().GetBadgeByKey("TenFloors")->Parent()->Key(), "Floors");
    EXPECT_EQ(module->Settings().GetBadgeByKey("Floors"), nullptr);

    const double owned = Get("FirstFloor").OwnedTimestamp();
    Restart();
    EXPECT_EQ(Get("FirstFloor").Value(), 1);
    EXPECT_DOUBLE_EQ(Get("FirstFloor").OwnedTimestamp(), owned);
    EXPECT_EQ(Get("TenFloors").Value(), 0);
}

TEST_F(BadgesFixture, ABadgeRewardOwnsItsBadgeOnceTheModuleHasArrived)
{
    Boot();
    const std::string json = R"({"type": "com.Orvanta.VantrelFramework.Badges.BadgeRewardConfig",
        "data": {"badgesModule": "Badges", "badge": "FirstPrestige"}})";
    std::string error;
    auto document = Platform::JsonDocument::Parse(json, error);
    ASSERT_TRUE(document);
    auto reward = Framework::ConfigRecords::ReadReward(document->Root("reward"));
    ASSERT_NE(reward, nullptr);
    auto early = reward->GetController();
    EXPECT_FALSE(early->CanBeMultiplied());
    early->Take(); // the module is asked for on a later frame: nothing to own yet
    EXPECT_FALSE(Get("FirstPrestige").Owned());
    _engine->Step();
    _engine->Step();
    // A new controller from the same reward finds the module after the two steps. The multiplier 3
    // has no effect on the stored value, which becomes 1.
    reward->GetController()->Take(3.0f);
    EXPECT_EQ(Get("FirstPrestige").Value(), 1);
    EXPECT_EQ(Saved().GetBadgeByKey("FirstPrestige")->value, 1);
}

// A file that can't be opened gives an empty vector, so the byte comparison fails instead of the
// read throwing.
std::vector<uint8_t> ReadTestData(const char* name)
{
    std::ifstream in(std::filesystem::path(TIDEMOOR_TESTDATA_DIR) / "testdata" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(BadgesSaveData, BytesMatchTheStoredLayoutAndOtherShapesRead)
{
    const BadgesSaveData record{std::vector<BadgeData>{{"FirstFloor", 2, 3.9e9}, {"TenFloors", 0, 0.0}}};
    // The encoding must stay byte for byte the same as the stored sample; a changed field order or
    // number format shows up here.
    EXPECT_EQ(Framework::MsgPackEncode(record), ReadTestData("Badges_2.gd"));

    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        BadgesSaveData expected;
    };

    // In MessagePack 0xc0 is nil, 0x9N an array of N elements and 0xa1 a one-character string.
    // NilElementSkipped holds a list of two, nil and ["A", 1], and yields one badge with the
    // timestamp left at 0. ExtraSkipped has a fourth badge element and a second outer element,
    // both dropped.
    const std::vector<Case> cases{
        {"Nil", {0xc0}, {}},
        {"NilList", {0x91, 0xc0}, {}},
        {"NilElementSkipped", {0x91, 0x92, 0xc0, 0x92, 0xa1, 'A', 0x01}, {std::vector<BadgeData>{{"A", 1, 0.0}}}},
        {"ExtraSkipped",
         {0x92, 0x91, 0x94, 0xa1, 'B', 0x02, 0x00, 0xc3, 0xc3},
         {std::vector<BadgeData>{{"B", 2, 0.0}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that no case can pass on values left by the one before.
        BadgesSaveData read;
        ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(c.bytes), read));
        EXPECT_EQ(read, c.expected);
    }
    Testing::ExpectSurvivesCorruptInputs(record);
    Testing::ExpectSurvivesCorruptInputs(BadgeData{"FirstPrestige", 1, 3.9e9});
}

} // namespace
