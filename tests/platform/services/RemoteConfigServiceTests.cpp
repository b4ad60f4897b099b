/*
 * These tests cover a configuration service that reads a JSON file in two stages: Fetch loads it
 * some frames later, and Activate makes the fetched values the ones GetValue answers with. The
 * fixture owns an engine whose scheduler drives both callbacks, so nothing arrives until frames
 * are stepped. A value comes from the activated file, else from the defaults set by the app, else
 * it is Static and empty. Further tables check that bad files leave the held values alone and how
 * text is read as bool, integer, number or bytes.
 */
#include "platform/services/RemoteConfigService.h"
#include "support/TestEngine.h"

#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

using Platform::ERemoteValueSource;
using Platform::RemoteConfigService;
using Platform::RemoteConfigValue;
using Platform::RemoteFetchResult;
using Testing::CapturingLogSink;
using Testing::TestEngine;

namespace {
// Shared set-up: write the file, make a service on it, then fetch and activate. Members are built
// in the order declared, and file needs t to exist already, so t must stay above it.
class RemoteConfigServiceTest : public testing::Test
{
protected:
    TestEngine t;
    CapturingLogSink log;
    std::filesystem::path file = t.DataDir() / "remote.json";

    void Write(const std::string& text) const
    {
        // Truncating makes a second Write replace the file whole, and the stream closes on return,
        // so the next fetch sees the complete text.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }

    RemoteConfigService Make(int fetchFrames = 3)
    {
        Platform::RemoteConfigServiceOptions options;
        options.file = file;
        options.fetchFrames = fetchFrames;
        // The returned temporary is built directly in the caller's variable, so the service needs
        // no copy or move here.
        return RemoteConfigService(t.Engine().GetScheduler(), t.Engine().GetTime(), options);
    }

    /// Fetches and activates, stepping frames until both have called back.
    RemoteFetchResult FetchAndActivate(RemoteConfigService& service, double cacheSeconds = 0.0)
    {
        std::optional<RemoteFetchResult> result;
        service.Fetch(cacheSeconds, [&](const RemoteFetchResult& r) { result = r; });
        // The limit of 10 turns a callback that never comes into a failed expectation instead of
        // an endless loop. The same holds for the activation below.
        EXPECT_TRUE(t.StepUntil([&] { return result.has_value(); }, 10));
        bool activated = false;
        service.Activate([&](bool) { activated = true; });
        EXPECT_TRUE(t.StepUntil([&] { return activated; }, 10));
        // If no callback came, a default result is returned, so the caller can still go on to its
        // own checks.
        return result.value_or(RemoteFetchResult{});
    }
};
} // namespace

TEST_F(RemoteConfigServiceTest, FetchCompletesFramesLaterAndValuesAnswerOnceActivated)
{
    Write(R"({"Speed": 2.5, "Name": "reef", "Open": true, "Count": 3, "Layout": {"a": [1, 2]}})");
    RemoteConfigService service = Make(3);
    int calls = 0;
    RemoteFetchResult result;
    service.Fetch([&](const RemoteFetchResult& r) {
        calls++;
        result = r;
    });
    t.Step();
    t.Step();
    // With fetchFrames at 3, two steps are still too early; the third one brings the callback.
    EXPECT_EQ(calls, 0);
    t.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result.ok) << result.error;
    // The fetch has succeeded, yet its values are not in use until Activate, so the key still
    // answers as if unknown.
    EXPECT_EQ(service.GetValue("Speed").Source(), ERemoteValueSource::Static);

    std::optional<bool> changed;
    service.Activate([&](bool c) { changed = c; });
    // Activate also calls back from a later frame and not from inside the call.
    EXPECT_FALSE(changed.has_value());
    t.Step();
    EXPECT_EQ(changed, true);
    // A further second of frames shows that the fetch callback is not repeated.
    t.Advance(1.0);
    EXPECT_EQ(calls, 1);

    EXPECT_EQ(service.GetValue("Speed").Source(), ERemoteValueSource::Remote);
    EXPECT_EQ(service.GetValue("Speed").AsDouble(), 2.5);
    EXPECT_EQ(service.GetValue("Name").Text(), "reef");
    EXPECT_EQ(service.GetValue("Open").AsBool(), true);
    EXPECT_EQ(service.GetValue("Count").AsLong(), 3);
    // A value that is an object is handed out as compact JSON text, which is why the spaces
    // written in the file are missing here.
    EXPECT_EQ(service.GetValue("Layout").Text(), R"({"a":[1,2]})");
}

TEST_F(RemoteConfigServiceTest, DefaultsAnswerKeysWithoutARemoteValue)
{
    Write(R"({"Sent": "server", "Null": null})");
    RemoteConfigService service = Make(1);
    // Sent has both a default and a file value, Kept only a default, and Null only a null in the
    // file. That gives one key for each outcome below.
    service.SetDefaults({{"Sent", "app"}, {"Kept", "app"}});
    EXPECT_EQ(service.GetValue("Sent").Source(), ERemoteValueSource::Default);
    ASSERT_TRUE(FetchAndActivate(service).ok);
    EXPECT_EQ(service.GetValue("Sent").Source(), ERemoteValueSource::Remote);
    EXPECT_EQ(service.GetValue("Sent").Text(), "server");
    EXPECT_EQ(service.GetValue("Kept").Source(), ERemoteValueSource::Default);
    EXPECT_EQ(service.GetValue("Kept").Text(), "app");
    // A null counts as no value at all: it is logged, and as Null has no default the answer is
    // Static.
    EXPECT_EQ(service.GetValue("Null").Source(), ERemoteValueSource::Static);
    EXPECT_EQ(service.GetValue("Nothing").Text(), "");
    EXPECT_TRUE(log.Contains("'Null' is null"));
}

TEST_F(RemoteConfigServiceTest, CachedFetchReusesRecentValues)
{
    Write(R"({"Speed": 1})");
    RemoteConfigService service = Make(1);
    // The first fetch has no earlier values to reuse, so it reads the file even though 60 seconds
    // of cache are allowed.
    ASSERT_TRUE(FetchAndActivate(service, 60.0).ok);
    Write(R"({"Speed": 2})");
    ASSERT_TRUE(FetchAndActivate(service, 60.0).ok);
    // The file already says 2, but the values are younger than 60 seconds, so the second fetch
    // succeeds without taking the new content. A cache time of 0 then forces a fresh read.
    EXPECT_EQ(service.GetValue("Speed").AsLong(), 1);
    ASSERT_TRUE(FetchAndActivate(service, 0.0).ok);
    EXPECT_EQ(service.GetValue("Speed").AsLong(), 2);
}

namespace {
// One way for a fetch to fail. With write set to false the file is deleted instead of written and
// text goes unused. The expected error is matched as a part of the message.
struct BadFileCase
{
    std::string name;
    std::string text;
    bool write = true;
    std::string expectedError;
};

void PrintTo(const BadFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class RemoteConfigServiceBadFile : public RemoteConfigServiceTest, public testing::WithParamInterface<BadFileCase>
{ };

// Builds an object whose single member is a stack of empty arrays: Deep(2) gives {"k": [[]]}. The
// surrounding object is one more level on top of depth.
std::string Deep(int depth)
{
    return "{\"k\": " + std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']')
        + "}";
}
} // namespace

TEST_P(RemoteConfigServiceBadFile, FailsTheFetchAndKeepsTheValuesHeld)
{
    // Good values are activated first, so there is something that the failing fetch could damage.
    Write(R"({"Speed": 4})");
    RemoteConfigService service = Make(1);
    ASSERT_TRUE(FetchAndActivate(service).ok);

    const BadFileCase& c = GetParam();
    if (c.write)
    {
        Write(c.text);
    }
    else
    {
        std::filesystem::remove(file);
    }
    int calls = 0;
    RemoteFetchResult result;
    service.Fetch([&](const RemoteFetchResult& r) {
        calls++;
        result = r;
    });
    t.Advance(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(c.expectedError), std::string::npos) << result.error;
    EXPECT_TRUE(log.Contains("Fetch failed"));

    std::optional<bool> changed;
    service.Activate([&](bool v) { changed = v; });
    t.Step();
    // After a failed fetch there is nothing new to activate, so the callback reports false and
    // Speed stays 4.
    EXPECT_EQ(changed, false);
    EXPECT_EQ(service.GetValue("Speed").AsLong(), 4);
}

// The number 1e999 follows JSON grammar but does not fit a double, and is reported as invalid
// JSON. The TooLarge text is 9 bytes over the limit: kMaxFileSize letters plus the 9 characters
// around them.
INSTANTIATE_TEST_SUITE_P(
    RemoteConfigService, RemoteConfigServiceBadFile,
    testing::Values(
        BadFileCase{"Missing", "", false, "no remote configuration"},
        BadFileCase{"Malformed", R"({"Speed": )", true, "not valid JSON"},
        BadFileCase{"NumberBeyondDouble", R"({"Speed": 1e999})", true, "not valid JSON"},
        BadFileCase{"TopLevelArray", R"([1, 2])", true, "does not hold a JSON object"},
        BadFileCase{"TopLevelString", R"("Speed")", true, "does not hold a JSON object"},
        BadFileCase{"TooDeep", Deep(RemoteConfigService::kMaxDepth + 1), true, "nests deeper"},
        BadFileCase{
            "TooLarge", "{\"k\": \"" + std::string(RemoteConfigService::kMaxFileSize, 'x') + "\"}", true, "too large"}),
    [](const testing::TestParamInfo<BadFileCase>& p) { return p.param.name; });

TEST_F(RemoteConfigServiceTest, CanBeToldToFail)
{
    Write(R"({"Speed": 4})");
    RemoteConfigService service = Make(1);
    // The file itself is good, so the failure comes from the switch alone, and clearing it lets
    // the same service succeed.
    service.SetFailFetch(true);
    EXPECT_FALSE(FetchAndActivate(service).ok);
    EXPECT_EQ(service.GetValue("Speed").Source(), ERemoteValueSource::Static);
    service.SetFailFetch(false);
    EXPECT_TRUE(FetchAndActivate(service).ok);
    EXPECT_EQ(service.GetValue("Speed").AsLong(), 4);
}

TEST_F(RemoteConfigServiceTest, PendingFetchStillCallsBackAfterTheServiceIsGone)
{
    Write(R"({"Speed": 4})");
    int calls = 0;
    {
        RemoteConfigService service = Make(2);
        // The service is destroyed before its two frames have passed, so the pending work must not
        // depend on it. The counter is declared outside the scope because the callback still
        // writes to it afterwards.
        service.Fetch([&](const RemoteFetchResult&) { calls++; });
    }
    t.Advance(0.5);
    EXPECT_EQ(calls, 1);
}

TEST(RemoteConfigService, EngineServesTheInstalledServiceElseItsDataFolderStandIn)
{
    {
        TestEngine first;
        Platform::RemoteConfigServiceOptions options;
        options.file = first.DataDir() / "custom.json";
        auto service =
            std::make_unique<RemoteConfigService>(first.Engine().GetScheduler(), first.Engine().GetTime(), options);
        // The raw pointer is taken before the move, which leaves service empty; it serves only to
        // compare identity.
        Platform::IRemoteConfigService* installed = service.get();
        first.Engine().InstallRemoteConfig(std::move(service));
        EXPECT_EQ(&first.Engine().RemoteConfig(), installed);
    }
    TestEngine second;
    auto* current = dynamic_cast<RemoteConfigService*>(&second.Engine().RemoteConfig());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->File(), second.DataDir() / "remote-config.json");
    // Asking again gives the same object, so values activated through one call are there for the
    // next.
    EXPECT_EQ(&second.Engine().RemoteConfig(), current);
}

namespace {
// A text and what each reader must make of it. An empty optional means that the reader gives no
// answer, which differs from answering false or 0.
struct TextCase
{
    std::string name;
    std::string text;
    std::optional<bool> asBool;
    std::optional<int64_t> asLong;
    std::optional<double> asDouble;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name << " \"" << c.text << "\"";
}

class RemoteConfigValueReads : public testing::TestWithParam<TextCase>
{ };
} // namespace

TEST_P(RemoteConfigValueReads, ParseTheTextOrAnswerNothing)
{
    const TextCase& c = GetParam();
    RemoteConfigValue value(c.text, ERemoteValueSource::Remote);
    EXPECT_EQ(value.AsBool(), c.asBool);
    EXPECT_EQ(value.AsLong(), c.asLong);
    EXPECT_EQ(value.AsDouble(), c.asDouble);
    // Bytes are the text unchanged, so they are there even when the other three readers give
    // nothing.
    EXPECT_EQ(value.AsBytes(), std::vector<uint8_t>(c.text.begin(), c.text.end()));
}

// A number may be whole without looking so: 3.0 and 1e3 read as 3 and 1000, while 2.5 has no
// integer answer. The twenty nines exceed the 64-bit range of about 9.22e18, so just the double
// remains. The number 1 also reads as true but 3 does not, and a leading space makes the text
// unreadable.
INSTANTIATE_TEST_SUITE_P(
    RemoteConfigValue, RemoteConfigValueReads,
    testing::Values(
        TextCase{"Integer", "3", std::nullopt, 3, 3.0}, TextCase{"One", "1", true, 1, 1.0},
        TextCase{"Negative", "-12", std::nullopt, -12, -12.0}, TextCase{"WholeFloat", "3.0", std::nullopt, 3, 3.0},
        TextCase{"Exponent", "1e3", std::nullopt, 1000, 1000.0},
        TextCase{"Fraction", "2.5", std::nullopt, std::nullopt, 2.5},
        TextCase{"BeyondLong", "99999999999999999999", std::nullopt, std::nullopt, 1e20},
        TextCase{"BeyondDouble", "1e999", std::nullopt, std::nullopt, std::nullopt},
        TextCase{"Infinity", "inf", std::nullopt, std::nullopt, std::nullopt},
        TextCase{"NotANumber", "nan", std::nullopt, std::nullopt, std::nullopt},
        TextCase{"TrueAnyCase", "TRUE", true, std::nullopt, std::nullopt},
        TextCase{"False", "false", false, std::nullopt, std::nullopt},
        TextCase{"Word", "fast", std::nullopt, std::nullopt, std::nullopt},
        TextCase{"Padded", " 3", std::nullopt, std::nullopt, std::nullopt},
        TextCase{"Empty", "", std::nullopt, std::nullopt, std::nullopt}),
    [](const testing::TestParamInfo<TextCase>& p) { return p.param.name; });
