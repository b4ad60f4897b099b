/*
 * Implements two improvement actions and a dynamic value on top of the prestige module, plus the
 * config records that load and save the actions. A record resolves its module key when it creates
 * an action, and the action then makes a controller that does the work. The action controllers
 * look up the prestige controller on each execution and return false until the module is
 * initialised. The dynamic value instead subscribes to prestige events, waiting for initialisation
 * if need be.
 */
#include "economy/prestige/PrestigeActions.h"

#include "economy/currencies/CurrencyPrice.h"
#include "economy/generators/GeneratorActions.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeModule.h"
#include "framework/config/RecordReader.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

#include <array>
#include <cmath>

namespace Economy::Prestige {

namespace {
constexpr std::string_view kLogClass = "PrestigeActions";

// Null covers three cases alike: no module, a module not yet initialised, and one without a
// controller. Callers need only a single test.
PrestigeController* ReadyController(PrestigeModule* module)
{
    return module != nullptr && module->IsInitialized() ? module->Controller() : nullptr;
}
} // namespace

// --- Reward multiplier ---

ImprovePrestigeCurrencyRewardAction::ImprovePrestigeCurrencyRewardAction(
    const ImprovePrestigeCurrencyRewardActionConfig& config)
    : _prestigeModule(PrestigeModuleBinding::Resolve(config.prestigeModule))
{
    // A record with neither type nor data means no equation was given; the pointer then stays
    // null, which `GetMultiplier` reads as 0.
    if (config.multiplierEquation.type || config.multiplierEquation.data)
    {
        _multiplierEquation = config.multiplierEquation.Get("a prestige reward action");
    }
}

ImprovePrestigeCurrencyRewardAction::ImprovePrestigeCurrencyRewardAction(
    PrestigeModule* module, std::unique_ptr<Framework::IEquation> multiplierEquation)
    : _prestigeModule(PrestigeModuleBinding::Of(module))
    , _multiplierEquation(std::move(multiplierEquation))
{ }

std::unique_ptr<Framework::IActionController> ImprovePrestigeCurrencyRewardAction::GetController()
{
    return std::make_unique<ImprovePrestigeCurrencyRewardActionController>(*this);
}

// The reverse of building from a record: the module is reduced to its key and the equation is
// turned back into its config form.
std::unique_ptr<Framework::IActionConfig> ImprovePrestigeCurrencyRewardAction::GetConfig() const
{
    auto config = std::make_unique<ImprovePrestigeCurrencyRewardActionConfig>();
    config->prestigeModule = _prestigeModule->Key();
    config->multiplierEquation = Framework::EquationConfig::FromModel(_multiplierEquation.get());
    return config;
}

// Amounts add up within this action, but the prestige controller is handed factors. Executing with
// amounts 2 and then 3 sends 2, then 5 / 2 = 2.5; their product is 5, the new running total. A
// running total of 0 means that nothing has been applied yet.
bool ImprovePrestigeCurrencyRewardActionController::Execute(std::span<const double> args)
{
    PrestigeController* controller = ReadyController(_action.GetPrestigeModule());
    if (controller == nullptr)
    {
        return false;
    }
    const double a = Generators::ImprovementValues::SumDouble(_action.MultiplierEquation(), args);
    const double next = _currentMultiplier == 0.0 ? a : _currentMultiplier + a;
    // Checked before any state changes, so a refused amount leaves both the running total and the
    // controller as they were: from a total of 2, an amount of -2 would give 0 and is dropped.
    if (!std::isfinite(next) || !(next > 0.0))
    {
        // A zero factor would wipe every later reward improvement with it.
        if (a != 0.0)
        {
            Framework::Log::Warn(
                kLogClass, "A reward improvement of {0} would leave a multiplier of {1}; it is not applied", a, next);
        }
        // A refused amount still returns true; false is kept for a module that is not ready.
        return true;
    }
    // Dividing by the old total replaces this action's earlier share instead of stacking the whole
    // new total on top of it. The first time there is no share to divide out, and the division
    // would be by zero.
    controller->ImprovePrestigeRewardMultiplier(_currentMultiplier == 0.0 ? next : next / _currentMultiplier);
    _currentMultiplier = next;
    return true;
}

// The amount of a single level, not the running total that `Execute` builds. A missing equation or
// a non-finite result gives 0, which is neutral in a sum.
double ImprovePrestigeCurrencyRewardActionController::GetMultiplier(int level) const
{
    const Framework::IEquation* equation = _action.MultiplierEquation();
    if (equation == nullptr)
    {
        return 0.0;
    }
    const std::array<double, 1> vars{static_cast<double>(level)};
    const double value = equation->Calc(vars);
    return std::isfinite(value) ? value : 0.0;
}

// --- No-reset price ---

ImproveNoResetOnPrestigePriceAction::ImproveNoResetOnPrestigePriceAction(
    const ImproveNoResetOnPrestigePriceActionConfig& config)
    : _prestigeModule(PrestigeModuleBinding::Resolve(config.prestigeModule))
    , _improveFactorSubstract(config.improveFactorSubstract)
{ }

ImproveNoResetOnPrestigePriceAction::ImproveNoResetOnPrestigePriceAction(
    PrestigeModule* module, float improveFactorSubstract)
    : _prestigeModule(PrestigeModuleBinding::Of(module))
    , _improveFactorSubstract(improveFactorSubstract)
{ }

std::unique_ptr<Framework::IActionController> ImproveNoResetOnPrestigePriceAction::GetController()
{
    return std::make_unique<ImproveNoResetOnPrestigePriceActionController>(*this);
}

std::unique_ptr<Framework::IActionConfig> ImproveNoResetOnPrestigePriceAction::GetConfig() const
{
    auto config = std::make_unique<ImproveNoResetOnPrestigePriceActionConfig>();
    config->prestigeModule = _prestigeModule->Key();
    config->improveFactorSubstract = _improveFactorSubstract;
    return config;
}

// The arguments are ignored, so each successful call applies the same configured amount, whatever
// the level. A controller without a no-reset price still counts as success.
bool ImproveNoResetOnPrestigePriceActionController::Execute(std::span<const double> /*args*/)
{
    PrestigeController* controller = ReadyController(_action.GetPrestigeModule());
    if (controller == nullptr)
    {
        return false;
    }
    if (CurrencyPrice* price = controller->NoResetProgressOnPrestigePrice())
    {
        price->ImprovePriceMultiplier(_action.ImproveFactorSubstract());
    }
    return true;
}

// --- Prestige count ---

PrestigesDynamicValue::PrestigesDynamicValue(PrestigeModule* module)
    : _prestigeModule(module)
{ }

std::unique_ptr<Framework::IDynamicValueController> PrestigesDynamicValue::GetController()
{
    return std::make_unique<PrestigesDynamicValueController>(*this);
}

void PrestigesDynamicValue::Deserialize(const Platform::FieldReader& fields)
{
    // Reading into a local keeps a module given in code when the field cannot be read.
    PrestigeModule* module = nullptr;
    if (fields.ReadAsset("_prestigeModule", module))
    {
        _prestigeModule = module;
    }
}

// Without a module the value stays at 0 and no change is raised. An initialised module is
// subscribed to at once; otherwise the subscription waits for its initialise event, and that wait
// is dropped once it has fired.
PrestigesDynamicValueController::PrestigesDynamicValueController(PrestigesDynamicValue& dynamicValue)
    : _dynamicValue(dynamicValue)
{
    PrestigeModule* module = _dynamicValue.GetPrestigeModule();
    if (module == nullptr)
    {
        return;
    }
    if (module->IsInitialized())
    {
        SubscribeToPrestige(*module);
        return;
    }
    Platform::Ref<PrestigeModule> ref(module);
    _initializeSubscription = module->OnInitialize().Subscribe([this, ref]() {
        _initializeSubscription.Reset();
        if (PrestigeModule* m = ref.Get())
        {
            SubscribeToPrestige(*m);
        }
    });
}

PrestigesDynamicValueController::~PrestigesDynamicValueController()
{
    Dispose();
}

void PrestigesDynamicValueController::SubscribeToPrestige(PrestigeModule& module)
{
    if (PrestigeController* controller = module.Controller())
    {
        // The event carries a constant 1.0 for each prestige rather than the count; a listener
        // that needs the total reads `Value()`.
        _prestigeSubscription = controller->OnPrestige().Subscribe([this]() { _onValueChange.Raise(1.0); });
    }
}

// Reads the live count on each call, so it does not depend on the subscriptions and gives 0 while
// there is no controller.
double PrestigesDynamicValueController::Value() const
{
    const PrestigeModule* module = _dynamicValue.GetPrestigeModule();
    const PrestigeController* controller = module != nullptr ? module->Controller() : nullptr;
    return controller != nullptr ? static_cast<double>(controller->PrestigesCount()) : 0.0;
}

// Both subscriptions hold callbacks that capture `this`, so they must be released before the
// object goes. The destructor calls this again after an explicit call, so it has to stay
// repeatable.
void PrestigesDynamicValueController::Dispose()
{
    _onValueChange.Clear();
    _initializeSubscription.Reset();
    _prestigeSubscription.Reset();
}

// --- Records ---

bool ImprovePrestigeCurrencyRewardActionConfig::Read(const Platform::FieldReader& data)
{
    Framework::RecordReader fields(data);
    fields("prestigeModule", prestigeModule);
    // The equation is read outside the record reader, so its failure has to be passed on by hand
    // or `Ok()` would not reflect it.
    if (!Generators::Detail::ReadEquationMember(data, "multiplierEquation", multiplierEquation))
    {
        fields.Fail();
    }
    return fields.Ok();
}

void ImprovePrestigeCurrencyRewardActionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("prestigeModule", prestigeModule);
    Generators::Detail::WriteEquationMember(data, "multiplierEquation", multiplierEquation);
}

std::unique_ptr<Framework::IAction> ImprovePrestigeCurrencyRewardActionConfig::Get() const
{
    return std::make_unique<ImprovePrestigeCurrencyRewardAction>(*this);
}

bool ImproveNoResetOnPrestigePriceActionConfig::Read(const Platform::FieldReader& data)
{
    Framework::RecordReader fields(data);
    fields("prestigeModule", prestigeModule)("improveFactorSubstract", improveFactorSubstract);
    // `Execute` passes this number on unchecked, so NaN and infinity have to be refused while
    // loading.
    if (!std::isfinite(improveFactorSubstract))
    {
        fields.Fail();
    }
    return fields.Ok();
}

// The member names must stay the same as in `Read`, or saved records would lose their values on
// loading.
void ImproveNoResetOnPrestigePriceActionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("prestigeModule", prestigeModule);
    data.Write("improveFactorSubstract", improveFactorSubstract);
}

std::unique_ptr<Framework::IAction> ImproveNoResetOnPrestigePriceActionConfig::Get() const
{
    return std::make_unique<ImproveNoResetOnPrestigePriceAction>(*this);
}

} // namespace Economy::Prestige
