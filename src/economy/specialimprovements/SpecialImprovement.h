#pragma once

#include "economy/currencies/EPurchaseResult.h"
#include "framework/blocks/IAction.h"

#include <cstdint>
#include <memory>

namespace Economy::SpecialImprovements {

class SpecialImprovementModel;
class SpecialImprovementsModule;
struct SpecialImprovementData;

/// The runtime state of one special improvement: its level, the price of the next level and the
/// controller of its mechanic, which carries the mechanic's running value between executions.
/// Made by the controller, one per model. Main thread only.
class SpecialImprovement final
{
public:
    SpecialImprovement(SpecialImprovementsModule& context, SpecialImprovementModel& model);
    ~SpecialImprovement();
    SpecialImprovement(const SpecialImprovement&) = delete;
    SpecialImprovement& operator=(const SpecialImprovement&) = delete;

    /// Level 0 and the price of level 1.
    void Setup();
    /// The saved level (0 without an entry; a level below 0 is logged and read as 0) and the
    /// price of the next level.
    void Setup(const SpecialImprovementData* data);
    /// Brings the mechanic's effect back for the levels owned: one execution over levels 1 to
    /// the level, the same total the purchases applied one by one.
    void Init();
    /// Buys the next level with the upgrade currency: refused with the reason when there is no
    /// upgrade currency, the price is not usable, or the visible amount, or the amount left
    /// after this frame's changes, is below the price; otherwise pays, raises the level, executes
    /// the mechanic for the new level, prices the next one and asks for saves. The maximum level
    /// is the screen's to check.
    [[nodiscard]] EPurchaseResult Upgrade();
    /// Level + 1 and the mechanic for the new level, without payment and without saving.
    void LevelUp();
    /// Multiplies the cost multiplier and the price of the next level.
    void ImproveUpgradeCost(float multiplier);

    SpecialImprovementModel& Model() const { return _model; }

    SpecialImprovementsModule& Context() const { return _context; }

    int32_t Level() const { return _level; }

    /// The price of the next level: the cost equation at the current level times the cost
    /// multiplier; infinite (never affordable) when the model has no equation or its value is not
    /// a finite amount of 0 or more.
    double NextLevelUpgradeCost() const { return _nextLevelUpgradeCost; }

    float PurchaseCostMultiplier() const { return _purchaseCostMultiplier; }

    /// The mechanic's controller, made on first use; null when the model has no mechanic.
    Framework::IActionController* MechanicController();

private:
    void ComputeNextLevelUpgradeCost();
    void ExecuteMechanic(std::initializer_list<double> args, const char* when);

    SpecialImprovementsModule& _context;
    SpecialImprovementModel& _model;
    int32_t _level = 0;
    double _nextLevelUpgradeCost = 0.0;
    float _purchaseCostMultiplier = 1.0f;
    std::shared_ptr<Framework::IAction> _mechanic;
    std::unique_ptr<Framework::IActionController> _mechanicController;
};

} // namespace Economy::SpecialImprovements
