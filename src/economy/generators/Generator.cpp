/*
 * Runs one floor of the tower: its level, cycle time, batch size, upgrade price and the countdown
 * that turns cycles into currency. A rate here is seconds per cycle, so a smaller rate means a
 * faster floor. Current values and those of the next purchase are kept side by side, and a
 * purchase moves the pending ones into place before working out the next. Milestone multipliers
 * must be set before the rate, and the rate before the power, because power makes up for a capped
 * rate. Setup comes before anything that reads Settings(), and Init once the rates are known.
 */
#include "economy/generators/Generator.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomyPersistenceManager.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsPersistenceManager.h"
#include "economy/generators/GeneratorsProgression.h"
#include "economy/generators/GeneratorsSaveData.h"
#include "economy/generators/GeneratorsSettings.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"

#include <algorithm>
#include <cmath>

namespace Economy::Generators {

namespace {
constexpr std::string_view kLogClass = "Generator";

// Evaluates a curve of one variable. Callers choose the fallback for a missing curve: 0 for base
// rate and power, 1 for milestones, where it means no change.
double Eval(const Framework::IEquation* equation, double x, double fallback)
{
    if (equation == nullptr)
    {
        return fallback;
    }
    const double vars[1] = {x};
    return equation->Calc(vars);
}

uint32_t AddLevels(uint32_t level, uint32_t levels)
{
    // Compares with the room left rather than adding first, so the sum cannot wrap: 5 levels from
    // kNoLevel - 3 give kNoLevel.
    return levels > kNoLevel - level ? kNoLevel : level + levels;
}

bool IsUsableFactor(double factor)
{
    // Zero is refused as well as negative and non-finite factors, because multipliers are later
    // divided by and a zero could never be undone.
    return std::isfinite(factor) && factor > 0.0;
}
} // namespace

Generator::Generator(GeneratorModel& model)
    : _model(&model)
{ }

Generator::~Generator()
{
    // Dispose drops the subscriptions whose handlers capture this object, before its members go.
    Dispose();
    if (_model != nullptr)
    {
        _model->ForgetController(this);
    }
}

void Generator::Setup(GeneratorsModule& context, int index)
{
    _context = &context;
    _index = index;
}

void Generator::SetData(const GeneratorData& data)
{
    // Takes over the saved state only; rate, power and price are not recalculated here, and no
    // level event is raised.
    _level = data._level;
    float countdown = data._nextGenerationTimeLeft;
    if (!std::isfinite(countdown) || countdown < 0.0f)
    {
        Framework::Log::Warn(
            kLogClass, "{0}: the saved countdown {1} is not usable; it starts at 0", _model->Key(), countdown);
        countdown = 0.0f;
    }
    _nextGenerationTimeLeft = countdown;
    _powerPerSecondDirty = true;
}

// ---- Settings and equations ----

const GeneratorsSettings& Generator::Settings() const
{
    // Needs Setup to have run: unlike the global multipliers below, it does not check for a
    // missing context.
    return _context->Settings();
}

float Generator::GlobalRateMultiplier() const
{
    const GeneratorsProgression* progression = _context != nullptr ? _context->Progression() : nullptr;
    return progression != nullptr ? progression->GlobalRateMultiplier() : 1.0f;
}

double Generator::GlobalPowerMultiplier() const
{
    const GeneratorsProgression* progression = _context != nullptr ? _context->Progression() : nullptr;
    return progression != nullptr ? static_cast<double>(progression->GlobalPowerMultiplier()) : 1.0;
}

double Generator::RateAt(uint32_t level) const
{
    return Eval(_model->RateEquation(), level, 0.0);
}

double Generator::PowerAt(uint32_t level) const
{
    return Eval(_model->PowerEquation(), level, 0.0);
}

double Generator::PowerMilestoneAt(uint32_t level) const
{
    return Eval(Settings().PowerMultiplierEquation(), level, 1.0);
}

float Generator::RateMilestoneAt(uint32_t level) const
{
    return static_cast<float>(Eval(Settings().RateMultiplierEquation(), level, 1.0));
}

uint32_t Generator::PendingLevel() const
{
    // A non-zero `_stepOverride` replaces the chosen purchase step; SetLevel uses it briefly to
    // price a jump of another size.
    return AddLevels(_level, _stepOverride != 0 ? _stepOverride : NextUpgradeLevels());
}

namespace {
uint32_t ScanLast(uint32_t last)
{
    // Bounds the milestone loops, which call an equation for each level; milestones beyond the
    // limit are not seen.
    return std::min(last, GeneratorsSettings::kMilestoneScanLimit);
}
} // namespace

// ---- Properties ----

bool Generator::RateNotOverflows() const
{
    // True while the cycle is still longer than the limit. At or below it the floor counts as
    // capped and runs at the constant rate.
    return _rate > Settings().MaxRate();
}

bool Generator::NextLevelRateNotOverflows() const
{
    return _nextLevelRate > Settings().MaxRate();
}

float Generator::ActualRate() const
{
    return RateNotOverflows() ? _rate : Settings().ConstantRate();
}

float Generator::ActualNextLevelRate() const
{
    return NextLevelRateNotOverflows() ? _nextLevelRate : Settings().ConstantRate();
}

double Generator::PowerPerSecond()
{
    if (_powerPerSecondDirty)
    {
        const float rate = ActualRate();
        // The negated comparison also catches a NaN rate. A floor not yet bought earns nothing,
        // whatever its power holds.
        _powerPerSecond = (_level == 0 || !(rate > 0.0f)) ? 0.0 : _power / static_cast<double>(rate);
        if (!std::isfinite(_powerPerSecond))
        {
            _powerPerSecond = 0.0;
        }
        _powerPerSecondDirty = false;
    }
    return _powerPerSecond;
}

void Generator::SetRate(float value)
{
    if (value == _rate)
    {
        return;
    }
    _rate = value;
    // Only a real change gets here, so setting the same rate again does not make the tower add up
    // its income anew.
    MarkIncomeChanged();
}

void Generator::SetPower(double value)
{
    if (value == _power)
    {
        return;
    }
    _power = value;
    MarkIncomeChanged();
}

void Generator::MarkIncomeChanged()
{
    // Two caches depend on rate and power: this floor's income per second and the tower's total.
    // Both are only marked here and worked out when next asked for.
    _powerPerSecondDirty = true;
    if (_context != nullptr && _context->Controller() != nullptr)
    {
        _context->Controller()->SetPowerPerSecondDirty();
    }
}

void Generator::SetNextGenerationTimeLeft(float value)
{
    if (value == _nextGenerationTimeLeft)
    {
        return;
    }
    _nextGenerationTimeLeft = value;
    // A capped floor changes its countdown without raising the event.
    if (RateNotOverflows())
    {
        _onNextCollectTimeChange.Raise();
    }
}

void Generator::SetNextUpgradeLevels(uint32_t levels)
{
    // A step of 0 would make the pending level equal the current one, so 1 is the least.
    levels = std::max<uint32_t>(levels, 1);
    if (levels == _nextUpgradeLevels)
    {
        return;
    }
    _nextUpgradeLevels = levels;
    // At level 0 only the number is stored: nothing is repriced and no event is raised.
    if (_level != 0)
    {
        SetNextLevelValues();
        _onNextUpgradeLevelsChange.Raise();
    }
}

// ---- Rate and power ----

void Generator::SetRate(bool adjustCountdown)
{
    // Zero stands for "not worked out yet": the rate then comes from the current level. Otherwise
    // the pending rate, already calculated for the level just reached, is taken over as it is.
    if (_nextLevelRate == 0.0f)
    {
        _nextLevelRate = (_rateMultiplier * static_cast<float>(RateAt(_level))) * GlobalRateMultiplier();
    }
    if (adjustCountdown)
    {
        // The running cycle keeps its progress when its length changes. With 4 s left of a 10 s
        // cycle and a new cycle of 5 s, 5 / 10 * 4 leaves 2 s.
        const float countdown = _nextGenerationTimeLeft;
        if (countdown > 0.0f)
        {
            const float r = _rate;
            if (NextLevelRateNotOverflows())
            {
                if (_nextLevelRate != r)
                {
                    SetNextGenerationTimeLeft(r > 0.0f ? (_nextLevelRate / r) * countdown : _nextLevelRate);
                }
            }
            else if (RateNotOverflows())
            {
                // The floor becomes capped with this change, so the countdown is scaled to the
                // constant rate. If it was capped already, the cycle length does not change and
                // neither does the countdown.
                const float constant = Settings().ConstantRate();
                SetNextGenerationTimeLeft(r > 0.0f ? countdown * (constant / r) : constant);
            }
        }
        else if (_level == 1)
        {
            // The first cycle of a new floor runs at the cycle time it will use.
            SetNextGenerationTimeLeft(ActualNextLevelRate());
        }
    }
    // Comes after the countdown step, which needs the old `_rate`, and before SetNextLevelRate
    // overwrites the pending value. The float argument selects the plain setter, not this method.
    SetRate(_nextLevelRate);
    SetNextLevelRate();
    SetRatePowerCompensation();
    SetNextLevelRatePowerCompensation();
}

void Generator::SetNextLevelRate()
{
    // Combines the multiplier already earned with the milestones between here and the pending
    // level, so SetNextLevelRateMultiplier must have run for the same step.
    _nextLevelRate = ((_rateMultiplier * static_cast<float>(RateAt(PendingLevel()))) * NextLevelRateMultiplier())
        * GlobalRateMultiplier();
}

void Generator::SetRatePowerCompensation()
{
    // A capped floor cycles at the constant rate and its batch grows in proportion, so its income
    // per second stays what the uncapped cycle would give. Uncapped, there is nothing to make up.
    _ratePowerMultiplier = (!RateNotOverflows() && _rate > 0.0f) ? Settings().ConstantRate() / _rate : 1.0f;
}

void Generator::SetNextLevelRatePowerCompensation()
{
    _nextLevelRatePowerMultiplier =
        (!NextLevelRateNotOverflows() && _nextLevelRate > 0.0f) ? Settings().ConstantRate() / _nextLevelRate : 1.0f;
}

void Generator::SetPower()
{
    // Rebuilds the power from the curve and every factor, so SetRatePowerCompensation must already
    // reflect the current rate.
    SetPower(
        ((PowerAt(_level) * _powerMultiplier) * static_cast<double>(_ratePowerMultiplier)) * GlobalPowerMultiplier());
    SetNextLevelPower();
}

void Generator::SetNextLevelPower()
{
    _nextLevelPower = (((PowerAt(PendingLevel()) * _powerMultiplier) * NextLevelPowerMultiplier())
                       * static_cast<double>(_nextLevelRatePowerMultiplier))
        * GlobalPowerMultiplier();
}

void Generator::SetUpgradeCost()
{
    const Framework::IEquation* equation = _model->UpgradeCostEquation();
    if (equation == nullptr)
    {
        _upgradeCost = 0.0;
        return;
    }
    // The curve takes the current level and the number of levels to buy; a floor at level 0 is
    // priced for one level, whatever step is chosen.
    const double vars[2] = {static_cast<double>(_level), static_cast<double>(_level != 0 ? _nextUpgradeLevels : 1)};
    _upgradeCost = equation->Calc(vars) * static_cast<double>(_upgradeCostMultiplier);
}

// ---- Milestones ----

void Generator::SetPowerMultiplier()
{
    // Multiplies all milestones up to the current level and notes the first one above it. At level
    // 30, with x2 at 10, x3 at 25 and x2 at 50 of 100, the multiplier is 6 and the next milestone
    // is {50, 2}. Starting from 1 drops factors added by ImprovePowerMultiplier.
    const uint32_t last = ScanLast(Settings().LastPowerMultiplierLevel());
    _powerMultiplier = 1.0;
    uint64_t k = 0;
    bool stopped = false;
    for (; k <= last; k++)
    {
        const double a = PowerMilestoneAt(static_cast<uint32_t>(k));
        if (a == 1.0)
        {
            continue;
        }
        if (k > _level)
        {
            _nextPowerMultiplier = {static_cast<uint32_t>(k), a};
            stopped = true;
            break;
        }
        _powerMultiplierLevel = static_cast<uint32_t>(k);
        _powerMultiplier = a * _powerMultiplier;
    }
    if (!stopped || k >= last)
    {
        _nextPowerMultiplier = {kNoLevel, 1.0};
    }
}

void Generator::SetRateMultiplier()
{
    // The same scan as for power, on the cycle-time curve: factors below 1 shorten the cycle.
    const uint32_t last = ScanLast(Settings().LastRateMultiplierLevel());
    _rateMultiplier = 1.0f;
    uint64_t k = 0;
    bool stopped = false;
    for (; k <= last; k++)
    {
        const float a = RateMilestoneAt(static_cast<uint32_t>(k));
        if (a == 1.0f)
        {
            continue;
        }
        if (k > _level)
        {
            _nextRateMultiplier = {static_cast<uint32_t>(k), a};
            stopped = true;
            break;
        }
        _rateMultiplierLevel = static_cast<uint32_t>(k);
        _rateMultiplier = a * _rateMultiplier;
    }
    if (!stopped || k >= last)
    {
        _nextRateMultiplier = {kNoLevel, 1.0f};
    }
}

void Generator::SetNextLevelPowerMultiplier()
{
    // Covers only the levels the next purchase would add: going from 24 to 25 with x2 at 25 gives
    // {25, 2}, and a step that crosses none gives {kNoLevel, 1}.
    const uint64_t end = std::min<uint64_t>(PendingLevel(), ScanLast(Settings().LastPowerMultiplierLevel()));
    double product = 1.0;
    uint32_t lastLevel = kNoLevel;
    // The 64-bit counter keeps level + 1 from wrapping to 0 at the top of the 32-bit range.
    for (uint64_t i = static_cast<uint64_t>(_level) + 1; i <= end; i++)
    {
        const double a = PowerMilestoneAt(static_cast<uint32_t>(i));
        if (a != 1.0)
        {
            product *= a;
            lastLevel = static_cast<uint32_t>(i);
        }
    }
    _nextLevelPowerMultiplier = {lastLevel, product};
}

void Generator::SetNextLevelRateMultiplier()
{
    const uint64_t end = std::min<uint64_t>(PendingLevel(), ScanLast(Settings().LastRateMultiplierLevel()));
    float product = 1.0f;
    uint32_t lastLevel = kNoLevel;
    for (uint64_t i = static_cast<uint64_t>(_level) + 1; i <= end; i++)
    {
        const float a = RateMilestoneAt(static_cast<uint32_t>(i));
        if (a != 1.0f)
        {
            product *= a;
            lastLevel = static_cast<uint32_t>(i);
        }
    }
    _nextLevelRateMultiplier = {lastLevel, product};
}

void Generator::UpgradeNextLevelPowerMultiplier()
{
    // One walk finds both the next milestone and the product the next purchase would earn. From
    // level 10 to a pending 60, with x2 at 25, x3 at 50 and x2 at 100 of 200, the next milestone
    // is {25, 2} and the pending product is {50, 6}; the walk stops at 100.
    const uint32_t last = ScanLast(Settings().LastPowerMultiplierLevel());
    const uint64_t pending = PendingLevel();
    double product = 1.0;
    uint32_t remembered = kNoLevel;
    bool found = false;
    uint64_t k = static_cast<uint64_t>(_level) + 1;
    for (; k <= last; k++)
    {
        const double a = PowerMilestoneAt(static_cast<uint32_t>(k));
        if (a == 1.0)
        {
            continue;
        }
        if (!found)
        {
            _nextPowerMultiplier = {static_cast<uint32_t>(k), a};
            found = true;
        }
        if (k > pending)
        {
            break;
        }
        product *= a;
        remembered = static_cast<uint32_t>(k);
    }
    _nextLevelPowerMultiplier = {remembered, product};
    if (k >= last)
    {
        _nextPowerMultiplier = {kNoLevel, 1.0};
    }
}

void Generator::UpgradeNextLevelRateMultiplier()
{
    const uint32_t last = ScanLast(Settings().LastRateMultiplierLevel());
    const uint64_t pending = PendingLevel();
    float product = 1.0f;
    uint32_t remembered = kNoLevel;
    bool found = false;
    uint64_t k = static_cast<uint64_t>(_level) + 1;
    for (; k <= last; k++)
    {
        const float a = RateMilestoneAt(static_cast<uint32_t>(k));
        if (a == 1.0f)
        {
            continue;
        }
        if (!found)
        {
            _nextRateMultiplier = {static_cast<uint32_t>(k), a};
            found = true;
        }
        if (k > pending)
        {
            break;
        }
        product *= a;
        remembered = static_cast<uint32_t>(k);
    }
    _nextLevelRateMultiplier = {remembered, product};
    if (k >= last)
    {
        _nextRateMultiplier = {kNoLevel, 1.0f};
    }
}

void Generator::UpgradePowerMultiplier()
{
    // Copied first, because the rescan below overwrites the field with the milestones of the
    // following step.
    const auto crossed = _nextLevelPowerMultiplier;
    if (crossed.second == 1.0)
    {
        // Even when no milestone was crossed the level has moved, so the pending range must be
        // scanned again.
        UpgradeNextLevelPowerMultiplier();
        return;
    }
    _powerMultiplierLevel = crossed.first;
    _powerMultiplier = crossed.second * _powerMultiplier;
    UpgradeNextLevelPowerMultiplier();
    // Within SetLevel this is raised before the new power is set: handlers see the new level and
    // multiplier but still the old `_power`.
    _onLevelPowerMultiplierChange.Raise();
}

void Generator::UpgradeRateMultiplier()
{
    // Must run after `_level` has changed and before SetRate, whose pending rate is built on the
    // multiplier updated here.
    const auto crossed = _nextLevelRateMultiplier;
    if (crossed.second == 1.0f)
    {
        UpgradeNextLevelRateMultiplier();
        return;
    }
    _rateMultiplierLevel = crossed.first;
    _rateMultiplier = crossed.second * _rateMultiplier;
    UpgradeNextLevelRateMultiplier();
    _onLevelRateMultiplierChange.Raise();
}

void Generator::SetNextLevelValues()
{
    // Refreshes every pending value after the purchase step changes and leaves the current ones
    // alone. Multiplier, rate, compensation and power follow in that order because each feeds a
    // later one.
    SetUpgradeCost();
    SetNextLevelRateMultiplier();
    SetNextLevelRate();
    SetNextLevelRatePowerCompensation();
    SetNextLevelPowerMultiplier();
    SetNextLevelPower();
}

void Generator::SetProgressionValues()
{
    // Multipliers are scanned first, as SetRate and SetPower read them both for the current and
    // for the pending level.
    SetPowerMultiplier();
    SetRateMultiplier();
    SetNextLevelRateMultiplier();
    SetNextLevelPowerMultiplier();
    SetRate(false);
    SetPower();
    SetUpgradeCost();
    _powerPerSecondDirty = true;
}

// ---- Level change and purchases ----

void Generator::SetLevel(uint32_t level)
{
    if (level == _level)
    {
        return;
    }
    const uint32_t previous = _level;
    if (level < previous)
    {
        // Lowering is no purchase: rebuild from the equations, keeping the factors that other
        // features put on the floor (the milestone part is taken out and scanned again).
        const double improvements = _powerMultiplier;
        const float rateImprovements = _rateMultiplier;
        // With `_level` still the old one, these scans give the old milestone product alone. If
        // the multiplier was 12 and the milestones give 6, other features contributed 2; with
        // milestones of 2 at the lower level, the result is 4.
        SetPowerMultiplier();
        SetRateMultiplier();
        const double oldPowerMilestones = _powerMultiplier;
        const float oldRateMilestones = _rateMultiplier;
        _level = level;
        SetPowerMultiplier();
        SetRateMultiplier();
        _powerMultiplier = _powerMultiplier * (improvements / oldPowerMilestones);
        _rateMultiplier = _rateMultiplier * (rateImprovements / oldRateMilestones);
        // Makes SetRate work the rate out from the lowered level instead of taking over the
        // pending rate of the old one.
        _nextLevelRate = 0.0f;
        SetNextLevelRateMultiplier();
        SetNextLevelPowerMultiplier();
        SetRate(false);
        SetPower();
        SetUpgradeCost();
    }
    else
    {
        if (level != PendingLevel())
        {
            // A level set directly rather than bought: price the pending values for the real step.
            _stepOverride = level - previous;
            SetNextLevelRateMultiplier();
            SetNextLevelRate();
            SetNextLevelRatePowerCompensation();
            SetNextLevelPowerMultiplier();
            SetNextLevelPower();
            // Cleared before the upgrade steps below, which look ahead by the ordinary purchase
            // step again.
            _stepOverride = 0;
        }
        _level = level;
        // Milestones crossed by the step become part of the current multipliers before the next
        // pending values are built on them.
        UpgradeRateMultiplier();
        UpgradePowerMultiplier();
        SetRate(true);
        // The pending power was calculated for exactly this level, crossed milestones included, so
        // it is taken over before SetNextLevelPower replaces it.
        SetPower(_nextLevelPower);
        SetNextLevelPower();
        SetUpgradeCost();
    }
    _powerPerSecondDirty = true;
    MarkIncomeChanged();
    // The lowest floor may have moved: the tower-wide milestones apply to current and pending
    // values alike, now that both are those of the new level.
    if (_context != nullptr && _context->Progression() != nullptr)
    {
        _context->Progression()->SetMinLevel();
    }
    _onLevelChange.Raise(level - previous);
}

EPurchaseResult Generator::Upgrade()
{
    // Step and price are copied before anything is raised, so a handler of `_onBeforeUpgrade`
    // cannot change what is paid or how many levels are given.
    const uint32_t levels = NextUpgradeLevels();
    const double cost = _upgradeCost;
    CurrencyController* currency = Settings().PurchaseCurrency();
    if (currency == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0}: the tower has no purchase currency", _model->Key());
        return EPurchaseResult::NoCurrency;
    }
    // A NaN price would pass the comparison with the money held, since every comparison with NaN
    // is false; it has to be refused here.
    if (!std::isfinite(cost) || cost < 0.0)
    {
        Framework::Log::Warn(kLogClass, "{0}: level {1} cannot be priced; nothing bought", _model->Key(), _level);
        return EPurchaseResult::CannotBePriced;
    }
    if (currency->FrameCurrencyValue() < cost)
    {
        Framework::Log::Warn(
            kLogClass,
            "{0}: {1} levels cost {2}, more than the {3} held; nothing bought",
            _model->Key(),
            levels,
            cost,
            currency->FrameCurrencyValue());
        return EPurchaseResult::NotEnoughCurrency;
    }
    _onBeforeUpgrade.Raise(levels, cost);
    currency->Substract(cost);
    SetLevel(AddLevels(_level, levels));
    // Requested after both the payment and the level change, so the saves ask for the finished
    // purchase.
    RequestSaves();
    return EPurchaseResult::Bought;
}

void Generator::RequestSaves()
{
    if (_context != nullptr && _context->Persistence() != nullptr)
    {
        _context->Persistence()->WaitAndSaveAsync();
    }
    if (const CurrencyController* currency = Settings().PurchaseCurrency())
    {
        currency->RequestSave(ESaveTiming::Debounced);
    }
}

void Generator::Store()
{
    // Holds the batch back from the currency until Collect. While it waits, Tick stands still.
    _currencyStored = _power;
    _onCurrencyStore.Raise();
}

void Generator::Collect()
{
    if (_currencyStored == 0.0)
    {
        // Nothing is waiting: a tap mid-cycle must not push the next batch a cycle further.
        return;
    }
    const double amount = _currencyStored;
    // Emptied before the currency and the event are touched, so a handler that calls Collect again
    // finds nothing to pay twice.
    _currencyStored = 0.0;
    CurrencyController* currency = Settings().CollectCurrency();
    if (currency != nullptr && std::isfinite(amount))
    {
        currency->Add(amount);
    }
    else if (!std::isfinite(amount))
    {
        Framework::Log::Warn(kLogClass, "{0}: a batch of {1} is not paid", _model->Key(), amount);
    }
    _onCurrencyCollect.Raise(amount);
    // Adds a full cycle to whatever is left, normally 0, and so starts the next one.
    SetNextGenerationTimeLeft(ActualRate() + _nextGenerationTimeLeft);
    // Coins collected by hand are not paid back as offline income: a crash must not lose them.
    // (What a floor collects by itself is, from the tower's saved timestamp.)
    if (!_autoCollect && currency != nullptr && currency->Context() != nullptr
        && currency->Context()->Persistence() != nullptr)
    {
        currency->Context()->Persistence()->WaitAndSaveAsync();
    }
}

void Generator::Tick(float deltaTime)
{
    // A floor that is not bought, or has a batch waiting, does not count down.
    if (_level == 0 || _currencyStored != 0.0)
    {
        return;
    }
    const float countdown = _nextGenerationTimeLeft;
    // The subtraction stops at 0, so one tick finishes at most one batch: 0.2 s left and a frame
    // of 3 s give 0 and a single Store.
    SetNextGenerationTimeLeft(countdown - std::min(deltaTime, countdown));
    if (_nextGenerationTimeLeft <= 0.0f)
    {
        Store();
        if (_autoCollect)
        {
            Collect();
        }
    }
}

// ---- Start, offline and auto-collect ----

void Generator::Init(float offlineSeconds)
{
    // Known only now that the rates are set: no countdown is longer than the floor's cycle, or
    // a damaged one would keep the floor waiting for ever.
    if (const float cycle = ActualRate(); cycle > 0.0f && _nextGenerationTimeLeft > cycle)
    {
        Framework::Log::Warn(
            kLogClass,
            "{0}: the saved countdown {1} is longer than the cycle of {2} s; it starts at the cycle",
            _model->Key(),
            _nextGenerationTimeLeft,
            cycle);
        _nextGenerationTimeLeft = cycle;
    }
    // Must come before AdvanceOffline, which treats a floor that collects by itself differently.
    StartAutoCollect();
    AdvanceOffline(offlineSeconds);
    if (_context != nullptr && _context->Progression() != nullptr)
    {
        GeneratorsProgression& progression = *_context->Progression();
        // From here on, changes of the tower-wide factors are multiplied into the current values;
        // SetRate and SetPower read the full factors themselves whenever they rebuild.
        _globalPowerSubscription = progression.OnGlobalLevelPowerMultipliersChange().Subscribe(
            [this](float factor) { MultiplyPower(static_cast<double>(factor)); });
        _globalRateSubscription =
            progression.OnGlobalLevelRateMultipliersChange().Subscribe([this](float factor) { MultiplyRate(factor); });
    }
}

void Generator::AdvanceOffline(float seconds)
{
    // A batch already waiting keeps the floor still while away, just as it does in Tick.
    if (_level == 0 || _currencyStored != 0.0 || !(seconds > 0.0f) || !std::isfinite(seconds))
    {
        return;
    }
    const float left = _nextGenerationTimeLeft - seconds;
    if (left > 0.0f)
    {
        _nextGenerationTimeLeft = left;
        return;
    }
    const float rate = ActualRate();
    if (!(rate > 0.0f))
    {
        _nextGenerationTimeLeft = 0.0f;
        return;
    }
    if (_autoCollect)
    {
        // The batches that finished away are paid by the offline income; the running cycle keeps
        // its phase: what is left of it after the last batch finished.
        const float sinceLastBatch = std::fmod(-left, rate);
        SetNextGenerationTimeLeft(rate - sinceLastBatch);
    }
    else
    {
        // Without auto-collect only one batch can wait, however long the absence was.
        SetNextGenerationTimeLeft(0.0f);
        Store();
    }
}

void Generator::StartAutoCollect()
{
    // Also returns while a condition is already being watched, so a second call does not subscribe
    // twice.
    if (_autoCollect || _autoCollectConditionController)
    {
        return;
    }
    Framework::ICondition* condition = _model->AutoCollectCondition();
    if (condition == nullptr)
    {
        return;
    }
    auto controller = condition->GetController();
    if (!controller)
    {
        return;
    }
    // A true result means the condition already holds: auto-collect is on at once, with no
    // watching and without raising `_onAutoCollect`.
    if (controller->Start())
    {
        _autoCollect = true;
        controller->Dispose();
        return;
    }
    _autoCollectConditionController = std::move(controller);
    _autoCollectSubscription = _autoCollectConditionController->OnComplete().Subscribe(
        [this](Framework::IConditionController& /*completed*/) { AutoCollectCompleted(); });
}

void Generator::AutoCollectCompleted()
{
    if (_autoCollect)
    {
        return;
    }
    _autoCollectSubscription.Reset();
    // Set before anything is disposed or raised, so a repeated completion returns at the top.
    _autoCollect = true;
    if (_autoCollectConditionController)
    {
        // The controller is raising this event: dispose it now, free it once it has returned.
        _autoCollectConditionController->Dispose();
        _retiredConditionController = std::move(_autoCollectConditionController);
        if (Platform::Engine::HasCurrent())
        {
            Platform::Engine::Current().GetScheduler().NextFrame(
                [retired = std::make_shared<std::unique_ptr<Framework::IConditionController>>(
                     std::move(_retiredConditionController))]() { retired->reset(); });
        }
    }
    _onAutoCollect.Raise(*this);
    // A batch that was waiting for a tap is paid now; otherwise Tick would stay stopped on it.
    if (_currencyStored != 0.0)
    {
        Collect();
    }
}

// ---- Affordable levels ----

uint32_t Generator::GetMaxUpgradeLevels(double money) const
{
    const Framework::IEquation* equation = _model->MaxLevelsUpgradeEquation();
    if (equation == nullptr || !std::isfinite(_upgradeCost))
    {
        return 0;
    }
    // The curve prices levels before the floor's cost factor; a discount buys more.
    if (_upgradeCostMultiplier > 0.0f)
    {
        // For example, 100 held at a factor of 0.5 buys as much as 200 at the undiscounted prices.
        money /= static_cast<double>(_upgradeCostMultiplier);
    }
    const double vars[2] = {static_cast<double>(_level), money};
    const double count = std::trunc(equation->Calc(vars));
    // Written as a negation so that a NaN result also gives 0.
    if (!(count >= 1.0))
    {
        return 0;
    }
    const uint32_t room = kNoLevel - _level;
    // Limits the count to the levels left below kNoLevel before the cast, which would be undefined
    // for a double out of range.
    return count >= static_cast<double>(room) ? room : static_cast<uint32_t>(count);
}

uint32_t Generator::GetNextUpgradeLevels(double money) const
{
    const uint32_t count = GetMaxUpgradeLevels(money);
    if (count == 0)
    {
        return 0;
    }
    const uint64_t last =
        std::max(ScanLast(Settings().LastPowerMultiplierLevel()), ScanLast(Settings().LastRateMultiplierLevel()));
    // Finds the smallest purchase that reaches a power or rate milestone. From level 20 with 12
    // levels affordable, a milestone at 25 gives 5; if the nearest is at 40, all 12 are returned.
    for (uint32_t i = 1; i <= count; i++)
    {
        const uint64_t level = static_cast<uint64_t>(_level) + i;
        if (level > last)
        {
            break;
        }
        const double power = Eval(Settings().PowerMultiplierEquation(), static_cast<double>(level), 1.0);
        const double rate = Eval(Settings().RateMultiplierEquation(), static_cast<double>(level), 1.0);
        if (power != 1.0 || rate != 1.0)
        {
            return i;
        }
    }
    return count;
}

// ---- Income ----

double Generator::GetPowerPerSecond(bool discardTemporary)
{
    const double perSecond = PowerPerSecond();
    // Power already contains the temporary factor, so dividing by it gives the lasting income. The
    // call is not const because PowerPerSecond may refresh its cache.
    return discardTemporary && _powerTemporaryMultiplier > 0.0 ? perSecond / _powerTemporaryMultiplier : perSecond;
}

double Generator::GetNextLevelPowerPerSecond(bool discardTemporary) const
{
    // Uses the capped rate, matching the compensation already included in the pending power.
    const float rate = ActualNextLevelRate();
    double perSecond = rate > 0.0f ? _nextLevelPower / static_cast<double>(rate) : 0.0;
    if (discardTemporary && _powerTemporaryMultiplier > 0.0)
    {
        perSecond /= _powerTemporaryMultiplier;
    }
    return std::isfinite(perSecond) ? perSecond : 0.0;
}

namespace {
/// Whole batches, bounded so that no count overflows.
double Batches(double cycles)
{
    return std::floor(std::min(cycles, 2147483647.0));
}
} // namespace

double Generator::GetTimeGeneration(float timeElapsed) const
{
    const float rate = ActualRate();
    if (!_autoCollect || !(timeElapsed > 0.0f) || !(rate > 0.0f) || _powerTemporaryMultiplier <= 0.0)
    {
        return 0.0;
    }
    // Only whole cycles count: 25 s at a cycle of 10 s pays 2 batches. The temporary factor is
    // divided out.
    const double income = Batches(static_cast<double>(timeElapsed / rate)) * _power / _powerTemporaryMultiplier;
    return std::isfinite(income) ? income : 0.0;
}

double Generator::GetOfflineGeneration(float elapsed, float countdown) const
{
    const float rate = ActualRate();
    if (!_autoCollect || _level == 0 || !(elapsed > 0.0f) || !(rate > 0.0f) || _powerTemporaryMultiplier <= 0.0)
    {
        return 0.0;
    }
    // The countdown is passed in because AdvanceOffline changes the floor's own; an unusable one
    // counts as 0.
    const double first = std::isfinite(countdown) && countdown > 0.0f ? static_cast<double>(countdown) : 0.0;
    if (static_cast<double>(elapsed) < first)
    {
        return 0.0;
    }
    // The first batch ends with the countdown and the others follow a full cycle apart: 25 s away
    // with 5 s left and a cycle of 10 s gives (25 - 5) / 10 = 2, plus 1, so 3 batches.
    const double batches = Batches((static_cast<double>(elapsed) - first) / static_cast<double>(rate)) + 1.0;
    const double income = batches * _power / _powerTemporaryMultiplier;
    return std::isfinite(income) ? income : 0.0;
}

// ---- Multipliers ----

void Generator::ImprovePowerMultiplier(double m, bool isTemporary)
{
    if (!IsUsableFactor(m))
    {
        Framework::Log::Warn(kLogClass, "{0}: an income factor of {1} is ignored", _model->Key(), m);
        return;
    }
    // The factor goes into both the multiplier and, through MultiplyPower, the finished power, so
    // a later rebuild by SetPower agrees with the value shown now.
    _powerMultiplier *= m;
    if (isTemporary)
    {
        // The temporary share is tracked beside the full multiplier, so that income forecasts can
        // divide it out.
        _powerTemporaryMultiplier *= m;
    }
    MultiplyPower(m);
}

void Generator::DecreasePowerMultiplier(double d, bool isTemporary)
{
    if (!IsUsableFactor(d))
    {
        Framework::Log::Warn(kLogClass, "{0}: an income divisor of {1} is ignored", _model->Key(), d);
        return;
    }
    _powerMultiplier /= d;
    if (isTemporary)
    {
        _powerTemporaryMultiplier /= d;
    }
    // Undoes an earlier improvement by the same factor: 2 taken back multiplies the power by 0.5.
    MultiplyPower(1.0 / d);
}

void Generator::ImproveRateMultiplier(float m, bool isTemporary)
{
    if (!IsUsableFactor(static_cast<double>(m)))
    {
        Framework::Log::Warn(kLogClass, "{0}: a cycle-time factor of {1} is ignored", _model->Key(), m);
        return;
    }
    // Factors below 1 speed the floor up, since they shorten the cycle.
    _rateMultiplier *= m;
    if (isTemporary)
    {
        _rateTemporaryMultiplier *= m;
    }
    MultiplyRate(m);
}

void Generator::ImproveUpgradeCostMultiplier(float m, bool isTemporary)
{
    if (!IsUsableFactor(static_cast<double>(m)))
    {
        Framework::Log::Warn(kLogClass, "{0}: a price factor of {1} is ignored", _model->Key(), m);
        return;
    }
    _upgradeCostMultiplier *= m;
    if (isTemporary)
    {
        _upgradeCostTemporaryMultiplier *= m;
    }
    MultiplyUpgradeCost(m);
}

void Generator::MultiplyPower(double m)
{
    if (m == 1.0)
    {
        return;
    }
    SetPower(_power * m);
    // Scaled along with the current power, because the next SetLevel takes the pending value over
    // as it is.
    _nextLevelPower *= m;
    _onPowerMultiplierChange.Raise();
}

void Generator::MultiplyRate(float m)
{
    if (m == 1.0f)
    {
        return;
    }
    SetRate(_rate * m);
    const Framework::ModulesManager* manager = _context != nullptr ? _context->GetModulesManager() : nullptr;
    // Until the modules are loaded the countdown keeps its value, and only the rate is scaled.
    if (manager != nullptr && manager->IsLoaded())
    {
        SetNextGenerationTimeLeft(_nextGenerationTimeLeft * m);
    }
    _nextLevelRate *= m;
    // A new rate can move the floor across the cap, so both compensations are worked out again,
    // and SetPower then applies them.
    SetRatePowerCompensation();
    SetNextLevelRatePowerCompensation();
    SetPower();
    _onRateMultiplierChange.Raise();
}

void Generator::MultiplyUpgradeCost(float m)
{
    if (m == 1.0f)
    {
        return;
    }
    // Scales the ready price directly; `_upgradeCostMultiplier` carries the factor into the next
    // SetUpgradeCost.
    _upgradeCost *= static_cast<double>(m);
    _onUpgradeCostMultiplierChange.Raise();
}

// ---- Lifetime ----

void Generator::Restart()
{
    // Clears the level, the countdown and any waiting batch without raising events; a batch
    // dropped here is not paid.
    _level = 0;
    _nextGenerationTimeLeft = 0.0f;
    _currencyStored = 0.0;
    _powerPerSecondDirty = true;
}

void Generator::Dispose()
{
    _onBeforeUpgrade.Clear();
    _onLevelChange.Clear();
    _onAutoCollect.Clear();
    _onLevelPowerMultiplierChange.Clear();
    _onLevelRateMultiplierChange.Clear();
    _onPowerMultiplierChange.Clear();
    _onRateMultiplierChange.Clear();
    _onUpgradeCostMultiplierChange.Clear();
    _onNextCollectTimeChange.Clear();
    _onNextUpgradeLevelsChange.Clear();
    _onCurrencyCollect.Clear();
    _onCurrencyStore.Clear();
    _globalPowerSubscription.Reset();
    _globalRateSubscription.Reset();
    // Detached before the condition controller is disposed, so nothing it raises on the way out
    // reaches AutoCollectCompleted.
    _autoCollectSubscription.Reset();
    // The controller is gone after the first call, which lets the destructor call Dispose again.
    if (_autoCollectConditionController)
    {
        _autoCollectConditionController->Dispose();
        _autoCollectConditionController.reset();
    }
}

} // namespace Economy::Generators
