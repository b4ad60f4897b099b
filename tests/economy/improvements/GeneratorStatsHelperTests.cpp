/*
 * Checks how the running multipliers of special improvements are gathered into one set of
 * generator modifiers. The helper is a template, so the test supplies small types with just the
 * accessors it calls: a module gives a controller, the controller a list, and each entry a level
 * and a mechanic. Each test fills a module through Add, passes it to Gather and compares the
 * products, with entries sorted by the dynamic type of their mechanic.
 */
#include "economy/improvements/GeneratorStatsHelper.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Economy::Improvements::GeneratorModifiers;
using Economy::Improvements::GeneratorStatsHelper;

namespace {

/// Stand-ins for the four improvement mechanics, with their running multipliers set by the test.
template <typename TValue>
class MechanicStandIn : public Framework::IActionController
{
public:
    explicit MechanicStandIn(TValue multiplier)
        : _currentMultiplier(multiplier)
    { }

    // Required by the interface; it leaves the multiplier alone, so the value given at
    // construction is what the helper sees.
    bool Execute(std::span<const double>) override { return true; }

    TValue CurrentMultiplier() const { return _currentMultiplier; }

private:
    TValue _currentMultiplier;
};

// Left open for derivation, unlike its siblings, so that DerivedIncome can test matching through a
// base class.
class Income : public MechanicStandIn<double>
{
public:
    using MechanicStandIn::MechanicStandIn;
};

class Rate final : public MechanicStandIn<float>
{
public:
    using MechanicStandIn::MechanicStandIn;
};

class Cost final : public MechanicStandIn<float>
{
public:
    using MechanicStandIn::MechanicStandIn;
};

class Offline final : public MechanicStandIn<float>
{
public:
    using MechanicStandIn::MechanicStandIn;
};

class DerivedIncome final : public Income
{
public:
    using Income::Income;
};

// Has the same base as Rate, Cost and Offline but is not passed to the helper, so its multiplier
// must be ignored.
class OtherMechanic final : public MechanicStandIn<float>
{
public:
    using MechanicStandIn::MechanicStandIn;
};

/// A special improvements module as the screens see it: a controller with a list of levelled
/// improvements, each with its mechanic's running controller (or none).
struct SpecialImprovement
{
    int level = 0;
    // May be null: an improvement without a mechanic is a valid entry that contributes nothing.
    std::unique_ptr<Framework::IActionController> mechanic;

    int Level() const { return level; }

    Framework::IActionController* MechanicController() const { return mechanic.get(); }
};

struct SpecialImprovementsController
{
    std::vector<std::unique_ptr<SpecialImprovement>> list;

    const std::vector<std::unique_ptr<SpecialImprovement>>& SpecialImprovements() const { return list; }
};

struct SpecialImprovementsModule
{
    std::unique_ptr<SpecialImprovementsController> controller = std::make_unique<SpecialImprovementsController>();

    SpecialImprovementsController* Controller() const { return controller.get(); }

    // Takes ownership of the mechanic and needs a live controller, so it cannot be called after
    // the controller has been reset.
    void Add(int level, std::unique_ptr<Framework::IActionController> mechanic)
    {
        auto improvement = std::make_unique<SpecialImprovement>();
        improvement->level = level;
        improvement->mechanic = std::move(mechanic);
        controller->list.push_back(std::move(improvement));
    }
};

GeneratorModifiers Gather(const SpecialImprovementsModule& module)
{
    // The order of the type arguments matters: it assigns the mechanics to the power, rate,
    // upgrade cost and offline factors.
    return GeneratorStatsHelper::GetSpecialImprovementsModifiers<Income, Rate, Cost, Offline>(module);
}

TEST(GeneratorStatsHelper, ImprovementsAtLevelZeroOrWithoutAMechanicChangeNothing)
{
    SpecialImprovementsModule module;
    EXPECT_EQ(Gather(module), GeneratorModifiers{});
    module.Add(0, std::make_unique<Income>(5.0));
    // A negative level is treated like zero. The multiplier differs from 1, so applying it by
    // mistake would show.
    module.Add(-1, std::make_unique<Rate>(0.5f));
    module.Add(3, nullptr);
    EXPECT_EQ(Gather(module), GeneratorModifiers{});
    // A module without a controller must give neutral modifiers as well, not a null access.
    module.controller.reset();
    EXPECT_EQ(Gather(module), GeneratorModifiers{});
}

TEST(GeneratorStatsHelper, EachKindOfMechanicMultipliesItsOwnFactor)
{
    SpecialImprovementsModule module;
    module.Add(2, std::make_unique<Income>(2.0));
    // The derived type counts as Income, giving 2 × 1.5 = 3 for power. Levels 2 and 1 do not enter
    // the product; they only have to be above zero.
    module.Add(1, std::make_unique<DerivedIncome>(1.5));
    module.Add(4, std::make_unique<Rate>(0.8f));
    // Two entries of the same kind multiply and do not replace each other: 0.8 × 0.5 = 0.4.
    module.Add(1, std::make_unique<Rate>(0.5f));
    module.Add(1, std::make_unique<Cost>(0.9f));
    module.Add(7, std::make_unique<Offline>(3.0f));
    module.Add(9, std::make_unique<OtherMechanic>(100.0f));
    const GeneratorModifiers modifiers = Gather(module);
    EXPECT_DOUBLE_EQ(modifiers.PowerMultiplier(), 3.0);
    EXPECT_FLOAT_EQ(modifiers.RateMultiplier(), 0.4f);
    EXPECT_FLOAT_EQ(modifiers.UpgradeCostMultiplier(), 0.9f);
    EXPECT_FLOAT_EQ(modifiers.OfflineMultiplier(), 3.0f);
}

} // namespace
