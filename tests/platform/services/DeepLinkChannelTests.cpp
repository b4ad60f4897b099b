/*
 * These tests drive a link channel that lives as a socket file in a folder, with a static Send on
 * one side and a polled channel object on the other. The helper runs Send on a second thread and
 * collects what Poll returns here until Send has its result. Each test works in its own temporary
 * folder, so channels of different tests cannot meet. The log sink is created before the channel
 * so that its warnings can be counted.
 */
#include "platform/services/DeepLinkChannel.h"
#include "support/TestEngine.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

using Platform::DeepLinkChannel;

namespace {

/// Sends from another thread (as a second process would) while the channel is polled here.
DeepLinkChannel::ESendResult SendWhilePolling(
    DeepLinkChannel& channel, const std::filesystem::path& dir, const std::string& url, std::vector<std::string>& got)
{
    auto sent = std::async(std::launch::async, [dir, url]() {
        std::string error;
        return DeepLinkChannel::Send(dir, url, error);
    });
    // The 1 ms wait paces the loop and also ends it: once Send has returned there is no further
    // Poll, so a link must have come out of an earlier Poll to appear in got.
    while (sent.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
    {
        for (auto& link : channel.Poll())
        {
            got.push_back(link);
        }
    }
    return sent.get();
}

TEST(DeepLinkChannel, HandsALinkToTheGameOnTheSameFolderOnlyWhenItIsTheGamesOwn)
{
    Testing::CapturingLogSink log;
    Testing::TempDir dir;
    DeepLinkChannel channel(dir.Path());
    ASSERT_TRUE(channel.IsListening());

    struct stat info
    { };

    ASSERT_EQ(::stat((dir.Path() / DeepLinkChannel::kSocketName).c_str(), &info), 0);
    // The mask drops the file type bits that stat also reports; 0600 leaves read and write to the
    // owner and nothing to group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    std::vector<std::string> got;
    EXPECT_EQ(
        SendWhilePolling(channel, dir.Path(), "tidemoor-idle://sales", got), DeepLinkChannel::ESendResult::Delivered);
    EXPECT_EQ(got, std::vector<std::string>{"tidemoor-idle://sales"});

    // One row per reason to refuse: a foreign scheme, a space, too great a length and line breaks.
    // The long one is 16 characters over the limit, because the prefix comes on top of
    // kMaxUrlLength letters.
    for (const std::string& bad :
         {std::string("https://example.com/sales"),
          std::string("tidemoor-idle://a b"),
          "tidemoor-idle://" + std::string(DeepLinkChannel::kMaxUrlLength, 's'),
          std::string("tidemoor-idle://x\n\n")})
    {
        EXPECT_EQ(SendWhilePolling(channel, dir.Path(), bad, got), DeepLinkChannel::ESendResult::Refused);
    }
    EXPECT_EQ(got.size(), 1u);
    // Four refusals give four warnings, so the delivered link added none.
    EXPECT_EQ(log.Count("[WARN][DeepLinkChannel]"), 4u);
}

TEST(DeepLinkChannel, NoGameMeansNoDeliveryAndAStaleSocketIsReplaced)
{
    Testing::CapturingLogSink log;
    Testing::TempDir dir;
    std::string error;
    EXPECT_EQ(DeepLinkChannel::Send(dir.Path(), "tidemoor-idle://sales", error), DeepLinkChannel::ESendResult::NoGame);
    {
        DeepLinkChannel first(dir.Path());
        ASSERT_TRUE(first.IsListening());
        // A second game on the same folder leaves the socket to the first.
        DeepLinkChannel second(dir.Path());
        EXPECT_FALSE(second.IsListening());
    }
    // Both channels are gone here, second before first, and the socket file has to be gone with
    // them.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / DeepLinkChannel::kSocketName));
}

TEST(DeepLinkChannel, AFileInTheWayIsLeftAlone)
{
    Testing::CapturingLogSink log;
    Testing::TempDir dir;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // channel looks at the path.
    std::ofstream(dir.Path() / DeepLinkChannel::kSocketName) << "keep me";
    DeepLinkChannel channel(dir.Path());
    EXPECT_FALSE(channel.IsListening());
    std::ifstream in(dir.Path() / DeepLinkChannel::kSocketName);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "keep me");
}

} // namespace
