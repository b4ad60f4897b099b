/*
 * Drives AppServicesRemoteConfigProvider against a remote-config service installed on a test
 * engine, with time advanced by hand. Serve writes JSON to a file and installs a service that
 * reads it, and Fetch then runs one download and counts its callbacks. Values can be read from the
 * provider once that callback has come. The tests cover failure, timeout, caching, the source of a
 * value, values that do not fit the requested type, and the provider's own asset fields.
 */
#include "framework/remote/AppServicesRemoteConfigProvider.h"
#include "platform/services/RemoteConfigService.h"
#include "support/TestEngine.h"

#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

using Framework::AppServicesRemoteConfigProvider;
using Platform::RemoteConfigService;
using Testing::CapturingLogSink;
using Testing::TestEngine;

namespace {
/// A service that never answers a fetch, as when the network hangs.
class SilentService final : public Platform::IRemoteConfigService
{
public:
    int fetches = 0;

    // Drops the callback uncalled, so the provider's own timeout is what must end the fetch.
    void Fetch(FetchCallback /*callback*/) override { fetches++; }

    void Fetch(double /*cacheSeconds*/, FetchCallback /*callback*/) override { fetches++; }

    void Activate(ActivateCallback callback) override { callback(false); }

    void SetDefaults(std::map<std::string, std::string, std::less<>> /*defaults*/) override { }

    Platform::RemoteConfigValue GetValue(std::string_view /*key*/) const override { return {}; }
};

class AppServicesRemoteConfigProviderTest : public testing::Test
{
protected:
    TestEngine t;
    CapturingLogSink log;
    AppServicesRemoteConfigProvider provider;
    // Not owned: the engine holds the service. Null until Serve runs, and pointed at the new
    // service by each later Serve.
    RemoteConfigService* service = nullptr;

    /// Installs a stand-in serving `json` (no file at all when empty).
    void Serve(const std::string& json, bool fail = false)
    {
        Platform::RemoteConfigServiceOptions options;
        options.file = t.DataDir() / "remote.json";
        options.failFetch = fail;
        // With empty text nothing is written, but a file left by an earlier Serve in the same test
        // is not removed either.
        if (!json.empty())
        {
            // The unnamed stream closes at the end of this statement, so the text is on disk
            // before the service is created.
            std::ofstream(options.file) << json;
        }
        auto owned = std::make_unique<RemoteConfigService>(t.Engine().GetScheduler(), t.Engine().GetTime(), options);
        // Taken before the move below, which leaves `owned` null.
        service = owned.get();
        t.Engine().InstallRemoteConfig(std::move(owned));
    }

    // Starts a download, lets one second pass so that scheduled work can run, and returns how
    // often the callback came. Tests expect 1 whether the fetch succeeded or failed.
    int Fetch()
    {
        int calls = 0;
        provider.FetchConfig([&] { calls++; });
        t.Advance(1.0);
        return calls;
    }
};
} // namespace

TEST_F(AppServicesRemoteConfigProviderTest, FetchCallsBackOnceWithTheFetchedValuesActive)
{
    Serve(R"({"Speed": 3})");
    bool sawValue = false;
    int calls = 0;
    // The settings set up right after the download must already see the server's values.
    provider.FetchConfig([&] {
        calls++;
        // Read inside the callback on purpose. The default of 1 differs from the served 3, so a
        // callback that came before activation would leave sawValue false.
        sawValue = provider.GetIntegerValue("Speed", 1) == 3;
    });
    t.Advance(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sawValue);
    EXPECT_EQ(log.Count("[NOTICE][AppServicesRemoteConfigProvider] Config fetched"), 1u);
}

TEST_F(AppServicesRemoteConfigProviderTest, FailedFetchIsLoggedAsSuchAndStillCallsBackOnce)
{
    // The pass without a file has to come first: the second pass writes remote.json, which would
    // still be there for a later one. The first fails for lack of data, the second because
    // failFetch is set although the data is good.
    for (bool toldToFail : {false, true})
    {
        log.Clear();
        Serve(toldToFail ? R"({"Speed": 3})" : "", toldToFail);
        EXPECT_EQ(Fetch(), 1);
        EXPECT_FALSE(log.Contains("Config fetched"));
        EXPECT_TRUE(log.Contains("Config fetch failed"));
        EXPECT_EQ(provider.GetIntegerValue("Speed", 1), 1);
    }
}

TEST_F(AppServicesRemoteConfigProviderTest, FetchGoesOnWhenTheServiceNeverAnswers)
{
    auto silent = std::make_unique<SilentService>();
    // The reference stays valid after the move, since only ownership passes to the engine.
    SilentService& fake = *silent;
    t.Engine().InstallRemoteConfig(std::move(silent));
    provider.SetFetchTimeout(5.0);
    int calls = 0;
    provider.FetchConfig([&] { calls++; });
    // The two steps straddle the 5 second limit: 4.9 s gives no callback yet, 5.1 s gives one. The
    // further 10 s shows that the timeout neither repeats nor starts another fetch.
    t.Advance(4.9);
    EXPECT_EQ(calls, 0);
    t.Advance(0.2);
    EXPECT_EQ(calls, 1);
    t.Advance(10.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(fake.fetches, 1);
    EXPECT_TRUE(log.Contains("did not complete within 5 s"));
}

TEST_F(AppServicesRemoteConfigProviderTest, UsesTheAssetsCacheDuration)
{
    Serve(R"({"Speed": 3})");
    // A 600 second cache outlasts the one second that Fetch advances, so the second download must
    // still answer 3 although the file already says 4. Going back to the default duration lets the
    // third download see the 4.
    provider.SetUseDefaultCacheDuration(false);
    provider.SetCacheDuration(600);
    ASSERT_EQ(Fetch(), 1);
    std::ofstream(service->File(), std::ios::trunc) << R"({"Speed": 4})";
    ASSERT_EQ(Fetch(), 1);
    EXPECT_EQ(provider.GetIntegerValue("Speed"), 3);
    provider.SetUseDefaultCacheDuration(true);
    ASSERT_EQ(Fetch(), 1);
    EXPECT_EQ(provider.GetIntegerValue("Speed"), 4);
}

TEST_F(AppServicesRemoteConfigProviderTest, ReadsAnswerTheServerValueOnlyWhenItWasSent)
{
    Serve(R"({"Three": 3, "Name": "reef", "Open": "true", "Big": 5000000000, "Blob": "ab"})");
    // Gives the service a value of its own that the JSON does not contain, to tell "known to the
    // app" from "sent by the server".
    service->SetDefaults({{"AppOnly", "7"}});
    ASSERT_EQ(Fetch(), 1);
    // Drops the lines logged by the download, so the checks below see what the reads log.
    log.Clear();

    EXPECT_EQ(provider.GetFloatValue("Missing", 2.5f), 2.5f);
    EXPECT_TRUE(log.Contains("Missing got as Static"));
    EXPECT_EQ(provider.GetIntegerValue("Three", 1), 3);
    EXPECT_EQ(provider.GetFloatValue("Three", 1.0f), 3.0f);
    EXPECT_TRUE(log.Contains("Three got as Remote"));
    // An in-app default is not a server value: the caller's default wins.
    EXPECT_EQ(provider.GetIntegerValue("AppOnly", 1), 1);
    // Without a caller's default the in-app default does count, so the same key answers 7 here and
    // 1 above.
    EXPECT_EQ(provider.GetIntegerValue("AppOnly"), 7);
    EXPECT_TRUE(log.Contains("AppOnly got as Default"));

    EXPECT_EQ(provider.GetStringValue("Name"), "reef");
    EXPECT_EQ(provider.GetBooleanValue("Open"), true);
    // 5000000000 is above the 32-bit maximum of 2147483647, so it shows that the long read is not
    // narrowed.
    EXPECT_EQ(provider.GetLongValue("Big"), 5000000000);
    EXPECT_EQ(provider.GetDoubleValue("Three"), 3.0);
    EXPECT_EQ(provider.GetByteArrayValue("Blob"), (std::vector<uint8_t>{'a', 'b'}));
    // A missing key read without a default answers the type's empty value and is not logged as an
    // error.
    EXPECT_EQ(provider.GetStringValue("Missing"), "");
    EXPECT_EQ(provider.GetIntegerValue("Missing"), 0);
    EXPECT_FALSE(log.Contains("[ERROR]"));
}

namespace {
// Selects which typed getter a bad-value case calls.
enum class ERead : int
{
    Bool = 0,
    Int = 1,
    Long = 2,
    Float = 3,
    Double = 4,
};

struct BadValueCase
{
    std::string name;
    // Pasted unquoted into the document after "Key":, so a string case has to bring its own
    // quotes.
    std::string json;
    ERead read;
};

// Found by GoogleTest through argument-dependent lookup and used to describe the parameter in its
// output.
void PrintTo(const BadValueCase& c, std::ostream* os)
{
    *os << c.name << " " << c.json;
}

class AppServicesRemoteConfigProviderBadValue : public AppServicesRemoteConfigProviderTest,
                                                public testing::WithParamInterface<BadValueCase>
{ };
} // namespace

// Reads one unusable value twice, with and without a caller's default. The first read must answer
// that default and the second the type's zero value.
TEST_P(AppServicesRemoteConfigProviderBadValue, IsAnErrorAndAnswersTheDefault)
{
    const BadValueCase& c = GetParam();
    Serve(R"({"Key": )" + c.json + "}");
    ASSERT_EQ(Fetch(), 1);
    switch (c.read)
    {
        case ERead::Bool:
            EXPECT_EQ(provider.GetBooleanValue("Key", true), true);
            EXPECT_EQ(provider.GetBooleanValue("Key"), false);
            break;
        case ERead::Int:
            EXPECT_EQ(provider.GetIntegerValue("Key", 5), 5);
            EXPECT_EQ(provider.GetIntegerValue("Key"), 0);
            break;
        case ERead::Long:
            EXPECT_EQ(provider.GetLongValue("Key", 5), 5);
            EXPECT_EQ(provider.GetLongValue("Key"), 0);
            break;
        case ERead::Float:
            EXPECT_EQ(provider.GetFloatValue("Key", 1.5f), 1.5f);
            EXPECT_EQ(provider.GetFloatValue("Key"), 0.0f);
            break;
        case ERead::Double:
            EXPECT_EQ(provider.GetDoubleValue("Key", 1.5), 1.5);
            EXPECT_EQ(provider.GetDoubleValue("Key"), 0.0);
            break;
    }
    // One error for each of the two reads above; a getter that stayed silent, or logged twice,
    // would change the count.
    EXPECT_EQ(log.Count("[ERROR][AppServicesRemoteConfigProvider] The remote value of 'Key'"), 2u);
}

// The numeric cases sit outside what the requested type can hold: 2.5 has a fraction, 5000000000
// and 1e20 exceed an int, twenty nines exceed a 64-bit integer, and 1e300 fits a double but not a
// float. The lambda turns the case name into the test name, so names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    AppServicesRemoteConfigProvider, AppServicesRemoteConfigProviderBadValue,
    testing::Values(
        BadValueCase{"WordAsFloat", R"("fast")", ERead::Float},
        BadValueCase{"WordAsDouble", R"("fast")", ERead::Double}, BadValueCase{"WordAsBool", R"("maybe")", ERead::Bool},
        BadValueCase{"FractionAsInt", "2.5", ERead::Int}, BadValueCase{"BeyondIntAsInt", "5000000000", ERead::Int},
        BadValueCase{"HugeAsInt", "1e20", ERead::Int},
        BadValueCase{"BeyondLongAsLong", "99999999999999999999", ERead::Long},
        BadValueCase{"BeyondFloatAsFloat", "1e300", ERead::Float},
        BadValueCase{"ObjectAsDouble", R"({"a": 1})", ERead::Double}),
    [](const testing::TestParamInfo<BadValueCase>& p) { return p.param.name; });

TEST(AppServicesRemoteConfigProvider, ReadsItsFieldsAndRefusesBadOnes)
{
    TestEngine t;
    CapturingLogSink log;
    auto& resources = t.Engine().GetResources();
    t.Engine().AssetTypes().Register<AppServicesRemoteConfigProvider>("AppServicesRemoteConfigProvider");
    resources.AddSource("Good", R"({"type": "AppServicesRemoteConfigProvider", "fields":
        {"_useDefaultCacheDuration": false, "_cacheDuration": 120, "_fetchTimeout": 8}})");
    resources.AddSource("Bad", R"({"type": "AppServicesRemoteConfigProvider", "fields":
        {"_useDefaultCacheDuration": "no", "_cacheDuration": -5, "_fetchTimeout": 0}})");
    auto* good = resources.Load<AppServicesRemoteConfigProvider>("Good");
    auto* bad = resources.Load<AppServicesRemoteConfigProvider>("Bad");
    ASSERT_NE(good, nullptr);
    ASSERT_NE(bad, nullptr);
    EXPECT_FALSE(good->UseDefaultCacheDuration());
    EXPECT_EQ(good->CacheDuration(), 120);
    EXPECT_EQ(good->FetchTimeout(), 8.0);
    EXPECT_TRUE(bad->UseDefaultCacheDuration());
    EXPECT_EQ(bad->CacheDuration(), 0);
    EXPECT_EQ(bad->FetchTimeout(), AppServicesRemoteConfigProvider::kDefaultFetchTimeout);
    // One error per bad field: text where a boolean belongs keeps the default true, a duration of
    // -5 becomes 0, and a timeout of 0 falls back to kDefaultFetchTimeout. The good asset adds
    // none.
    EXPECT_EQ(log.Count("[ERROR]"), 3u);
}
