/*
 * Turns files in an inbox folder into push-message events, driven by a repeating poll that starts
 * when a caller asks for either event sink. A poll first hands out the device token, once per
 * service object, then reads, parses and raises the waiting messages in path order. The poll is
 * tied to the engine generation it was scheduled in, so a later request for a sink under another
 * engine schedules a new one. The switches are held by reference and must outlive the service; a
 * change to them counts from the next poll.
 */
#include "platform/services/PushMessagingService.h"

#include "platform/core/LogSink.h"
#include "platform/io/AtomicFile.h"
#include "platform/services/IServiceHost.h"
#include "platform/services/RandomId.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "PushMessagingService";
} // namespace

PushMessagingService::PushMessagingService(const ServicesSwitches& switches, std::filesystem::path dataDir)
    : _switches(switches)
    , _dataDir(std::move(dataDir))
{ }

PushMessagingService::~PushMessagingService()
{
    // The handle belongs to the scheduler of the generation that made it, so it is cancelled only
    // while that engine is current. The scheduled lambda holds `this` and must not run after the
    // service is gone.
    if (IServiceHost::HasCurrent() && ServiceHost().Generation() == _pollGeneration)
    {
        ServiceHost().GetScheduler().Cancel(_pollHandle);
    }
}

Sink<std::string> PushMessagingService::OnTokenReceived()
{
    EnsurePolling();
    return Sink<std::string>(_onTokenReceived);
}

Sink<PushMessage> PushMessagingService::OnMessageReceived()
{
    EnsurePolling();
    return Sink<PushMessage>(_onMessageReceived);
}

void PushMessagingService::EnsurePolling()
{
    auto& engine = ServiceHost();
    auto& scheduler = engine.GetScheduler();
    // A second request for a sink keeps the running poll. The generation is compared first, so a
    // handle from an earlier engine is not looked up in the new scheduler.
    if (_pollGeneration != engine.Generation() || !scheduler.IsPending(_pollHandle))
    {
        _pollGeneration = engine.Generation();
        _pollHandle = scheduler.Every(
            kPollInterval, [this]() { Poll(); }, nullptr, ETimeKind::Real);
    }
}

const std::string& PushMessagingService::Token()
{
    // Kept in memory as well: without a data folder KeptRandomId makes a different identifier on
    // each call.
    if (_token.empty())
    {
        _token = KeptRandomId(_dataDir, "push-token.txt", "push token");
    }
    return _token;
}

bool PushMessagingService::ParseMessage(std::string_view text, PushMessage& message, std::string& error)
{
    if (text.size() > kMaxMessageBytes)
    {
        error = "too large";
        return false;
    }
    const nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object())
    {
        error = "not a JSON object";
        return false;
    }
    // Cleared only once the root is known to be an object. Both fields are optional, so {} is a
    // valid message, but a failure further down can leave `message` partly filled: use it only
    // when the result is true.
    message = PushMessage{};
    if (auto it = root.find("from"); it != root.end())
    {
        if (!it->is_string())
        {
            error = "\"from\" is not text";
            return false;
        }
        message.from = it->get<std::string>();
    }
    if (auto it = root.find("data"); it != root.end())
    {
        if (!it->is_object())
        {
            error = "\"data\" is not an object";
            return false;
        }
        for (const auto& [key, value] : it->items())
        {
            if (!value.is_string())
            {
                error = "a data value is not text";
                return false;
            }
            message.data[key] = value.get<std::string>();
        }
    }
    return true;
}

void PushMessagingService::Poll()
{
    if (!_switches.network)
    {
        return;
    }
    if (!_tokenDelivered && _onTokenReceived.Count() > 0)
    {
        // Set before the event is raised, so a handler that calls Poll does not receive the token
        // twice.
        _tokenDelivered = true;
        _onTokenReceived.Raise(Token());
    }
    // With no listener the files stay in the inbox for a later poll. An empty data folder would
    // make the inbox a path relative to the working directory.
    if (_dataDir.empty() || _onMessageReceived.Count() == 0)
    {
        return;
    }
    std::error_code ec;
    const auto inbox = InboxDir();
    if (!std::filesystem::is_directory(inbox, ec))
    {
        return;
    }
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(inbox, ec), end; !ec && it != end; it.increment(ec))
    {
        // Only plain files: a link could point anywhere.
        if (it->is_regular_file(ec) && !it->is_symlink(ec) && it->path().extension() == ".json")
        {
            files.push_back(it->path());
        }
    }
    // Directory order is unspecified, so the sort must come before the cut: of 20 files the first
    // 16 go out now and 4 wait. Names compare as text, which puts "10.json" before "2.json".
    std::sort(files.begin(), files.end());
    if (files.size() > kMaxMessagesPerPoll)
    {
        files.resize(kMaxMessagesPerPoll);
    }
    for (const auto& file : files)
    {
        std::vector<uint8_t> bytes;
        std::string error;
        PushMessage message;
        const auto result = AtomicFile::Read(file, kMaxMessageBytes, bytes, error);
        bool ok = result == AtomicFile::EReadResult::Read;
        if (ok)
        {
            ok = ParseMessage(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), message, error);
        }
        if (!ok)
        {
            LogLine(
                ELogLevel::Warning,
                kLogClass,
                "A file in the inbox is not a push message (" + error + "); it is moved aside");
            std::string moveError;
            auto aside = file;
            // The new extension is no longer ".json", so later polls pass the file by.
            aside += ".bad";
            AtomicFile::MoveAside(file, aside, moveError);
            continue;
        }
        // Removed before the event is raised, so that a handler calling Poll does not find the
        // same message again.
        std::filesystem::remove(file, ec);
        _onMessageReceived.Raise(message);
    }
}

} // namespace Platform
