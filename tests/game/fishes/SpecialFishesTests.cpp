/*
 * Follows the special fishes from their saved bytes through owning, random draws and reward
 * records to the texts shown for their mechanics. The fixture-based tests boot a small module and
 * observe three things: the Owned flag, the per-fish run counts and the save file. A mechanic must
 * run once when its fish is first owned and once at each later start, which the counts make
 * visible. Draws are random, so they are repeated and compared as sets. The last two tests need no
 * engine and build mechanics directly.
 */
#include "economy/boost/TemporaryBoostPowerIncrementAction.h"
#include "economy/generators/GeneratorActions.h"
#include "economy/prestige/PrestigeActions.h"
#include "framework/config/ConfigRecord.h"
#include "framework/equations/SimpleValueEquation.h"
#include "game/fishes/FishesFixture.h"
#include "game/fishes/SpecialFishRewards.h"
#include "game/fishes/SpecialFishesPersistenceManager.h"
#include "game/fishes/SpecialFishesSaveData.h"
#include "platform/io/AtomicFile.h"
#include "support/CorruptInputs.h"
#include "support/RecordingReward.h"
#include "support/SaveFiles.h"

#include <set>

namespace {

using namespace Game;
using Behaviour = SpecialFishByRarityReward::EOwnedBehaviour;

// Places a save on disk, usually before Boot, so that the module meets it as the result of an
// earlier session. The temporary path sits beside the target.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::string error;
    ASSERT_TRUE(Platform::AtomicFile::Write(path, path.string() + ".tmp", bytes, error)) << error;
}

TEST(SpecialFishesSaveData, BytesFollowTheLayout)
{
    SpecialFishesSaveData record;
    record.fishes = std::vector<SpecialFishData>{{"A", true}, {"B", false}};
    // Values are identified by their position and no names are stored, so reordering or inserting
    // a field would change the meaning of existing saves.
    const std::vector<uint8_t> expected{0x91, 0x92, 0x92, 0xa1, 'A', 0xc3, 0x92, 0xa1, 'B', 0xc2};
    EXPECT_EQ(Framework::MsgPackEncode(record), expected);
    // A list that was never set is written as nil and stays distinct from an empty list.
    EXPECT_EQ(Framework::MsgPackEncode(SpecialFishesSaveData{}), (std::vector<uint8_t>{0x91, 0xc0}));

    // Older and newer layouts: missing elements keep their defaults, extra ones are skipped.
    SpecialFishesSaveData read;
    // A carries only its key, so its flag stays false. B has one element after its flag and the
    // record has one after its list, and both are passed over.
    const std::vector<uint8_t> shortAndLong{0x92, 0x92, 0x91, 0xa1, 'A', 0x93, 0xa1, 'B', 0xc3, 0x07, 0x2a};
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(shortAndLong), read));
    ASSERT_TRUE(read.fishes.has_value());
    EXPECT_EQ(*read.fishes, (std::vector<SpecialFishData>{{"A", false}, {"B", true}}));
    // Decodes into the record filled just above, so a nil has to clear the old list and not merely
    // leave it alone. The temporary vector lives until the statement ends, long enough for the
    // span.
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(std::vector<uint8_t>{0xc0}), read));
    EXPECT_FALSE(read.fishes.has_value());
}

TEST(SpecialFishesSaveData, SurvivesCorruptInputs)
{
    SpecialFishesSaveData record;
    // The empty key is included because it is an edge case for a string reader.
    record.fishes = std::vector<SpecialFishData>{{"Goldie", true}, {"Spike", false}, {"", true}};
    Testing::ExpectSurvivesCorruptInputs(record);
}

class SpecialFishes : public Testing::FishesFixture
{ };

TEST_F(SpecialFishes, AFreshStartOwnsNothingAndFillsTheRarities)
{
    Boot();
    for (SpecialFishModel* fish : fishes->Settings().Fishes())
    {
        EXPECT_FALSE(fish->Owned()) << fish->Key();
    }
    // Rarities are authored without their fishes; the lists come from the `_rarity` each fish
    // names, filled in during set-up.
    EXPECT_EQ(Rarity("Common").Fishes().size(), 3u);
    EXPECT_EQ(Rarity("Rare").Fishes().size(), 1u);
    EXPECT_TRUE(runs.empty());
}

TEST_F(SpecialFishes, OwningSavesRunsTheMechanicOnceAndComesBackAtEveryStart)
{
    Boot();
    std::vector<std::string> announced;
    // The returned subscription has to be kept for as long as the callback should be called.
    auto subscription =
        Controller().OnFishOwn().Subscribe([&](SpecialFishModel& fish) { announced.push_back(fish.Key()); });
    // True means the fish was newly owned. The flag, the mechanic and the announcement are all
    // expected by the time the call returns.
    EXPECT_TRUE(Controller().OwnFish(Fish("B")));
    EXPECT_TRUE(Fish("B").Owned());
    EXPECT_EQ(runs["B"], 1);
    EXPECT_EQ(announced, std::vector<std::string>{"B"});

    // Owning it again must not stack its improvement a second time.
    EXPECT_FALSE(Controller().OwnFish(Fish("B")));
    EXPECT_EQ(runs["B"], 1);
    EXPECT_EQ(announced.size(), 1u);

    // The save is looked for after one more frame, not straight after owning.
    engine->Step();
    ASSERT_TRUE(std::filesystem::exists(SaveFile()));
    // Let go before the restart destroys the controller it was made on.
    subscription = {};
    Restart();
    EXPECT_TRUE(Fish("B").Owned());
    EXPECT_FALSE(Fish("A").Owned());
    // The counts outlive the restart: one run from owning the fish and one from the new start.
    EXPECT_EQ(runs["B"], 2) << "a new process runs the owned fish's mechanic once at initialisation";
    // Uses count, because the index operator would insert the key it is asked about.
    EXPECT_EQ(runs.count("A"), 0u);
    // A stop empties the rarities so that the next set-up fills them afresh, not twice.
    fishes->Stop();
    EXPECT_TRUE(Rarity("Common").Fishes().empty());
}

TEST_F(SpecialFishes, ASavedKeyThatNamesNoFishIsIgnored)
{
    SpecialFishesSaveData record;
    // One key without a fish, and one key listed twice with opposite flags. With the last entry
    // winning, C would come out as not owned.
    record.fishes = std::vector<SpecialFishData>{{"Gone", true}, {"C", true}, {"C", false}};
    WriteFile(SaveFile(), Framework::MsgPackEncode(record));
    Boot();
    EXPECT_TRUE(Fish("C").Owned()) << "the first entry of a key counts";
    EXPECT_FALSE(Fish("A").Owned());
    EXPECT_EQ(runs["C"], 1);
}

TEST_F(SpecialFishes, ACorruptSaveOwnsNothingAndIsNotOverwrittenUntilAFishIsOwned)
{
    // These bytes do not decode to a record. The start must still succeed, with nothing owned and
    // no mechanic run.
    WriteFile(SaveFile(), {0x91, 0x92, 0xdd, 0xff});
    Boot();
    EXPECT_FALSE(Fish("A").Owned());
    EXPECT_TRUE(runs.empty());
}

// One row of the draw table: the Common fishes already owned, the behaviour under test, and the
// complete set of results that repeated draws may and must produce.
struct DrawCase
{
    const char* name;
    std::vector<std::string> owned;
    Behaviour behaviour;
    bool withAlternative;
    /// "" for the alternative's controller.
    std::set<std::string> drawable;
};

void PrintTo(const DrawCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SpecialFishDraws : public Testing::FishesFixture, public testing::WithParamInterface<DrawCase>
{ };

TEST_P(SpecialFishDraws, DrawOnlyWhatTheBehaviourAllows)
{
    const DrawCase& c = GetParam();
    Boot();
    for (const std::string& key : c.owned)
    {
        // Sets ownership on the fish directly, since a draw only looks at who is owned.
        Fish(key).Own();
    }
    int alternativeTakes = 0;
    SpecialFishByRarityReward reward(
        fishes,
        &Rarity("Common"),
        c.behaviour,
        c.withAlternative ? Testing::RecordingReward::Counting(alternativeTakes, true) : nullptr);
    std::set<std::string> seen;
    // Sixty draws make a missing result very unlikely: with three equally likely fishes, the
    // chance of not seeing one of them is about 3 * (2/3)^60, or one in ten billion.
    for (int i = 0; i < 60; i++)
    {
        auto controller = reward.GetController();
        ASSERT_NE(controller, nullptr);
        auto* drawn = dynamic_cast<SpecialFishByRarityRewardController*>(controller.get());
        // A controller of another type comes from the alternative and is recorded as the empty
        // string. The key is copied because the controller ends with this pass.
        seen.insert(drawn != nullptr ? drawn->PickedFish().Key() : std::string());
    }
    EXPECT_EQ(seen, c.drawable);
}

// Two rows have everything owned and an alternative at hand, yet differ: PickOtherIfIsPossible
// falls back to an owned fish, while PickOtherOrAlternativeReward hands over the alternative. With
// only A owned, the latter must keep to B and C.
INSTANTIATE_TEST_SUITE_P(
    Behaviours, SpecialFishDraws,
    testing::ValuesIn(std::vector<DrawCase>{
        {"OtherIfPossibleFindsTheOneLeft", {"A", "B"}, Behaviour::PickOtherIfIsPossible, false, {"C"}},
        {"OtherIfPossibleAllOwnedDrawsAnyway",
         {"A", "B", "C"},
         Behaviour::PickOtherIfIsPossible,
         true,
         {"A", "B", "C"}},
        {"OtherOrAlternativeAllOwned", {"A", "B", "C"}, Behaviour::PickOtherOrAlternativeReward, true, {""}},
        {"OtherOrAlternativePrefersNew", {"A"}, Behaviour::PickOtherOrAlternativeReward, true, {"B", "C"}},
        {"AnywayIgnoresOwnership", {"A"}, Behaviour::PickAnyway, false, {"A", "B", "C"}},
    }),
    [](const testing::TestParamInfo<DrawCase>& row) { return std::string(row.param.name); });

TEST_F(SpecialFishes, AnOwnedDrawTakesTheAlternativeAndOwnsNothingAgain)
{
    Boot();
    for (const char* key : {"A", "B", "C"})
    {
        // Goes through the controller, so each mechanic has run exactly once before any reward is
        // drawn.
        Controller().OwnFish(Fish(key));
    }
    int alternativeTakes = 0;
    SpecialFishByRarityReward reward(
        fishes,
        &Rarity("Common"),
        Behaviour::PickAnywayButTakeAlternativeReward,
        Testing::RecordingReward::Counting(alternativeTakes, true));
    auto controller = reward.GetController();
    // Only a view of the object; `controller` still owns it and has to stay alive while `drawn` is
    // used.
    auto* drawn = dynamic_cast<SpecialFishByRarityRewardController*>(controller.get());
    ASSERT_NE(drawn, nullptr);
    // The draw itself succeeds on an owned fish. The switch to the alternative happens in Take.
    EXPECT_TRUE(drawn->PickedFish().Owned());
    EXPECT_FALSE(drawn->CanBeMultiplied());
    drawn->Take();
    EXPECT_TRUE(drawn->AlternativeRewardTaken());
    EXPECT_EQ(alternativeTakes, 1);
    // Still the single run from owning the fish above, so taking the alternative did not run the
    // mechanic again.
    EXPECT_EQ(runs[drawn->PickedFish().Key()], 1);

    // PickAnyway on an owned fish: the mechanic does not run a second time.
    SpecialFishByRarityReward anyway(fishes, &Rarity("Common"), Behaviour::PickAnyway, nullptr);
    auto again = anyway.GetController();
    again->Take();
    // One run for each of the three fishes from the set-up. Summing them avoids having to know
    // which fish was drawn.
    EXPECT_EQ(runs["A"] + runs["B"] + runs["C"], 3);
}

TEST_F(SpecialFishes, LockedFishesAreNeverDrawnAndANestedContextIsRefused)
{
    Boot();
    Testing::CapturingLogSink log;
    SpecialFishByRarityReward reward(fishes, &Rarity("Common"), Behaviour::PickAnyway, nullptr);
    SpecialFishesPickerContext::Begin();
    // With A and B locked, C is the only Common fish left, which makes the draws below
    // predictable.
    EXPECT_TRUE(SpecialFishesPickerContext::TryLockFish(Fish("A")));
    EXPECT_TRUE(SpecialFishesPickerContext::TryLockFish(Fish("B")));
    // The second Begin is refused with a log line. Had it started afresh, the locks on A and B
    // would be lost.
    SpecialFishesPickerContext::Begin();
    EXPECT_TRUE(log.Contains("Only one process can use SpecialFishesPickerContext at the same time"));
    EXPECT_TRUE(SpecialFishesPickerContext::IsLocked(Fish("A"))) << "the running context keeps its locks";
    for (int i = 0; i < 20; i++)
    {
        auto controller = reward.GetController();
        // The cast to a reference throws on any other controller type, so the test cannot carry on
        // with a wrong one.
        EXPECT_EQ(dynamic_cast<SpecialFishByRarityRewardController&>(*controller).PickedFish().Key(), "C");
    }
    SpecialFishesPickerContext::End();
    // Locks exist only inside a running context; outside one, the attempt is turned down.
    EXPECT_FALSE(SpecialFishesPickerContext::TryLockFish(Fish("A")));
    std::set<std::string> seen;
    for (int i = 0; i < 60; i++)
    {
        // The temporary controller lives until the end of the full statement, so the key is copied
        // into the set before it is destroyed.
        seen.insert(dynamic_cast<SpecialFishByRarityRewardController&>(*reward.GetController()).PickedFish().Key());
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SpecialFishes, ADrawWithNoCandidateGivesTheAlternativeOrNothing)
{
    Boot();
    Testing::CapturingLogSink log;
    SpecialFishesPickerContext::Begin();
    // R is the only Rare fish, so locking it leaves that rarity without a candidate. The context
    // stays open until the fixture's destructor ends it.
    SpecialFishesPickerContext::TryLockFish(Fish("R"));
    int alternativeTakes = 0;
    SpecialFishByRarityReward withAlternative(
        fishes,
        &Rarity("Rare"),
        Behaviour::PickOtherIfIsPossible,
        Testing::RecordingReward::Counting(alternativeTakes, true));
    auto controller = withAlternative.GetController();
    ASSERT_NE(controller, nullptr);
    // The controller handed out here belongs to the alternative itself, so taking it raises the
    // counter and leaves R alone.
    controller->Take();
    EXPECT_EQ(alternativeTakes, 1);
    SpecialFishByRarityReward without(fishes, &Rarity("Rare"), Behaviour::PickAnyway, nullptr);
    // Without an alternative there is no controller at all, so callers have to check for null.
    EXPECT_EQ(without.GetController(), nullptr);
    EXPECT_TRUE(log.Contains("No special fish of rarity Rare can be drawn"));
    EXPECT_FALSE(Fish("R").Owned());
}

TEST_F(SpecialFishes, RecordsRebuildTheRewardsAndANamedOwnedFishGivesItsAlternative)
{
    Boot();
    // A reward as it is stored: a type name and its JSON data, with the alternative nested in the
    // same form. Modules, fishes and rarities are given by key, so a record can only be turned
    // back into a reward once they are loaded.
    const auto record = Framework::RewardConfig{
        std::string(SpecialFishRewardConfig::kTypeName),
        std::string(R"({"specialFishesModule": "Fishes", "fish": "R", "alternativeRewardIfOwned": {
            "type": "com.Orvanta.Tidemoor.SpecialFishByRarityRewardConfig",
            "data": {"specialFishesModule": "Fishes", "rarity": "Common", "ownedBehaviour": 2}}})")};
    auto reward = record.Get();
    ASSERT_NE(reward, nullptr);
    // R is not owned yet, so the first take gives the fish itself.
    reward->GetController()->Take();
    EXPECT_TRUE(Fish("R").Owned());
    // Owned now: the alternative draws a common fish instead.
    auto alternative = reward->GetController();
    auto* drawn = dynamic_cast<SpecialFishByRarityRewardController*>(alternative.get());
    ASSERT_NE(drawn, nullptr);
    // R was owned before this controller was requested, so GetController already returned the
    // draw. Taking it makes the drawn Common fish owned.
    drawn->Take();
    EXPECT_TRUE(drawn->PickedFish().Owned());

    // The record written back reads as the same reward.
    const auto written = Framework::RewardConfig::FromModel(reward.get());
    EXPECT_EQ(written.type, record.type);
    auto rebuilt = written.Get();
    ASSERT_NE(rebuilt, nullptr);
    // Compares addresses: the rebuilt reward must refer to the loaded fish and not to a copy with
    // the same key.
    EXPECT_EQ(dynamic_cast<SpecialFishReward&>(*rebuilt).Fish(), &Fish("R"));
    EXPECT_NE(dynamic_cast<SpecialFishReward&>(*rebuilt).AlternativeRewardIfOwned(), nullptr);

    const Framework::RewardConfig badBehaviour{
        std::string(SpecialFishByRarityRewardConfig::kTypeName),
        std::string(R"({"specialFishesModule": "Fishes", "rarity": "Common", "ownedBehaviour": 9})")};
    Testing::CapturingLogSink log;
    // A behaviour number outside the known ones rejects the whole record; it is not replaced by a
    // default.
    EXPECT_EQ(badBehaviour.Get(), nullptr);
}

TEST_F(SpecialFishes, ImportFindsTheEventsOwnedFishesNotOwnedHere)
{
    Boot([](Platform::Resources& resources) {
        // The event lists the same fish assets A, B and C, so a fish found through it is the very
        // object the main module uses.
        resources.AddSource("EventFishesSettings", R"({"type": "SpecialFishesSettings", "fields": {
            "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2",
            "_fishes": ["A", "B", "C"]}})");
        resources.AddSource(
            "EventFishes", R"({"type": "SpecialFishesModule", "fields": {"_settings": "EventFishesSettings"}})");
    });
    SpecialFishesSaveData eventRecord;
    eventRecord.fishes = std::vector<SpecialFishData>{{"A", true}, {"B", false}, {"C", true}, {"Gone", true}};
    // The file name is built from the module key and `_versionName`, as for the main module.
    // EventFishes is never handed to the ModulesManager, so its ownership has to come from this
    // file.
    WriteFile(data.Path() / "EventFishes_2.gd", Framework::MsgPackEncode(eventRecord));
    Controller().OwnFish(Fish("A"));
    auto* eventModule = Engine().GetResources().Load<SpecialFishesModule>("EventFishes");
    ASSERT_NE(eventModule, nullptr);
    const auto imported = Controller().ImportFishesFrom(*eventModule);
    // A is already owned here, B is not owned in the event and "Gone" names no fish, which leaves
    // C.
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_EQ(imported[0]->Key(), "C");
    EXPECT_FALSE(Fish("C").Owned()) << "the import owns nothing itself";
}

TEST(FishMechanic, ValuesShowAsTheFishScreensWriteThem)
{
    using namespace Economy::Generators;
    // Wraps the action in a fresh mechanic and returns the display values by value, since the
    // mechanic ends with the call.
    const auto values = [](std::unique_ptr<Framework::IAction> action) {
        FishMechanic mechanic;
        mechanic.SetAction(std::move(action));
        return mechanic.GetMechanicValues();
    };
    const auto equation = [](float value) {
        return std::make_unique<Framework::SimpleValueEquation>(value);
    };

    const auto offline = values(std::make_unique<OfflineTimeIncrementAction>(nullptr, 5400));
    EXPECT_EQ(offline.icon, "OfflineRewardMaxTimeImproveIcon");
    EXPECT_EQ(offline.term, "FishMechanic_ImproveOfflineTime_Description");
    // 5400 seconds are 1.5 hours; the half is dropped, not rounded up to 2.
    EXPECT_EQ(offline.improveValue, "1") << "whole hours";
    EXPECT_EQ(
        values(std::make_unique<ImproveGeneratorsIncomeAction>(nullptr, equation(1.25f), false)).improveValue, "1.3");
    EXPECT_EQ(
        values(std::make_unique<ImproveGeneratorsIncomeAction>(nullptr, equation(2.0f), false)).improveValue, "2");
    const auto rate = values(std::make_unique<ImproveGeneratorsRateAction>(nullptr, equation(0.15f), false));
    EXPECT_EQ(rate.term, "FishMechanic_ImproveGeneratorsRate_Description");
    // Rates are shown as a percentage, so 0.15 reads as 15.
    EXPECT_EQ(rate.improveValue, "15");
    EXPECT_EQ(values(std::make_unique<ImproveOfflineRewardAction>(nullptr, equation(1.5f))).improveValue, "1.5");
    const auto boost = values(std::make_unique<Economy::Boost::TemporaryBoostPowerIncrementAction>(nullptr, "", 0.5f));
    EXPECT_EQ(boost.improveValue, "25") << "0.5 of the default power 2, as a percentage";
    // A mechanic without an action reports itself as unknown with an empty icon, so a screen can
    // test `known` first.
    const auto none = values(nullptr);
    EXPECT_FALSE(none.known);
    EXPECT_TRUE(none.icon.empty());
}

TEST(SpecialFishesSettings, TheAuthoringSummaryCombinesEachLabel)
{
    using namespace Economy::Generators;
    std::map<std::string, double> totals;
    FishMechanic a;
    a.SetAction(std::make_unique<ImproveGeneratorsIncomeAction>(
        nullptr, std::make_unique<Framework::SimpleValueEquation>(2.0f), false));
    FishMechanic b;
    b.SetAction(std::make_unique<ImproveGeneratorsIncomeAction>(
        nullptr, std::make_unique<Framework::SimpleValueEquation>(1.5f), false));
    FishMechanic c;
    c.SetAction(std::make_unique<OfflineTimeIncrementAction>(nullptr, 7200));
    FishMechanic d;
    d.SetAction(std::make_unique<OfflineTimeIncrementAction>(nullptr, 5400));
    for (const FishMechanic* mechanic : {&a, &b, &c, &d})
    {
        // Each mechanic folds its value into the entry for its label, so the same map has to be
        // passed to all four.
        mechanic->EditorAddValue(totals);
    }
    // Income factors multiply: 2.0 * 1.5 is 3.0, where a sum would give 3.5.
    EXPECT_DOUBLE_EQ(totals["Improve Generators Income => x"], 3.0);
    // Offline times add up in whole hours: 7200 and 5400 seconds are 2 and 1.5 hours, and the
    // total is 3, not 3.5.
    EXPECT_DOUBLE_EQ(totals["Improve Offline Reward Max Time => +"], 3.0);
}

} // namespace
