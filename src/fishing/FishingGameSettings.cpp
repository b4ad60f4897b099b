/*
 * Holds a trip's rules in two layers: values authored in the asset, then a remote record laid over
 * them. Deserialize fills the first layer; Setup later fetches the remote text and passes it
 * through FromJson to FromConfig, which overwrites just the members the record holds. The loaded
 * fishables link the two, since depth tiers from either source are resolved against them and
 * remote rewards are written into them. Deserialize must therefore come before Setup, or the
 * authored values would replace the remote ones.
 */
#include "fishing/FishingGameSettings.h"

#include "fishing/FishableModel.h"
#include "fishing/FishingGameConfig.h"
#include "fishing/FishingGameModule.h"
#include "framework/config/ConfigRecords.h"
#include "framework/log/Log.h"
#include "framework/remote/RemoteConfig.h"
#include "framework/remote/RemoteSettingsRecord.h"
#include "platform/io/FieldReader.h"

#include <string>

namespace Fishing {

namespace {
constexpr std::string_view kLogClass = "FishingGameSettings";

// Changes `out` only when the field is present and valid, so a missing or refused number leaves
// the earlier value, such as the default 2.0, in place.
void ReadMultiplier(const Platform::FieldReader& fields, std::string_view key, float& out, std::string_view context)
{
    float value = out;
    if (!fields.Read(key, value))
    {
        return;
    }
    if (!FishingGameConfig::IsValidMultiplier(value))
    {
        Framework::Log::Error(
            kLogClass, "{0}: {1} of {2} is no advert multiplier; kept at {3}", context, key, value, out);
        return;
    }
    out = value;
}
} // namespace

FishingGameSettings::FishingGameSettings() = default;

FishingGameSettings::~FishingGameSettings() = default;

void FishingGameSettings::Deserialize(const Platform::FieldReader& fields)
{
    Framework::ModuleSettings::Deserialize(fields);
    std::vector<FishableModel*> models;
    // The models are read ahead of the tiers because the tiers look up their fishables among them.
    // Null entries are dropped here.
    if (fields.ReadAssetList("_allFishableModels", models))
    {
        _allFishableModels.clear();
        for (FishableModel* model : models)
        {
            if (model != nullptr)
            {
                _allFishableModels.emplace_back(model);
            }
        }
    }
    // An equation is replaced only when its field is present, so the null test that callers make
    // still means that the data named none.
    if (fields.Has("_fishingDepthEquation"))
    {
        _fishingDepthEquation = Framework::ConfigRecords::ReadEquation(fields.Child("_fishingDepthEquation"));
    }
    if (fields.Has("_maxRewardsEquation"))
    {
        _maxRewardsEquation = Framework::ConfigRecords::ReadEquation(fields.Child("_maxRewardsEquation"));
    }
    ReadMultiplier(fields, "_softCurrencyWatchVideoMultiplier", _softCurrencyWatchVideoMultiplier, Key());
    ReadMultiplier(fields, "_hardCurrencyWatchVideoMultiplier", _hardCurrencyWatchVideoMultiplier, Key());
    ReadMultiplier(fields, "_spinWheelTicketsWatchVideoMultiplier", _spinWheelTicketsWatchVideoMultiplier, Key());
    fields.Read("_useRemoteConfig", _useRemoteConfig);
    Framework::RemoteConfig* remote = nullptr;
    if (fields.ReadAsset("_remoteConfig", remote))
    {
        _remoteConfig = remote;
    }
    // The authored tiers go through the same checks as remote ones: a bad band is left out.
    const std::vector<FishableModel*> all = AllFishableModels();
    // The list is rebuilt from nothing, so loading again replaces the bands instead of appending
    // to them.
    _fishableDepthTiers.clear();
    for (const Platform::FieldReader& item : fields.Items("_fishableDepthTiers"))
    {
        FishableDepthTierConfig tier;
        item.Read("_minDepth", tier.minDepth);
        item.Read("_maxDepth", tier.maxDepth);
        item.Read("_minQuantity", tier.minQuantity);
        item.Read("_maxQuantity", tier.maxQuantity);
        for (const Platform::FieldReader& entry : item.Items("_fishableChances"))
        {
            RandomFishableChancesConfig chance;
            entry.Read("_event", chance.key);
            entry.Read("_chances", chance.chances);
            tier.fishableChances.push_back(std::move(chance));
        }
        if (!FishingGameConfig::IsValidTier(tier, Key()))
        {
            continue;
        }
        _fishableDepthTiers.emplace_back().Setup(tier, all, Key());
    }
}

std::vector<FishableModel*> FishingGameSettings::AllFishableModels() const
{
    std::vector<FishableModel*> models;
    for (const auto& model : _allFishableModels)
    {
        // A model that is gone is skipped, so the result may be shorter than the stored list but
        // holds no null.
        if (FishableModel* alive = model.Get())
        {
            models.push_back(alive);
        }
    }
    return models;
}

void FishingGameSettings::Setup(const FishingGameModule& module)
{
    if (_isSetup)
    {
        return;
    }
    // Set before the text is read, so a rejected record is not tried again on the next call;
    // SetRemoteConfig is what opens the way for another attempt.
    _isSetup = true;
    FromJson(
        Framework::RemoteSettingsRecord::Text(_remoteConfig.Get(), _useRemoteConfig, module.Key(), kLogClass, Key()));
}

bool FishingGameSettings::FromJson(std::string_view json)
{
    const auto document =
        Framework::RemoteSettingsRecord::Parse(json, kMaxRemoteText, kLogClass, Key(), "the remote fishing record");
    if (!document)
    {
        return false;
    }
    // The whole record is checked before the first member is applied, so one bad value cannot
    // leave the settings half remote and half authored.
    auto config = FishingGameConfig::Read(document->Root(Key() + " remote"), Key());
    if (!config)
    {
        Framework::Log::Error(
            kLogClass, "{0}: the remote fishing record has a bad value; the asset's values are kept", Key());
        return false;
    }
    FromConfig(*config);
    return true;
}

// Uses up the record: equations and matched rewards are moved out of it, so it should not be
// applied a second time.
void FishingGameSettings::FromConfig(FishingGameConfig& config)
{
    if (config.softCurrencyWatchVideoMultiplier)
    {
        _softCurrencyWatchVideoMultiplier = *config.softCurrencyWatchVideoMultiplier;
    }
    if (config.hardCurrencyWatchVideoMultiplier)
    {
        _hardCurrencyWatchVideoMultiplier = *config.hardCurrencyWatchVideoMultiplier;
    }
    if (config.spinWheelTicketsWatchVideoMultiplier)
    {
        _spinWheelTicketsWatchVideoMultiplier = *config.spinWheelTicketsWatchVideoMultiplier;
    }
    if (config.fishingDepthEquation)
    {
        _fishingDepthEquation = std::move(config.fishingDepthEquation);
    }
    if (config.maxRewardsEquation)
    {
        _maxRewardsEquation = std::move(config.maxRewardsEquation);
    }
    const std::vector<FishableModel*> all = AllFishableModels();
    if (config.fishableDepthTierConfigs)
    {
        const auto& tiers = *config.fishableDepthTierConfigs;
        // A remote list replaces the bands as a whole. With five authored and three remote ones,
        // the last two go and the first three are set up anew; an empty list leaves none.
        _fishableDepthTiers.resize(tiers.size());
        for (size_t i = 0; i < tiers.size(); ++i)
        {
            _fishableDepthTiers[i].Setup(tiers[i], all, Key());
        }
    }
    if (config.fishableModels)
    {
        for (FishableModel* model : all)
        {
            for (FishableModelConfig& entry : *config.fishableModels)
            {
                // The first entry with this key and a reward wins, and later duplicates are
                // ignored. An entry without a reward is passed over, so the model keeps the one it
                // has.
                if (entry.key == model->Key() && entry.reward)
                {
                    model->SetReward(std::move(entry.reward));
                    break;
                }
            }
        }
    }
}

void FishingGameSettings::SetRemoteConfig(Framework::RemoteConfig* remote, bool use)
{
    _remoteConfig = remote;
    _useRemoteConfig = use;
    // Lets the next Setup read from the new source. Values applied earlier stay until that record
    // overrides them.
    _isSetup = false;
}

void FishingGameSettings::SetEquations(
    std::unique_ptr<Framework::IEquation> fishingDepth, std::unique_ptr<Framework::IEquation> maxRewards)
{
    _fishingDepthEquation = std::move(fishingDepth);
    _maxRewardsEquation = std::move(maxRewards);
}

} // namespace Fishing
