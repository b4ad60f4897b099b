#pragma once

#include "platform/core/Event.h"

#include <cstdint>

namespace Economy::Generators {

class GeneratorsModule;

/// The tower-wide milestones: the lowest level over all floors and the global power and rate
/// factors of the milestones up to it. When the lowest floor crosses a milestone, every floor's
/// income (or cycle time) is multiplied by that milestone's factor. The factors only grow; a
/// falling minimum changes them only through a restart. Main thread only.
class GeneratorsProgression final
{
public:
    /// Multipliers 1, then the minimum of the loaded levels and its milestones (nothing listens
    /// yet).
    explicit GeneratorsProgression(GeneratorsModule& context);

    float GlobalPowerMultiplier() const { return _globalPowerMultiplier; }

    float GlobalRateMultiplier() const { return _globalRateMultiplier; }

    uint32_t MinLevel() const { return _minLevel; }

    /// Recomputes the lowest level; when it changed raises OnMinLevelChange(previous) and applies
    /// the milestones it crossed upward.
    void SetMinLevel();
    void SetGlobalLevelPowerMultiplier(uint32_t previousMinLevel);
    void SetGlobalLevelRateMultiplier(uint32_t previousMinLevel);
    void SetMinLevelValues(uint32_t previousMinLevel);
    /// Minimum 0 and both multipliers 1, without events.
    void Restart();

    Platform::Sink<uint32_t> OnMinLevelChange() { return Platform::Sink<uint32_t>(_onMinLevelChange); }

    Platform::Sink<float> OnGlobalLevelPowerMultipliersChange()
    {
        return Platform::Sink<float>(_onGlobalLevelPowerMultipliersChange);
    }

    Platform::Sink<float> OnGlobalLevelRateMultipliersChange()
    {
        return Platform::Sink<float>(_onGlobalLevelRateMultipliersChange);
    }

private:
    GeneratorsModule& _context;
    float _globalPowerMultiplier = 1.0f;
    float _globalRateMultiplier = 1.0f;
    uint32_t _minLevel = 0;
    Platform::Event<uint32_t> _onMinLevelChange;
    Platform::Event<float> _onGlobalLevelPowerMultipliersChange;
    Platform::Event<float> _onGlobalLevelRateMultipliersChange;
};

} // namespace Economy::Generators
