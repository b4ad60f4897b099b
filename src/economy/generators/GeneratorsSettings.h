#pragma once

#include "framework/blocks/IEquation.h"
#include "framework/persistence/PersistenceSettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Economy {
class CurrencyController;
}

namespace Framework {
class RemoteConfig;
}

namespace Economy::Generators {

class GeneratorModel;
class GeneratorsModule;

/// The settings of the generators module: the tower (ordered floors), its two currencies, the
/// milestone equations, the speed cap and the offline-income settings. Fields besides the
/// persistence ones: "_generators" (model names), "_purchaseCurrency", "_collectCurrency"
/// (currency names), "_rateMultiplierEquation", "_powerMultiplierEquation" (equation records),
/// "_lastRateMultiplierLevel", "_lastPowerMultiplierLevel", "_maxRate", "_constantRate",
/// "_minOfflineTime", "_maxOfflineTime", "_offlineRewardMultiplier",
/// "_offlineRewardVideoMultiplier", "_offlineRewardMultiplierPurchaseCurrency",
/// "_offlineRewardMultiplierPurchaseCost", "_offlineRewardPurchaseMultiplier",
/// "_useMinRewardOnTimeJumps", "_useRemoteConfig", "_remoteConfig". Numbers that are not
/// finite or out of range are replaced by their defaults with a warning. Main thread only.
class GeneratorsSettings final : public Framework::PersistenceSettings
{
public:
    /// Milestone scans never look past this level, whatever the asset says, so a tower without
    /// a real last milestone level cannot stall the game in a scan.
    static constexpr uint32_t kMilestoneScanLimit = 100000;

    GeneratorsSettings();
    ~GeneratorsSettings() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    const std::vector<GeneratorModel*>& Generators() const { return _generators; }

    CurrencyController* PurchaseCurrency() const { return _purchaseCurrency; }

    CurrencyController* CollectCurrency() const { return _collectCurrency; }

    const Framework::IEquation* RateMultiplierEquation() const { return _rateMultiplierEquation.get(); }

    const Framework::IEquation* PowerMultiplierEquation() const { return _powerMultiplierEquation.get(); }

    uint32_t LastRateMultiplierLevel() const { return _lastRateMultiplierLevel; }

    uint32_t LastPowerMultiplierLevel() const { return _lastPowerMultiplierLevel; }

    float MaxRate() const { return _maxRate; }

    float ConstantRate() const { return _constantRate; }

    float MinOfflineTime() const { return _minOfflineTime; }

    float MaxOfflineTime() const { return _maxOfflineTime; }

    float OfflineRewardMultiplier() const { return _offlineRewardMultiplier; }

    float OfflineRewardVideoMultiplier() const { return _offlineRewardVideoMultiplier; }

    CurrencyController* OfflineRewardMultiplierPurchaseCurrency() const { return _offlinePurchaseCurrency; }

    double OfflineRewardMultiplierPurchaseCost() const { return _offlineRewardMultiplierPurchaseCost; }

    float OfflineRewardPurchaseMultiplier() const { return _offlineRewardPurchaseMultiplier; }

    bool UseMinRewardOnTimeJumps() const { return _useMinRewardOnTimeJumps; }

    bool UseRemoteConfig() const { return _useRemoteConfig; }

    bool IsSetup() const { return _isSetup; }

    /// The first floor with that asset name (exact), else null.
    GeneratorModel* GetByKey(std::string_view key) const;

    /// Applies the remote overrides once per process (later calls do nothing): when remote
    /// configuration is on, the five offline values under "<module key>_MaxOfflineTime",
    /// "_OfflineMultiplier", "_OfflineVideoMultiplier", "_OfflinePremiumMultiplier" and
    /// "_OfflinePremiumPrice", each keeping the asset's value when no remote value exists and
    /// when the remote value is unusable (logged).
    void Setup(const GeneratorsModule& module);
    void Setup(const std::string& moduleKey);

    /// For code-built settings (tests, tools).
    void SetGenerators(std::vector<GeneratorModel*> generators) { _generators = std::move(generators); }

    void SetCurrencies(CurrencyController* purchase, CurrencyController* collect);
    void SetMilestones(
        std::unique_ptr<Framework::IEquation> rate, uint32_t lastRateLevel, std::unique_ptr<Framework::IEquation> power,
        uint32_t lastPowerLevel);
    void SetSpeedCap(float maxRate, float constantRate);
    void SetOffline(float minOfflineTime, float maxOfflineTime, float multiplier);

    void SetUseMinRewardOnTimeJumps(bool use) { _useMinRewardOnTimeJumps = use; }

    void SetRemoteConfig(bool use, Framework::RemoteConfig* remoteConfig);

private:
    std::vector<GeneratorModel*> _generators;
    CurrencyController* _purchaseCurrency = nullptr;
    CurrencyController* _collectCurrency = nullptr;
    std::unique_ptr<Framework::IEquation> _rateMultiplierEquation;
    uint32_t _lastRateMultiplierLevel = 4294967295U;
    std::unique_ptr<Framework::IEquation> _powerMultiplierEquation;
    uint32_t _lastPowerMultiplierLevel = 4294967295U;
    float _maxRate = 0.0f;
    float _constantRate = 0.0f;
    float _minOfflineTime = 60.0f;
    float _maxOfflineTime = 86400.0f;
    float _offlineRewardMultiplier = 1.0f;
    float _offlineRewardVideoMultiplier = 2.0f;
    CurrencyController* _offlinePurchaseCurrency = nullptr;
    double _offlineRewardMultiplierPurchaseCost = 0.0;
    float _offlineRewardPurchaseMultiplier = 2.0f;
    bool _useMinRewardOnTimeJumps = true;
    bool _useRemoteConfig = false;
    Framework::RemoteConfig* _remoteConfig = nullptr;
    bool _isSetup = false;
};

} // namespace Economy::Generators
