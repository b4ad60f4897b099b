/*
 * Tracks the level and next price of one special improvement and applies its mechanic. A `Setup`
 * call fixes the level and price, then `Init` replays the effect of the levels owned, so it must
 * come after `Setup`. A purchase runs from `Upgrade` through `LevelUp` to the mechanic and then to
 * the next price. Replays and purchases share one controller, which lets its running value
 * continue between them.
 */
#include "economy/specialimprovements/SpecialImprovement.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomyPersistenceManager.h"
#include "economy/specialimprovements/SpecialImprovementModel.h"
#include "economy/specialimprovements/SpecialImprovementsModule.h"
#include "economy/specialimprovements/SpecialImprovementsPersistenceManager.h"
#include "economy/specialimprovements/SpecialImprovementsSaveData.h"
#include "economy/specialimprovements/SpecialImprovementsSettings.h"
#include "framework/log/Log.h"

#include <cmath>
#include <limits>
#include <vector>

namespace Economy::SpecialImprovements {

namespace {
constexpr std::string_view kLogClass = "SpecialImprovement";
}

// Both references are kept, so the module and the model must outlive this object. The price stays
// 0 until a `Setup` call computes it, so `Setup` must precede `Upgrade`.
SpecialImprovement::SpecialImprovement(SpecialImprovementsModule& context, SpecialImprovementModel& model)
    : _context(context)
    , _model(model)
{ }

SpecialImprovement::~SpecialImprovement() = default;

void SpecialImprovement::Setup()
{
    // The cost multiplier is left as it is, and the new price includes it.
    _level = 0;
    ComputeNextLevelUpgradeCost();
}

void SpecialImprovement::Setup(const SpecialImprovementData* data)
{
    _level = data != nullptr ? data->_level : 0;
    if (_level < 0)
    {
        Framework::Log::Warn(kLogClass, "{0}: the saved level {1} is read as 0", _model.Key(), _level);
        _level = 0;
    }
    ComputeNextLevelUpgradeCost();
}

void SpecialImprovement::Init()
{
    if (_level > 0)
    {
        // Two arguments mean an exclusive end and a start: level 3 gives {4, 1}, which covers
        // levels 1, 2 and 3. The cast comes before the addition so that the highest int32 level
        // cannot overflow.
        ExecuteMechanic({static_cast<double>(_level) + 1.0, 1.0}, "restored");
    }
}

EPurchaseResult SpecialImprovement::Upgrade()
{
    CurrencyController* currency = _context.Settings().UpgradeCurrency();
    if (currency == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0} has no upgrade currency; it cannot be bought", _model.Key());
        return EPurchaseResult::NoCurrency;
    }
    // Copied so that the amount checked is the amount paid; `LevelUp` overwrites the member.
    const double price = _nextLevelUpgradeCost;
    // Infinity is how `ComputeNextLevelUpgradeCost` marks an unusable price. Testing it before the
    // balance gives the caller the right reason instead of `NotEnoughCurrency`.
    if (!std::isfinite(price))
    {
        Framework::Log::Warn(kLogClass, "{0}: level {1} cannot be priced; nothing bought", _model.Key(), _level + 1);
        return EPurchaseResult::CannotBePriced;
    }
    // The shown amount must cover the price, and so must what is left after the purchases of this
    // frame, which the shown amount does not include yet.
    if (currency->Value() < price || !currency->CanAfford(price))
    {
        return EPurchaseResult::NotEnoughCurrency;
    }
    currency->Substract(price);
    LevelUp();
    // Saves are requested only after both the payment and the level change, so neither request
    // precedes half of the purchase.
    if (SpecialImprovementsPersistenceManager* persistence = _context.Persistence())
    {
        persistence->SaveAsync();
    }
    currency->RequestSave(ESaveTiming::Async);
    return EPurchaseResult::Bought;
}

void SpecialImprovement::LevelUp()
{
    if (_level == std::numeric_limits<int32_t>::max())
    {
        Framework::Log::Warn(kLogClass, "{0} is at the highest level that can be kept", _model.Key());
        return;
    }
    // The level rises first because both later steps read it: going from 2 to 3 executes the
    // mechanic with {3} and then prices level 4 from equation input 3. Pricing comes last so that
    // it includes a multiplier the mechanic may have changed.
    _level++;
    ExecuteMechanic({static_cast<double>(_level)}, "bought");
    ComputeNextLevelUpgradeCost();
}

void SpecialImprovement::ImproveUpgradeCost(float multiplier)
{
    // The multiplier serves later recalculations and the price serves the current one. With a
    // price of 200 and a factor of 0.9, the price becomes 180 at once, and the next level's cost
    // is also scaled by 0.9.
    _purchaseCostMultiplier *= multiplier;
    _nextLevelUpgradeCost *= multiplier;
}

Framework::IActionController* SpecialImprovement::MechanicController()
{
    // Made once and kept, since a new controller would lose the running value. While there is
    // none, a later call asks the model again.
    if (!_mechanicController)
    {
        // The improvement keeps the mechanic its controller acts for, even if the model's is replaced.
        _mechanic = _model.Mechanic();
        if (_mechanic)
        {
            _mechanicController = _mechanic->GetController();
        }
    }
    return _mechanicController.get();
}

void SpecialImprovement::ComputeNextLevelUpgradeCost()
{
    const Framework::IEquation* equation = _model.UpgradeCost().get();
    if (equation == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0} has no cost equation; it cannot be bought", _model.Key());
        _nextLevelUpgradeCost = std::numeric_limits<double>::infinity();
        return;
    }
    // The equation takes the current level, not the one being bought: input 0 prices level 1.
    const double vars[] = {static_cast<double>(_level)};
    const double cost = equation->Calc(vars);
    if (!std::isfinite(cost) || cost < 0.0)
    {
        Framework::Log::Warn(
            kLogClass,
            "{0}: the price {1} of level {2} is not usable; the level cannot be bought",
            _model.Key(),
            cost,
            _level + 1);
        _nextLevelUpgradeCost = std::numeric_limits<double>::infinity();
        return;
    }
    _nextLevelUpgradeCost = cost * static_cast<double>(_purchaseCostMultiplier);
}

void SpecialImprovement::ExecuteMechanic(std::initializer_list<double> args, const char* when)
{
    Framework::IActionController* controller = MechanicController();
    if (controller == nullptr)
    {
        return;
    }
    // The controller takes a span, which needs contiguous storage, so the list is copied into a
    // vector that lives through the call.
    const std::vector<double> values(args);
    if (!controller->Execute(values))
    {
        Framework::Log::Warn(
            kLogClass,
            "{0}: the mechanic of level {1} could not act when {2}; its target is not ready",
            _model.Key(),
            _level,
            when);
    }
}

} // namespace Economy::SpecialImprovements
