/*
 * Runs a piggy bank from income to payout: money goes in, a crack pays the content times the level
 * multiplier into a currency, and the level index moves on and is saved. The fixture builds the
 * module from JSON sources in a test engine and can quit and boot again on the same data folder,
 * which separates saved state from state that lasts for one run. The rewards and the improve
 * action work on that same running bank, so stopping the module is how their no-bank paths are
 * reached. Boot must come before the bank is used. The save record is also checked alone, without
 * an engine.
 */
#include "../EngagementFakes.h"
#include "../EngagementModuleFixture.h"
#include "economy/currencies/CurrencyController.h"
#include "engagement/piggybank/ImprovePiggyBankRewardAction.h"
#include "engagement/piggybank/PiggyBankController.h"
#include "engagement/piggybank/PiggyBankCrackReward.h"
#include "engagement/piggybank/PiggyBankLevel.h"
#include "engagement/piggybank/PiggyBankLevelReward.h"
#include "engagement/piggybank/PiggyBankModule.h"
#include "engagement/piggybank/PiggyBankSaveData.h"
#include "engagement/piggybank/PiggyBankSettings.h"
#include "support/CorruptInputs.h"
#include "support/SaveFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace Engagement::PiggyBank;

/// A piggy bank with levels 0.5, 0.5 and 1.0, one income rule of 10 and a threshold of 30, in
/// its own data folder; `Restart` is a new process on the same folder.
class PiggyBankFixture : public Testing::EngagementModuleFixture
{
protected:
    // Loading is split in two so that a listener can be attached while the controller exists but
    // has not finished loading. The income rule and the currency are set on the settings before
    // loading begins. An ASSERT that fails here returns from Boot only, so the test body would
    // still go on.
    void Boot(bool canUpgradeAfterLastLevel = true)
    {
        _canUpgrade = canUpgradeAfterLastLevel;
        auto& resources = StartEngine();
        resources.AddSource("Copper", R"({"type": "PiggyBankLevel", "fields": {"_rewardMultiplier": 0.5}})");
        resources.AddSource("Silver", R"({"type": "PiggyBankLevel", "fields": {"_rewardMultiplier": 0.5}})");
        resources.AddSource("Gold", R"({"type": "PiggyBankLevel", "fields": {"_rewardMultiplier": 1.0}})");
        resources.AddSource(
            "PiggySettings",
            R"({"type": "PiggyBankSettings", "fields": {
            "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2",
            "_levels": ["Copper", "Silver", "Gold"], "_incomeNeededToCrack": 30,
            "_defaultLevelUpMultiplier": 1.0, "_canUpgradeAfterLastLevel": )"
                + std::string(canUpgradeAfterLastLevel ? "true" : "false") + "}}");
        resources.AddSource("PiggyBank", R"({"type": "PiggyBankModule", "fields": {"_settings": "PiggySettings"}})");
        module = resources.Load<PiggyBankModule>("PiggyBank");
        ASSERT_NE(module, nullptr);
        module->Settings().AddIncome(std::make_unique<Testing::PulseCondition>(income), 10);
        module->Settings().SetIncomeCurrency(&coins);
        BeginLoading(*module);
        ASSERT_TRUE(_engine->StepUntil([&] { return module->Controller() != nullptr; }, 10000, 0.0));
        // Subscribed between BeginLoading and FinishLoading on purpose. A later test expects this
        // counter to stay at 0, which shows that finishing the load drops listeners attached too
        // early.
        early = Bank().OnCurrencyChange().Subscribe([this](double) { ++earlyCalls; });
        FinishLoading();
    }

    void Restart()
    {
        Quit();
        Boot(_canUpgrade);
    }

    // Dereferences the controller without a check, so it is for use between Boot and a module
    // Stop.
    PiggyBankController& Bank() { return *module->Controller(); }

    // Reads the record from disk and not from the running bank, so it shows what a new process
    // would find. The file name joins the module key and the version name "2" from the settings.
    PiggyBankSaveData Saved() const { return Testing::ReadRecord<PiggyBankSaveData>(_data.Path() / "PiggyBank_2.gd"); }

    // Remembered by Boot so that Restart brings the bank back under the same upgrade rule.
    bool _canUpgrade = true;
    PiggyBankModule* module = nullptr;
    // Owned by the fixture and handed to the settings by pointer, so payouts go to one object
    // across restarts.
    Economy::CurrencyController coins;
    Testing::Pulse income;
    Platform::Subscription early;
    int earlyCalls = 0;
};

TEST_F(PiggyBankFixture, EachLevelAddsToTheMultiplierAndRestartsRebuildIt)
{
    struct Case
    {
        const char* name;
        bool canUpgrade;
        std::vector<float> multipliers; // at index 0, 1, 2, ...
    };

    const std::vector<Case> cases{
        {"PastTheLastLevelAddsTheDefault", true, {1.5f, 2.0f, 3.0f, 4.0f, 5.0f}},
        {"PastTheLastLevelStays", false, {1.5f, 2.0f, 3.0f, 3.0f, 3.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one data folder, so without this the second would start at the index the
        // first one saved.
        std::filesystem::remove(_data.Path() / "PiggyBank_2.gd");
        Boot(c.canUpgrade);
        for (size_t i = 0; i < c.multipliers.size(); i++)
        {
            EXPECT_FLOAT_EQ(Bank().CurrentMultiplier(), c.multipliers[i]) << "index " << i;
            // The bank is empty here, yet each crack still moves the index on, which is what walks
            // through the table.
            Bank().Crack();
        }
        EXPECT_EQ(Bank().CurrentLevelNumber(), 3);
        EXPECT_EQ(Bank().CurrentPiggyBankLevel()->Key(), "Gold");
        const float last = Bank().CurrentMultiplier();
        Restart();
        // Five cracks leave the raw index at 5 even where the multiplier has stopped growing. The
        // level number and the level shown are held at the third level, while the index is saved
        // as it is.
        EXPECT_EQ(Bank().CurrentLevelIndex(), 5);
        EXPECT_FLOAT_EQ(Bank().CurrentMultiplier(), last);
    }
}

TEST_F(PiggyBankFixture, IncomeRulesPayInEveryTimeAndListenersFromBeforeInitHearNothing)
{
    Boot();
    std::vector<double> added;
    auto sub = Bank().OnCurrencyChange().Subscribe([&](double amount) { added.push_back(amount); });
    income.Fire();
    income.Fire();
    income.Fire();
    EXPECT_EQ(added, (std::vector<double>{10.0, 10.0, 10.0}));
    EXPECT_EQ(earlyCalls, 0);
    EXPECT_TRUE(Bank().CanCrack()); // 30, exactly the threshold
    // Income is not read back from disk until the engine has stepped, unlike a crack, whose result
    // the next test reads with no step between.
    _engine->Step();
    EXPECT_DOUBLE_EQ(Saved().currencyValue, 30.0);
}

TEST_F(PiggyBankFixture, ACrackPaysOnceIsOnDiskAndAskedTwiceForOneLevelPaysNothingMore)
{
    Boot();
    // 40 times the index 0 multiplier of 1.5 makes the reward of 60. The argument of Crack is the
    // level being bought, so from index 0 only 1 is accepted; once the index is 1, the same
    // request no longer names the next level.
    Bank().AddCurrency(40.0);
    EXPECT_DOUBLE_EQ(Bank().CurrencyReward(), 60.0);
    EXPECT_DOUBLE_EQ(Bank().Crack(0), 0.0); // not the next level
    EXPECT_DOUBLE_EQ(Bank().Crack(1), 60.0);
    EXPECT_DOUBLE_EQ(Bank().Crack(1), 0.0); // the same purchase answered again
    EXPECT_DOUBLE_EQ(coins.FrameCurrencyValue(), 60.0);
    // Read with no engine step since the crack, so this fails if the emptied bank and the new
    // level are not written at once. Otherwise a process ending here could pay the same content
    // again.
    const PiggyBankSaveData saved = Saved();
    EXPECT_DOUBLE_EQ(saved.currencyValue, 0.0);
    EXPECT_EQ(saved.currentLevelIndex, 1);

    // CanCrack compares the content with the threshold of 30, but Crack without an argument does
    // not insist on it.
    EXPECT_FALSE(Bank().CanCrack());
    EXPECT_DOUBLE_EQ(Bank().Crack(), 0.0); // empty: pays nothing, still levels up
    EXPECT_EQ(Bank().CurrentLevelIndex(), 2);
    // Neither a negative amount nor NaN may change the content; a NaN let in would make later sums
    // NaN as well.
    Bank().AddCurrency(-5.0);
    Bank().AddCurrency(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(Bank().CurrencyValue(), 0.0);
}

TEST_F(PiggyBankFixture, ALevelRewardCracksOnlyForTheNextLevelAndOnlyOnce)
{
    struct Case
    {
        const char* name;
        int levelIndex;
        int takes;
        double paid;
        int levelAfter;
    };

    // The bank holds 40 at index 0 (multiplier 1.5).
    const std::vector<Case> cases{
        {"NextLevelCracksOnce", 1, 2, 60.0, 1},
        {"CurrentLevelDoesNothing", 0, 1, 0.0, 0},
        {"ALevelFurtherOnDoesNothing", 2, 1, 0.0, 0},
        {"ANegativeLevelDoesNothing", -1, 1, 0.0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(_data.Path() / "PiggyBank_2.gd");
        Boot();
        // A new currency for each case, so that the amount compared is what this case alone paid.
        Economy::CurrencyController paidInto;
        module->Settings().SetIncomeCurrency(&paidInto);
        Bank().AddCurrency(40.0);
        int cracks = 0;
        auto sub = Bank().OnCrack().Subscribe([&](double) { ++cracks; });

        PiggyBankLevelReward reward(*module, c.levelIndex);
        // Each pass asks the reward for a new controller, so the second take is stopped by the
        // bank's level having moved to 1 and not by anything the first controller remembers.
        for (int i = 0; i < c.takes; i++)
        {
            auto controller = reward.GetController();
            EXPECT_FALSE(controller->CanBeMultiplied());
            controller->Take(3.0f); // a multiplier changes nothing
        }
        // The first case pays 40 × 1.5 = 60 and not 180, although Take was given 3.
        EXPECT_DOUBLE_EQ(paidInto.FrameCurrencyValue(), c.paid);
        EXPECT_EQ(cracks, c.paid > 0.0 ? 1 : 0);
        EXPECT_EQ(Bank().CurrentLevelIndex(), c.levelAfter);
    }
}

TEST_F(PiggyBankFixture, ALevelRewardShowsItsLevelAndHasNoRecord)
{
    Boot();
    Testing::CapturingLogSink log;
    PiggyBankLevelReward past(*module, 7);
    PiggyBankLevelRewardController controller(past);
    ASSERT_NE(controller.GetPiggyBankLevel(), nullptr);
    EXPECT_EQ(controller.GetPiggyBankLevel()->Key(), "Gold"); // the last level past the end
    EXPECT_EQ(past.GetConfig(), nullptr);
    EXPECT_TRUE(log.Contains("no record form"));

    module->Stop(); // no bank: taking it cracks nothing and says so
    controller.Take();
    EXPECT_EQ(controller.GetPiggyBankLevel(), nullptr);
    EXPECT_TRUE(log.Contains("No piggy bank to crack"));
}

TEST_F(PiggyBankFixture, ACrackRewardCracksOnceAndWithoutABankIsNotGranted)
{
    Boot();
    Bank().AddCurrency(40.0);
    PiggyBankCrackRewardConfig record;
    record.piggyBankModule = "PiggyBank";
    const auto reward = record.Get();
    // The record holds only a key, so the engine steps until the reward has resolved it to the
    // very module the fixture loaded.
    ASSERT_TRUE(_engine->StepUntil(
        [&] { return module == dynamic_cast<PiggyBankCrackReward&>(*reward).GetPiggyBankModule(); }));
    auto controller = reward->GetController();
    ASSERT_NE(controller, nullptr);
    controller->Take(2.0f);
    // A second take on one controller must not crack again. The coins alone would not show it,
    // since an empty bank pays 0; the level index would be 2 instead of 1.
    controller->Take();
    EXPECT_DOUBLE_EQ(coins.FrameCurrencyValue(), 60.0);
    EXPECT_EQ(Bank().CurrentLevelIndex(), 1);
    EXPECT_EQ(Saved().currentLevelIndex, 1);
    auto written = reward->GetConfig();
    EXPECT_EQ(dynamic_cast<PiggyBankCrackRewardConfig&>(*written).piggyBankModule, "PiggyBank");

    // Without a bank the reward cannot be granted, so a pending payment stays pending.
    module->Stop();
    Testing::CapturingLogSink log;
    EXPECT_EQ(reward->GetController(), nullptr);
    EXPECT_TRUE(log.Contains("No piggy bank 'PiggyBank' to crack now"));
}

TEST_F(PiggyBankFixture, TheImproveActionMultipliesEachTimeUntilTheNextStart)
{
    Boot();
    ImprovePiggyBankRewardAction action(PiggyBankModuleBinding::Of(module), 1.5f);
    EXPECT_TRUE(action.GetController()->Execute({}));
    EXPECT_TRUE(action.GetController()->Execute({}));
    // Two runs of the action multiply the base of 1.5 by 1.5 twice, giving 3.375. The restart then
    // returns to 1.5, as the improvement is not part of what is saved.
    EXPECT_FLOAT_EQ(Bank().CurrentMultiplier(), 1.5f * 2.25f);
    Restart();
    EXPECT_FLOAT_EQ(Bank().CurrentMultiplier(), 1.5f);
    module->Stop();
    EXPECT_FALSE(action.GetController()->Execute({}));
}

TEST_F(PiggyBankFixture, AHugeSavedLevelLoadsAtOnce)
{
    {
        const std::vector<uint8_t> bytes =
            Framework::MsgPackEncode(PiggyBankSaveData{std::numeric_limits<double>::infinity(), 2147483647});
        // The enclosing block closes the stream before Boot, so the whole record is on disk when
        // the bank loads it.
        std::ofstream out(_data.Path() / "PiggyBank_2.gd", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Boot();
    EXPECT_DOUBLE_EQ(Bank().CurrencyValue(), 0.0); // an infinite content is not an amount
    EXPECT_EQ(Bank().CurrentLevelIndex(), 2147483647);
    // Index 2 gives 3.0 and each further index adds 1.0, so the value is near 2.1 billion. The
    // crack below must leave the index at the largest int, since one more would overflow.
    EXPECT_GT(Bank().CurrentMultiplier(), 1e9f);
    EXPECT_DOUBLE_EQ(Bank().Crack(), 0.0);
    EXPECT_EQ(Bank().CurrentLevelIndex(), 2147483647);
}

// Binary mode and stream buffer iterators keep each byte as stored, with no newline change or
// skipped whitespace. A file that cannot be opened gives an empty vector, which then fails the
// comparison.
std::vector<uint8_t> ReadTestData(const char* name)
{
    std::ifstream in(std::filesystem::path(TIDEMOOR_TESTDATA_DIR) / "testdata" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PiggyBankSaveData, BytesMatchTheStoredLayoutAndOtherShapesRead)
{
    EXPECT_EQ(Framework::MsgPackEncode(PiggyBankSaveData{125.5, 3}), ReadTestData("PiggyBank_2.gd"));

    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        PiggyBankSaveData expected;
    };

    // Records of other lengths must still load: absent fields keep their defaults, so content
    // alone reads as 5.0 at level 0, and elements past the known ones are skipped.
    const std::vector<Case> cases{
        {"Nil", {0xc0}, {}},
        {"Empty", {0x90}, {}},
        {"ContentOnly", {0x91, 0x05}, {5.0, 0}},
        {"ExtraSkipped", {0x93, 0x05, 0x02, 0xc3}, {5.0, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so a field the bytes leave out cannot keep a value from the
        // case before.
        PiggyBankSaveData read;
        ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(c.bytes), read));
        EXPECT_EQ(read, c.expected);
    }
    Testing::ExpectSurvivesCorruptInputs(PiggyBankSaveData{125.5, 3});
}

} // namespace
