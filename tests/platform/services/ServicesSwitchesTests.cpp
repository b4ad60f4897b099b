/*
 * These tests check how a small JSON file of switches is turned into settings for simulated
 * services. Parse takes the text together with a name used in its warnings, and ReadFile takes a
 * path. Bad input of several kinds must leave the working defaults in place and log a warning,
 * while a missing file or a correct one must log nothing.
 */
#include "platform/services/ServicesSwitches.h"
#include "support/TestEngine.h"

#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

using Platform::ServicesSwitches;

namespace {

struct BadSwitches
{
    const char* name;
    std::string text;
};

void PrintTo(const BadSwitches& c, std::ostream* out)
{
    *out << c.name;
}

class ServicesSwitchesBad : public testing::TestWithParam<BadSwitches>
{ };

TEST_P(ServicesSwitchesBad, GiveWorkingServicesWithAWarning)
{
    Testing::CapturingLogSink log;
    const ServicesSwitches switches = ServicesSwitches::Parse(GetParam().text, "services.json");
    EXPECT_TRUE(switches.network);
    EXPECT_TRUE(switches.adFill);
    EXPECT_EQ(switches.signIn, Platform::ESignInAnswer::Accept);
    // The default delay is read from a fresh object, so this check follows the default if it is
    // changed.
    EXPECT_DOUBLE_EQ(switches.signInDelay, ServicesSwitches{}.signInDelay);
    EXPECT_FALSE(switches.adConsent.has_value());
    EXPECT_FALSE(switches.savedGamesFail);
    EXPECT_TRUE(log.Contains("[WARN][ServicesSwitches] services.json")) << GetParam().name;
}

// WrongTypes spoils four keys at once, and each must keep its default. The key netwrok matches no
// switch, so network stays true and a warning is logged. The TooLarge text is one byte over the
// limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServicesSwitchesBad,
    testing::Values(
        BadSwitches{"Malformed", "{\"network\": fal"}, BadSwitches{"NotAnObject", "[1, 2]"},
        BadSwitches{"WrongTypes", R"({"network": "no", "adFill": 0, "signIn": true, "adConsent": "yes"})"},
        BadSwitches{"UnknownAnswer", R"({"signIn": "maybe"})"},
        BadSwitches{"UnknownSavedGamesAnswer", R"({"savedGames": true})"},
        BadSwitches{"NegativeDelay", R"({"signInDelay": -1})"}, BadSwitches{"HugeDelay", R"({"signInDelay": 1e300})"},
        BadSwitches{"UnknownKey", R"({"netwrok": false})"},
        BadSwitches{"TooLarge", std::string(ServicesSwitches::kMaxFileBytes + 1, ' ')}),
    [](const testing::TestParamInfo<BadSwitches>& row) { return std::string(row.param.name); });

TEST(ServicesSwitches, EveryKeyIsOptionalAndAMissingFileIsSilent)
{
    Testing::CapturingLogSink log;
    Testing::TempDir dir;
    // The folder is still empty here, so this reads a missing file: defaults come back and the log
    // stays empty.
    EXPECT_TRUE(ServicesSwitches::ReadFile(dir.Path() / "services.json").network);
    EXPECT_TRUE(log.Lines().empty());

    std::ofstream(dir.Path() / "services.json")
        << R"({"network": false, "signIn": "refuse", "signInDelay": 4, "adFill": false, "adConsent": true,
            "savedGames": "fail"})";
    // Each value here differs from what the bad rows fall back to, so a key that was not read
    // would show. The text fail under savedGames becomes the flag savedGamesFail.
    const ServicesSwitches switches = ServicesSwitches::ReadFile(dir.Path() / "services.json");
    EXPECT_FALSE(switches.network);
    EXPECT_EQ(switches.signIn, Platform::ESignInAnswer::Refuse);
    EXPECT_DOUBLE_EQ(switches.signInDelay, 4.0);
    EXPECT_FALSE(switches.adFill);
    EXPECT_EQ(switches.adConsent, true);
    // The file says nothing about this one, so it keeps its default even with network switched
    // off.
    EXPECT_TRUE(switches.appServicesAvailable);
    EXPECT_TRUE(switches.savedGamesFail);
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
