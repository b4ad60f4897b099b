/*
 * Turns a remote configuration record into a `FishingGameConfig`, or into nothing when a member
 * that is present is bad. `Read` goes through the multipliers, the equations, the depth tiers and
 * the fishable models in turn. Faults pass through one local helper that logs them and clears a
 * shared flag, so reading goes on and the flag decides at the end. The helpers above it check
 * types and number ranges and report by return value, while `IsValidTier` and `IsValidMultiplier`
 * hold the game's own limits.
 */
#include "fishing/FishingGameConfig.h"

#include "framework/config/ConfigRecords.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"

#include <cmath>
#include <string>

namespace Fishing {

namespace {
constexpr std::string_view kLogClass = "FishingGameConfig";

/// A building-block record that is there: an object with a type and data.
bool IsRecord(const Platform::FieldReader& record)
{
    std::string type;
    // The type must be a non-empty string and the data present and not null before a record is
    // handed on to `ConfigRecords`.
    return record.IsObject() && record.Read("type", type) && !type.empty() && record.Has("data")
        && !record.Child("data").IsNull();
}

// Use `out` only when this returns true. The value is tested twice because 1e39 is finite as a
// double but not as a float; the second test refuses it.
bool ReadFloat(const Platform::FieldReader& object, std::string_view key, float& out)
{
    double value = 0.0;
    if (!object.Child(key).IsNumber() || !object.Read(key, value) || !std::isfinite(value))
    {
        return false;
    }
    out = static_cast<float>(value);
    return std::isfinite(out);
}

bool ReadInt(const Platform::FieldReader& object, std::string_view key, int32_t& out)
{
    // Read into 64 bits first, so that 3000000000 is seen to be out of range and refused instead
    // of being cut down to a wrong 32-bit value.
    int64_t value = 0;
    if (!object.Child(key).IsNumber() || !object.Read(key, value) || value < INT32_MIN || value > INT32_MAX)
    {
        return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

// Fills `tier` as far as it can and returns false on a fault; the caller then drops the partly
// filled tier.
bool ReadTier(const Platform::FieldReader& item, FishableDepthTierConfig& tier, std::string_view context)
{
    if (!item.IsObject())
    {
        return false;
    }
    bool valid = true;
    // Members absent from a tier object read as 0, as a plain record would.
    if (item.Has("minDepth"))
    {
        // The read stands to the left of `&& valid` so that it still runs after an earlier fault,
        // while the flag, once false, stays false.
        valid = ReadFloat(item, "minDepth", tier.minDepth) && valid;
    }
    if (item.Has("maxDepth"))
    {
        valid = ReadFloat(item, "maxDepth", tier.maxDepth) && valid;
    }
    if (item.Has("minQuantity"))
    {
        valid = ReadInt(item, "minQuantity", tier.minQuantity) && valid;
    }
    if (item.Has("maxQuantity"))
    {
        valid = ReadInt(item, "maxQuantity", tier.maxQuantity) && valid;
    }
    if (item.Has("fishableChances"))
    {
        const Platform::FieldReader chances = item.Child("fishableChances");
        // The size is tested before the loop, so an oversized list costs no work on its entries.
        if (!chances.IsArray() || chances.Size() > FishingGameConfig::kMaxEntries)
        {
            return false;
        }
        for (const Platform::FieldReader& entry : chances.Items())
        {
            RandomFishableChancesConfig chance;
            // A weight of 0 is accepted; a negative one, or a missing key or weight, spoils the
            // whole tier. Whether the key names a known model is not checked here but in
            // `FishableDepthTier::Setup`.
            if (!entry.IsObject() || !entry.Read("key", chance.key) || !ReadFloat(entry, "chances", chance.chances)
                || chance.chances < 0.0f)
            {
                valid = false;
                continue;
            }
            tier.fishableChances.push_back(std::move(chance));
        }
    }
    // The band is tested only when the members read well, so a read fault does not also log a band
    // message. An empty object passes: it is a band of 0 to 0 with no fishables.
    return valid && FishingGameConfig::IsValidTier(tier, context);
}
} // namespace

bool FishingGameConfig::IsValidMultiplier(float multiplier)
{
    // Both ends are included: 1 and 100 pass, 0.99 and 100.5 do not.
    return std::isfinite(multiplier) && multiplier >= 1.0f && multiplier <= kMaxMultiplier;
}

bool FishingGameConfig::IsValidTier(const FishableDepthTierConfig& tier, std::string_view context)
{
    // Equal ends are allowed, so 5 to 5 is a band of a single depth. The finite tests keep NaN and
    // infinity out of the tier.
    const bool depths = std::isfinite(tier.minDepth) && std::isfinite(tier.maxDepth) && tier.minDepth >= 0.0f
        && tier.minDepth <= tier.maxDepth && tier.maxDepth <= kMaxDepth;
    const bool quantities =
        tier.minQuantity >= 0 && tier.minQuantity <= tier.maxQuantity && tier.maxQuantity <= kMaxQuantity;
    if (!depths || !quantities)
    {
        Framework::Log::Error(
            kLogClass,
            "{0}: a depth tier of {1} to {2} with {3} to {4} fishables is not a band the sea can hold",
            context,
            tier.minDepth,
            tier.maxDepth,
            tier.minQuantity,
            tier.maxQuantity);
        return false;
    }
    return true;
}

std::optional<FishingGameConfig> FishingGameConfig::Read(const Platform::FieldReader& root, std::string_view context)
{
    FishingGameConfig config;
    bool valid = true;
    // Does not stop the reading, so that one pass can report several bad members.
    const auto fail = [&](std::string_view member) {
        Framework::Log::Error(kLogClass, "{0}: the remote member \"{1}\" is bad", context, member);
        valid = false;
    };

    const auto readMultiplier = [&](std::string_view key, std::optional<float>& out) {
        if (!root.Has(key))
        {
            return;
        }
        float value = 0.0f;
        if (!ReadFloat(root, key, value) || !IsValidMultiplier(value))
        {
            fail(key);
            return;
        }
        out = value;
    };
    readMultiplier("softCurrencyWatchVideoMultiplier", config.softCurrencyWatchVideoMultiplier);
    readMultiplier("hardCurrencyWatchVideoMultiplier", config.hardCurrencyWatchVideoMultiplier);
    readMultiplier("spinWheelTicketsWatchVideoMultiplier", config.spinWheelTicketsWatchVideoMultiplier);

    const auto readEquation = [&](std::string_view key, std::unique_ptr<Framework::IEquation>& out) {
        if (!root.Has(key))
        {
            return;
        }
        const Platform::FieldReader record = root.Child(key);
        if (IsRecord(record))
        {
            out = Framework::ConfigRecords::ReadEquation(record);
        }
        // `out` is still null both when the record is malformed and when no equation could be
        // built from it, so one test covers both.
        if (!out)
        {
            fail(key);
        }
    };
    readEquation("fishingDepthEquationConfig", config.fishingDepthEquation);
    readEquation("maxRewardsEquationConfig", config.maxRewardsEquation);

    if (root.Has("fishableDepthTierConfigs"))
    {
        const Platform::FieldReader tiers = root.Child("fishableDepthTierConfigs");
        if (!tiers.IsArray() || tiers.Size() > kMaxTiers)
        {
            fail("fishableDepthTierConfigs");
        }
        else
        {
            // Engages the optional before the loop, so that an empty array gives a present but
            // empty list, distinct from an absent member.
            config.fishableDepthTierConfigs.emplace();
            for (const Platform::FieldReader& item : tiers.Items())
            {
                FishableDepthTierConfig tier;
                if (!ReadTier(item, tier, context))
                {
                    fail("fishableDepthTierConfigs");
                    continue;
                }
                config.fishableDepthTierConfigs->push_back(std::move(tier));
            }
        }
    }

    if (root.Has("fishableModels"))
    {
        const Platform::FieldReader models = root.Child("fishableModels");
        if (!models.IsArray() || models.Size() > kMaxEntries)
        {
            fail("fishableModels");
        }
        else
        {
            config.fishableModels.emplace();
            for (const Platform::FieldReader& item : models.Items())
            {
                FishableModelConfig model;
                const Platform::FieldReader reward = item.Child("rewardConfig");
                if (item.IsObject() && item.Read("key", model.key) && !model.key.empty() && IsRecord(reward))
                {
                    model.reward = Framework::ConfigRecords::ReadReward(reward);
                }
                // The reward is built only after the object, key and record tests pass, so a null
                // reward here stands for a failure of any of them.
                if (!model.reward)
                {
                    fail("fishableModels");
                    continue;
                }
                config.fishableModels->push_back(std::move(model));
            }
        }
    }

    // One fault discards everything: a bad multiplier also drops tiers and models that were read
    // correctly.
    if (!valid)
    {
        return std::nullopt;
    }
    return config;
}

} // namespace Fishing
