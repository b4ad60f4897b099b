/*
 * Tests the analytics events by what ends up in the event file. The table test boots a headless
 * game for each row, lets the row trigger its action and then compares the event names and the
 * parameters of the last line. Two further tests cover the clamping of amounts and, with a service
 * of their own in a temporary folder, the repair and size limit of the file.
 */
#include "analytics/AnalyticsControllers.h"
#include "analytics/AnalyticsManager.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/expansions/GeneratorExpansionsController.h"
#include "economy/expansions/GeneratorsExpansionsModule.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "framework/modules/ModulesManager.h"
#include "platform/services/AnalyticsService.h"
#include "screens/store/AdsAnalyticsController.h"
#include "support/HeadlessGame.h"
#include "support/TestEngine.h"

#include <fstream>
#include <functional>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using namespace Analytics;

// A file that does not exist gives an empty list, which is what a row expecting no event relies
// on. A line that is not valid JSON throws and so fails the test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file)
{
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
    {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

/// "name=value" for every parameter of a line, in order.
std::vector<std::string> Parameters(const nlohmann::json& line)
{
    std::vector<std::string> out;
    for (const auto& parameter : line["parameters"])
    {
        // Strings are taken without their quotes and other values as JSON text, so the number type
        // shows: an integer reads "1" and a floating-point balance "5.0".
        const auto& value = parameter["value"];
        out.push_back(
            parameter["name"].get<std::string>() + "=" + (value.is_string() ? value.get<std::string>() : value.dump()));
    }
    return out;
}

/// The shipped game, its tower's analytics object found, the event file emptied.
class AnalyticsGame
{
public:
    // The order matters: the file is removed after the boot, so events written while starting up
    // do not count towards a row's list.
    AnalyticsGame()
    {
        host = game.Boot();
        manager = host->GetEngine().FindObjectOfType<AnalyticsManager>();
        std::filesystem::remove(File());
    }

    std::filesystem::path File() const { return game.DataDir() / Platform::AnalyticsService::kFileName; }

    // Fetches a controller from the manager's own object. The manager must have been found, which
    // the table test asserts before it runs a row.
    template <typename T>
    T& Controller()
    {
        return *manager->GetGameObject().GetComponent<T>();
    }

    // Declared before the host, so it is destroyed after it and outlives the running game.
    Testing::HeadlessGame game;
    std::unique_ptr<App::GameHost> host;
    AnalyticsManager* manager = nullptr;
};

struct EventCase
{
    const char* name;
    // Returns nothing because the ASSERT macros used in some rows need a void function. A failed
    // ASSERT leaves only this function, and the test body goes on to its comparisons.
    std::function<void(AnalyticsGame&)> send;
    // The full list of names in the order written, so an extra event fails the row as well as a
    // missing one.
    std::vector<std::string> events;
    /// The own parameters of the last event.
    std::vector<std::string> parameters;
};

// GoogleTest finds this by its name and signature and prints the row's name in its messages.
void PrintTo(const EventCase& c, std::ostream* os)
{
    *os << c.name;
}

class AnalyticsEvents : public testing::TestWithParam<EventCase>
{ };

// Gives the currency model that the reporting calls take, from the same resource the game loads.
const Economy::CurrencyModel* Pearls(AnalyticsGame& game)
{
    return game.host->GetEngine().GetResources().Load<Economy::CurrencyController>("PearlsCurrency")->Model();
}

const Economy::CurrencyModel* Coins(AnalyticsGame& game)
{
    return game.host->GetEngine().GetResources().Load<Economy::CurrencyController>("CoinsCurrency")->Model();
}

TEST_P(AnalyticsEvents, AreWrittenWithTheirOwnParametersThenTheCommonOnes)
{
    AnalyticsGame game;
    ASSERT_NE(game.manager, nullptr);
    // Runs after the file was emptied, so what is read next comes from this action.
    GetParam().send(game);
    const auto lines = ReadLines(game.File());
    std::vector<std::string> names;
    for (const auto& line : lines)
    {
        names.push_back(line["name"]);
    }
    // Stops the test on a mismatch, so the parameters below are compared only when the last line
    // is the expected event.
    ASSERT_EQ(names, GetParam().events);
    // A row that expects no events is finished here; there is no last line to look at.
    if (lines.empty())
    {
        return;
    }
    std::vector<std::string> expected = GetParam().parameters;
    // A new player's balances, outside events, in the first-time flow, at the first aquarium.
    for (const char* common :
         {"hard_currency_balance=5.0",
          "ticket_currency_balance=1.0",
          "is_special_event=0",
          "is_tutorial=1",
          "aquarium_level=1"})
    {
        expected.emplace_back(common);
    }
    // Order counts too: the row's own parameters come first and the common ones follow. Earlier
    // lines of a row with two events are checked by name only.
    EXPECT_EQ(Parameters(lines.back()), expected);
}

// Each row becomes a test named after its first field, so these names must be unique and made of
// characters GoogleTest accepts. The day passed to the daily reward counts from 0 and the reported
// one from 1, hence 2 and "day_id=3". Of the tutorial steps, 1 also begins the tutorial and 45
// also completes it, while 9 gives the landmark alone.
INSTANTIATE_TEST_SUITE_P(
    Table, AnalyticsEvents,
    testing::Values(
        EventCase{
            "DailyClaim",
            [](AnalyticsGame& g) { g.Controller<DailyRewardAnalyticsController>().InfoClaimDailyReward(2); },
            {"claim_daily_reward"},
            {"day_id=3"}},
        EventCase{
            "EventEnter",
            [](AnalyticsGame& g) { g.Controller<EventGameEnterAnalyticsController>().InfoStartEvent("Fishing"); },
            {"event_game_enter"},
            {"game_type=Fishing"}},
        EventCase{
            "FirstStep",
            [](AnalyticsGame& g) { g.Controller<FtueAnalyticsController>().InformFirstTimeFlowStepRegister(1); },
            {"tutorial_begin", "ftue_landmark"},
            {"step_number=1"}},
        EventCase{
            "MiddleStep",
            [](AnalyticsGame& g) { g.Controller<FtueAnalyticsController>().InformFirstTimeFlowStepRegister(9); },
            {"ftue_landmark"},
            {"step_number=9"}},
        EventCase{
            "LastStep",
            [](AnalyticsGame& g) { g.Controller<FtueAnalyticsController>().InformFirstTimeFlowStepRegister(45); },
            {"ftue_landmark", "tutorial_complete"},
            {}},
        EventCase{
            "FishImprovementBought",
            [](AnalyticsGame& /*game*/) {
                // The cast gives null both for a module that is not registered and for one of
                // another type, so the next check covers both.
                auto* module = dynamic_cast<Economy::Improvements::GeneralImprovementsModule*>(
                    Framework::ModulesManager::Get("GeneralImprovements"));
                ASSERT_NE(module, nullptr);
                // The first fish improvement on offer, bought through the tab's purchase path.
                ASSERT_FALSE(module->Controller()->CurrentImprovements().empty());
                // The event is expected from the purchase itself, so a refusal is caught here and
                // not as a missing line later.
                ASSERT_EQ(
                    module->Controller()->PurchaseImprovement(*module->Controller()->CurrentImprovements().front()),
                    Economy::EPurchaseResult::Bought);
            },
            {"general_purchase"},
            {"item_id=Fish_GuppiesFish2_Name", "item_type=FISH", "tier=Guppy Tank", "purchase_type=SOFTCOINS"}},
        EventCase{
            "ExpansionReward",
            [](AnalyticsGame& g) {
                auto* generators =
                    dynamic_cast<Economy::Generators::GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
                auto* expansions = dynamic_cast<Economy::Expansions::GeneratorsExpansionsModule*>(
                    Framework::ModulesManager::Get("GeneratorsExpansions"));
                ASSERT_TRUE(generators != nullptr && expansions != nullptr);
                // The first floor bought and opened: its first expansion's pearls are claimed.
                ASSERT_EQ(generators->Controller()->GetGenerator(0)->Upgrade(), Economy::EPurchaseResult::Bought);
                // Index 0 must match the generator bought above, since the reward belongs to that
                // floor.
                Economy::Expansions::GeneratorExpansionsController* floor = expansions->GetController(0);
                ASSERT_NE(floor, nullptr);
                // The floor is opened, prepared and expanded in this order before its reward is
                // claimed.
                floor->Open();
                floor->PrepareExpandComponents();
                floor->ExpandComponents();
                // Emptied a second time, so that events from the purchase and the opening stay out
                // of the list and the claim is the only one left.
                std::filesystem::remove(g.File());
                // The same amount must come back to the caller and appear in the event, there as
                // the integer 1.
                EXPECT_EQ(floor->ClaimReward(), 1.0);
            },
            {"earn_virtual_currency"},
            {"virtual_currency_name=Pearls", "value=1", "source_id=EXPANSION_Guppies_0"}},
        EventCase{
            "SpecialFishBought",
            [](AnalyticsGame& g) {
                // Reports a purchase without making one. The item type FISH is not among the
                // arguments, so the controller has to add it.
                g.Controller<GeneralPurchaseAnalyticsController>().InfoSpecialFishPurchase(
                    "Fish_MintRay_Name", "Ray Reef", "GEMS");
            },
            {"general_purchase"},
            {"item_id=Fish_MintRay_Name", "item_type=FISH", "tier=Ray Reef", "purchase_type=GEMS"}},
        EventCase{
            "LevelUp",
            [](AnalyticsGame& g) { g.Controller<LevelAnalyticsController>().InfoPrestige(); },
            {"level_up"},
            {}},
        EventCase{
            "LevelAvailable",
            [](AnalyticsGame& g) { g.Controller<LevelAnalyticsController>().InfoPrestigeAvailable(); },
            {"level_available"},
            {}},
        EventCase{
            "WheelByAdvert",
            [](AnalyticsGame& g) { g.Controller<LuckyWheelSpinAnalyticsController>().InfoSpinWheelAd(); },
            {"lucky_wheel_spin"},
            {"spin_type=ADS"}},
        EventCase{
            "WheelByTicket",
            [](AnalyticsGame& g) { g.Controller<LuckyWheelSpinAnalyticsController>().InfoSpinWheelTicket(); },
            {"lucky_wheel_spin"},
            {"spin_type=TICKET"}},
        EventCase{
            "Mission",
            [](AnalyticsGame& g) { g.Controller<MissionsAnalyticsController>().InfoMissionComplete("OpenGoldfish"); },
            {"mission_complete"},
            {"mission_id=OpenGoldfish"}},
        EventCase{
            "SpecialEventOpen",
            [](AnalyticsGame& g) { g.Controller<SpecialEventAnalyticsController>().InformPlaySpecialEvent(); },
            {"special_event_open"},
            {}},
        EventCase{
            "SpecialEventRedeem",
            [](AnalyticsGame& g) { g.Controller<SpecialEventAnalyticsController>().InformRedeemSpecialEvent(); },
            {"special_event_redeem"},
            {}},
        EventCase{
            "PearlsSpent",
            [](AnalyticsGame& g) {
                // Only reports the spending: 30 pearls are more than the balance of 5, and the
                // common parameters still expect 5.0.
                g.Controller<VirtualCurrencyAnalyticsController>().SendHardCurrencySpend(Pearls(g), 30, "TIMEJUMP_4h");
            },
            {"spend_virtual_currency"},
            {"virtual_currency_name=Pearls", "value=30", "item_name=TIMEJUMP_4h"}},
        EventCase{
            "PearlsFromFishing",
            [](AnalyticsGame& g) {
                g.Controller<VirtualCurrencyAnalyticsController>().SendHardCurrencyEarn(Pearls(g), 12, "FISHINGGAME");
            },
            {"earn_virtual_currency"},
            {"virtual_currency_name=Pearls", "value=12", "source_id=FISHINGGAME"}},
        EventCase{
            "AdvertWatched",
            [](AnalyticsGame&) {
                // A static call that needs no controller from the game, yet its event must reach
                // the same file with the common parameters.
                Screens::Store::AdsAnalyticsController::SendAdView("REWARDED", "fishingGame_Pearls", "1");
            },
            {"ad_view"},
            {"ad_type=REWARDED", "ad_name=fishingGame_Pearls", "ad_state=1"}},
        EventCase{
            "CoinsAreNotReported",
            [](AnalyticsGame& g) {
                // The same call as for the pearls from fishing with only the currency changed, so
                // the empty list shows that the currency decides whether an event is written.
                g.Controller<VirtualCurrencyAnalyticsController>().SendHardCurrencyEarn(Coins(g), 12, "FISHINGGAME");
            },
            {},
            {}}),
    [](const testing::TestParamInfo<EventCase>& row) { return std::string(row.param.name); });

// Covers the conversion of a double amount to a 32-bit integer. A plain cast of a value outside
// that range is undefined in C++, so the limits have to be applied first.
TEST(AnalyticsManager, AmountsAreTruncatedAndKeptInTheIntegerRange)
{
    EXPECT_EQ(AnalyticsManager::ClampedAmount(12.9), 12);
    // Truncation goes towards zero; rounding down would give -13.
    EXPECT_EQ(AnalyticsManager::ClampedAmount(-12.9), -12);
    EXPECT_EQ(AnalyticsManager::ClampedAmount(1e300), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(AnalyticsManager::ClampedAmount(-1e300), std::numeric_limits<int32_t>::min());
    // NaN compares false with both limits, so it needs a result of its own, which is 0.
    EXPECT_EQ(AnalyticsManager::ClampedAmount(std::numeric_limits<double>::quiet_NaN()), 0);
}

// Starts a service on a file whose last line breaks off, then writes more than the size limit
// allows. It checks that every remaining line parses, that both files keep to 400 bytes and that
// the newest event survives.
TEST(AnalyticsFile, ACutLastLineIsRemovedAtStartAndTheFileStaysBounded)
{
    Testing::TempDir dir;
    const auto file = dir.Path() / Platform::AnalyticsService::kFileName;
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the service opens the file.
    std::ofstream(file) << R"({"name": "a", "parameters": [], "time": 1})"
                        << "\n"
                        << R"({"name": "b", "param)";
    {
        Platform::AnalyticsService service(dir.Path(), 400);
        service.LogEvent("c", {});
        // The two lines are the complete "a" from before and the new "c"; the broken "b" must not
        // be joined to the new line.
        ASSERT_EQ(ReadLines(file).size(), 2u) << "the cut line is gone and every line reads";
        // A line with this name and parameter takes more than 50 bytes, so twenty of them exceed
        // the 800 bytes both files may hold together and older events have to go.
        for (int i = 0; i < 20; i++)
        {
            service.LogEvent("event", {{"value", int64_t{i}}});
        }
    }
    // Measured after the inner block, when the service has been destroyed and can no longer write.
    EXPECT_LE(std::filesystem::file_size(file), 400u);
    // This form of file_size throws when the file is missing, so the line also checks that a
    // previous file was made.
    EXPECT_LE(std::filesystem::file_size(dir.Path() / Platform::AnalyticsService::kPreviousFileName), 400u);
    const auto lines = ReadLines(file);
    ASSERT_FALSE(lines.empty());
    // The loop ends with i = 19, so that value must be on the last line of the current file, not
    // of the previous one.
    EXPECT_EQ(Parameters(lines.back()), (std::vector<std::string>{"value=19"})) << "the newest events are kept";
}

} // namespace
