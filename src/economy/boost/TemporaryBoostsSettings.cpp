/*
 * Reads the boost's factor and time cap from asset fields and lets only usable values through.
 * Deserialize hands what it read to the two setters, which hold the checks, so settings made in
 * code obey the same rules.
 */
#include "economy/boost/TemporaryBoostsSettings.h"

#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"

#include <cmath>

namespace Economy::Boost {

namespace {
constexpr std::string_view kLogClass = "TemporaryBoostsSettings";
}

void TemporaryBoostsSettings::Deserialize(const Platform::FieldReader& fields)
{
    Framework::PersistenceSettings::Deserialize(fields);
    float powerMultiplier = _powerMultiplier;
    // The setter runs only if the field was read, so a missing factor keeps the current one
    // without an error in the log.
    if (fields.Read("_powerMultiplier", powerMultiplier))
    {
        SetPowerMultiplier(powerMultiplier);
    }
    bool useMaxDuration = _useMaxDuration;
    float maxDuration = _maxDuration;
    fields.Read("_useMaxDuration", useMaxDuration);
    fields.Read("_maxDuration", maxDuration);
    // Flag and limit are set together, because whether a bad limit deserves an error depends on
    // the flag.
    SetMaxDuration(useMaxDuration, maxDuration);
}

void TemporaryBoostsSettings::SetPowerMultiplier(float powerMultiplier)
{
    if (!std::isfinite(powerMultiplier) || powerMultiplier <= 0.0f)
    {
        Framework::Log::Error(
            kLogClass,
            "{0}: a boost factor of {1} is not usable; the boost multiplies by {2}",
            Name(),
            powerMultiplier,
            _powerMultiplier);
        return;
    }
    _powerMultiplier = powerMultiplier;
}

void TemporaryBoostsSettings::SetMaxDuration(bool useMaxDuration, float maxDuration)
{
    if (!std::isfinite(maxDuration) || maxDuration < 0.0f)
    {
        // A bad limit is logged only if the cap was asked for; otherwise it is quietly reset to 0.
        if (useMaxDuration)
        {
            Framework::Log::Error(
                kLogClass,
                "{0}: a maximum boost time of {1} s is not usable; the boost time is not capped",
                Name(),
                maxDuration);
        }
        _useMaxDuration = false;
        _maxDuration = 0.0f;
        return;
    }
    // A limit of 0 is valid: (true, 0) stores an active cap of 0 s, while (true, -5) turns the cap
    // off.
    _useMaxDuration = useMaxDuration;
    _maxDuration = maxDuration;
}

} // namespace Economy::Boost
