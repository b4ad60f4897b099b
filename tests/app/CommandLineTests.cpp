/*
 * Checks the command-line parser from both sides: one argument list that has to fill the options,
 * and a table of lists that have to be refused. The refused lists share one parameterised body, so
 * a new case is one more row holding a name, the arguments and the flag its error must mention.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

using App::ParseCommandLine;

TEST(CommandLine, ReadsEveryFlag)
{
    auto result = ParseCommandLine(
        {"--headless",
         "--run-for",
         "3600",
         "--data-dir",
         "/tmp/x",
         "--remote-config",
         "/tmp/r.json",
         "--ui-dump",
         "/tmp/ui.json"});
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_TRUE(result.options.headless);
    EXPECT_EQ(result.options.runFor, 3600.0);
    EXPECT_EQ(result.options.dataDir, "/tmp/x");
    EXPECT_EQ(result.options.remoteConfig, "/tmp/r.json");
    EXPECT_EQ(result.options.uiDump, "/tmp/ui.json");
}

struct BadArgsCase
{
    // Ends up in the generated test name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> args;
    // Text the error must contain, which need not be among the arguments: "--headless --run-for
    // 60" has to complain about --data-dir.
    const char* mentions;
};

void PrintTo(const BadArgsCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLineBad : public testing::TestWithParam<BadArgsCase>
{ };

TEST_P(CommandLineBad, NamesTheFlag)
{
    auto result = ParseCommandLine(GetParam().args);
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.error.find(GetParam().mentions), std::string::npos) << result.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineBad,
    testing::Values(
        BadArgsCase{"Unknown", {"--fly"}, "--fly"}, BadArgsCase{"MissingValue", {"--run-for"}, "--run-for"},
        BadArgsCase{"NotANumber", {"--run-for", "soon"}, "--run-for"},
        BadArgsCase{"Negative", {"--run-for", "-5"}, "--run-for"},
        BadArgsCase{"NotFinite", {"--run-for", "inf"}, "--run-for"},
        BadArgsCase{"EmptyPath", {"--data-dir", ""}, "--data-dir"},
        BadArgsCase{"HeadlessWithoutDataDir", {"--headless", "--run-for", "60"}, "--data-dir"}),
    [](const testing::TestParamInfo<BadArgsCase>& p) { return std::string(p.param.name); });
