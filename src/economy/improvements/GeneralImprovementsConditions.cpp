/*
 * Counts purchases of general improvements towards a target, either for one floor or for the whole
 * tower. The record resolves its keys and equation into a condition, and the condition picks the
 * controller: with a floor model the per-floor one, without it the one that counts everything.
 * Both share a counter that subscribes to the module's applied improvements, adds 1 for each
 * purchase its Counts accepts, reports the progress and checks for completion. Start has to be
 * called before purchases are counted, and Stop ends the counting but keeps the progress.
 */
#include "economy/improvements/GeneralImprovementsConditions.h"

#include "economy/currencies/TermsTable.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsSettings.h"
#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "economy/improvements/Improvement.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

#include <cmath>
#include <span>

namespace Economy::Improvements {

namespace {
constexpr std::string_view kLogClass = "GeneralImprovementPurchaseCondition";
}

GeneralImprovementPurchaseCondition::GeneralImprovementPurchaseCondition(
    GeneralImprovementsModule* module, Generators::GeneratorModel* generator, bool useTotal,
    std::unique_ptr<Framework::IEquation> upgradesNeededEquation)
    : _generalImprovementsModule(module)
    , _generator(generator)
    , _useTotal(useTotal)
    , _upgradesNeededEquation(std::move(upgradesNeededEquation))
{ }

GeneralImprovementPurchaseCondition::~GeneralImprovementPurchaseCondition() = default;

// Without an equation the target is 0. The equation gets no arguments, so the target does not
// depend on the state of the tower.
double GeneralImprovementPurchaseCondition::CalcCompleteValue() const
{
    return _upgradesNeededEquation ? _upgradesNeededEquation->Calc(std::span<const double>()) : 0.0;
}

std::unique_ptr<Framework::IConditionController> GeneralImprovementPurchaseCondition::GetController()
{
    double progress = 0.0;
    const GeneralImprovementsModule* module = _generalImprovementsModule.Get();
    // With the total in use, purchases made before the condition existed count as well: if the
    // controller reports 7, progress begins at 7 instead of 0.
    if (_useTotal && module != nullptr && module->Controller() != nullptr)
    {
        progress = module->Controller()->GetTotalImprovesPurchased();
    }
    if (_generator)
    {
        return std::make_unique<GeneralImprovementPurchaseConditionController>(*this, CalcCompleteValue(), progress);
    }
    return std::make_unique<AllGeneralImprovementsPurchaseConditionController>(*this, CalcCompleteValue(), progress);
}

// Restores a condition from stored values. The stored target is kept and the equation is not asked
// again, so a later change to the equation leaves a running condition alone; only non-finite
// values lead to a fresh target and progress.
std::unique_ptr<Framework::IConditionController>
GeneralImprovementPurchaseCondition::GetController(double completeValue, double progress)
{
    if (!std::isfinite(completeValue) || !std::isfinite(progress))
    {
        Framework::Log::Warn(
            kLogClass,
            "stored values {0} and {1} are not numbers; the condition starts again",
            completeValue,
            progress);
        return GetController();
    }
    if (_generator)
    {
        const GeneralImprovementsModule* module = _generalImprovementsModule.Get();
        if (_useTotal && module != nullptr && module->Controller() != nullptr)
        {
            progress = module->Controller()->GetTotalImprovesPurchased();
        }
        return std::make_unique<GeneralImprovementPurchaseConditionController>(*this, completeValue, progress);
    }
    return std::make_unique<AllGeneralImprovementsPurchaseConditionController>(*this, completeValue, progress);
}

std::unique_ptr<Framework::IConditionConfig> GeneralImprovementPurchaseCondition::GetConfig() const
{
    auto config = std::make_unique<GeneralImprovementPurchaseConditionConfig>();
    if (const GeneralImprovementsModule* module = _generalImprovementsModule.Get())
    {
        config->generalImprovementsModule = module->Key();
    }
    if (const Generators::GeneratorModel* generator = _generator.Get())
    {
        config->generator = generator->Key();
    }
    config->upgradesNeededEquation = Framework::EquationConfig::FromModel(_upgradesNeededEquation.get());
    return config;
}

namespace Detail {

GeneralImprovementPurchaseCounter::GeneralImprovementPurchaseCounter(
    GeneralImprovementPurchaseCondition& condition, double completeValue, double progress)
    : CountingConditionController(completeValue, progress)
    , _condition(condition)
{ }

// Disposing here, not in the base destructor, matters because virtual calls made from the base
// destructor no longer reach the overrides of this class.
GeneralImprovementPurchaseCounter::~GeneralImprovementPurchaseCounter()
{
    CountingConditionController::Dispose();
}

// Safe to read as a restart of the listening only: progress is kept. The result is that of Check,
// which runs even while the module is not yet initialised, on the progress the controller was
// built with.
bool GeneralImprovementPurchaseCounter::Start()
{
    GeneralImprovementsModule* module = _condition.GetGeneralImprovementsModule();
    if (module == nullptr)
    {
        Framework::Log::Error(kLogClass, "the condition has no general improvements module; it cannot start");
        return false;
    }
    // Dropping earlier subscriptions first keeps a second Start from leaving two of them, which
    // would count a purchase twice.
    Stop();
    if (module->IsInitialized())
    {
        SubscribeToPurchases();
    }
    else
    {
        // The purchases can be followed only through the module's controller, so the subscription
        // waits for initialisation. The handler then removes itself and runs once.
        _initializeSubscription = module->OnInitialize().Subscribe([this]() {
            _initializeSubscription.Reset();
            SubscribeToPurchases();
        });
    }
    return Check();
}

// May run long after Start, from the initialisation event, so the module and its controller are
// looked up again. If either is absent, nothing is subscribed and the progress stays where it is.
void GeneralImprovementPurchaseCounter::SubscribeToPurchases()
{
    GeneralImprovementsModule* module = _condition.GetGeneralImprovementsModule();
    GeneralImprovementsController* controller = module != nullptr ? module->Controller() : nullptr;
    if (controller == nullptr)
    {
        return;
    }
    _appliedSubscription = controller->OnImprovementApplied().Subscribe(
        [this](Improvement& bought, Improvement&) { ImprovementApplied(bought); });
}

void GeneralImprovementPurchaseCounter::ImprovementApplied(const Improvement& bought)
{
    if (!Counts(bought))
    {
        return;
    }
    // With a target of 5 and a progress of 4, this purchase makes 5. Listeners hear of the new
    // progress before completion is checked.
    _progress += 1.0;
    RaiseProgress();
    Check();
}

void GeneralImprovementPurchaseCounter::Stop()
{
    _initializeSubscription.Reset();
    _appliedSubscription.Reset();
}

// Here the target is calculated anew from the equation, so a restored target is replaced.
void GeneralImprovementPurchaseCounter::Reset()
{
    ResetCounting(_condition.CalcCompleteValue());
}

// The translated text receives two arguments: the target, shortened with a suffix, as the first,
// and the text from DescriptionArgument as the second.
std::string GeneralImprovementPurchaseCounter::MissionDescription() const
{
    return Framework::Log::Format(
        TermsTable::Translate(MissionDescriptionKey()),
        {Framework::BigNumbersHelper::FormatWithSuffix(_completeValue), DescriptionArgument()});
}

} // namespace Detail

std::string GeneralImprovementPurchaseConditionController::MissionDescriptionKey() const
{
    return "Mission_PurchaseGeneralImprove_Description";
}

void GeneralImprovementPurchaseConditionController::SetMissionIcon(Framework::Image& image) const
{
    const Generators::GeneratorModel* generator = _condition.Generator();
    Framework::AssetsHelper::SetSprite(
        "PurchaseGeneralImproveIcon_" + (generator != nullptr ? generator->Key() : std::string()), image);
}

// Models are compared by address, so the purchase must target a floor built from the very same
// model object; an equal key is not enough. Improvements without a target floor do not count here.
bool GeneralImprovementPurchaseConditionController::Counts(const Improvement& bought) const
{
    const Generators::Generator* target = bought.Target();
    const Generators::GeneratorModel* generator = _condition.Generator();
    return target != nullptr && generator != nullptr && &target->Model() == generator;
}

std::string GeneralImprovementPurchaseConditionController::DescriptionArgument() const
{
    const Generators::GeneratorModel* generator = _condition.Generator();
    return generator != nullptr ? TermsTable::Translate(generator->NameTerm()) : std::string();
}

std::string AllGeneralImprovementsPurchaseConditionController::MissionDescriptionKey() const
{
    return "Mission_PurchaseImproveGenerator_Description_All";
}

void AllGeneralImprovementsPurchaseConditionController::SetMissionIcon(Framework::Image& image) const
{
    Framework::AssetsHelper::SetSprite("PurchaseGeneralImproveIcon", image);
}

// Accepts purchases without a target floor too, which the per-floor controller leaves out.
bool AllGeneralImprovementsPurchaseConditionController::Counts(const Improvement&) const
{
    return true;
}

bool GeneralImprovementPurchaseConditionConfig::Read(const Platform::FieldReader& data)
{
    data.Read("generalImprovementsModule", generalImprovementsModule);
    data.Read("generator", generator);
    upgradesNeededEquation = Framework::EquationConfig::Read(data.Child("upgradesNeededEquation"));
    return true;
}

void GeneralImprovementPurchaseConditionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("generalImprovementsModule", generalImprovementsModule);
    data.Write("generator", generator);
    // The equation is written to a writer of its own and stored as a nested record, matching the
    // child that Read opens under the same name.
    Platform::FieldWriter equation;
    upgradesNeededEquation.Write(equation);
    data.Write("upgradesNeededEquation", equation);
}

// Only a missing equation gives null, so callers must expect it. With an unknown module the
// condition is still built, but its Start logs an error and returns false.
std::unique_ptr<Framework::ICondition> GeneralImprovementPurchaseConditionConfig::Get() const
{
    std::unique_ptr<Framework::IEquation> equation = upgradesNeededEquation.Get("upgradesNeededEquation");
    if (!equation)
    {
        Framework::Log::Error(kLogClass, "a purchase condition needs the number of improvements needed");
        return nullptr;
    }
    auto* module = dynamic_cast<GeneralImprovementsModule*>(Framework::ModulesManager::Get(generalImprovementsModule));
    if (module == nullptr)
    {
        Framework::Log::Error(kLogClass, "no general improvements module '{0}'", generalImprovementsModule);
    }
    Generators::GeneratorModel* model = nullptr;
    // The floor is searched for only when a key is given and the module has a tower. In the other
    // cases the model stays null, which selects the controller that counts every purchase.
    if (!generator.empty() && module != nullptr && module->Generators() != nullptr)
    {
        model = module->Generators()->Settings().GetByKey(generator);
        if (model == nullptr)
        {
            Framework::Log::Error(
                kLogClass, "the tower has no floor '{0}'; the condition counts every floor", generator);
        }
    }
    // The record has no field for the total, so it is off here and a newly started condition
    // counts from 0.
    return std::make_unique<GeneralImprovementPurchaseCondition>(module, model, false, std::move(equation));
}

} // namespace Economy::Improvements
