/*
 * Fills a timed-events cycle's settings from two sources in turn. Deserialize loads the asset's
 * own values, then Setup lets a remote JSON record override some of them. FromJson first collects
 * the remote values in temporaries, where an empty optional or null pointer means "not given", and
 * only then moves them into the fields. The asset's list of known events must be loaded by that
 * time, because remote entries name their events by key. Both sources hand their weighted list to
 * SetEventsChances, which keeps index and position equal.
 */
#include "engagement/timedevents/TimerEventsSettings.h"

#include "engagement/timedevents/TimerEventsModule.h"
#include "framework/config/ConfigRecord.h"
#include "framework/config/ConfigRecords.h"
#include "framework/log/Log.h"
#include "framework/remote/RemoteConfig.h"
#include "framework/remote/RemoteSettingsRecord.h"
#include "platform/io/FieldReader.h"

#include <cmath>
#include <optional>

namespace Engagement::TimedEvents {

namespace {
constexpr std::string_view kLogClass = "TimerEventsSettings";

/// A remote timer member: absent or an empty record leaves the timer; a record that names a
/// timer must build one, else the whole record is bad.
bool ReadRemoteTimer(
    const Platform::FieldReader& root, std::string_view key, std::unique_ptr<Framework::ITimerConfig>& out)
{
    if (!root.Has(key))
    {
        return true;
    }
    const Platform::FieldReader field = root.Child(key);
    // A member that is present but not an object, such as a plain number, rejects the whole remote
    // record.
    if (!field.IsObject())
    {
        return false;
    }
    const Framework::TimerConfig record = Framework::TimerConfig::Read(field);
    // Returning true with a null result is how FromJson learns to keep the asset's timer.
    if (!record.IsValid())
    {
        return true;
    }
    out = record.GetConfig(key);
    return out != nullptr;
}

// Reads an optional remote flag. An absent key succeeds and leaves the result empty, so {"repeat":
// false} turns repeating off while {} leaves the asset's choice alone. A value of another type
// fails and with it the whole record.
bool ReadRemoteBool(const Platform::FieldReader& root, std::string_view key, std::optional<bool>& out)
{
    if (!root.Has(key))
    {
        return true;
    }
    bool value = false;
    if (!root.Child(key).IsBool() || !root.Read(key, value))
    {
        return false;
    }
    out = value;
    return true;
}
} // namespace

void TimerEventsSettings::Deserialize(const Platform::FieldReader& fields)
{
    Framework::PersistenceSettings::Deserialize(fields);
    // The timer is replaced only when its field is present; an unguarded assignment would
    // overwrite the current timer for an absent field.
    if (fields.Has("_cooldownTimer"))
    {
        _cooldownTimer = Framework::ConfigRecords::ReadTimer(fields.Child("_cooldownTimer"));
    }
    fields.Read("_useAvailableTimer", _useAvailableTimer);
    if (fields.Has("_availableTimer"))
    {
        _availableTimer = Framework::ConfigRecords::ReadTimer(fields.Child("_availableTimer"));
    }
    fields.Read("_autoBeginEventOnAvailable", _autoBeginEventOnAvailable);
    fields.Read("_useEndTimer", _useEndTimer);
    if (fields.Has("_endTimer"))
    {
        _endTimer = Framework::ConfigRecords::ReadTimer(fields.Child("_endTimer"));
    }
    fields.Read("_autoFinish", _autoFinish);
    fields.Read("_repeat", _repeat);
    fields.Read("_usePersistence", _usePersistence);
    if (fields.Has("_eventsChances"))
    {
        std::vector<RandomEventChances> chances;
        for (const Platform::FieldReader& entry : fields.Items("_eventsChances"))
        {
            TimerEvent* event = nullptr;
            entry.ReadAsset("_event", event);
            float weight = 0.0f;
            entry.Read("_chances", weight);
            // A bad weight becomes 0 and the entry stays in the list, because dropping it would
            // shift the saved positions of later entries. Weights 2, -1, 3 become 2, 0, 3 with
            // indices 0, 1, 2.
            if (!std::isfinite(weight) || weight < 0.0f)
            {
                entry.Error("_chances is not a weight; the event is never drawn");
                weight = 0.0f;
            }
            chances.emplace_back(event, weight, static_cast<int>(chances.size()));
        }
        SetEventsChances(std::move(chances));
    }
    fields.Read("_useRemoteConfig", _useRemoteConfig);
    Framework::RemoteConfig* remote = nullptr;
    if (fields.ReadAsset("_remoteConfig", remote))
    {
        _remoteConfig = remote;
    }
    std::vector<TimerEvent*> events;
    if (fields.ReadAssetList("_allTimerEvents", events))
    {
        SetAllTimerEvents(events);
    }
}

// Replaces the whole list and overrides whatever indices the entries arrive with: entries carrying
// 5 and 2 leave here as 0 and 1.
void TimerEventsSettings::SetEventsChances(std::vector<RandomEventChances> chances)
{
    _eventsChances = std::move(chances);
    for (size_t i = 0; i < _eventsChances.size(); i++)
    {
        // A saved entry is found by its position, so the two must agree.
        _eventsChances[i].SetIndex(static_cast<int>(i));
    }
}

// Replaces the list rather than adding to it. A null event is stored as an empty reference, which
// the key search in FromJson passes over.
void TimerEventsSettings::SetAllTimerEvents(const std::vector<TimerEvent*>& events)
{
    _allTimerEvents.clear();
    for (TimerEvent* event : events)
    {
        _allTimerEvents.emplace_back(event);
    }
}

void TimerEventsSettings::Setup(const TimerEventsModule& module)
{
    if (_isSetup)
    {
        return;
    }
    // Set before the record is read, so a rejected record is not tried again when the module is
    // set up anew. The flag belongs to this settings object, and values applied once survive a
    // module restart.
    _isSetup = true;
    FromJson(
        Framework::RemoteSettingsRecord::Text(_remoteConfig.Get(), _useRemoteConfig, module.Key(), kLogClass, Key()));
}

bool TimerEventsSettings::FromJson(std::string_view json)
{
    const auto document =
        Framework::RemoteSettingsRecord::Parse(json, kMaxRemoteText, kLogClass, Key(), "the remote events record");
    if (!document)
    {
        return false;
    }
    const Platform::FieldReader root = document->Root(Key() + " remote");
    // Everything is read and checked before anything is applied.
    std::optional<bool> repeat;
    std::optional<bool> useAvailable;
    std::optional<bool> autoBegin;
    std::optional<bool> useEnd;
    std::unique_ptr<Framework::ITimerConfig> cooldown;
    std::unique_ptr<Framework::ITimerConfig> available;
    std::unique_ptr<Framework::ITimerConfig> end;
    std::optional<std::vector<RandomEventChances>> chances;
    // The chain stops at the first bad member. What was read before it sits in the locals and is
    // dropped on return.
    bool valid = ReadRemoteBool(root, "repeat", repeat) && ReadRemoteBool(root, "useAvailableTimer", useAvailable)
        && ReadRemoteBool(root, "autoBeginEventOnAvailable", autoBegin) && ReadRemoteBool(root, "useEndTimer", useEnd)
        && ReadRemoteTimer(root, "cooldownTimerConfig", cooldown)
        && ReadRemoteTimer(root, "availableTimerConfig", available) && ReadRemoteTimer(root, "endTimerConfig", end);
    if (valid && root.Has("eventChancesConfig"))
    {
        const Platform::FieldReader list = root.Child("eventChancesConfig");
        // The size is checked before the loop, so a list longer than kMaxEvents is refused whole
        // and not cut short.
        valid = list.IsArray() && list.Size() <= kMaxEvents;
        // From here the list counts as given, even if it ends up empty: "eventChancesConfig": []
        // clears the draw, while leaving the key out keeps the asset's entries.
        chances.emplace();
        for (size_t i = 0; valid && i < list.Size(); i++)
        {
            const Platform::FieldReader entry = list.At(i);
            std::string key;
            double weight = 0.0;
            // Each value's JSON type is tested before it is read, so a weight given as text is
            // refused. Zero is a valid weight. The upper bound also keeps the later narrowing from
            // double to float within range.
            if (!entry.IsObject() || !entry.Child("eventKey").IsString() || !entry.Read("eventKey", key)
                || !entry.Child("chances").IsNumber() || !entry.Read("chances", weight) || !std::isfinite(weight)
                || weight < 0.0 || weight > 1e9)
            {
                valid = false;
                break;
            }
            TimerEvent* event = nullptr;
            // The first known event with the key wins. Nothing stops two remote entries from
            // naming the same event; each then becomes an entry of its own.
            for (const auto& known : _allTimerEvents)
            {
                if (known.Get() != nullptr && known->Key() == key)
                {
                    event = known.Get();
                    break;
                }
            }
            if (event == nullptr)
            {
                // An entry that names nothing could only ever be drawn as "no event".
                Framework::Log::Warn(kLogClass, "{0}: remote event '{1}' is not known; it is left out", Key(), key);
                continue;
            }
            // The index counts kept entries, not remote ones: if the second of three is unknown,
            // the first and third get 0 and 1.
            chances->emplace_back(event, static_cast<float>(weight), static_cast<int>(chances->size()));
        }
    }
    if (!valid)
    {
        Framework::Log::Error(kLogClass, "{0}: the remote events have a bad value; the asset's values are kept", Key());
        return false;
    }
    // Nothing can fail from here on. Each member is applied on its own, so {"useEndTimer": true}
    // alone switches the end timer on and keeps the asset's timer record. Auto-finish and
    // persistence have no remote member and stay as the asset set them.
    if (repeat)
    {
        _repeat = *repeat;
    }
    if (useAvailable)
    {
        _useAvailableTimer = *useAvailable;
    }
    if (autoBegin)
    {
        _autoBeginEventOnAvailable = *autoBegin;
    }
    if (useEnd)
    {
        _useEndTimer = *useEnd;
    }
    if (cooldown)
    {
        _cooldownTimer = std::move(cooldown);
    }
    if (available)
    {
        _availableTimer = std::move(available);
    }
    if (end)
    {
        _endTimer = std::move(end);
    }
    if (chances)
    {
        SetEventsChances(std::move(*chances));
    }
    return true;
}

} // namespace Engagement::TimedEvents
