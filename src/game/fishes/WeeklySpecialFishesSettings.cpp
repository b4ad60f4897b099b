/*
 * Loads, replaces and exports the schedule of fish slots, held as weeks of seven days. Deserialize
 * reads the asset's schedule first; Setup then passes the remote text to FromJson, which swaps in
 * a complete new schedule or leaves the existing one alone. The asset reader trims what exceeds
 * the limits, while the remote reader refuses the whole record. ToJson writes the layout FromJson
 * reads, so an exported schedule can serve as a remote one.
 */
#include "game/fishes/WeeklySpecialFishesSettings.h"

#include "framework/log/Log.h"
#include "framework/remote/RemoteConfig.h"
#include "framework/remote/RemoteSettingsRecord.h"
#include "game/fishes/SpecialFishesSlot.h"
#include "game/fishes/WeeklySpecialFishesModule.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

namespace Game {

namespace {
constexpr std::string_view kLogClass = "WeeklySpecialFishesSettings";

// Gives null for an empty key or when no engine is running, so a schedule can still be parsed
// without one, with empty entries.
SpecialFishesSlot* LoadSlot(const std::string& key)
{
    if (key.empty() || !Platform::Engine::HasCurrent())
    {
        return nullptr;
    }
    return Platform::Engine::Current().GetResources().Load<SpecialFishesSlot>(key);
}
} // namespace

WeeklySlots::WeeklySlots()
{
    // Days start with three null entries, not an empty list, so code that walks a day's slots must
    // expect nulls.
    for (auto& day : _days)
    {
        day.assign(kDefaultSize, nullptr);
    }
}

const std::vector<SpecialFishesSlot*>* WeeklySlots::GetDailySlots(int dayOfTheWeek) const
{
    if (dayOfTheWeek < 0 || dayOfTheWeek > 6)
    {
        return nullptr;
    }
    return &_days[static_cast<size_t>(dayOfTheWeek)];
}

void WeeklySlots::SetDailySlots(int dayOfTheWeek, std::vector<SpecialFishesSlot*> slots)
{
    // Days outside 0 to 6 are ignored silently.
    if (dayOfTheWeek >= 0 && dayOfTheWeek <= 6)
    {
        _days[static_cast<size_t>(dayOfTheWeek)] = std::move(slots);
    }
}

void WeeklySpecialFishesSettings::Deserialize(const Platform::FieldReader& fields)
{
    PersistenceSettings::Deserialize(fields);
    // Cleared first, so that reading the fields again replaces the weeks and does not append to
    // them.
    _weeks.clear();
    for (const Platform::FieldReader& weekField : fields.Items("_weeks"))
    {
        if (_weeks.size() >= kMaxWeeks)
        {
            fields.Error("at most 520 weeks are kept");
            break;
        }
        WeeklySlots week;
        for (int day = 0; day < 7; day++)
        {
            const std::string_view name = WeeklySlots::kDayFields[static_cast<size_t>(day)];
            // A day absent from the asset keeps its three empty slots; a day that is present but
            // empty ends up with none.
            if (!weekField.Has(name))
            {
                continue;
            }
            std::vector<SpecialFishesSlot*> slots;
            weekField.ReadAssetList(name, slots);
            // Extra slots are dropped from the end: of 20 listed, the first 16 stay.
            if (slots.size() > kMaxSlotsPerDay)
            {
                slots.resize(kMaxSlotsPerDay);
            }
            week.SetDailySlots(day, std::move(slots));
        }
        _weeks.push_back(std::move(week));
    }
    fields.Read("_isCyclic", _isCyclic);
    // Read into a local, so a failed read leaves the current currency as it was.
    Economy::CurrencyController* currency = nullptr;
    if (fields.ReadAsset("_purchaseCurrency", currency))
    {
        _purchaseCurrency = currency;
    }
    fields.Read("_purchaseOnAllAdsViewed", _purchaseOnAllAdsViewed);
    fields.Read("_useRemoteConfig", _useRemoteConfig);
    Framework::RemoteConfig* remote = nullptr;
    if (fields.ReadAsset("_remoteConfig", remote))
    {
        _remoteConfig = remote;
    }
}

void WeeklySpecialFishesSettings::SetPurchaseCurrency(Economy::CurrencyController* currency)
{
    _purchaseCurrency = currency;
}

void WeeklySpecialFishesSettings::Setup(const WeeklySpecialFishesModule& context)
{
    // The result can be ignored, since a refused text leaves the asset's schedule in place.
    FromJson(
        Framework::RemoteSettingsRecord::Text(_remoteConfig.Get(), _useRemoteConfig, context.Key(), kLogClass, Key()));
}

bool WeeklySpecialFishesSettings::FromJson(std::string_view json)
{
    const auto document =
        Framework::RemoteSettingsRecord::Parse(json, kMaxRemoteText, kLogClass, Key(), "the remote schedule");
    if (!document)
    {
        return false;
    }
    const Platform::FieldReader root = document->Root(Key() + " remote");
    const Platform::FieldReader weeksField = root.Child("weeks");
    // Logs the reason and returns false, so each check below can refuse the record in one
    // statement.
    const auto fail = [this](std::string_view why) {
        Framework::Log::Error(kLogClass, "{0}: the remote schedule {1}; the asset's schedule is kept", Key(), why);
        return false;
    };
    if (!weeksField.IsArray())
    {
        return fail("has no \"weeks\" array");
    }
    if (weeksField.Size() > kMaxWeeks)
    {
        return fail("has too many weeks");
    }
    // Every key is checked before any of the schedule changes.
    std::vector<std::array<std::vector<std::string>, 7>> keys;
    for (const Platform::FieldReader& weekField : weeksField.Items())
    {
        if (!weekField.IsObject())
        {
            return fail("has a week that is not an object");
        }
        std::array<std::vector<std::string>, 7> week;
        for (size_t day = 0; day < 7; day++)
        {
            const std::string_view name = WeeklySlots::kDayKeys[day];
            if (!weekField.Has(name))
            {
                continue;
            }
            const Platform::FieldReader dayField = weekField.Child(name);
            // A day of 16 keys passes; one of 17 refuses the entire schedule, not just that day.
            if (!dayField.IsArray() || dayField.Size() > kMaxSlotsPerDay)
            {
                return fail("has a day that is not an array of at most 16 slot keys");
            }
            for (const Platform::FieldReader& keyField : dayField.Items())
            {
                const auto key = keyField.AsString();
                if (!key)
                {
                    return fail("has a slot key that is not a string");
                }
                week[day].push_back(*key);
            }
        }
        keys.push_back(std::move(week));
    }
    std::vector<WeeklySlots> weeks;
    for (const auto& week : keys)
    {
        // Each day is overwritten below, so one missing from the JSON becomes an empty list here,
        // not the three empty slots it would keep in the asset.
        WeeklySlots slots;
        for (size_t day = 0; day < 7; day++)
        {
            std::vector<SpecialFishesSlot*> daySlots;
            for (const std::string& key : week[day])
            {
                // A key that names no slot leaves an empty entry (the load logs it).
                daySlots.push_back(LoadSlot(key));
            }
            slots.SetDailySlots(static_cast<int>(day), std::move(daySlots));
        }
        weeks.push_back(std::move(slots));
    }
    // The only change to the member, made after every week is built.
    _weeks = std::move(weeks);
    return true;
}

std::optional<std::string> WeeklySpecialFishesSettings::ToJson() const
{
    std::vector<Platform::FieldWriter> weeks;
    for (const WeeklySlots& week : _weeks)
    {
        Platform::FieldWriter weekWriter;
        for (size_t day = 0; day < 7; day++)
        {
            std::vector<std::string> keys;
            // GetDailySlots returns null only outside 0 to 6, which this loop never reaches.
            for (const SpecialFishesSlot* slot : *week.GetDailySlots(static_cast<int>(day)))
            {
                // An empty slot is written as an empty string to hold its position, and LoadSlot
                // turns it back into null. An untouched day therefore exports three empty strings.
                keys.push_back(slot != nullptr ? slot->Key() : std::string());
            }
            weekWriter.Write(WeeklySlots::kDayKeys[day], keys);
        }
        weeks.push_back(std::move(weekWriter));
    }
    Platform::FieldWriter root;
    root.Write("weeks", weeks);
    return root.Dump();
}

} // namespace Game
