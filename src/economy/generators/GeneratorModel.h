#pragma once

#include "framework/blocks/ICondition.h"
#include "framework/blocks/IEquation.h"
#include "platform/scene/DataAsset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Economy::Generators {

class FishModel;
class Generator;

/// One floor of the tower as data: four equations (cycle time, income per batch, upgrade cost,
/// affordable levels), an optional auto-collect condition and the fishes of its general
/// improvements. Its asset name is its key. Fields: "_rateEquation", "_powerEquation",
/// "_upgradeCostEquation", "_maxLevelsUpgradeEquation" (equation records),
/// "_autoCollectCondition" (a condition record, may be absent), "_generalImprovesFishes" (fish
/// asset names). Main thread only.
class GeneratorModel final : public Platform::DataAsset
{
public:
    GeneratorModel();
    ~GeneratorModel() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    /// Cycle time in seconds at a level; one variable, the level.
    const Framework::IEquation* RateEquation() const { return _rateEquation.get(); }

    /// Income of one batch at a level.
    const Framework::IEquation* PowerEquation() const { return _powerEquation.get(); }

    /// Price of a purchase: [level, levels bought].
    const Framework::IEquation* UpgradeCostEquation() const { return _upgradeCostEquation.get(); }

    /// Levels an amount buys: [level, money].
    const Framework::IEquation* MaxLevelsUpgradeEquation() const { return _maxLevelsUpgradeEquation.get(); }

    /// Null when the floor never collects by itself.
    Framework::ICondition* AutoCollectCondition() const { return _autoCollectCondition.get(); }

    const std::vector<FishModel*>& GeneralImprovesFishes() const { return _generalImprovesFishes; }

    /// The localisation term of the floor's name: "Generator_<Key>_Name".
    std::string NameTerm() const;
    /// A new runtime generator for this floor; the model keeps observing it until it goes.
    std::unique_ptr<Generator> GetController();

    /// The live generator, or null when none exists.
    Generator* Controller() const { return _controller; }

    /// The fish for a general-improvement level: entry (level + 1) mod count; null when the
    /// list is empty.
    FishModel* GetFish(int improveLevel) const;

    /// For code-built floors (tests, tools).
    void SetEquations(
        std::unique_ptr<Framework::IEquation> rate, std::unique_ptr<Framework::IEquation> power,
        std::unique_ptr<Framework::IEquation> upgradeCost, std::unique_ptr<Framework::IEquation> maxLevels);
    void SetAutoCollectCondition(std::unique_ptr<Framework::ICondition> condition);

    /// Design-time read-outs for balancing: income per second, price and payback time at a level.
    double DebugIncomePerSecond(uint32_t level) const;
    double DebugPurchaseCost(uint32_t level) const;
    double DebugPurchaseTime(uint32_t level, float powerMultiplier) const;

private:
    friend class Generator;
    void ForgetController(const Generator* generator);

    std::unique_ptr<Framework::IEquation> _rateEquation;
    std::unique_ptr<Framework::IEquation> _powerEquation;
    std::unique_ptr<Framework::IEquation> _upgradeCostEquation;
    std::unique_ptr<Framework::IEquation> _maxLevelsUpgradeEquation;
    std::unique_ptr<Framework::ICondition> _autoCollectCondition;
    Generator* _controller = nullptr;
    std::vector<FishModel*> _generalImprovesFishes;
};

} // namespace Economy::Generators
