/*
 * Loads one floor's equations, condition and fishes, and creates the runtime generator that works
 * from them. The caller owns that generator, while the model keeps only a bare pointer to it, so
 * each side has to clear the other's pointer when it goes. The debug read-outs combine the same
 * equations without needing a generator.
 */
#include "economy/generators/GeneratorModel.h"

#include "economy/generators/FishModel.h"
#include "economy/generators/Generator.h"
#include "framework/config/ConfigRecords.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"

namespace Economy::Generators {

GeneratorModel::GeneratorModel() = default;

GeneratorModel::~GeneratorModel()
{
    // The generator may live longer than its model; clearing its back pointer keeps it from
    // reaching a destroyed object.
    if (_controller != nullptr)
    {
        _controller->_model = nullptr;
    }
}

void GeneratorModel::Deserialize(const Platform::FieldReader& fields)
{
    _rateEquation = Framework::ConfigRecords::ReadEquation(fields.Child("_rateEquation"));
    _powerEquation = Framework::ConfigRecords::ReadEquation(fields.Child("_powerEquation"));
    _upgradeCostEquation = Framework::ConfigRecords::ReadEquation(fields.Child("_upgradeCostEquation"));
    _maxLevelsUpgradeEquation = Framework::ConfigRecords::ReadEquation(fields.Child("_maxLevelsUpgradeEquation"));
    _autoCollectCondition = Framework::ConfigRecords::ReadCondition(fields.Child("_autoCollectCondition"));
    fields.ReadAssetList("_generalImprovesFishes", _generalImprovesFishes);
    // This only reports: the equations that were read stay in use. The auto-collect condition is
    // left out of the check because a floor may do without one.
    if (!_rateEquation || !_powerEquation || !_upgradeCostEquation || !_maxLevelsUpgradeEquation)
    {
        fields.Error("a generator needs its rate, power, upgrade-cost and max-levels equations; the missing ones "
                     "count as 0");
    }
}

std::string GeneratorModel::NameTerm() const
{
    return "Generator_" + Key() + "_Name";
}

std::unique_ptr<Generator> GeneratorModel::GetController()
{
    auto generator = std::make_unique<Generator>(*this);
    // A second call replaces this pointer, so the model observes the newest generator only.
    _controller = generator.get();
    return generator;
}

void GeneratorModel::ForgetController(const Generator* generator)
{
    // The comparison keeps an older generator that goes away from erasing the pointer to a newer
    // one.
    if (_controller == generator)
    {
        _controller = nullptr;
    }
}

FishModel* GeneratorModel::GetFish(int improveLevel) const
{
    if (_generalImprovesFishes.empty())
    {
        Framework::Log::Error("GeneratorModel", "{0} has no fishes for its general improvements", Key());
        return nullptr;
    }
    const auto count = static_cast<long long>(_generalImprovesFishes.size());
    // With 3 fishes, level 0 gives entry 1, level 1 entry 2 and level 2 wraps to entry 0. The sum
    // is done in long long so that adding 1 to the largest int cannot overflow.
    long long index = (static_cast<long long>(improveLevel) + 1) % count;
    if (index < 0)
    {
        // In C++ the remainder takes the sign of the dividend: level −3 with 3 fishes gives −2,
        // which becomes entry 1 here.
        index += count;
    }
    return _generalImprovesFishes[static_cast<size_t>(index)];
}

void GeneratorModel::SetEquations(
    std::unique_ptr<Framework::IEquation> rate, std::unique_ptr<Framework::IEquation> power,
    std::unique_ptr<Framework::IEquation> upgradeCost, std::unique_ptr<Framework::IEquation> maxLevels)
{
    _rateEquation = std::move(rate);
    _powerEquation = std::move(power);
    _upgradeCostEquation = std::move(upgradeCost);
    _maxLevelsUpgradeEquation = std::move(maxLevels);
}

void GeneratorModel::SetAutoCollectCondition(std::unique_ptr<Framework::ICondition> condition)
{
    _autoCollectCondition = std::move(condition);
}

namespace {
double Eval(const Framework::IEquation* equation, double x)
{
    // Passes the level alone, so a cost equation that takes an optional count prices a single
    // level.
    const double vars[1] = {x};
    return equation != nullptr ? equation->Calc(vars) : 0.0;
}
} // namespace

double GeneratorModel::DebugIncomePerSecond(uint32_t level) const
{
    const double rate = Eval(_rateEquation.get(), level);
    // Batch income divided by cycle seconds: 50 per batch every 2 seconds is 25 per second. A rate
    // that is zero, negative or NaN gives 0 instead of a division.
    return rate > 0.0 ? Eval(_powerEquation.get(), level) / rate : 0.0;
}

double GeneratorModel::DebugPurchaseCost(uint32_t level) const
{
    return Eval(_upgradeCostEquation.get(), level);
}

double GeneratorModel::DebugPurchaseTime(uint32_t level, float powerMultiplier) const
{
    const double income = DebugIncomePerSecond(level) * static_cast<double>(powerMultiplier);
    // Seconds until the income has paid the price: a cost of 500 at 25 per second with a
    // multiplier of 2 takes 10. A floor without income also answers 0, so 0 does not mean an
    // instant payback.
    return income > 0.0 ? DebugPurchaseCost(level) / income : 0.0;
}

} // namespace Economy::Generators
