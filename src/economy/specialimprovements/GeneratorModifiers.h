#pragma once

namespace Economy::SpecialImprovements {

/// What the levelled special improvements add to the tower, as four factors for the information
/// screens: income per batch, cycle speed, upgrade cost and offline reward. 1 means no change.
class GeneratorModifiers final
{
public:
    double PowerMultiplier() const { return _powerMultiplier; }

    void SetPowerMultiplier(double value) { _powerMultiplier = value; }

    float RateMultiplier() const { return _rateMultiplier; }

    void SetRateMultiplier(float value) { _rateMultiplier = value; }

    float UpgradeCostMultiplier() const { return _upgradeCostMultiplier; }

    void SetUpgradeCostMultiplier(float value) { _upgradeCostMultiplier = value; }

    float OfflineMultiplier() const { return _offlineMultiplier; }

    void SetOfflineMultiplier(float value) { _offlineMultiplier = value; }

    bool operator==(const GeneratorModifiers&) const = default;

private:
    double _powerMultiplier = 1.0;
    float _rateMultiplier = 1.0f;
    float _upgradeCostMultiplier = 1.0f;
    float _offlineMultiplier = 1.0f;
};

} // namespace Economy::SpecialImprovements
