/*
 * Applies level-based improvements, a longer offline time and a restart to a generators module,
 * and converts the records that describe them to actions and back. A config is read from fields,
 * its Get builds an action that binds the module, and the action's GetController makes the object
 * whose Execute does the work. The four equation-based actions sum their equation over levels,
 * fold the sum into a running value and pass on only the factor between the new and old value.
 * That running value lives in the action controller, so executions build on one another only when
 * they go through the same one.
 */
#include "economy/generators/GeneratorActions.h"

#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/OfflineGeneratorsController.h"
#include "framework/config/RecordReader.h"
#include "framework/equations/EquationVars.h"
#include "framework/log/Log.h"
#include "platform/io/FieldWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace Economy::Generators {

namespace {
constexpr std::string_view kLogClass = "GeneratorActions";

std::unique_ptr<Framework::IEquation> BuildEquation(const Framework::EquationConfig& record, std::string_view context)
{
    // A record with neither type nor data means that no equation was configured. The null returned
    // here is a valid state: the sums and the per-level getters below count it as 0.
    if (!record.type && !record.data)
    {
        return nullptr;
    }
    return record.Get(context);
}

/// The level range of [to, from]; empty (logged) when a bound is not finite, and cut to the
/// summing limit (logged) so that a hostile level cannot stall the game.
bool LevelRange(std::span<const double> args, int64_t& from, int64_t& to)
{
    // Callers must pass at least two arguments, in the order `to`, `from`. The finite check has to
    // come before the conversion to integers, since infinity and not-a-number have no integer
    // value.
    if (!std::isfinite(args[0]) || !std::isfinite(args[1]))
    {
        // Only a `to` of positive infinity is turned down without a warning, whatever `from` is.
        // Negative infinity, not-a-number and a bad `from` with any other `to` are logged.
        if (!(args[0] == std::numeric_limits<double>::infinity()))
        {
            Framework::Log::Warn(
                kLogClass,
                "An improvement was asked to sum levels up to {0} from {1}; it adds nothing",
                args[0],
                args[1]);
        }
        return false;
    }
    // Truncation decides which levels count: a `to` of 3.9 and a `from` of 1.2 become 3 and 1, so
    // levels 1 and 2 are summed.
    to = Framework::EquationVars::ToInt(args[0]);
    from = Framework::EquationVars::ToInt(args[1]);
    if (to - from > ImprovementValues::kMaxSummedLevels)
    {
        Framework::Log::Warn(
            kLogClass,
            "An improvement was asked to sum {0} levels; only {1} are summed",
            to - from,
            ImprovementValues::kMaxSummedLevels);
        // The cut keeps the lowest levels. With `from` 0 and `to` 250000, levels 0 to 99999 are
        // summed and the rest add nothing.
        to = from + ImprovementValues::kMaxSummedLevels;
    }
    // An equal or reversed range is not an error: it gives false without a log, and the callers
    // then return 0.
    return from < to;
}

double CalcAt(const Framework::IEquation& equation, double level)
{
    // The equation sees the level as its only variable. The array lives on the stack, so the span
    // over it is valid only during the Calc call.
    const std::array<double, 1> vars{level};
    return equation.Calc(vars);
}

double Finite(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

/// One execution of a growing running value (income, offline): the factor to apply, or none
/// when the value would not stay a positive finite number (a zero factor would wipe every
/// later improvement with it).
std::optional<double> Grow(double& current, double a)
{
    // A running value of 0 means that nothing has been applied yet, so the first value is taken
    // whole. Values 2 and then 3 give factors 2 and 5 / 2 = 2.5, whose product is the running sum
    // 5.
    const double next = current == 0.0 ? a : current + a;
    if (!std::isfinite(next) || !(next > 0.0))
    {
        // A zero amount gets here only on a fresh running value, where it simply means no
        // improvement, so it is not logged. Later a zero amount leaves the sum as it was and gives
        // a factor of 1.
        if (a != 0.0)
        {
            Framework::Log::Warn(
                kLogClass, "An improvement of {0} would leave a multiplier of {1}; it is not applied", a, next);
        }
        return std::nullopt;
    }
    // The factor must be worked out before `current` is overwritten, because it needs the old sum.
    // The refusal above returns earlier, so a rejected amount leaves the running value as it was.
    const double factor = current == 0.0 ? next : next / current;
    current = next;
    return factor;
}

/// One execution of a shrinking running value (rate, upgrade cost): one minus the sum of the
/// reductions, never below the floor.
std::optional<float> Shrink(float& current, float a)
{
    // A reduction that is not finite is dropped before it can reach the running value, which would
    // otherwise stay spoilt for every later execution.
    if (!std::isfinite(a))
    {
        return std::nullopt;
    }
    // 0 marks a value that has not been used yet and stands for the full 1. The floor keeps stored
    // values above 0, so a reduced value can't be mistaken for a fresh one.
    const float base = current == 0.0f ? 1.0f : current;
    float next = base - a;
    if (next < kMinReductionRunningValue)
    {
        Framework::Log::Warn(
            kLogClass, "Reductions summing to {0} are held at {1}", 1.0f - next, 1.0f - kMinReductionRunningValue);
        // Holding `next` at the floor also keeps the later division by `base` away from 0. From
        // 0.2, a reduction of 0.5 gives -0.3, which is held at 0.05, so the factor is 0.25. Once
        // at the floor, further reductions give a factor of 1.
        next = kMinReductionRunningValue;
    }
    if (!std::isfinite(next))
    {
        return std::nullopt;
    }
    // Reductions add up and do not compound: 0.1 and then 0.2 take the value to 0.9 and 0.7. The
    // factors are 0.9 and about 0.778, and their product is 0.7, not 0.9 × 0.8 = 0.72.
    const float factor = next / base;
    current = next;
    return factor;
}

// Null covers three cases: no module, a module that is not initialised, and a module without a
// controller. The Execute methods that use this report all of them as false.
GeneratorsController* ReadyController(const GeneratorsActionBase& action)
{
    GeneratorsModule* module = action.ReadyModule();
    return module != nullptr ? module->Controller() : nullptr;
}
} // namespace

namespace ImprovementValues {
double SumDouble(const Framework::IEquation* equation, std::span<const double> args)
{
    if (equation == nullptr)
    {
        return 0.0;
    }
    // Fewer than two arguments mean no range, so the span goes to the equation unchanged, even
    // when it is empty. From two arguments on, only the first two are used.
    if (args.size() < 2)
    {
        return Finite(equation->Calc(args));
    }
    int64_t from = 0;
    int64_t to = 0;
    if (!LevelRange(args, from, to))
    {
        return 0.0;
    }
    double sum = 0.0;
    for (int64_t i = from; i < to; i++)
    {
        // Each level is filtered on its own, so one level with no finite result counts 0 and the
        // other levels still add up.
        sum += Finite(CalcAt(*equation, static_cast<double>(i)));
    }
    // The total itself is not filtered. If finite terms overflow to infinity, Grow turns the
    // amount down with a warning.
    return sum;
}

float SumFloat(const Framework::IEquation* equation, std::span<const double> args)
{
    if (equation == nullptr)
    {
        return 0.0f;
    }
    if (args.size() < 2)
    {
        return static_cast<float>(Finite(equation->Calc(args)));
    }
    int64_t from = 0;
    int64_t to = 0;
    if (!LevelRange(args, from, to))
    {
        return 0.0f;
    }
    float sum = 0.0f;
    for (int64_t i = from; i < to; i++)
    {
        // Each term is narrowed to float before it is added, so the total has float precision and
        // can differ slightly from SumDouble over the same levels.
        sum += static_cast<float>(Finite(CalcAt(*equation, static_cast<double>(i))));
    }
    // Unlike SumDouble, an overflowing total becomes 0 here, so the callers treat it as no change
    // and not as a refused amount.
    return std::isfinite(sum) ? sum : 0.0f;
}
} // namespace ImprovementValues

GeneratorsModule* GeneratorsActionBase::GetGeneratorsModule() const
{
    // May return null or a module that is not initialised yet; code that acts on the module goes
    // through ReadyModule instead. The binding itself is dereferenced unchecked, so the
    // constructor must be given one that is not null.
    return _module->Module();
}

std::string GeneratorsActionBase::ModuleKey() const
{
    return _module->Key();
}

GeneratorsModule* GeneratorsActionBase::ReadyModule() const
{
    // The binding is asked again on every call and the result is not stored, so a caller should
    // fetch the module for each use and test it for null.
    GeneratorsModule* module = _module->Module();
    return module != nullptr && module->IsInitialized() ? module : nullptr;
}

// --- Income ---

ImproveGeneratorsIncomeAction::ImproveGeneratorsIncomeAction(const ImproveGeneratorsIncomeActionConfig& config)
    : GeneratorsActionBase(GeneratorsModuleBinding::Resolve(config.generatorsModule))
    , _multiplierEquation(BuildEquation(config.multiplierEquation, "an income action"))
    , _isTemporary(config.isTemporary)
{ }

// Takes ownership of the equation. A null equation is accepted and makes every execution add 0.
ImproveGeneratorsIncomeAction::ImproveGeneratorsIncomeAction(
    GeneratorsModule* module, std::unique_ptr<Framework::IEquation> multiplierEquation, bool isTemporary)
    : GeneratorsActionBase(GeneratorsModuleBinding::Of(module))
    , _multiplierEquation(std::move(multiplierEquation))
    , _isTemporary(isTemporary)
{ }

std::unique_ptr<Framework::IActionController> ImproveGeneratorsIncomeAction::GetController()
{
    // The controller keeps a reference to this action, so the action must outlive it. Each call
    // starts a new running value at 0: after a sum of 5 in one controller, a second one given 3
    // applies a factor of 3, not 8 / 5.
    return std::make_unique<ImproveGeneratorsIncomeActionController>(*this);
}

std::unique_ptr<Framework::IActionConfig> ImproveGeneratorsIncomeAction::GetConfig() const
{
    auto config = std::make_unique<ImproveGeneratorsIncomeActionConfig>();
    config->generatorsModule = ModuleKey();
    // FromModel gets a plain pointer, so the action keeps its equation; the pointer is null when
    // the action has none.
    config->multiplierEquation = Framework::EquationConfig::FromModel(_multiplierEquation.get());
    config->isTemporary = _isTemporary;
    return config;
}

bool ImproveGeneratorsIncomeActionController::Execute(std::span<const double> args)
{
    // Readiness is tested before the running value is touched, so after a false result the same
    // arguments can be executed again without being counted twice.
    GeneratorsController* controller = ReadyController(_action);
    if (controller == nullptr)
    {
        return false;
    }
    const double a = ImprovementValues::SumDouble(_action.MultiplierEquation(), args);
    // Grow has already updated the running value when it returns a factor, so the factor must be
    // passed on exactly once. Dropping it would leave the running sum ahead of what the controller
    // received.
    if (const auto factor = Grow(_currentMultiplier, a))
    {
        controller->AddGlobalPowerMultiplier(*factor, _action.IsTemporary());
    }
    // True means that the execution was handled, not that income changed: an amount refused by
    // Grow also ends here.
    return true;
}

// Evaluates a single level, without summing a range and without changing the running value, so it
// can be used for display. Gives 0 when there is no equation or the result is not finite.
double ImproveGeneratorsIncomeActionController::GetMultiplier(int level) const
{
    const Framework::IEquation* equation = _action.MultiplierEquation();
    return equation != nullptr ? Finite(CalcAt(*equation, level)) : 0.0;
}

// --- Rate ---

ImproveGeneratorsRateAction::ImproveGeneratorsRateAction(const ImproveGeneratorsRateActionConfig& config)
    : GeneratorsActionBase(GeneratorsModuleBinding::Resolve(config.generatorsModule))
    , _improveFactorEquation(BuildEquation(config.improveFactorEquation, "a rate action"))
    , _isTemporary(config.isTemporary)
{ }

// Owns the equation passed in; with null, each execution reduces by 0.
ImproveGeneratorsRateAction::ImproveGeneratorsRateAction(
    GeneratorsModule* module, std::unique_ptr<Framework::IEquation> improveFactorEquation, bool isTemporary)
    : GeneratorsActionBase(GeneratorsModuleBinding::Of(module))
    , _improveFactorEquation(std::move(improveFactorEquation))
    , _isTemporary(isTemporary)
{ }

std::unique_ptr<Framework::IActionController> ImproveGeneratorsRateAction::GetController()
{
    // The action must stay alive as long as this controller, which refers to it. The reduction
    // floor binds each controller's own running value, not the total over several controllers.
    return std::make_unique<ImproveGeneratorsRateActionController>(*this);
}

std::unique_ptr<Framework::IActionConfig> ImproveGeneratorsRateAction::GetConfig() const
{
    auto config = std::make_unique<ImproveGeneratorsRateActionConfig>();
    config->generatorsModule = ModuleKey();
    config->improveFactorEquation = Framework::EquationConfig::FromModel(_improveFactorEquation.get());
    config->isTemporary = _isTemporary;
    return config;
}

bool ImproveGeneratorsRateActionController::Execute(std::span<const double> args)
{
    GeneratorsController* controller = ReadyController(_action);
    if (controller == nullptr)
    {
        return false;
    }
    const float a = ImprovementValues::SumFloat(_action.ImproveFactorEquation(), args);
    // Unlike Grow, Shrink accepts a zero amount on a fresh value: the running value becomes 1 and
    // a factor of 1 is still passed on.
    if (const auto factor = Shrink(_currentMultiplier, a))
    {
        controller->AddGlobalRateMultiplier(*factor, _action.IsTemporary());
    }
    return true;
}

// Returns the reduction itself, not what remains of the cycle time: 0.1 means that Shrink would
// subtract 0.1 from the running value. The floor is not applied here.
float ImproveGeneratorsRateActionController::GetImproveFactor(int level) const
{
    const Framework::IEquation* equation = _action.ImproveFactorEquation();
    return equation != nullptr ? static_cast<float>(Finite(CalcAt(*equation, level))) : 0.0f;
}

// --- Upgrade cost ---

ImproveGeneratorsUpgradeCostAction::ImproveGeneratorsUpgradeCostAction(
    const ImproveGeneratorsUpgradeCostActionConfig& config)
    : GeneratorsActionBase(GeneratorsModuleBinding::Resolve(config.generatorsModule))
    , _improveFactorEquation(BuildEquation(config.improveFactorEquation, "an upgrade cost action"))
    , _isTemporary(config.isTemporary)
{ }

// Owns the equation passed in; null is allowed and leaves prices as they are.
ImproveGeneratorsUpgradeCostAction::ImproveGeneratorsUpgradeCostAction(
    GeneratorsModule* module, std::unique_ptr<Framework::IEquation> improveFactorEquation, bool isTemporary)
    : GeneratorsActionBase(GeneratorsModuleBinding::Of(module))
    , _improveFactorEquation(std::move(improveFactorEquation))
    , _isTemporary(isTemporary)
{ }

std::unique_ptr<Framework::IActionController> ImproveGeneratorsUpgradeCostAction::GetController()
{
    return std::make_unique<ImproveGeneratorsUpgradeCostActionController>(*this);
}

std::unique_ptr<Framework::IActionConfig> ImproveGeneratorsUpgradeCostAction::GetConfig() const
{
    auto config = std::make_unique<ImproveGeneratorsUpgradeCostActionConfig>();
    config->generatorsModule = ModuleKey();
    config->improveFactorEquation = Framework::EquationConfig::FromModel(_improveFactorEquation.get());
    config->isTemporary = _isTemporary;
    return config;
}

// Works like the rate action's Execute and shares Shrink and its floor, but keeps a separate
// running value, so price reductions do not use up the room left for cycle time.
bool ImproveGeneratorsUpgradeCostActionController::Execute(std::span<const double> args)
{
    GeneratorsController* controller = ReadyController(_action);
    if (controller == nullptr)
    {
        return false;
    }
    const float a = ImprovementValues::SumFloat(_action.ImproveFactorEquation(), args);
    if (const auto factor = Shrink(_currentMultiplier, a))
    {
        controller->AddGlobalUpgradeCostMultiplier(*factor, _action.IsTemporary());
    }
    return true;
}

// The fraction taken off the price at one level, before the floor: a result of 0.25 takes a fresh
// running value from 1 to 0.75.
float ImproveGeneratorsUpgradeCostActionController::GetImproveFactor(int level) const
{
    const Framework::IEquation* equation = _action.ImproveFactorEquation();
    return equation != nullptr ? static_cast<float>(Finite(CalcAt(*equation, level))) : 0.0f;
}

// --- Offline multiplier ---

ImproveOfflineRewardAction::ImproveOfflineRewardAction(const ImproveOfflineRewardActionConfig& config)
    : GeneratorsActionBase(GeneratorsModuleBinding::Resolve(config.generatorsModule))
    , _multiplierEquation(BuildEquation(config.multiplierEquation, "an offline reward action"))
{ }

ImproveOfflineRewardAction::ImproveOfflineRewardAction(
    GeneratorsModule* module, std::unique_ptr<Framework::IEquation> multiplierEquation)
    : GeneratorsActionBase(GeneratorsModuleBinding::Of(module))
    , _multiplierEquation(std::move(multiplierEquation))
{ }

std::unique_ptr<Framework::IActionController> ImproveOfflineRewardAction::GetController()
{
    // The controller refers back to this action, which therefore has to outlive it.
    return std::make_unique<ImproveOfflineRewardActionController>(*this);
}

std::unique_ptr<Framework::IActionConfig> ImproveOfflineRewardAction::GetConfig() const
{
    auto config = std::make_unique<ImproveOfflineRewardActionConfig>();
    config->generatorsModule = ModuleKey();
    config->multiplierEquation = Framework::EquationConfig::FromModel(_multiplierEquation.get());
    return config;
}

bool ImproveOfflineRewardActionController::Execute(std::span<const double> args)
{
    GeneratorsModule* module = _action.ReadyModule();
    // Needs the module's offline controller, not its main one, so ReadyController can't be used
    // here. A ready module without an offline part also gives false.
    OfflineGeneratorsController* offline = module != nullptr ? module->Offline() : nullptr;
    if (offline == nullptr)
    {
        return false;
    }
    const float a = ImprovementValues::SumFloat(_action.MultiplierEquation(), args);
    // Grow works on a double reference, which can't bind to the float member, so a copy is passed
    // in. It is written back only when a factor comes out, which keeps the old value after a
    // refusal.
    double running = _currentMultiplier;
    if (const auto factor = Grow(running, a))
    {
        _currentMultiplier = static_cast<float>(running);
        offline->ImproveOfflineRewardMultiplier(static_cast<float>(*factor));
    }
    return true;
}

// The equation at one level, narrowed to float; 0 without an equation or a finite result. The
// running value is not read or changed.
float ImproveOfflineRewardActionController::GetMultiplier(int level) const
{
    const Framework::IEquation* equation = _action.MultiplierEquation();
    return equation != nullptr ? static_cast<float>(Finite(CalcAt(*equation, level))) : 0.0f;
}

// --- Offline time ---

OfflineTimeIncrementAction::OfflineTimeIncrementAction(const OfflineTimeIncrementActionConfig& config)
    : GeneratorsActionBase(GeneratorsModuleBinding::Resolve(config.generatorsModule))
    , _increment(config.increment)
{ }

OfflineTimeIncrementAction::OfflineTimeIncrementAction(GeneratorsModule* module, int32_t increment)
    : GeneratorsActionBase(GeneratorsModuleBinding::Of(module))
    , _increment(increment)
{ }

std::unique_ptr<Framework::IActionController> OfflineTimeIncrementAction::GetController()
{
    return std::make_unique<OfflineTimeIncrementActionController>(*this);
}

std::unique_ptr<Framework::IActionConfig> OfflineTimeIncrementAction::GetConfig() const
{
    auto config = std::make_unique<OfflineTimeIncrementActionConfig>();
    config->generatorsModule = ModuleKey();
    config->increment = _increment;
    return config;
}

bool OfflineTimeIncrementActionController::Execute(std::span<const double> /*args*/)
{
    GeneratorsModule* module = _action.ReadyModule();
    OfflineGeneratorsController* offline = module != nullptr ? module->Offline() : nullptr;
    if (offline == nullptr)
    {
        return false;
    }
    // The same increment is passed on at each execution and no running value is kept here, so
    // executing twice with an increment of 3600 asks for 3600 seconds two times.
    offline->ImproveOfflineTime(static_cast<float>(_action.Increment()));
    return true;
}

// --- Restart ---

RestartGeneratorsAction::RestartGeneratorsAction(const RestartGeneratorsActionConfig& config)
    : GeneratorsActionBase(GeneratorsModuleBinding::Resolve(config.generatorsModule))
{ }

RestartGeneratorsAction::RestartGeneratorsAction(GeneratorsModule* module)
    : GeneratorsActionBase(GeneratorsModuleBinding::Of(module))
{ }

std::unique_ptr<Framework::IActionController> RestartGeneratorsAction::GetController()
{
    return std::make_unique<RestartGeneratorsActionController>(*this);
}

std::unique_ptr<Framework::IActionConfig> RestartGeneratorsAction::GetConfig() const
{
    auto config = std::make_unique<RestartGeneratorsActionConfig>();
    config->generatorsModule = ModuleKey();
    return config;
}

bool RestartGeneratorsActionController::Execute(std::span<const double> /*args*/)
{
    GeneratorsController* controller = ReadyController(_action);
    if (controller == nullptr)
    {
        return false;
    }
    // Nothing here guards against repeats: every execution that finds a ready controller restarts
    // it again.
    controller->Restart();
    return true;
}

// --- Records ---

namespace {
// Shared by the four equation-based records, which differ in the equation's key and in whether
// they have "isTemporary"; a null pointer means the record has no such field. Values are read
// straight into the config's members, so a config whose Read returned false should not be used.
bool ReadImproveRecord(
    const Platform::FieldReader& data, std::string_view equationKey, std::string& module,
    Framework::EquationConfig& equation, bool* isTemporary)
{
    Framework::RecordReader fields(data);
    fields("generatorsModule", module);
    if (isTemporary != nullptr)
    {
        fields("isTemporary", *isTemporary);
    }
    // The equation is read by its own helper, outside `fields`, so its failure has to be reported
    // by hand or Ok would not take it into account.
    if (!Detail::ReadEquationMember(data, equationKey, equation))
    {
        fields.Fail();
    }
    return fields.Ok();
}
} // namespace

bool ImproveGeneratorsIncomeActionConfig::Read(const Platform::FieldReader& data)
{
    return ReadImproveRecord(data, "multiplierEquation", generatorsModule, multiplierEquation, &isTemporary);
}

// The keys must stay the same as those in Read, or a written record can't be read back.
void ImproveGeneratorsIncomeActionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("generatorsModule", generatorsModule);
    Detail::WriteEquationMember(data, "multiplierEquation", multiplierEquation);
    data.Write("isTemporary", isTemporary);
}

std::unique_ptr<Framework::IAction> ImproveGeneratorsIncomeActionConfig::Get() const
{
    // Each call builds a separate action with its own equation, so actions made from one config
    // share no running value.
    return std::make_unique<ImproveGeneratorsIncomeAction>(*this);
}

bool ImproveGeneratorsRateActionConfig::Read(const Platform::FieldReader& data)
{
    return ReadImproveRecord(data, "improveFactorEquation", generatorsModule, improveFactorEquation, &isTemporary);
}

void ImproveGeneratorsRateActionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("generatorsModule", generatorsModule);
    Detail::WriteEquationMember(data, "improveFactorEquation", improveFactorEquation);
    data.Write("isTemporary", isTemporary);
}

std::unique_ptr<Framework::IAction> ImproveGeneratorsRateActionConfig::Get() const
{
    return std::make_unique<ImproveGeneratorsRateAction>(*this);
}

bool ImproveGeneratorsUpgradeCostActionConfig::Read(const Platform::FieldReader& data)
{
    return ReadImproveRecord(data, "improveFactorEquation", generatorsModule, improveFactorEquation, &isTemporary);
}

void ImproveGeneratorsUpgradeCostActionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("generatorsModule", generatorsModule);
    Detail::WriteEquationMember(data, "improveFactorEquation", improveFactorEquation);
    data.Write("isTemporary", isTemporary);
}

std::unique_ptr<Framework::IAction> ImproveGeneratorsUpgradeCostActionConfig::Get() const
{
    return std::make_unique<ImproveGeneratorsUpgradeCostAction>(*this);
}

bool ImproveOfflineRewardActionConfig::Read(const Platform::FieldReader& data)
{
    // This record has no "isTemporary" field, hence the null pointer.
    return ReadImproveRecord(data, "multiplierEquation", generatorsModule, multiplierEquation, nullptr);
}

void ImproveOfflineRewardActionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("generatorsModule", generatorsModule);
    Detail::WriteEquationMember(data, "multiplierEquation", multiplierEquation);
}

std::unique_ptr<Framework::IAction> ImproveOfflineRewardActionConfig::Get() const
{
    return std::make_unique<ImproveOfflineRewardAction>(*this);
}

bool OfflineTimeIncrementActionConfig::Read(const Platform::FieldReader& data)
{
    Framework::RecordReader fields(data);
    fields("generatorsModule", generatorsModule);
    // The field is read through a plain int that starts at the current increment, so if the reader
    // leaves it alone, `increment` keeps its value.
    int value = increment;
    fields("increment", value);
    increment = value;
    return fields.Ok();
}

void OfflineTimeIncrementActionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("generatorsModule", generatorsModule);
    // Written as a plain int, the same type that Read uses for this field.
    data.Write("increment", static_cast<int>(increment));
}

std::unique_ptr<Framework::IAction> OfflineTimeIncrementActionConfig::Get() const
{
    return std::make_unique<OfflineTimeIncrementAction>(*this);
}

bool RestartGeneratorsActionConfig::Read(const Platform::FieldReader& data)
{
    Framework::RecordReader fields(data);
    fields("generatorsModule", generatorsModule);
    return fields.Ok();
}

void RestartGeneratorsActionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("generatorsModule", generatorsModule);
}

std::unique_ptr<Framework::IAction> RestartGeneratorsActionConfig::Get() const
{
    return std::make_unique<RestartGeneratorsAction>(*this);
}

} // namespace Economy::Generators
