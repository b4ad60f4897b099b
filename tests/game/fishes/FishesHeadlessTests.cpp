/*
 * Plays fourteen consecutive days against the game's own assets, one start and quit a day, and
 * checks the weekly fish offers and the notifications left behind. The HeadlessGame is shared by
 * all the days while each host is new, so the days follow one another as sessions of one player.
 * The week index of each day is collected and compared at the end with the expected rotation.
 */
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/WeeklySpecialFishesController.h"
#include "game/fishes/WeeklySpecialFishesModule.h"
#include "support/HeadlessGame.h"

#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

TEST(FishesHeadless, TwoWeeksOfDailyStartsFollowTheShippedScheduleAndEachQuitLeavesItsNotifications)
{
    Testing::HeadlessGame game;
    // A Wednesday, noon UTC.
    double now = 1799236800.0;
    std::vector<int> weeks;
    for (int day = 0; day < 14; day++)
    {
        game.Wall().Set(now);
        auto host = game.Boot();
        ASSERT_NE(host, nullptr);
        auto* weekly = host->GetEngine().GetResources().Load<Game::WeeklySpecialFishesModule>("WeeklySpecialFishes");
        ASSERT_NE(weekly, nullptr);
        ASSERT_NE(weekly->Controller(), nullptr);
        const auto& offers = weekly->Controller()->CurrentFishes();
        ASSERT_EQ(offers.size(), 3u) << "day " << day;
        // A set drops duplicates, so three offers with fewer than three keys mean a repeated fish.
        std::set<std::string> keys;
        for (const Game::PickedFish& offer : offers)
        {
            keys.insert(offer.Fish().Key());
        }
        EXPECT_EQ(keys.size(), 3u) << "one day never offers a fish twice (day " << day << ")";
        EXPECT_TRUE(offers[1].PurchaseWithAds());
        weeks.push_back(weekly->Controller()->CurrentWeekIndex());
        // Must come before the file is read, since the schedule checked here is the one left
        // behind by the quit.
        Testing::HeadlessGame::Quit(*host);

        std::ifstream file(game.DataDir() / "notifications.json");
        // With exceptions switched off, missing or broken JSON gives a discarded value, which the
        // next line turns into an ordinary failure.
        const nlohmann::json schedule = nlohmann::json::parse(file, nullptr, false);
        ASSERT_FALSE(schedule.is_discarded()) << "day " << day;
        std::set<std::string> kinds;
        for (const auto& entry : schedule["notifications"])
        {
            kinds.insert(entry["kind"].get<std::string>());
            EXPECT_GT(entry["fireTime"].get<double>(), now) << "nothing is posted to fire at once";
        }
        EXPECT_TRUE(kinds.contains("ShortTimeReminder"));
        EXPECT_TRUE(kinds.contains("LongTimeReminder"));
        // One day in seconds, so each start falls at noon UTC.
        now += 86400.0;
    }
    // Wednesday to Saturday in the first week, the second week from Sunday, then the first again.
    const std::vector<int> expected{0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0};
    EXPECT_EQ(weeks, expected);
}

} // namespace
