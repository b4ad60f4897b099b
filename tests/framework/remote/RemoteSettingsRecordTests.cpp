/*
 * Checks the two steps by which a settings record sent from the server is obtained: Text fetches
 * the raw string through a RemoteConfig, and Parse turns bounded text into a JSON object. Parse
 * gives no document for whatever else it is handed. Empty text is the quiet case, since it means
 * that nothing was sent.
 */
#include "framework/remote/RemoteConfig.h"
#include "framework/remote/RemoteSettingsRecord.h"
#include "support/TestEngine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Framework::RemoteSettingsRecord;

TEST(RemoteSettingsRecord, ParsesOneBoundedJsonObjectAndRefusesTheRest)
{
    struct Case
    {
        const char* name;
        std::string json;
        bool parsed;
        const char* logged; // empty: nothing logged
    };

    // The bound passed to Parse is 64 characters. The wrapping {"a": ""} takes 9, so 55 letters
    // make exactly 64 and pass, while 56 make 65 and are refused.
    const std::vector<Case> cases{
        {"AnObject", R"({"maxActions": 3})", true, ""},
        {"AtTheBound", R"({"a": ")" + std::string(55, 'x') + R"("})", true, ""},
        {"Empty", "", false, ""},
        {"OverTheBound", R"({"a": ")" + std::string(56, 'x') + R"("})", false, "the remote schedule is too long"},
        {"NotJson", R"({"a": )", false, "the remote schedule is not a JSON object"},
        {"AnArray", "[1, 2]", false, "the remote schedule is not a JSON object"},
        {"ANumber", "12", false, "the remote schedule is not a JSON object"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so a line logged by one cannot satisfy or spoil the check of
        // the next.
        Testing::CapturingLogSink log;
        const auto document =
            RemoteSettingsRecord::Parse(c.json, 64, "Weekly", "WeeklySettings", "the remote schedule");
        EXPECT_EQ(document.has_value(), c.parsed);
        if (std::string(c.logged).empty())
        {
            EXPECT_TRUE(log.Lines().empty());
        }
        else
        {
            EXPECT_TRUE(log.Contains(std::string("WeeklySettings: ") + c.logged))
                << testing::PrintToString(log.Lines());
        }
    }
}

TEST(RemoteSettingsRecord, ReadsNothingWhenOffAndWarnsWithoutADownloader)
{
    Testing::TestEngine t;
    Framework::RemoteConfig remote; // no provider: every value is empty
    Testing::CapturingLogSink log;
    EXPECT_EQ(RemoteSettingsRecord::Text(&remote, false, "Weekly", "Weekly", "WeeklySettings"), "");
    EXPECT_EQ(RemoteSettingsRecord::Text(&remote, true, "Weekly", "Weekly", "WeeklySettings"), "");
    // Has to stand before the null call below, since the sink keeps its lines and would then
    // contain this text.
    EXPECT_FALSE(log.Contains("no downloader"));
    EXPECT_EQ(RemoteSettingsRecord::Text(nullptr, true, "Weekly", "Weekly", "WeeklySettings"), "");
    EXPECT_TRUE(log.Contains("WeeklySettings: remote configuration is on but no downloader is set"));
}

} // namespace
