/*
 * Holds the models and the waiting range, first from the asset's fields and then, if a remote
 * record is accepted, from that record. Setup fetches the remote text and hands it to FromJson,
 * which gathers all values in locals and a map by model key, and writes to the settings and models
 * only once everything has passed. The waiting times are checked as a pair on both paths, so the
 * minimum never exceeds the maximum.
 */
#include "engagement/interactiveelements/DynamicInteractiveElementsSettings.h"

#include "engagement/interactiveelements/DynamicInteractiveElementModel.h"
#include "engagement/interactiveelements/DynamicInteractiveElementsModule.h"
#include "framework/config/ConfigRecords.h"
#include "framework/log/Log.h"
#include "framework/remote/RemoteConfig.h"
#include "framework/remote/RemoteSettingsRecord.h"
#include "platform/io/FieldReader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace Engagement::DynamicInteractiveElements {

namespace {
constexpr std::string_view kLogClass = "DynamicInteractiveElementsSettings";

bool ValidWait(float value)
{
    // The finite test turns away NaN and infinity; zero is a valid wait.
    return std::isfinite(value) && value >= 0.0f && value <= DynamicInteractiveElementsSettings::kMaxWaitingTime;
}

/// One checked remote entry.
struct Entry
{
    std::unique_ptr<Framework::IReward> reward;
    float chances = 0.0f;
    float adMultiplierChance = 0.0f;
    float adMultiplierValue = 0.0f;
};

// An absent key counts as valid and leaves `out` as it was, so the caller's starting value is the
// default. A bad value is reported on the entry and also leaves `out` alone.
bool ReadNumber(const Platform::FieldReader& entry, std::string_view key, float& out, float min, float max)
{
    if (!entry.Has(key))
    {
        return true;
    }
    float value = 0.0f;
    if (!entry.Read(key, value) || !std::isfinite(value) || value < min || value > max)
    {
        entry.Error(std::string(key) + " is out of range");
        return false;
    }
    out = value;
    return true;
}
} // namespace

void DynamicInteractiveElementsSettings::Deserialize(const Platform::FieldReader& fields)
{
    Framework::ModuleSettings::Deserialize(fields);
    std::vector<DynamicInteractiveElementModel*> models;
    if (fields.ReadAssetList("_elementsModels", models))
    {
        SetModels(models);
    }
    // Both locals start from the current values so that the pair is checked together. A minimum of
    // 150 against a maximum of 120 is refused, and both old values stay.
    float min = _waitingMinTime;
    float max = _waitingMaxTime;
    fields.Read("_waitingMinTime", min);
    fields.Read("_waitingMaxTime", max);
    SetWaitingTimes(min, max);
    fields.Read("_useRemoteConfig", _useRemoteConfig);
    Framework::RemoteConfig* remote = nullptr;
    if (fields.ReadAsset("_remoteConfig", remote))
    {
        _remoteConfig = remote;
    }
}

std::vector<DynamicInteractiveElementModel*> DynamicInteractiveElementsSettings::ElementsModels() const
{
    std::vector<DynamicInteractiveElementModel*> models;
    for (const auto& model : _elementsModels)
    {
        // A reference whose model is gone gives null and is left out, so callers can use each
        // pointer without a check.
        if (DynamicInteractiveElementModel* alive = model.Get())
        {
            models.push_back(alive);
        }
    }
    return models;
}

void DynamicInteractiveElementsSettings::SetModels(const std::vector<DynamicInteractiveElementModel*>& models)
{
    _elementsModels.clear();
    for (DynamicInteractiveElementModel* model : models)
    {
        if (model != nullptr)
        {
            _elementsModels.emplace_back(model);
        }
    }
}

void DynamicInteractiveElementsSettings::SetWaitingTimes(float min, float max)
{
    if (!ValidWait(min) || !ValidWait(max) || min > max)
    {
        Framework::Log::Error(
            kLogClass,
            "{0}: waiting times {1} to {2} s are not a range of seconds; kept as they were",
            Key(),
            min,
            max);
        return;
    }
    _waitingMinTime = min;
    _waitingMaxTime = max;
}

void DynamicInteractiveElementsSettings::SetRemoteConfig(Framework::RemoteConfig* remote, bool use)
{
    _remoteConfig = remote;
    _useRemoteConfig = use;
    // A new source makes the next Setup call read again.
    _isSetup = false;
}

void DynamicInteractiveElementsSettings::Setup(const DynamicInteractiveElementsModule& module)
{
    if (_isSetup)
    {
        return;
    }
    // Set before the record is read, so a record that is refused is not tried again by later
    // calls.
    _isSetup = true;
    FromJson(
        Framework::RemoteSettingsRecord::Text(_remoteConfig.Get(), _useRemoteConfig, module.Key(), kLogClass, Key()));
}

bool DynamicInteractiveElementsSettings::FromJson(std::string_view json)
{
    const auto document =
        Framework::RemoteSettingsRecord::Parse(json, kMaxRemoteText, kLogClass, Key(), "the remote elements record");
    if (!document)
    {
        return false;
    }
    const Platform::FieldReader root = document->Root(Key() + " remote");
    // Everything is read and checked before anything is applied.
    bool valid = true;
    // A record may give just one of the two times; the other keeps its current value and takes
    // part in the min <= max check below.
    float min = _waitingMinTime;
    float max = _waitingMaxTime;
    // The read stands before `&& valid` so that it still runs after an earlier failure, and one
    // pass reports each bad number.
    valid = ReadNumber(root, "waitingMinTime", min, 0.0f, kMaxWaitingTime) && valid;
    valid = ReadNumber(root, "waitingMaxTime", max, 0.0f, kMaxWaitingTime) && valid;
    valid = valid && min <= max;
    std::map<std::string, Entry, std::less<>> entries;
    // A missing list is accepted and leaves the map empty, which gives each model weight 0 further
    // down.
    if (root.Has("elementsConfig") && !root.Child("elementsConfig").IsArray())
    {
        valid = false;
    }
    for (const Platform::FieldReader& item : root.Items("elementsConfig"))
    {
        std::string key;
        if (!item.IsObject() || !item.Read("key", key) || key.empty())
        {
            valid = false;
            continue;
        }
        Entry entry;
        // Unlike the waiting times, numbers left out of an entry become 0 and do not keep the
        // model's value: an entry without "chances" gets weight 0.
        valid = ReadNumber(item, "chances", entry.chances, 0.0f, 1e9f) && valid;
        valid = ReadNumber(item, "adMultiplierChance", entry.adMultiplierChance, 0.0f, 1.0f) && valid;
        valid = ReadNumber(item, "adMultiplierValue", entry.adMultiplierValue, 0.0f, 1000.0f) && valid;
        const Platform::FieldReader reward = item.Child("rewardConfig");
        std::string type;
        // An entry without a typed reward and its data is still valid and passes on a null reward.
        // Once both are there, a reward that cannot be built refuses the whole record.
        if (reward.IsObject() && reward.Read("type", type) && !type.empty() && reward.Has("data")
            && !reward.Child("data").IsNull())
        {
            entry.reward = Framework::ConfigRecords::ReadReward(reward);
            valid = valid && entry.reward != nullptr;
        }
        // The first entry of a key is the one that counts.
        entries.try_emplace(std::move(key), std::move(entry));
    }
    if (!valid)
    {
        Framework::Log::Error(
            kLogClass, "{0}: the remote elements record has a bad value; the asset's values are kept", Key());
        return false;
    }
    _waitingMinTime = min;
    _waitingMaxTime = max;
    // From here on nothing can refuse the record. Entries whose key matches no model are dropped
    // silently.
    for (DynamicInteractiveElementModel* model : ElementsModels())
    {
        const auto found = entries.find(model->Key());
        if (found == entries.end())
        {
            model->Setup(nullptr, 0.0f, 0.0f, 0.0f);
            continue;
        }
        Entry& entry = found->second;
        // Moving the reward out leaves the entry without one, so a second model with the same key
        // would get only the numbers.
        model->Setup(std::move(entry.reward), entry.chances, entry.adMultiplierChance, entry.adMultiplierValue);
    }
    return true;
}

} // namespace Engagement::DynamicInteractiveElements
