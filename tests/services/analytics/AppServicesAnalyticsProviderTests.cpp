/*
 * Checks that analytics events reach the service's file as one JSON object per line, and what
 * happens to them while there is no connection. A test fills a parameters wrapper from the
 * provider and passes it to SendEvent(), which writes at once when connected and otherwise holds
 * the event. Connecting takes engine time, so each Connect() is followed by an advance before the
 * result is read. The last two tests need no connection and check the wrapper and the line writer
 * alone.
 */
#include "platform/services/AnalyticsService.h"
#include "services/ServicesFixture.h"
#include "services/analytics/AppServicesAnalyticsProvider.h"
#include "services/connections/AppServicesConnection.h"

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using Services::Analytics::AppServicesAnalyticsProvider;
using Services::Analytics::AppServicesParametersWrapper;
using Services::Connections::AppServicesConnection;

namespace {

class AppServicesAnalytics : public Testing::ServicesFixture
{
protected:
    // Reads the whole file again on each call, so the result covers all events written so far. A
    // line that is not valid JSON makes parse() throw and fails the test.
    std::vector<nlohmann::json> Lines()
    {
        std::vector<nlohmann::json> lines;
        std::ifstream in(Services().Analytics().File());
        for (std::string line; std::getline(in, line);)
        {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }

    AppServicesConnection& connection = Make<AppServicesConnection>("AppServicesConnection");
    // Declared after the connection because it is built with a pointer to it.
    AppServicesAnalyticsProvider provider{&connection};
};

TEST_F(AppServicesAnalytics, AnEventWrittenAsOneLineWithTypedParametersInOrder)
{
    connection.Connect();
    engine.Advance(1.0);
    auto parameters = provider.GetParametersWrapper();
    // A bool has no type of its own in the output and is written as the int 1, both in the file
    // and in the log. Add() answers false if the name is taken.
    ASSERT_TRUE(parameters->Add("is_special_event", true));
    ASSERT_TRUE(parameters->Add("placement", "shop"));
    ASSERT_TRUE(parameters->Add("level", 12));
    ASSERT_TRUE(parameters->Add("income", 2.5));
    provider.SendEvent("ad_watched", parameters);

    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "ad_watched");
    EXPECT_EQ(lines[0]["parameters"], nlohmann::json::parse(R"([
        {"name": "is_special_event", "type": "int", "value": 1},
        {"name": "placement", "type": "string", "value": "shop"},
        {"name": "level", "type": "int", "value": 12},
        {"name": "income", "type": "double", "value": 2.5}])"));
    // No time is advanced between sending and this check, so the wall clock still shows the moment
    // of the event.
    EXPECT_DOUBLE_EQ(lines[0]["time"].get<double>(), engine.Wall().UtcNowUnixSeconds());
    EXPECT_TRUE(log.Contains(
        "[EVENT][AppServicesAnalyticsProvider] ad_watched ([is_special_event, 1] [placement, shop] [level, 12] "
        "[income, 2.5])"));

    // An event without parameters still gets its own line, with an empty list.
    provider.SendEvent("empty", provider.GetParametersWrapper());
    lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[1]["parameters"].empty());
}

TEST_F(AppServicesAnalytics, EventsBeforeTheConnectionAreHeldInOrderAndSentOnceWhenItConnects)
{
    Platform::ServicesSwitches switches;
    switches.appServicesAvailable = false;
    Install(switches);
    for (const char* name : {"first", "second"})
    {
        auto parameters = provider.GetParametersWrapper();
        ASSERT_TRUE(parameters->Add("n", name));
        provider.SendEvent(name, parameters);
    }
    EXPECT_EQ(provider.HeldEvents(), 2u);
    // The event is logged when it is held and again when it is really sent, so the count goes from
    // 1 here to 2 at the end.
    EXPECT_EQ(log.Count("[EVENT][AppServicesAnalyticsProvider] first ([n, first])"), 1u);

    // A failed connection releases nothing.
    connection.Connect();
    // Gives the attempt time to fail. Only a connection that comes up may release the held events,
    // and they must remain held through this failure.
    engine.Advance(1.0);
    EXPECT_EQ(connection.ConnectState(), Framework::EConnectState::Disconnected);
    EXPECT_TRUE(Lines().empty());

    Install({});
    connection.Connect();
    engine.Advance(1.0);
    auto lines = Lines();
    // Exactly two lines show that each held event was written once, in the order in which it was
    // sent.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "first");
    EXPECT_EQ(lines[1]["name"], "second");
    EXPECT_EQ(lines[1]["parameters"][0]["value"], "second");
    EXPECT_EQ(provider.HeldEvents(), 0u);
    EXPECT_EQ(log.Count("[EVENT][AppServicesAnalyticsProvider] first ([n, first])"), 2u);
}

TEST_F(AppServicesAnalytics, SetupAnswersWhetherTheConnectionCameUp)
{
    std::vector<bool> answers;
    auto subscription = provider.OnSetup().Subscribe([&answers](bool ready) { answers.push_back(ready); });
    Platform::ServicesSwitches switches;
    switches.appServicesAvailable = false;
    Install(switches);
    provider.Setup();
    // The next state reported decides: "connecting" is not "connected".
    connection.Connect();
    engine.Advance(1.0);
    EXPECT_EQ(answers, std::vector{false});

    Install({});
    connection.Connect();
    engine.Advance(1.0);
    // With the connection already up, Setup() answers straight away, with no frame run. The first
    // Setup() gave its one answer earlier and adds nothing when the later connection succeeds.
    provider.Setup();
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(answers, (std::vector{false, true}));
}

TEST(AppServicesParametersWrapper, ADuplicateNameIsRefusedAndChangesNothing)
{
    Testing::CapturingLogSink log;
    AppServicesParametersWrapper wrapper;
    ASSERT_TRUE(wrapper.Add("level", 3));
    // The name alone decides: a value of another type under the same name is refused too, and the
    // first value stays.
    EXPECT_FALSE(wrapper.Add("level", std::string("again")));
    EXPECT_EQ(wrapper.ToString(), "[level, 3]");
    EXPECT_TRUE(log.Contains("The parameter 'level' is there already"));
}

TEST(AnalyticsService, TextThatIsNotUtf8AndNonFiniteNumbersStillMakeOneValidLine)
{
    // The byte 0xff never occurs in valid UTF-8, and 1.0 / 0.0 is infinity, which JSON cannot
    // express and which is therefore written as null.
    const std::string line = Platform::AnalyticsService::EventLine("bad\xff", {{"x", 1.0 / 0.0}}, 5.0);
    // With exceptions off, a bad line yields a discarded value, so the assertion can print the
    // line itself.
    const auto parsed = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << line;
    EXPECT_TRUE(parsed["parameters"][0]["value"].is_null());
    // The file holds one event per line, so a line break inside would split this event in two.
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

} // namespace
