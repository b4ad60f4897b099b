#pragma once

#include "framework/persistence/PersistenceSettings.h"

namespace Economy::Boost {

/// Settings of the temporary boost. Fields: "_powerMultiplier" (the factor on every floor's batch
/// income while a boost runs, greater than 0), "_useMaxDuration" and "_maxDuration" (seconds: the
/// cap on the boost time left), then the persistence settings' own.
class TemporaryBoostsSettings final : public Framework::PersistenceSettings
{
public:
    static constexpr float kDefaultPowerMultiplier = 2.0f;

    float PowerMultiplier() const { return _powerMultiplier; }

    bool UseMaxDuration() const { return _useMaxDuration; }

    float MaxDuration() const { return _maxDuration; }

    /// A factor that is not a positive number keeps the default (logged): the boost divides by
    /// it when it ends. A cap that is not a number of seconds (0 or more) turns the cap off.
    void Deserialize(const Platform::FieldReader& fields) override;

    /// For settings made in code (tests); the same checks as reading.
    void SetPowerMultiplier(float powerMultiplier);
    void SetMaxDuration(bool useMaxDuration, float maxDuration);

private:
    float _powerMultiplier = kDefaultPowerMultiplier;
    bool _useMaxDuration = false;
    float _maxDuration = 0.0f;
};

} // namespace Economy::Boost
