/*
 * Puts one number into an otherwise new save record, encodes the record as MessagePack, decodes
 * the bytes into a second record and checks what comes back. At and Count turn a maker and a
 * reader into a NumberPosition, EveryNumberOfEverySaveRecord lists these, and the test walks the
 * list. A sane number has to return unchanged; a bad one has to return as the position's fresh
 * value, with the decode still succeeding and a warning logged. The list is written by hand, so a
 * number newly added to a record is tested only once it has an entry here.
 */
#include "engagement/badges/BadgesSaveData.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardSaveData.h"
#include "engagement/deals/DealsSaveData.h"
#include "engagement/piggybank/PiggyBankSaveData.h"
#include "engagement/rateus/RateUsSaveData.h"
#include "engagement/rewardedactions/TimerActionRewardedSaveData.h"
#include "engagement/timedevents/TimerEventsSaveData.h"
#include "framework/persistence/MsgPack.h"
#include "game/fishes/WeeklySpecialFishesSaveData.h"
#include "game/state/GameStateSaveData.h"
#include "game/state/SaveDataV1.h"
#include "services/purchases/InAppPurchasesSaveData.h"
#include "support/TestEngine.h"

#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

/// One number of one save record: a record holding `value` there, encoded, and the number
/// that reading those bytes gives the game.
struct NumberPosition
{
    // Shown with each failure through SCOPED_TRACE, so it should tell the number and its record
    // apart from the others.
    std::string what;
    // Sets `decoded` on each call, so a caller need not clear it between calls. When the decode
    // fails the result is NaN and the reader is not run.
    std::function<double(double value, bool& decoded)> roundTrip;
    /// What a new record holds there.
    double fresh = 0.0;
    /// A whole count: only a negative one can be wrong.
    bool count = false;
};

// Makes a position for a double. TRecord has to be named at the call, as At<Record>(...), because
// a lambda is not a std::function and the compiler can't deduce the record type from it. `fresh`
// has to be given when a new record holds something other than 0 there.
template <typename TRecord>
NumberPosition
At(std::string what, std::function<TRecord(double)> make, std::function<double(const TRecord&)> read,
   double fresh = 0.0)
{
    // Fills the struct in the order of its members and stops at `fresh`, so `count` keeps its
    // default of false. A member added between these would shift the values.
    return {
        std::move(what),
        [make, read](double value, bool& decoded) {
            // Kept in a named vector because the span made from it below only views the bytes and
            // does not own them.
            const std::vector<uint8_t> bytes = Framework::MsgPackEncode(make(value));
            // Decoding goes into a separate new record, so the number read back can only come from
            // the bytes or from the record's own defaults, not from the record that was encoded.
            TRecord back{};
            decoded = Framework::MsgPackDecode(std::span<const uint8_t>(bytes), back);
            // The reader may call front() on a list or reach into a stats block, which is only
            // sensible once the record was decoded. NaN equals nothing, itself included, so a
            // failed decode also fails each EXPECT_EQ on the result.
            return decoded ? read(back) : std::numeric_limits<double>::quiet_NaN();
        },
        fresh};
}

// Makes a position for an int32_t by wrapping both functions for At: -1.0 becomes -1 for the
// maker, and the reader's -1 becomes -1.0 again. Each int32_t fits exactly in a double, so nothing
// is lost on the way back. Going in, the value must be finite and within the int32_t range, as
// converting NaN or infinity to an integer is undefined.
template <typename TRecord>
NumberPosition
Count(std::string what, std::function<TRecord(int32_t)> make, std::function<int32_t(const TRecord&)> read)
{
    // No fresh value is passed, so a count has to read as 0 when it is refused. A count that
    // starts at something else would need this function to take one, as At does.
    NumberPosition position = At<TRecord>(
        std::move(what),
        [make](double value) { return make(static_cast<int32_t>(value)); },
        [read](const TRecord& record) { return static_cast<double>(read(record)); });
    // Makes the test use 1234 as the sane number and -1 as the only bad one.
    position.count = true;
    return position;
}

/// The economy's records (currencies, the tower, prestige, the boost, the first version's
/// amounts) are refused where they are loaded, against what a new game starts with (each
/// currency's own starting amount), and are tested there.
std::vector<NumberPosition> EveryNumberOfEverySaveRecord()
{
    namespace Badges = Engagement::Badges;
    namespace DailyRewards = Engagement::DailyRewards;
    namespace Deals = Engagement::Deals;
    namespace PiggyBank = Engagement::PiggyBank;
    namespace RateUs = Engagement::RateUs;
    namespace RewardedActions = Engagement::RewardedActions;
    namespace TimedEvents = Engagement::TimedEvents;
    using Game::GameGeneralStatsData;
    using Game::GameRetentionStatsData;
    using Game::GameStateSaveData;
    using Game::LockedFishData;
    using Game::PickedFishData;
    using Game::WeeklySpecialFishesSaveData;
    using Game::Deprecated::DealsSaveData_v1;
    using Game::Deprecated::GameStateSaveData_v1;
    using Services::Purchases::DiscountData;
    using Services::Purchases::InAppPurchasesSaveData;
    // Each entry sets just the number it is about and leaves the other numbers of the record as
    // new, so a wrong result or a missing warning points to that one number. Numbers that share a
    // record get an entry each for the same reason.
    std::vector<NumberPosition> positions = {
        At<Badges::BadgesSaveData>(
            "time a badge was owned",
            [](double v) {
                Badges::BadgesSaveData r;
                // A number inside a list needs an element to live in: front() on an empty vector
                // is undefined. The reader counts on the same single element coming back from the
                // decode.
                r.badges = std::vector<Badges::BadgeData>(1);
                r.badges->front().key = "Payer";
                r.badges->front().ownedTimestamp = v;
                return r;
            },
            [](const Badges::BadgesSaveData& r) { return r.badges->front().ownedTimestamp; }),
        At<DailyRewards::TimerActionProgresiveRewardSaveData>(
            "refresh time of the daily rewards",
            [](double v) {
                DailyRewards::TimerActionProgresiveRewardSaveData r;
                r.refreshTimestamp = v;
                return r;
            },
            [](const DailyRewards::TimerActionProgresiveRewardSaveData& r) { return r.refreshTimestamp; }),
        At<Deals::DealsSaveData>(
            "timer of a deal",
            [](double v) {
                Deals::DealsSaveData r;
                r.unlockedDeals = std::vector<Deals::DealData>(1);
                r.unlockedDeals->front().key = "NoAds";
                r.unlockedDeals->front().currentTimerTimestamp = v;
                return r;
            },
            [](const Deals::DealsSaveData& r) { return r.unlockedDeals->front().currentTimerTimestamp; }),
        At<PiggyBank::PiggyBankSaveData>(
            "amount in the piggy bank",
            [](double v) {
                PiggyBank::PiggyBankSaveData r;
                // The value goes in unrounded, so the sane 1234.5 has to return with its half.
                r.currencyValue = v;
                return r;
            },
            [](const PiggyBank::PiggyBankSaveData& r) { return r.currencyValue; }),
        At<RewardedActions::TimerActionRewardedSaveData>(
            "refresh time of a rewarded action (wheel, free pearls, videos, boost video)",
            [](double v) {
                RewardedActions::TimerActionRewardedSaveData r;
                r.refreshTimestamp = v;
                return r;
            },
            [](const RewardedActions::TimerActionRewardedSaveData& r) { return r.refreshTimestamp; }),
        At<RewardedActions::TimerActionRewardedSaveData>(
            "goal of a rewarded action",
            [](double v) {
                RewardedActions::TimerActionRewardedSaveData r;
                // The one entry with a fresh value of its own, the 1.0 after the reader. A new
                // rewarded action has a goal of 1, so a goal of NaN, infinity or -1 has to read as
                // 1.0, while the refresh time and the progress of the same record fall back to 0.
                r.actionCompleteValue = v;
                return r;
            },
            [](const RewardedActions::TimerActionRewardedSaveData& r) { return r.actionCompleteValue; },
            1.0),
        At<RewardedActions::TimerActionRewardedSaveData>(
            "progress of a rewarded action",
            [](double v) {
                RewardedActions::TimerActionRewardedSaveData r;
                r.actionProgress = v;
                return r;
            },
            [](const RewardedActions::TimerActionRewardedSaveData& r) { return r.actionProgress; }),
        At<TimedEvents::TimerEventsSaveData>(
            "timer of the timed events",
            [](double v) {
                TimedEvents::TimerEventsSaveData r;
                r.currentTimerTimestamp = v;
                return r;
            },
            [](const TimedEvents::TimerEventsSaveData& r) { return r.currentTimerTimestamp; }),
        At<WeeklySpecialFishesSaveData>(
            "time of the weekly fishes' save",
            [](double v) {
                WeeklySpecialFishesSaveData r;
                r.saveTimestamp = v;
                return r;
            },
            [](const WeeklySpecialFishesSaveData& r) { return r.saveTimestamp; }),
        At<WeeklySpecialFishesSaveData>(
            "time a weekly fish was picked",
            [](double v) {
                WeeklySpecialFishesSaveData r;
                // The weekly record has two lists, and this entry fills only the picked fishes.
                // The lock time further down fills only lockedFishes, so each list's number is
                // read back without the other list present.
                r.currentFishes = std::vector<PickedFishData>(1);
                r.currentFishes->front().key = "Nemo";
                r.currentFishes->front().pickedTimestamp = v;
                return r;
            },
            [](const WeeklySpecialFishesSaveData& r) { return r.currentFishes->front().pickedTimestamp; }),
        At<WeeklySpecialFishesSaveData>(
            "lock time of a weekly fish",
            [](double v) {
                WeeklySpecialFishesSaveData r;
                r.lockedFishes = std::vector<LockedFishData>(1);
                r.lockedFishes->front().key = "Nemo";
                r.lockedFishes->front().lockTimestamp = v;
                return r;
            },
            [](const WeeklySpecialFishesSaveData& r) { return r.lockedFishes->front().lockTimestamp; }),
        At<GameStateSaveData>(
            "time of the game state's save",
            [](double v) {
                GameStateSaveData r;
                r.saveTimestamp = v;
                return r;
            },
            [](const GameStateSaveData& r) { return r.saveTimestamp; }),
        At<GameStateSaveData>(
            "most coins held",
            [](double v) {
                GameStateSaveData r;
                // The stats block is assigned before it is written to, so that the arrow on the
                // next line has an object to reach whatever a new record holds there.
                r.generalStats = GameGeneralStatsData{};
                r.generalStats->maxSoftCurrency = v;
                return r;
            },
            [](const GameStateSaveData& r) { return r.generalStats->maxSoftCurrency; }),
        At<GameStateSaveData>(
            "coins earned in all",
            [](double v) {
                GameStateSaveData r;
                r.generalStats = GameGeneralStatsData{};
                r.generalStats->totalSoftCurrencyEarned = v;
                return r;
            },
            [](const GameStateSaveData& r) { return r.generalStats->totalSoftCurrencyEarned; }),
        At<GameStateSaveData>(
            "time of the first start",
            [](double v) {
                GameStateSaveData r;
                // The retention block sits apart from the general stats and needs its own value
                // first; the general stats stay as a new record has them.
                r.retentionStats = GameRetentionStatsData{};
                r.retentionStats->firstOpenTimestamp = v;
                return r;
            },
            [](const GameStateSaveData& r) { return r.retentionStats->firstOpenTimestamp; }),
        At<GameStateSaveData>(
            "play time",
            [](double v) {
                GameStateSaveData r;
                r.retentionStats = GameRetentionStatsData{};
                // The field is a float, so the number is narrowed here and widened again by the
                // reader. The test compares exactly, which works because 1234.5 has an exact float
                // form; 0.1 would come back as a slightly different double. NaN and the infinities
                // stay what they are through both casts.
                r.retentionStats->gameSeconds = static_cast<float>(v);
                return r;
            },
            [](const GameStateSaveData& r) { return static_cast<double>(r.retentionStats->gameSeconds); }),
        At<DealsSaveData_v1>(
            "end of the deal (first save version)",
            [](double v) {
                DealsSaveData_v1 r;
                // Records of the first save version are separate types with fields of their own,
                // so their numbers need entries beside those of the current records.
                r.currendDealEndTimestamp = v;
                return r;
            },
            [](const DealsSaveData_v1& r) { return r.currendDealEndTimestamp; }),
        At<GameStateSaveData_v1>(
            "time of the game state's save (first save version)",
            [](double v) {
                GameStateSaveData_v1 r;
                r.saveTimestamp = v;
                return r;
            },
            [](const GameStateSaveData_v1& r) { return r.saveTimestamp; }),
        At<GameStateSaveData_v1>(
            "coins earned in all (first save version)",
            [](double v) {
                GameStateSaveData_v1 r;
                r.totalSoftCurrencyEarned = v;
                return r;
            },
            [](const GameStateSaveData_v1& r) { return r.totalSoftCurrencyEarned; }),
        At<GameStateSaveData_v1>(
            "most coins held (first save version)",
            [](double v) {
                GameStateSaveData_v1 r;
                r.maxSoftCurrency = v;
                return r;
            },
            [](const GameStateSaveData_v1& r) { return r.maxSoftCurrency; }),
        At<InAppPurchasesSaveData>(
            "end of a discount",
            [](double v) {
                InAppPurchasesSaveData r;
                // The discount is built complete with its key and end time, and the list is
                // assigned whole, so no element has to be filled in afterwards.
                r.activeDiscounts = std::vector<DiscountData>{DiscountData("Pearls", v)};
                return r;
            },
            [](const InAppPurchasesSaveData& r) { return r.activeDiscounts->front().endTimestamp; }),
        Count<DailyRewards::TimerActionProgresiveRewardSaveData>(
            "cycle of the daily rewards",
            [](int32_t v) {
                DailyRewards::TimerActionProgresiveRewardSaveData r;
                // From here on the entries are made by Count: the maker receives an int32_t and
                // the test gives it no fraction, NaN or infinity.
                r.currentCycle = v;
                return r;
            },
            [](const DailyRewards::TimerActionProgresiveRewardSaveData& r) { return r.currentCycle; }),
        Count<Deals::DealsSaveData>(
            "purchases of a deal",
            [](int32_t v) {
                Deals::DealsSaveData r;
                r.unlockedDeals = std::vector<Deals::DealData>(1);
                r.unlockedDeals->front().key = "NoAds";
                // The same kind of deal element as in the timer entry above, here with its timer
                // left as new and only the count set.
                r.unlockedDeals->front().timesPurchased = v;
                return r;
            },
            [](const Deals::DealsSaveData& r) { return r.unlockedDeals->front().timesPurchased; }),
        Count<RateUs::RateUsSaveData>(
            "sessions since the rating question",
            [](int32_t v) {
                RateUs::RateUsSaveData r;
                r.sessionsWithoutPopUp = v;
                return r;
            },
            [](const RateUs::RateUsSaveData& r) { return r.sessionsWithoutPopUp; }),
        Count<RateUs::RateUsSaveData>(
            "times the rating question was shown",
            [](int32_t v) {
                RateUs::RateUsSaveData r;
                r.timesDisplayed = v;
                return r;
            },
            [](const RateUs::RateUsSaveData& r) { return r.timesDisplayed; }),
        Count<TimedEvents::TimerEventsSaveData>(
            "sessions of the timed event",
            [](int32_t v) {
                TimedEvents::TimerEventsSaveData r;
                r.currentEventSessions = v;
                return r;
            },
            [](const TimedEvents::TimerEventsSaveData& r) { return r.currentEventSessions; }),
        Count<WeeklySpecialFishesSaveData>(
            "adverts watched for a weekly fish",
            [](int32_t v) {
                WeeklySpecialFishesSaveData r;
                r.currentFishes = std::vector<PickedFishData>(1);
                r.currentFishes->front().key = "Nemo";
                // Counted per picked fish, so it lives in the list element and not in the weekly
                // record itself.
                r.currentFishes->front().adsWatched = v;
                return r;
            },
            [](const WeeklySpecialFishesSaveData& r) { return r.currentFishes->front().adsWatched; }),
        Count<GameStateSaveData>(
            "count of sessions",
            [](int32_t v) {
                GameStateSaveData r;
                r.sessionsCount = v;
                return r;
            },
            [](const GameStateSaveData& r) { return r.sessionsCount; }),
        Count<GameStateSaveData_v1>(
            "count of sessions (first save version)",
            [](int32_t v) {
                GameStateSaveData_v1 r;
                r.sessionsCount = v;
                return r;
            },
            [](const GameStateSaveData_v1& r) { return r.sessionsCount; }),
    };
    using Stats = GameGeneralStatsData;
    // Walks pointers to members, so one maker and one reader serve the whole group of counts. The
    // elements of the braced list must share one type, so only int32_t members of the stats can be
    // added; a number of another type needs an entry above.
    for (int32_t Stats::*field :
         {&Stats::totalImproveGeneratorsPurchased,
          &Stats::totalDynamicInteractiveElementsTouched,
          &Stats::totalTemporaryBoostAdded,
          &Stats::totalWheelSpined,
          &Stats::totalRewardedAdsCompleted,
          &Stats::totalSpecialEventRedeemed})
    {
        // `field` is captured by value because the lambdas run later, in the test, when the loop
        // variable is gone.
        positions.push_back(Count<GameStateSaveData>(
            "a lifetime count",
            [field](int32_t v) {
                GameStateSaveData r;
                // The block is new for each call, so the counts other than `field` hold their
                // defaults.
                r.generalStats = Stats{};
                (*r.generalStats).*field = v;
                return r;
            },
            [field](const GameStateSaveData& r) { return (*r.generalStats).*field; }));
    }
    using Old = GameStateSaveData_v1;
    // The first version keeps these counts directly in the record, without a stats block, so the
    // pointers are to members of the record and nothing has to be assigned before the write.
    for (int32_t Old::*field :
         {&Old::totalRewardedAdsCompleted,
          &Old::totalImproveGeneratorsPurchased,
          &Old::totalDynamicInteractiveElementsTouched,
          &Old::totalTemporaryBoostAdded,
          &Old::totalWheelSpined})
    {
        positions.push_back(Count<Old>(
            "a lifetime count (first save version)",
            [field](int32_t v) {
                Old r;
                r.*field = v;
                return r;
            },
            [field](const Old& r) { return r.*field; }));
    }
    return positions;
}

} // namespace

// A save file that holds a number no time, amount or count can be (damaged, or written by hand)
// is read as a new record's number, with a warning, so that it never reaches the game nor the
// disk again. None of them is below zero. (A count holding a fraction or not a number fails
// to read as a whole, and the file is kept aside.)
TEST(SavedNumbers, EveryNumberOfEverySaveRecordReadsSane)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The four get past different checks: NaN makes every ordering comparison false, so a plain
    // test for "below zero" lets it through, as it does positive infinity. Negative infinity and
    // -1 are below zero, but only -1 is finite.
    const std::vector<double> badNumbers = {std::numeric_limits<double>::quiet_NaN(), inf, -inf, -1.0};
    // NaN and the infinities are left out because Count converts to int32_t before encoding, which
    // is undefined for them.
    const std::vector<double> badCounts = {-1.0};
    for (const NumberPosition& position : EveryNumberOfEverySaveRecord())
    {
        SCOPED_TRACE(position.what);
        bool decoded = false;
        // The half shows that a double is not cut to a whole number on the way. A count would lose
        // it in the cast, 1234.5 becoming 1234, so it gets a whole number.
        const double sane = position.count ? 1234.0 : 1234.5;
        // Run before the bad numbers: without it, a reader that returned the fresh value for
        // everything would pass.
        EXPECT_EQ(position.roundTrip(sane, decoded), sane) << "a sane number is kept";
        EXPECT_TRUE(decoded);
        for (double bad : position.count ? badCounts : badNumbers)
        {
            // A new sink for each bad number, so a warning logged for an earlier one can't satisfy
            // the check below.
            Testing::CapturingLogSink log;
            const double read = position.roundTrip(bad, decoded);
            EXPECT_TRUE(decoded) << bad << ": the rest of the record is still read";
            // Exact on purpose: a NaN that slipped through would fail here too, since it does not
            // equal the fresh value. For example, -1 in the piggy bank has to read as 0, and -1 as
            // a rewarded action's goal as 1.
            EXPECT_EQ(read, position.fresh) << bad;
            EXPECT_TRUE(log.Contains("SavedNumber")) << bad;
        }
    }
}
