/*
 * Checks how the weekly fish offers are drawn, saved, locked, bought and rescheduled, by running
 * engine sessions against one data folder. WeeklyOffers composes JSON assets for a pearl economy
 * and a four-week schedule, then boots the modules; the tests read the outcome through the
 * controller, the pearl balance or the decoded save file. Later days are played by restarting with
 * the clock moved on, so what survives has to come back from the file. A test that wants another
 * schedule must fill `schedule` before BootWeekly, because the assets are composed during the
 * boot.
 */
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "framework/timers/TimeHelper.h"
#include "game/fishes/FishesFixture.h"
#include "game/fishes/SpecialFishesSlot.h"
#include "game/fishes/WeeklySpecialFishesController.h"
#include "game/fishes/WeeklySpecialFishesModule.h"
#include "game/fishes/WeeklySpecialFishesPersistenceManager.h"
#include "game/fishes/WeeklySpecialFishesSaveData.h"
#include "platform/io/AtomicFile.h"
#include "support/CorruptInputs.h"
#include "support/SaveFiles.h"

#include <fstream>
#include <iterator>
#include <set>

namespace {

using namespace Game;

constexpr double kDay = 86400.0;
// Added to Unix seconds to get the timestamps that the save record and the offers carry.
constexpr double kEpochOffset = Framework::TimeHelper::kUnixEpochOffset;

TEST(WeeklySpecialFishesSaveData, BytesFollowTheLayout)
{
    WeeklySpecialFishesSaveData record;
    record.saveTimestamp = 1.5;
    record.currentWeekIndex = 2;
    record.currentFishes = std::vector<PickedFishData>{{"A", 0.5, true, 3, false}};
    record.lockedFishes = std::vector<LockedFishData>{{"B", 2.0}};
    // MessagePack stores the fields by position in an array of four (0x94), without names, so
    // reordering them would change the meaning of files already saved. 0xcb opens a big-endian
    // double: 1.5 is 3f f8 and zeros, 0.5 is 3f e0, 2.0 is 40 00. An offer is a nested array of
    // five (0x95), a lock one of two (0x92).
    const std::vector<uint8_t> expected{0x94, 0xcb, 0x3f, 0xf8, 0,    0,    0,    0, 0, 0, 0x02, // timestamp, week
                                        0x91, 0x95, 0xa1, 'A',  0xcb, 0x3f, 0xe0, 0, 0, 0, 0,    0, 0,
                                        0xc3, 0x03, 0xc2,                                               // offers
                                        0x91, 0x92, 0xa1, 'B',  0xcb, 0x40, 0,    0, 0, 0, 0,    0, 0}; // locks
    EXPECT_EQ(Framework::MsgPackEncode(record), expected);
    // An untouched record holds week -1 (0xff) and nil (0xc0) for both lists. Nil is not the same
    // as an empty list, which would be 0x90.
    const std::vector<uint8_t> fresh{0x94, 0xcb, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xc0, 0xc0};
    EXPECT_EQ(Framework::MsgPackEncode(WeeklySpecialFishesSaveData{}), fresh);
    Testing::ExpectSurvivesCorruptInputs(record);
}

/// Four weeks in which every day offers one named fish (week 0 "A", 1 "B", 2 "C", 3 "R"),
/// with pearls as the purchase currency; `schedule` replaces the weeks.
class WeeklyOffers : public Testing::FishesFixture
{
protected:
    void BootWeekly(bool cyclic = true)
    {
        // Has to be set before Boot, since AddAssets writes it into the settings JSON.
        _cyclic = cyclic;
        Boot([this](Platform::Resources& resources) { AddAssets(resources); });
        weekly = Engine().GetResources().Load<WeeklySpecialFishesModule>("Weekly");
        ASSERT_NE(weekly, nullptr);
        ASSERT_NE(weekly->Controller(), nullptr);
    }

    void AddAssets(Platform::Resources& resources)
    {
        resources.AddSource("Pearls", R"({"type": "CurrencyModel", "fields": {"_startingValue": 250}})");
        resources.AddSource("PearlsCurrency", R"({"type": "CurrencyController", "fields": {"_model": "Pearls"}})");
        resources.AddSource("EconomySettings", R"({"type": "EconomySettings", "fields": {
            "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2",
            "_currencies": ["PearlsCurrency"]}})");
        resources.AddSource("Economy", R"({"type": "EconomyModule", "fields": {"_settings": "EconomySettings"}})");
        // A slot whose single reward names one fish, so the draw has only one possible result and
        // tests can expect exact keys, such as "A" from W0.
        const auto named = [](const char* fish, bool ads) {
            return std::string(R"({"type": "SpecialFishesSlot", "fields": {"_purchaseWithAds": )")
                + (ads ? "true" : "false")
                + R"(, "_rewardsChances": [{"chances": 1, "rewardConfig": {"type": "com.Orvanta.Tidemoor.SpecialFishRewardConfig",
                  "data": {"specialFishesModule": "Fishes", "fish": ")"
                + fish + R"("}}}]}})";
        };
        resources.AddSource("W0", named("A", false));
        resources.AddSource("W1", named("B", false));
        resources.AddSource("W2", named("C", true));
        resources.AddSource("W3", named("R", false));
        // A slot that fixes only the rarity and leaves the fish to the draw. Tests using it
        // compare the picks with each other instead of expecting certain keys.
        const auto common = [](bool ads) {
            return std::string(R"({"type": "SpecialFishesSlot", "fields": {"_purchaseWithAds": )")
                + (ads ? "true" : "false") + R"(, "_rewardsChances": [{"chances": 1, "rewardConfig": {
                  "type": "com.Orvanta.Tidemoor.SpecialFishByRarityRewardConfig",
                  "data": {"specialFishesModule": "Fishes", "rarity": "Common", "ownedBehaviour": 2}}}]}})";
        };
        resources.AddSource("CommonSlot", common(false));
        resources.AddSource("CommonAdsSlot", common(true));
        std::string weeks = schedule;
        if (weeks.empty())
        {
            for (int w = 0; w < 4; w++)
            {
                // For w = 1 the slot list is ["W1"] and the same list goes to all seven days; the
                // comma in front is left out for week 0 only. The weekday keys, "_thrusday"
                // included, have to be typed exactly as here.
                const std::string slot = "[\"W" + std::to_string(w) + "\"]";
                weeks += std::string(w > 0 ? "," : "") + "{\"_sunday\": " + slot + ", \"_monday\": " + slot
                    + ", \"_tuesday\": " + slot + ", \"_wednesday\": " + slot + ", \"_thrusday\": " + slot
                    + ", \"_friday\": " + slot + ", \"_saturday\": " + slot + "}";
            }
        }
        // The weeks are spliced in between the array brackets, so `schedule` holds bare week
        // objects separated by commas, without brackets of its own.
        resources.AddSource(
            "WeeklySettings",
            R"({"type": "WeeklySpecialFishesSettings", "fields": {
            "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2", "_useRemoteConfig": false,
            "_purchaseCurrency": "PearlsCurrency", "_isCyclic": )"
                + std::string(_cyclic ? "true" : "false") + R"(, "_weeks": [)" + weeks + "]}}");
        resources.AddSource("Weekly", R"({"type": "WeeklySpecialFishesModule", "fields": {
            "_settings": "WeeklySettings", "_specialFishesModule": "Fishes"}})");
    }

    std::vector<Framework::Module*> Modules() override
    {
        // The weekly module comes last, after the two it leans on: the economy provides its
        // purchase currency and the fishes module the fish it offers.
        auto& resources = Engine().GetResources();
        return {resources.Load<Framework::Module>("Economy"), fishes, resources.Load<Framework::Module>("Weekly")};
    }

    WeeklySpecialFishesController& Offers() { return *weekly->Controller(); }

    // Keys in the order of the offers, so comparing two results also compares which slot gave
    // which fish.
    std::vector<std::string> OfferedKeys()
    {
        std::vector<std::string> keys;
        for (const PickedFish& offer : Offers().CurrentFishes())
        {
            keys.push_back(offer.Fish().Key());
        }
        return keys;
    }

    Economy::CurrencyController& Pearls() { return *weekly->Settings().PurchaseCurrency(); }

    // The name joins the module's key "Weekly" and the "_versionName" of "2" from AddAssets, so a
    // change there has to be made here too.
    std::filesystem::path WeeklyFile() const { return data.Path() / "Weekly_2.gd"; }

    WeeklySpecialFishesSaveData ReadWeeklyFile() const
    {
        return Testing::ReadRecord<WeeklySpecialFishesSaveData>(WeeklyFile());
    }

    void WriteWeeklyFile(const WeeklySpecialFishesSaveData& record) const
    {
        // Written through the game's own encoder and atomic writer, with the temporary file beside
        // the target. A failed ASSERT returns from this helper only, not from the calling test.
        std::string error;
        ASSERT_TRUE(Platform::AtomicFile::Write(
            WeeklyFile(), WeeklyFile().string() + ".tmp", Framework::MsgPackEncode(record), error));
    }

    /// A new process on the same data folder.
    void Restart(double away)
    {
        FishesFixture::Restart(away);
        // The restarted engine has its own resources, so the pointer is loaded afresh; offers and
        // controllers fetched before a restart must be fetched again as well.
        weekly = Engine().GetResources().Load<WeeklySpecialFishesModule>("Weekly");
    }

    /// Starts on the next day at noon.
    void NextDay() { Restart(kDay); }

    std::string schedule;
    WeeklySpecialFishesModule* weekly = nullptr;
    bool _cyclic = true;
};

TEST_F(WeeklyOffers, AFirstStartDrawsWeekZeroAndTheSameDayRestoresIt)
{
    // One week with slots on Wednesday only, the weekday on which the fixture's clock starts. The
    // first slot is paid with currency and the second with adverts, and the offers keep that
    // order.
    schedule = R"({"_wednesday": ["CommonSlot", "CommonAdsSlot"]})";
    BootWeekly();
    EXPECT_EQ(Offers().CurrentWeekIndex(), 0);
    const auto first = OfferedKeys();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0], first[1]) << "two slots of one rarity yield two different fishes";
    EXPECT_FALSE(Offers().CurrentFishes()[0].PurchaseWithAds());
    EXPECT_TRUE(Offers().CurrentFishes()[1].PurchaseWithAds());
    EXPECT_EQ(ReadWeeklyFile().currentWeekIndex, 0) << "set-up saves at once";
    // Midnight UTC of the starting Wednesday in Unix seconds. Offers are stamped with the start of
    // their day, not the moment of the draw; the start is at noon, which leaves 12 hours until the
    // change.
    const double midnight = 1799193600.0 + kEpochOffset;
    EXPECT_DOUBLE_EQ(Offers().CurrentFishes()[0].PickedTimestamp(), midnight);
    EXPECT_NEAR(Offers().ChangeTimeLeft(), 12 * 3600.0, 1.0);

    // One advert is watched before the restart an hour later, still on the same day. The same two
    // fishes and the count of 1 can then only come from the save, as a new draw could pick others
    // and would begin at 0.
    ASSERT_TRUE(Offers().AdViewed(Offers().CurrentFishes()[1]));
    engine->Step();
    Restart(3600.0);
    EXPECT_EQ(OfferedKeys(), first);
    EXPECT_EQ(Offers().CurrentFishes()[1].AdsWatched(), 1);
}

TEST_F(WeeklyOffers, ALockedFishSitsOutItsEligiblePeriod)
{
    // Common fishes stay out for 3 days; one common offer a day.
    schedule = R"({"_sunday": ["CommonSlot"], "_monday": ["CommonSlot"], "_tuesday": ["CommonSlot"],
        "_wednesday": ["CommonSlot"], "_thrusday": ["CommonSlot"], "_friday": ["CommonSlot"],
        "_saturday": ["CommonSlot"]})";
    BootWeekly();
    std::vector<std::string> days{OfferedKeys().at(0)};
    // Reaches day D+3, so `days` ends up with four entries. The first three must differ because
    // each earlier pick is still locked, and the fourth must repeat the first.
    for (int d = 1; d <= 3; d++)
    {
        NextDay();
        ASSERT_EQ(OfferedKeys().size(), 1u);
        days.push_back(OfferedKeys()[0]);
    }
    EXPECT_EQ(std::set<std::string>(days.begin(), days.begin() + 3).size(), 3u);
    EXPECT_EQ(days[3], days[0]) << "only the first day's fish is free again on day D+3";
    // The day's restart keeps the stored locks in the file.
    Restart(60.0);
    // Two locks are left although three different fishes were drawn: the first day's lock has run
    // out by now.
    EXPECT_EQ(ReadWeeklyFile().lockedFishes->size(), 2u);
}

struct WeekCase
{
    const char* name;
    int savedWeek;
    /// Days from the save (a Wednesday) to the start.
    int days;
    bool cyclic;
    int expectedWeek;
    std::vector<std::string> offered;
};

void PrintTo(const WeekCase& c, std::ostream* os)
{
    *os << c.name;
}

// Runs the WeeklyOffers set-up once per WeekCase, each with a save file written by hand.
class WeeklySchedule : public WeeklyOffers, public testing::WithParamInterface<WeekCase>
{ };

TEST_P(WeeklySchedule, MovesOnByTheSundaysCrossed)
{
    const WeekCase& c = GetParam();
    WeeklySpecialFishesSaveData record;
    // The save is dated at the starting Wednesday, before the clock moves, so `days` is exactly
    // the time the game was away.
    record.saveTimestamp = wallNow + kEpochOffset;
    record.currentWeekIndex = c.savedWeek;
    // The stored offer list is present but empty, so a fish offered after the boot has to come
    // from a new draw for the new day.
    record.currentFishes = std::vector<PickedFishData>{};
    WriteWeeklyFile(record);
    // The clock moves after the file is written and before the boot; the first start then finds an
    // old save.
    wallNow += c.days * kDay;
    BootWeekly(c.cyclic);
    EXPECT_EQ(Offers().CurrentWeekIndex(), c.expectedWeek);
    EXPECT_EQ(OfferedKeys(), c.offered);
}

// The week index grows by the Sundays passed, not by days divided by seven. From a Wednesday the
// first Sunday is 4 days off and the second 11, so 12 days away lead from week 0 to week 2. From
// week 3 one Sunday gives 4, which wraps to 0 in a cyclic schedule; otherwise it stays 4, past the
// last week, and nothing is offered.
INSTANTIATE_TEST_SUITE_P(
    Days, WeeklySchedule,
    testing::ValuesIn(std::vector<WeekCase>{
        {"NextDayStaysInTheWeek", 1, 1, true, 1, {"B"}},
        {"SaturdayIsTheSameWeek", 1, 3, true, 1, {"B"}},
        {"SundayStartsTheNextWeek", 1, 4, true, 2, {"C"}},
        {"TwelveDaysCrossTwoSundays", 0, 12, true, 2, {"C"}},
        {"PastTheLastWeekCyclesToZero", 3, 4, true, 0, {"A"}},
        {"PastTheLastWeekWithoutCycleOffersNothing", 3, 4, false, 4, {}},
    }),
    [](const testing::TestParamInfo<WeekCase>& row) { return std::string(row.param.name); });

TEST_F(WeeklyOffers, TwoWeeksOfDailyStartsFollowTheScheduleInOrder)
{
    BootWeekly();
    std::vector<std::string> offered{OfferedKeys().at(0)};
    for (int d = 1; d < 14; d++)
    {
        NextDay();
        // A day without offers is noted as an empty string, so a gap shows up at its place in the
        // comparison instead of shifting the later days.
        offered.push_back(OfferedKeys().empty() ? "" : OfferedKeys()[0]);
    }
    // Wednesday to Saturday in week 0, a full week 1 from Sunday, then week 2.
    const std::vector<std::string> expected{"A", "A", "A", "A", "B", "B", "B", "B", "B", "B", "B", "C", "C", "C"};
    EXPECT_EQ(offered, expected);
}

TEST_F(WeeklyOffers, ACurrencyOfferIsBoughtOnceAndOnlyWithEnoughPearls)
{
    BootWeekly();
    engine->Step();
    PickedFish& offer = Offers().CurrentFishes().at(0);
    ASSERT_FALSE(offer.PurchaseWithAds());
    // The two ways of paying exclude each other: AdViewed refuses a currency offer, and Purchase
    // refuses an advert offer.
    EXPECT_FALSE(Offers().AdViewed(offer)) << "adverts do not pay for a currency offer";
    ASSERT_TRUE(Offers().Purchase(offer));
    engine->Step();
    // The price is 100 pearls, taken from the starting 250. The refused second purchase must leave
    // the balance at 150.
    EXPECT_DOUBLE_EQ(Pearls().Value(), 150.0);
    EXPECT_TRUE(Fish("A").Owned());
    EXPECT_TRUE(offer.Purchased());
    EXPECT_FALSE(Offers().Purchase(offer)) << "a bought offer is not sold twice";
    engine->Step();
    EXPECT_DOUBLE_EQ(Pearls().Value(), 150.0);
    Restart(60.0);
    // The offer is looked up again, since the earlier reference belongs to the session before the
    // restart.
    EXPECT_TRUE(Offers().CurrentFishes().at(0).Purchased());
    EXPECT_TRUE(Fish("A").Owned());
}

TEST_F(WeeklyOffers, TooFewPearlsOrAnOwnedFishSellNothing)
{
    BootWeekly();
    engine->Step();
    // One pearl short of the price of 100.
    Pearls().Set(99.0);
    engine->Step();
    EXPECT_FALSE(Offers().Purchase(Offers().CurrentFishes().at(0)));
    // With 500 pearls the money is no longer the obstacle, so the second refusal can only be due
    // to the fish being owned already. The balance check shows that neither attempt took anything.
    Pearls().Set(500.0);
    fishes->Controller()->OwnFish(Fish("A"));
    EXPECT_FALSE(Offers().Purchase(Offers().CurrentFishes().at(0)));
    engine->Step();
    EXPECT_DOUBLE_EQ(Pearls().Value(), 500.0);
}

TEST_F(WeeklyOffers, TheThirdAdvertOwnsAnAdvertOffer)
{
    schedule = R"({"_wednesday": ["W2"]})"; // "C", paid with adverts; the common price is 3 adverts
    BootWeekly();
    PickedFish& offer = Offers().CurrentFishes().at(0);
    EXPECT_FALSE(Offers().Purchase(offer));
    EXPECT_TRUE(Offers().AdViewed(offer));
    EXPECT_TRUE(Offers().AdViewed(offer));
    EXPECT_FALSE(Fish("C").Owned());
    EXPECT_TRUE(Offers().AdViewed(offer));
    EXPECT_TRUE(Fish("C").Owned());
    EXPECT_TRUE(offer.Purchased());
    // The offer was completed by the third advert, so a fourth is refused and the count stays at
    // 3.
    EXPECT_FALSE(Offers().AdViewed(offer));
    EXPECT_EQ(offer.AdsWatched(), 3);
}

TEST_F(WeeklyOffers, RemoteSchedulesAreCheckedWholeBeforeTheyApply)
{
    BootWeekly();
    auto& settings = weekly->Settings();
    Testing::CapturingLogSink log;
    // One fault each: a key that is a number, hidden in the second week behind a valid first one;
    // weeks as an object; slots as a plain string; and text that is no JSON. After each, the four
    // weeks from the assets must still stand, so nothing is applied before everything has been
    // checked.
    for (const char* bad : {
             R"({"weeks": [{"mondaySlotsKeys": ["W1"]}, {"thrusdaySlotsKeys": [3]}]})",
             R"({"weeks": {"mondaySlotsKeys": []}})",
             R"({"weeks": [{"mondaySlotsKeys": "W1"}]})",
             "not json",
         })
    {
        EXPECT_FALSE(settings.FromJson(bad)) << bad;
        EXPECT_EQ(settings.Weeks().size(), 4u) << bad;
    }
    ASSERT_TRUE(
        settings.FromJson(R"({"weeks": [{"mondaySlotsKeys": ["W1"], "thrusdaySlotsKeys": ["W3", "Missing"]}]})"));
    ASSERT_EQ(settings.Weeks().size(), 1u);
    // Days count from Sunday as 0, so Monday is 1 and Thursday 4; 7 lies outside the week and
    // yields null.
    const auto* thursday = settings.Weeks()[0].GetDailySlots(4);
    ASSERT_EQ(thursday->size(), 2u);
    EXPECT_EQ((*thursday)[0]->Key(), "W3");
    EXPECT_EQ((*thursday)[1], nullptr) << "a key that names no slot leaves an empty entry";
    EXPECT_EQ(settings.Weeks()[0].GetDailySlots(1)->at(0)->Key(), "W1");
    EXPECT_EQ(settings.Weeks()[0].GetDailySlots(7), nullptr);
    const auto json = settings.ToJson();
    ASSERT_TRUE(json.has_value());
    // The empty entry is written as an empty string, which keeps the other slots at their
    // positions.
    EXPECT_NE(json->find(R"("thrusdaySlotsKeys":["W3",""])"), std::string::npos) << *json;
}

} // namespace
