/*
 * Holds the tower's configuration and fills it from asset fields, remote values or direct setters.
 * Deserialize keeps the current value wherever a number is missing or unusable, then checks the
 * fields that depend on each other. The first Setup lays remote numbers over the offline values,
 * and later calls leave them alone. The generator module runs Setup before it builds the tower and
 * reads the offline limit later, during initialisation, so that limit already includes the remote
 * value.
 */
#include "economy/generators/GeneratorsSettings.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsModule.h"
#include "framework/config/ConfigRecords.h"
#include "framework/log/Log.h"
#include "framework/remote/RemoteConfig.h"
#include "platform/io/FieldReader.h"

#include <cmath>
#include <limits>

namespace Economy::Generators {

namespace {
constexpr std::string_view kLogClass = "GeneratorsSettings";

/// Reads a number that must be finite and at least `minimum`; anything else keeps `out`.
template <typename T>
void ReadNumber(const Platform::FieldReader& fields, std::string_view key, T& out, T minimum)
{
    T value = out;
    if (!fields.Read(key, value))
    {
        return;
    }
    // The finiteness test is needed as well as the minimum: NaN compares false with everything, so
    // `value < minimum` alone would let it through.
    if (!std::isfinite(value) || value < minimum)
    {
        Framework::Log::Warn(kLogClass, "{0}: {1} is not usable; keeping {2}", fields.Context(), key, out);
        return;
    }
    out = value;
}

void ReadLevel(const Platform::FieldReader& fields, std::string_view key, uint32_t& out)
{
    // Reading into a signed 64-bit value exposes bad input before the cast. A configured -1 is
    // rejected here; cast directly it would become level 4294967295.
    int64_t value = out;
    if (!fields.Read(key, value))
    {
        return;
    }
    if (value < 0 || value > static_cast<int64_t>(std::numeric_limits<uint32_t>::max()))
    {
        Framework::Log::Warn(kLogClass, "{0}: {1} is not a level; keeping {2}", fields.Context(), key, out);
        return;
    }
    out = static_cast<uint32_t>(value);
}

/// A remote number replaces the value only when it is finite and at least `minimum`.
template <typename T>
void ApplyRemote(const std::string& key, T remote, T& value, T minimum)
{
    // Applies the same rule as ReadNumber, so a bad remote number cannot displace a usable one.
    // With a minimum of 0, a remote -1 is refused while 0 is accepted.
    if (!std::isfinite(remote) || remote < minimum)
    {
        Framework::Log::Warn(kLogClass, "the remote value {0} = {1} is not usable; keeping {2}", key, remote, value);
        return;
    }
    value = remote;
}
} // namespace

GeneratorsSettings::GeneratorsSettings() = default;
GeneratorsSettings::~GeneratorsSettings() = default;

void GeneratorsSettings::Deserialize(const Platform::FieldReader& fields)
{
    PersistenceSettings::Deserialize(fields);
    fields.ReadAssetList("_generators", _generators);
    fields.ReadAsset("_purchaseCurrency", _purchaseCurrency);
    fields.ReadAsset("_collectCurrency", _collectCurrency);
    _rateMultiplierEquation = Framework::ConfigRecords::ReadEquation(fields.Child("_rateMultiplierEquation"));
    _powerMultiplierEquation = Framework::ConfigRecords::ReadEquation(fields.Child("_powerMultiplierEquation"));
    ReadLevel(fields, "_lastRateMultiplierLevel", _lastRateMultiplierLevel);
    ReadLevel(fields, "_lastPowerMultiplierLevel", _lastPowerMultiplierLevel);
    ReadNumber(fields, "_maxRate", _maxRate, 0.0f);
    ReadNumber(fields, "_constantRate", _constantRate, 0.0f);
    ReadNumber(fields, "_minOfflineTime", _minOfflineTime, 0.0f);
    ReadNumber(fields, "_maxOfflineTime", _maxOfflineTime, 0.0f);
    ReadNumber(fields, "_offlineRewardMultiplier", _offlineRewardMultiplier, 0.0f);
    ReadNumber(fields, "_offlineRewardVideoMultiplier", _offlineRewardVideoMultiplier, 0.0f);
    fields.ReadAsset("_offlineRewardMultiplierPurchaseCurrency", _offlinePurchaseCurrency);
    // The cost is a double, so its minimum is written 0.0; a float literal would give the template
    // two conflicting types and fail to compile.
    ReadNumber(fields, "_offlineRewardMultiplierPurchaseCost", _offlineRewardMultiplierPurchaseCost, 0.0);
    ReadNumber(fields, "_offlineRewardPurchaseMultiplier", _offlineRewardPurchaseMultiplier, 0.0f);
    fields.Read("_useMinRewardOnTimeJumps", _useMinRewardOnTimeJumps);
    fields.Read("_useRemoteConfig", _useRemoteConfig);
    fields.ReadAsset("_remoteConfig", _remoteConfig);
    // Checked once both numbers are known, since either may come from the asset or keep its
    // default. A cap of 4 with a constant rate of 0 ends up as a cap of 0, which means off.
    if (_maxRate > 0.0f && !(_constantRate > 0.0f))
    {
        Framework::Log::Warn(kLogClass, "{0}: a speed cap needs a constant rate above 0; the cap is off", Key());
        _maxRate = 0.0f;
    }
    // The configured level itself is left unchanged; the limit is applied when the milestone
    // product is computed.
    if (_lastRateMultiplierLevel > kMilestoneScanLimit || _lastPowerMultiplierLevel > kMilestoneScanLimit)
    {
        Framework::Log::Warn(
            kLogClass, "{0}: milestones are looked for up to level {1} at most", Key(), kMilestoneScanLimit);
    }
    if (_generators.empty())
    {
        Framework::Log::Warn(kLogClass, "{0}: the tower has no generators", Key());
    }
}

GeneratorModel* GeneratorsSettings::GetByKey(std::string_view key) const
{
    // Walks the list in tower order, so the first of several models with the same key wins. Empty
    // entries are skipped, and an unknown key gives null.
    for (GeneratorModel* model : _generators)
    {
        if (model != nullptr && model->Key() == key)
        {
            return model;
        }
    }
    return nullptr;
}

void GeneratorsSettings::Setup(const GeneratorsModule& module)
{
    Setup(module.Key());
}

void GeneratorsSettings::Setup(const std::string& moduleKey)
{
    Framework::RemoteConfig* remote = _remoteConfig;
    // This test stands before the early return, so the warning appears on each set-up and not just
    // the first.
    if (_useRemoteConfig && remote == nullptr)
    {
        Framework::Log::Warn(kLogClass, "{0}: remote configuration is on but no downloader is set", Key());
    }
    // The overrides are written into the fields themselves, so they are applied once per settings
    // object, even when its module is set up again.
    if (_isSetup)
    {
        return;
    }
    if (_useRemoteConfig && remote != nullptr)
    {
        // Keys are the module key plus a fixed suffix: a module keyed "Tower" asks for
        // "Tower_MaxOfflineTime". Renaming the module therefore changes which remote values it
        // receives.
        const std::string maxTime = moduleKey + "_MaxOfflineTime";
        ApplyRemote(maxTime, remote->GetFloatValue(maxTime, _maxOfflineTime), _maxOfflineTime, 0.0f);
        const std::string multiplier = moduleKey + "_OfflineMultiplier";
        ApplyRemote(
            multiplier, remote->GetFloatValue(multiplier, _offlineRewardMultiplier), _offlineRewardMultiplier, 0.0f);
        const std::string video = moduleKey + "_OfflineVideoMultiplier";
        ApplyRemote(
            video, remote->GetFloatValue(video, _offlineRewardVideoMultiplier), _offlineRewardVideoMultiplier, 0.0f);
        const std::string premium = moduleKey + "_OfflinePremiumMultiplier";
        ApplyRemote(
            premium,
            remote->GetFloatValue(premium, _offlineRewardPurchaseMultiplier),
            _offlineRewardPurchaseMultiplier,
            0.0f);
        // The price is fetched as a double to match its field, unlike the float values above.
        const std::string price = moduleKey + "_OfflinePremiumPrice";
        ApplyRemote(
            price,
            remote->GetDoubleValue(price, _offlineRewardMultiplierPurchaseCost),
            _offlineRewardMultiplierPurchaseCost,
            0.0);
    }
    // Set even when no remote values were applied, so turning remote configuration on afterwards
    // has no effect on these fields.
    _isSetup = true;
}

// Has to be called before the first Setup to influence the values.
void GeneratorsSettings::SetRemoteConfig(bool use, Framework::RemoteConfig* remoteConfig)
{
    _useRemoteConfig = use;
    _remoteConfig = remoteConfig;
}

void GeneratorsSettings::SetCurrencies(CurrencyController* purchase, CurrencyController* collect)
{
    _purchaseCurrency = purchase;
    _collectCurrency = collect;
}

// Takes ownership of both equations. A null equation counts as a factor of 1 at each level, which
// turns that kind of milestone off.
void GeneratorsSettings::SetMilestones(
    std::unique_ptr<Framework::IEquation> rate, uint32_t lastRateLevel, std::unique_ptr<Framework::IEquation> power,
    uint32_t lastPowerLevel)
{
    _rateMultiplierEquation = std::move(rate);
    _lastRateMultiplierLevel = lastRateLevel;
    _powerMultiplierEquation = std::move(power);
    _lastPowerMultiplierLevel = lastPowerLevel;
}

// Stores both numbers as given, without the checks made in Deserialize; a cap above 0 needs a
// constant rate above 0 here too.
void GeneratorsSettings::SetSpeedCap(float maxRate, float constantRate)
{
    _maxRate = maxRate;
    _constantRate = constantRate;
}

// The maximum must be 0 or more: the module's initialisation uses it as the upper bound of a
// std::clamp starting at 0, and reversed bounds are undefined behaviour. A later first Setup may
// still replace the maximum and the multiplier with remote values.
void GeneratorsSettings::SetOffline(float minOfflineTime, float maxOfflineTime, float multiplier)
{
    _minOfflineTime = minOfflineTime;
    _maxOfflineTime = maxOfflineTime;
    _offlineRewardMultiplier = multiplier;
}

} // namespace Economy::Generators
