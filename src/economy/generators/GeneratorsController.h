#pragma once

#include "framework/update/UpdateManager.h"
#include "platform/core/Event.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Economy::Generators {

class Generator;
class GeneratorsModule;

/// The entry point for everything that acts on the whole tower: the production tick, the total
/// income per second (cached), the buy amount of every floor, the global power, rate and
/// upgrade-cost multipliers, time jumps and the restart for a prestige. Ticked every frame by
/// the update manager between the module's initialisation and its stop. Main thread only.
class GeneratorsController final : public Framework::IUpdatable
{
public:
    /// One generator per model of the settings, in tower order.
    explicit GeneratorsController(GeneratorsModule& context);
    ~GeneratorsController() override;
    GeneratorsController(const GeneratorsController&) = delete;
    GeneratorsController& operator=(const GeneratorsController&) = delete;

    const std::vector<std::unique_ptr<Generator>>& Generators() const { return _generators; }

    Generator* GetGenerator(size_t index) const;

    /// Copies the saved levels and countdowns into the generators. Floors without a saved entry
    /// (a tower made longer by an update) start unowned; entries beyond the tower are ignored.
    void SetData();
    void SetProgressionValues();
    /// Starts every generator, having run their countdowns down by `offlineSeconds` (capped),
    /// then joins the update manager.
    void Init(float offlineSeconds);
    void OnUpdate() override;
    /// The production tick of every floor, in tower order. While the application is paused the
    /// tower stands still: the time away is paid by the offline income.
    void Tick(float deltaTime);
    void Dispose();

    /// Sum of every floor's income per second, cached until a rate or power changes.
    double TotalPowerPerSecond();
    /// The total, without the running temporary boosts when asked (computed each time).
    double GetTotalPowerPerSecond(bool discardTemporary);
    void SetPowerPerSecondDirty();

    float MaxRate() const;
    float ConstantRate() const;

    void SetNextUpgradeLevels(uint32_t levels);
    void SetNextUpgradeLevelsAsMaxLevel(double money);
    void SetMaxUpgradeLevelsAsMaxLevel(double money);

    void AddGlobalPowerMultiplier(double m, bool isTemporary);
    void SubstractGlobalPowerMultiplier(double d, bool isTemporary);
    void AddGlobalRateMultiplier(float m, bool isTemporary);
    void AddGlobalUpgradeCostMultiplier(float m, bool isTemporary);

    /// Resets the tower for a prestige: minimum level 0, global multipliers 1, every floor level 0
    /// with nothing running; then saves, and drops the in-memory record once written.
    void Restart();

    /// What a time jump of that many seconds pays now (finite, 0 or more).
    double GetTimeJumpPower(float seconds);
    /// Pays a time jump into the collect currency and asks for a debounced save; answers the
    /// amount.
    double TimeJump(float seconds);

    Platform::Sink<> OnTotalPowerPerSecondChange() { return Platform::Sink<>(_onTotalPowerPerSecondChange); }

private:
    GeneratorsModule& _context;
    std::vector<std::unique_ptr<Generator>> _generators;
    double _totalPowerPerSecond = 0.0;
    bool _totalPowerPerSecondDirty = true;
    bool _joinedUpdates = false;
    Platform::Event<> _onTotalPowerPerSecondChange;
};

} // namespace Economy::Generators
