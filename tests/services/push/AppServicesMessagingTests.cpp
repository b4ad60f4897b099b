/*
 * Drops message files into the push service's inbox and checks through the log and the folder what
 * the messaging component does with them. Messages are taken only once the connection is up and
 * the network is on; until then files wait in the inbox. A readable message is logged once and its
 * file removed, while an unreadable one is renamed and reported.
 */
#include "platform/services/PushMessagingService.h"
#include "services/ServicesFixture.h"
#include "services/connections/AppServicesConnection.h"
#include "services/push/AppServicesMessaging.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

using Services::Connections::AppServicesConnection;
using Services::Push::AppServicesMessaging;

namespace {

class PushMessaging : public Testing::ServicesFixture
{
protected:
    // Stands in for a message arriving. The inbox may not exist yet, so it is created first; the
    // temporary stream closes at the end of the statement, so the file is complete before the
    // engine steps again.
    void Drop(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(Services().Push().InboxDir());
        std::ofstream(Services().Push().InboxDir() / name) << text;
    }

    // The component keeps to the fixture's connection, which may be connected before or after this
    // call; the tests do both.
    AppServicesMessaging& AddMessaging()
    {
        auto& messaging = engine.Engine().CreateGameObject("Messaging").AddComponent<AppServicesMessaging>();
        messaging.SetAppServices(&connection);
        return messaging;
    }

    AppServicesConnection& connection = Make<AppServicesConnection>("AppServicesConnection");
};

TEST_F(PushMessaging, ListensOnceConnectedAndDeliversEachMessageOnce)
{
    auto& messaging = AddMessaging();
    Drop("1.json", R"({"from": "tidemoor-news", "data": {"offer": "sale"}})");
    Drop("2.json", R"({"data": {}})");
    engine.Advance(2.0);
    EXPECT_FALSE(messaging.IsListening());
    EXPECT_FALSE(log.Contains("Received a message"));

    connection.Connect();
    engine.Advance(2.5);
    EXPECT_TRUE(messaging.IsListening());
    EXPECT_EQ(log.Count("[NOTICE][AppServicesMessaging] Received a message from: tidemoor-news"), 1u);
    // A message without a sender names an empty one.
    const auto lines = log.Lines();
    EXPECT_EQ(
        std::count_if(
            lines.begin(),
            lines.end(),
            [](const std::string& line) {
                // The other message's line contains the same words followed by its sender, so only
                // a match at the end of the line singles out the empty one.
                return line.ends_with("[NOTICE][AppServicesMessaging] Received a message from: ");
            }),
        1);
    EXPECT_EQ(log.Count("Received a push-messaging token"), 1u);
    // The token is kept, and never logged.
    const std::string token = Services().Push().Token();
    EXPECT_EQ(token.size(), 32u);
    EXPECT_FALSE(log.Contains(token));
    EXPECT_TRUE(std::filesystem::is_empty(Services().Push().InboxDir()));
    engine.Advance(2.0);
    // Still two in total after more time has passed, so neither message was delivered again.
    EXPECT_EQ(log.Count("Received a message from: "), 2u);

    // The next run keeps the same token.
    Install({});
    EXPECT_EQ(Services().Push().Token(), token);
}

TEST_F(PushMessaging, AFileThatIsNotAMessageIsMovedAsideWithAWarning)
{
    connection.Connect();
    engine.Advance(1.0);
    AddMessaging();
    Drop("bad.json", "{\"from\": 3");
    Drop("wrong.json", R"({"from": ["x"]})");
    // One byte over the limit is enough to be refused.
    Drop("big.json", std::string(Platform::PushMessagingService::kMaxMessageBytes + 1, ' '));
    engine.Advance(2.0);
    // Each file is reported once over the two seconds, because a renamed file is not picked up
    // again.
    EXPECT_EQ(log.Count("is not a push message"), 3u);
    EXPECT_FALSE(log.Contains("Received a message"));
    const auto inbox = Services().Push().InboxDir();
    for (const char* name : {"bad.json.bad", "wrong.json.bad", "big.json.bad"})
    {
        EXPECT_TRUE(std::filesystem::exists(inbox / name)) << name;
    }
}

TEST_F(PushMessaging, NothingArrivesWithoutNetwork)
{
    Platform::ServicesSwitches switches;
    switches.network = false;
    // The switches must be installed before connecting, so that the component never sees a working
    // network.
    Install(switches);
    connection.Connect();
    AddMessaging();
    Drop("1.json", R"({"from": "a"})");
    engine.Advance(3.0);
    EXPECT_FALSE(log.Contains("Received a message"));
    // The message stays under its own name, neither consumed nor marked as bad.
    EXPECT_TRUE(std::filesystem::exists(Services().Push().InboxDir() / "1.json"));
}

} // namespace
