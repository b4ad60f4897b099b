/*
 * Keeps the permission answer, the channels and the schedule of notifications, and mirrors the
 * answer and the schedule to files. A post passes only once the permission is allowed and its
 * channel is registered, so both steps come before it. The first accepted post starts a task that
 * looks once a second for due entries, logs them and drops them. The schedule is two vectors, the
 * notifications and their channel ids, matched by index, so each change must be made to both.
 */
#include "platform/services/LocalNotifications.h"

#include "platform/core/LogSink.h"
#include "platform/io/AtomicFile.h"
#include "platform/services/IServiceHost.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <nlohmann/json.hpp>

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "LocalNotifications";
constexpr uintmax_t kMaxPermissionBytes = 64;

// Gives the readable twin of a fire time for the schedule file. The range test comes before the
// cast, since converting a NaN or a huge double to an integer is undefined. The bound of 1e11
// seconds falls in the year 5138, so the text stays at 19 characters and fits the buffer. Flooring
// rounds towards the past: -0.5 becomes 1969-12-31 23:59:59.
std::string UtcText(double unixSeconds)
{
    if (!std::isfinite(unixSeconds) || std::abs(unixSeconds) > 1e11)
    {
        return "";
    }
    const auto seconds = static_cast<std::time_t>(std::floor(unixSeconds));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// Without a host the time is 0, so no fire time after 1970 counts as due.
double WallNow()
{
    return IServiceHost::HasCurrent() ? ServiceHost().WallClock().UtcNowUnixSeconds() : 0.0;
}

bool WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::string error;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    // A pause cancels and posts the whole schedule again: only its last state is written.
    if (!AtomicFile::WriteLatest(path, path.string() + ".tmp", std::span<const uint8_t>(bytes, text.size()), error))
    {
        LogLine(ELogLevel::Warning, kLogClass, "Cannot write " + path.filename().string() + ": " + error);
        return false;
    }
    return true;
}
} // namespace

LocalNotifications::LocalNotifications(const ServicesSwitches& switches, std::filesystem::path dataDir)
    : _switches(switches)
    , _dataDir(std::move(dataDir))
{
    if (_dataDir.empty())
    {
        return;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    const auto read = AtomicFile::Read(_dataDir / kPermissionFile, kMaxPermissionBytes, bytes, error);
    if (read == AtomicFile::EReadResult::Read)
    {
        std::string text(bytes.begin(), bytes.end());
        // The answer is written with a line end, so "allowed\n" must lose it before the
        // comparison. Spaces and carriage returns left by an editor go too.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        {
            text.pop_back();
        }
        // These three words must match those KeepAnswer writes. A missing file, a failed read or
        // another word leaves the state at NotRequested, so the question can be asked again.
        if (text == "allowed")
        {
            _permission = ENotificationPermission::Allowed;
        }
        else if (text == "denied")
        {
            _permission = ENotificationPermission::DeniedDontAskAgain;
        }
        else if (text == "blocked")
        {
            _permission = ENotificationPermission::Blocked;
        }
        else
        {
            LogLine(
                ELogLevel::Warning, kLogClass, "The kept permission answer is unreadable; the player is asked again");
        }
    }
    else if (read == AtomicFile::EReadResult::Failed)
    {
        LogLine(ELogLevel::Warning, kLogClass, "Cannot read the kept permission answer: " + error);
    }
}

LocalNotifications::~LocalNotifications()
{
    // Both tasks capture a bare this, so they must not outlive the object.
    if (IServiceHost::HasCurrent())
    {
        ServiceHost().GetScheduler().Cancel(_answer);
        ServiceHost().GetScheduler().Cancel(_watch);
    }
}

void LocalNotifications::RequestPermission()
{
    // Only the first request gets through: a pending one is not doubled, and an answer already
    // given or loaded stands.
    if (_permission != ENotificationPermission::NotRequested || !IServiceHost::HasCurrent())
    {
        return;
    }
    LogLine(ELogLevel::Notice, kLogClass, "Asking the player whether the game may post notifications");
    _permission = ENotificationPermission::RequestPending;
    _answer = ServiceHost().GetScheduler().NextFrame([this]() {
        // The task is running now, so its handle is dropped and the destructor has no finished
        // task to cancel.
        _answer = {};
        switch (_switches.notifications)
        {
            case ENotificationsAnswer::Allow:
                _permission = ENotificationPermission::Allowed;
                break;
            case ENotificationsAnswer::Deny:
                _permission = ENotificationPermission::DeniedDontAskAgain;
                break;
            case ENotificationsAnswer::Block:
                _permission = ENotificationPermission::Blocked;
                break;
        }
        LogLine(ELogLevel::Notice, kLogClass, std::string("The player answered: ") + PermissionName(_permission));
        KeepAnswer();
    });
}

void LocalNotifications::KeepAnswer() const
{
    if (_dataDir.empty())
    {
        return;
    }
    // Runs after the switch has set its answer, so the last branch stands for DeniedDontAskAgain,
    // which the constructor restores from "denied".
    const char* text = _permission == ENotificationPermission::Allowed ? "allowed\n"
        : _permission == ENotificationPermission::Blocked              ? "blocked\n"
                                                                       : "denied\n";
    WriteText(_dataDir / kPermissionFile, text);
}

void LocalNotifications::RegisterGroup(const std::string& id, const std::string& name, const std::string& description)
{
    // Registering a group again adds no second entry. Its name and description go to the log and
    // are not stored.
    if (!HasGroup(id))
    {
        _groups.push_back(id);
    }
    LogLine(ELogLevel::Notice, kLogClass, "Channel group " + id + " (" + name + ": " + description + ")");
}

void LocalNotifications::RegisterChannel(
    const std::string& groupId, const std::string& id, const std::string& name, const std::string& description,
    ENotificationImportance importance)
{
    // A channel registered again under the same id replaces the old one, so ids stay unique and
    // the newest name and importance hold. The group id is stored without a check that the group
    // exists.
    _channels.erase(
        std::remove_if(_channels.begin(), _channels.end(), [&id](const Channel& c) { return c.id == id; }),
        _channels.end());
    _channels.push_back({groupId, id, name, description, importance});
    LogLine(ELogLevel::Notice, kLogClass, "Channel " + id + " (" + name + ") in group " + groupId);
}

bool LocalNotifications::HasGroup(std::string_view id) const
{
    return std::find(_groups.begin(), _groups.end(), id) != _groups.end();
}

bool LocalNotifications::HasChannel(std::string_view id) const
{
    return std::any_of(_channels.begin(), _channels.end(), [id](const Channel& c) { return c.id == id; });
}

bool LocalNotifications::Send(const std::string& channelId, LocalNotification notification)
{
    if (_permission != ENotificationPermission::Allowed)
    {
        LogLine(ELogLevel::Notice, kLogClass, "Not posted without the player's permission: " + notification.title);
        return false;
    }
    if (!HasChannel(channelId))
    {
        LogLine(ELogLevel::Warning, kLogClass, "Not posted on the unknown channel " + channelId);
        return false;
    }
    // A NaN or positive infinity would never compare as due and would stay in the schedule, and
    // JSON has no number for either.
    if (!std::isfinite(notification.fireTime))
    {
        LogLine(ELogLevel::Warning, kLogClass, "Not posted without a fire time: " + notification.title);
        return false;
    }
    // Makes room by dropping the entry posted first, whatever its fire time. At 512 entries the
    // list falls to 511 and the new one brings it back to 512. Both vectors lose index 0 together.
    if (_scheduled.size() >= kMaxScheduled)
    {
        _scheduled.erase(_scheduled.begin());
        _scheduledChannels.erase(_scheduledChannels.begin());
    }
    _scheduled.push_back(std::move(notification));
    _scheduledChannels.push_back(channelId);
    WriteSchedule();
    // One repeating task serves the whole schedule, so later posts start no other while the handle
    // is valid. It runs on real time, while fire times are compared with the wall clock. A fire
    // time already past is accepted and shown at the next check.
    if (!_watch.IsValid() && IServiceHost::HasCurrent())
    {
        _watch = ServiceHost().GetScheduler().Every(
            1.0, [this]() { ShowDue(); }, nullptr, ETimeKind::Real);
    }
    return true;
}

void LocalNotifications::CancelAll()
{
    _scheduled.clear();
    _scheduledChannels.clear();
    // Writes an empty list over the old file, so no cancelled entry stays on disk. The permission,
    // groups and channels are kept.
    WriteSchedule();
    if (IServiceHost::HasCurrent())
    {
        ServiceHost().GetScheduler().Cancel(_watch);
    }
    LogLine(ELogLevel::Notice, kLogClass, "Every notification of the game is cancelled");
}

void LocalNotifications::ShowDue()
{
    const double now = WallNow();
    bool changed = false;
    // The index moves on only when an entry stays, because an erase shifts the next one into its
    // place. With fire times 5, 9 and 20 and now at 10, index 0 drops 5, then 9, then passes over
    // 20.
    for (size_t i = 0; i < _scheduled.size();)
    {
        if (_scheduled[i].fireTime <= now)
        {
            LogLine(ELogLevel::Notice, kLogClass, "Shown: " + _scheduled[i].title + " - " + _scheduled[i].text);
            _scheduled.erase(_scheduled.begin() + static_cast<std::ptrdiff_t>(i));
            _scheduledChannels.erase(_scheduledChannels.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        }
        else
        {
            i++;
        }
    }
    // One write covers all entries shown in this pass, and a pass with nothing due leaves the file
    // alone.
    if (changed)
    {
        WriteSchedule();
    }
}

// Rebuilds the whole file from memory at each call. The constructor does not load it, so a new run
// starts with an empty schedule and its first write replaces what an earlier run left.
void LocalNotifications::WriteSchedule() const
{
    if (_dataDir.empty())
    {
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    for (size_t i = 0; i < _scheduled.size(); i++)
    {
        const LocalNotification& n = _scheduled[i];
        // The library builds an object, not an array, from a braced list in which each element is
        // a pair starting with a string. An element of another shape would change the layout of
        // the file.
        list.push_back({
            {"kind", n.kind},
            {"channel", _scheduledChannels[i]},
            {"title", n.title},
            {"text", n.text},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"fireTime", n.fireTime},
            {"fireTimeUtc", UtcText(n.fireTime)},
        });
    }
    const nlohmann::json root = {{"notifications", list}};
    // Replacement characters keep a bad byte in a translated text from stopping the write.
    WriteText(_dataDir / kScheduleFile, root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

const char* LocalNotifications::PermissionName(ENotificationPermission permission)
{
    switch (permission)
    {
        case ENotificationPermission::NotRequested:
            return "NotRequested";
        case ENotificationPermission::Allowed:
            return "Allowed";
        case ENotificationPermission::Denied:
            return "Denied";
        case ENotificationPermission::DeniedDontAskAgain:
            return "DeniedDontAskAgain";
        case ENotificationPermission::RequestPending:
            return "RequestPending";
        case ENotificationPermission::Blocked:
            return "Blocked";
    }
    // Covers a number cast to the enum that matches none of its values.
    return "Unknown";
}

} // namespace Platform
