#pragma once

#include "platform/core/Event.h"
#include "platform/services/ServicesSwitches.h"
#include "platform/time/Scheduler.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace Platform {

/// A push message as it reaches the game.
struct PushMessage
{
    /// The sender; empty when the message names none.
    std::string from;
    std::map<std::string, std::string> data;
};

/// The push-messaging service on a desktop. The device token is made at first start and kept in
/// "push-token.txt" in the data folder; messages are JSON files dropped into "inbox/" in the data
/// folder ({"from": "...", "data": {"key": "text"}}), delivered in name order about once a second
/// while someone listens and the network is up, and removed once delivered. A file that is not
/// such a message is logged and moved aside as "<name>.bad". Main thread only.
class PushMessagingService final
{
public:
    static constexpr std::uintmax_t kMaxMessageBytes = std::uintmax_t{16} * 1024;
    static constexpr size_t kMaxMessagesPerPoll = 16;
    static constexpr double kPollInterval = 1.0;

    PushMessagingService(const ServicesSwitches& switches, std::filesystem::path dataDir);
    ~PushMessagingService();
    PushMessagingService(const PushMessagingService&) = delete;
    PushMessagingService& operator=(const PushMessagingService&) = delete;

    /// Raised once with the device token, on the first poll after someone listens.
    Sink<std::string> OnTokenReceived();
    Sink<PushMessage> OnMessageReceived();

    /// Looks at the inbox now (the service also does so by itself once a second).
    void Poll();

    /// The device token (made and stored on first use).
    const std::string& Token();

    std::filesystem::path InboxDir() const { return _dataDir / "inbox"; }

    /// Reads one message file; false (with `error`) when it is not a message.
    static bool ParseMessage(std::string_view text, PushMessage& message, std::string& error);

private:
    void EnsurePolling();

    const ServicesSwitches& _switches;
    std::filesystem::path _dataDir;
    std::string _token;
    bool _tokenDelivered = false;
    ScheduleHandle _pollHandle;
    uint64_t _pollGeneration = 0;
    Event<std::string> _onTokenReceived;
    Event<PushMessage> _onMessageReceived;
};

} // namespace Platform
