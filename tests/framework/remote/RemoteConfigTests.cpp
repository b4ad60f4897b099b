/*
 * Checks how values downloaded through RemoteConfig replace fields of a settings asset. Download
 * serves JSON from a file and runs the fetch to its end; ApplyOverrides then applies a whole
 * settings record followed by single values, changing the ReefSettings object in place. Values
 * that are absent, malformed or out of range must leave the asset's own values standing. The last
 * tests cover a missing provider, how keys are built, and the game's own RemoteConfig asset.
 */
#include "framework/FrameworkTypes.h"
#include "framework/remote/AppServicesRemoteConfigProvider.h"
#include "framework/remote/RemoteConfig.h"
#include "platform/io/FieldReader.h"
#include "platform/services/RemoteConfigService.h"
#include "support/TestEngine.h"

#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

using Framework::AppServicesRemoteConfigProvider;
using Framework::RemoteConfig;
using Platform::RemoteConfigService;
using Testing::CapturingLogSink;
using Testing::TestEngine;

namespace {
/// A feature's settings asset with one value of each kind a designer retunes.
class ReefSettings final : public Platform::DataAsset
{
public:
    // These starting values are what the tests compare with when an override must not take effect.
    float speed = 1.5f;
    int count = 4;
    std::string title = "Reef";

    // Also the route by which a downloaded settings record reaches the fields. A field that the
    // record lacks keeps its current value.
    void Deserialize(const Platform::FieldReader& fields) override
    {
        fields.Read("_speed", speed);
        fields.Read("_count", count);
        fields.Read("_title", title);
    }
};

class RemoteConfigTest : public testing::Test
{
protected:
    TestEngine t;
    CapturingLogSink log;
    // Declared before `remote`, which is given its address: members are destroyed in reverse
    // order, so the provider outlives the object pointing to it.
    AppServicesRemoteConfigProvider provider;
    RemoteConfig remote;
    ReefSettings settings;

    RemoteConfigTest()
    {
        remote.SetName("RemoteConfig");
        settings.SetName("ReefSettings");
        remote.SetProvider(&provider);
    }

    /// Serves `json` from the stand-in's file and runs the download to its end.
    void Download(const std::string& json)
    {
        Platform::RemoteConfigServiceOptions options;
        options.file = t.DataDir() / "remote-config.json";
        // The stream is a temporary, so the file is complete before the service is built.
        std::ofstream(options.file) << json;
        t.Engine().InstallRemoteConfig(
            std::make_unique<RemoteConfigService>(t.Engine().GetScheduler(), t.Engine().GetTime(), options));
        int calls = 0;
        remote.Download([&] { calls++; });
        t.Advance(1.0);
        // A fatal failure leaves just this helper; the calling test would carry on with its own
        // checks.
        ASSERT_EQ(calls, 1);
    }

    /// What a feature does when its settings are set up.
    void ApplyOverrides()
    {
        // The whole record goes first, so that the single values below can win over it.
        remote.ApplySettingsOverride("Reef", settings);
        remote.OverrideValue("Reef", "_speed", settings.speed);
        // Written without the leading underscore, unlike its neighbours, and still looked up as
        // Reef_count.
        remote.OverrideValue("Reef", "count", settings.count);
        remote.OverrideValue("Reef", "_title", settings.title);
    }
};
} // namespace

TEST_F(RemoteConfigTest, SentValueOverridesASettingsFieldAndAMissingOneLeavesIt)
{
    // Other_count belongs to another module key, so the count stays 4. A value that was not sent
    // is normal and logs no error.
    Download(R"({"Reef_speed": 4.5, "Other_count": 9})");
    ApplyOverrides();
    EXPECT_EQ(settings.speed, 4.5f);
    EXPECT_EQ(settings.count, 4);
    EXPECT_EQ(settings.title, "Reef");
    EXPECT_FALSE(log.Contains("[ERROR]"));
}

TEST_F(RemoteConfigTest, SettingsStringIsAppliedOverTheAssetsFields)
{
    // The record arrives as a JSON string holding escaped JSON, so it is parsed a second time. It
    // has no _speed, which therefore keeps 1.5.
    Download(R"({"ReefSettings": "{\"_count\": 7, \"_title\": \"Deep reef\"}", "Reef_count": 8})");
    EXPECT_TRUE(remote.ApplySettingsOverride("Reef", settings));
    EXPECT_EQ(settings.count, 7);
    EXPECT_EQ(settings.title, "Deep reef");
    EXPECT_EQ(settings.speed, 1.5f);
    // The single values come after the settings string and win over it.
    remote.OverrideValue("Reef", "_count", settings.count);
    EXPECT_EQ(settings.count, 8);
}

TEST_F(RemoteConfigTest, SettingsSentAsAnObjectAreAppliedToo)
{
    // The same record sent as a plain nested object, without the string around it.
    Download(R"({"ReefSettings": {"_speed": 9}})");
    EXPECT_TRUE(remote.ApplySettingsOverride("Reef", settings));
    EXPECT_EQ(settings.speed, 9.0f);
}

TEST_F(RemoteConfigTest, EmptySettingsStringLeavesTheAsset)
{
    // An empty string counts as no override: the call answers false, and nothing is logged as an
    // error.
    Download(R"({"ReefSettings": ""})");
    EXPECT_FALSE(remote.ApplySettingsOverride("Reef", settings));
    EXPECT_EQ(settings.count, 4);
    EXPECT_FALSE(log.Contains("[ERROR]"));
}

namespace {
struct UntrustedCase
{
    std::string name;
    std::string json;
    // A fragment of the log line, enough to show which check refused the input.
    std::string expectedError;
};

void PrintTo(const UntrustedCase& c, std::ostream* os)
{
    *os << c.name << " " << c.json;
}

class RemoteConfigUntrusted : public RemoteConfigTest, public testing::WithParamInterface<UntrustedCase>
{ };
} // namespace

// Runs the full override sequence over bad input. The outcome must be the same whether the
// document, the settings record or a single value is at fault: the three fields keep their values
// and an error names the reason.
TEST_P(RemoteConfigUntrusted, IsALoggedErrorAndTheAssetsValuesStay)
{
    const UntrustedCase& c = GetParam();
    Download(c.json);
    ApplyOverrides();
    EXPECT_EQ(settings.speed, 1.5f);
    EXPECT_EQ(settings.count, 4);
    EXPECT_EQ(settings.title, "Reef");
    EXPECT_TRUE(log.Contains("[ERROR]"));
    EXPECT_TRUE(log.Contains(c.expectedError)) << testing::PrintToString(log.Lines());
}

// The cases fail at different depths. 1e999 is beyond a double, so the whole document is refused,
// while 1e300 parses and is refused later as a float. 1e20 is whole but does not fit 32 bits.
// SettingsTooLong sends kMaxSettingsText + 1 spaces, one character past the bound.
// SettingsFieldOfWrongType has two bad fields, and neither may change the asset.
INSTANTIATE_TEST_SUITE_P(
    RemoteConfig, RemoteConfigUntrusted,
    testing::Values(
        UntrustedCase{"MalformedJson", R"({"Reef_speed": 4.5,)", "is not valid JSON"},
        UntrustedCase{"NumberBeyondDouble", R"({"Reef_speed": 1e999})", "is not valid JSON"},
        UntrustedCase{"TopLevelArray", R"([{"Reef_speed": 4.5}])", "does not hold a JSON object"},
        UntrustedCase{
            "WrongType", R"({"Reef_speed": "fast", "Reef_count": true})", "(\"fast\") is not a number in float range"},
        UntrustedCase{"HugeInteger", R"({"Reef_count": 1e20})", "is not a 32-bit whole number"},
        UntrustedCase{"HugeFloat", R"({"Reef_speed": 1e300})", "is not a number in float range"},
        UntrustedCase{"SettingsNotJson", R"({"ReefSettings": "{\"_speed\": "})", "is not valid JSON"},
        UntrustedCase{"SettingsNotAnObject", R"({"ReefSettings": "[1, 2]"})", "is not a JSON object"},
        UntrustedCase{"SettingsNumber", R"({"ReefSettings": 12})", "is not a JSON object"},
        UntrustedCase{
            "SettingsFieldOfWrongType",
            R"({"ReefSettings": "{\"_count\": \"many\", \"_speed\": 1e300}"})",
            "field '_count' should be an integer"},
        UntrustedCase{
            "SettingsTooLong",
            R"({"ReefSettings": ")" + std::string(RemoteConfig::kMaxSettingsText + 1, ' ') + R"("})",
            "is longer than"}),
    [](const testing::TestParamInfo<UntrustedCase>& p) { return p.param.name; });

// A missing provider must not stall whoever waits for the download, so the callback still comes
// once. Reads then answer the caller's default, or zero when none is given.
TEST_F(RemoteConfigTest, WithoutAProviderTheDownloadCallsBackOnceAndReadsAnswerDefaults)
{
    remote.SetProvider(nullptr);
    int calls = 0;
    remote.Download([&] { calls++; });
    t.Advance(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(remote.GetFloatValue("Reef_speed", 2.5f), 2.5f);
    EXPECT_EQ(remote.GetIntegerValue("Reef_count"), 0);
    EXPECT_FALSE(remote.ApplySettingsOverride("Reef", settings));
    EXPECT_TRUE(log.Contains("has no remote-configuration provider"));
}

TEST(RemoteConfig, ValueKeyJoinsTheModuleKeyAndTheValueName)
{
    EXPECT_EQ(RemoteConfig::ValueKey("Generators", "MaxOfflineTime"), "Generators_MaxOfflineTime");
    // A leading underscore in the value name is not doubled, so a field name and its bare form
    // share one key.
    EXPECT_EQ(RemoteConfig::ValueKey("Generators", "_MaxOfflineTime"), "Generators_MaxOfflineTime");
}

TEST(RemoteConfig, TheGamesDownloaderAssetFindsItsProvider)
{
    TestEngine t({.assetsDir = TIDEMOOR_ASSETS_DIR});
    // Must run before the load, which needs the types that the asset files name.
    Framework::RegisterFrameworkTypes(t.Engine());
    auto* remote = t.Engine().GetResources().Load<RemoteConfig>("RemoteConfig");
    ASSERT_NE(remote, nullptr);
    EXPECT_NE(dynamic_cast<AppServicesRemoteConfigProvider*>(remote->Provider()), nullptr);
    EXPECT_TRUE(remote->CleanAfterInitialization());
}
