/*
 * Turns a record into a mission condition, counts boost additions for it and turns it back into a
 * record. The config's Get builds the condition from a module key and an equation; the condition
 * then makes controllers, either fresh or resumed from saved numbers. A controller listens on two
 * levels: to the module for new set-ups, and to the module's current boost controller for
 * additions. Additions are counted only between Start and Stop.
 */
#include "economy/boost/ActivateTemporaryBoostsCondition.h"

#include "economy/boost/TemporaryBoostController.h"
#include "economy/boost/TemporaryBoostModule.h"
#include "economy/boost/TemporaryBoostModuleLookup.h"
#include "economy/currencies/TermsTable.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

namespace Economy::Boost {

namespace {
constexpr std::string_view kLogClass = "ActivateTemporaryBoostsCondition";

constexpr std::string_view kTermsAsset = "TemporaryBoostTerms";

/// The boost's own texts first, then the economy's.
std::string Translate(std::string_view term)
{
    // A missing engine, an absent asset, a failed load and an unknown term all fall through to the
    // economy's table, so the boost's own table may be left out or hold only some of the terms.
    // Existence is asked first so that an absent table never reaches Load.
    if (Platform::Engine::HasCurrent())
    {
        auto& resources = Platform::Engine::Current().GetResources();
        if (resources.Exists(kTermsAsset))
        {
            const auto* table = resources.Load<TermsTable>(kTermsAsset);
            if (table != nullptr && table->Has(term))
            {
                return table->Get(term);
            }
        }
    }
    return TermsTable::Translate(term);
}
} // namespace

ActivateTemporaryBoostsCondition::ActivateTemporaryBoostsCondition(
    TemporaryBoostModule* module, std::string moduleKey, std::unique_ptr<Framework::IEquation> neededEquation)
    : _temporaryBoostModule(TemporaryBoostModuleBinding::Of(module, std::move(moduleKey)))
    , _temporaryBoostsNeededEquation(std::move(neededEquation))
{ }

double ActivateTemporaryBoostsCondition::NeededCount() const
{
    return Framework::NeededCountOf(_temporaryBoostsNeededEquation.get(), kLogClass, "boosts");
}

std::unique_ptr<Framework::IConditionController> ActivateTemporaryBoostsCondition::GetController()
{
    return std::make_unique<ActivateTemporaryBoostsConditionController>(*this);
}

std::unique_ptr<Framework::IConditionController>
ActivateTemporaryBoostsCondition::GetController(double completeValue, double progress)
{
    return std::make_unique<ActivateTemporaryBoostsConditionController>(*this, completeValue, progress);
}

std::unique_ptr<Framework::IConditionConfig> ActivateTemporaryBoostsCondition::GetConfig() const
{
    auto config = std::make_unique<ActivateTemporaryBoostsConditionConfig>();
    // The key is taken from the binding and not from the module, so a record can be written even
    // while the module is missing.
    config->temporaryBoostModule = _temporaryBoostModule->Key();
    config->temporaryBoostsNeededEquation = Framework::EquationConfig::FromModel(_temporaryBoostsNeededEquation.get());
    return config;
}

ActivateTemporaryBoostsConditionController::ActivateTemporaryBoostsConditionController(
    ActivateTemporaryBoostsCondition& condition)
    : CountingConditionController(condition.NeededCount(), 0.0)
    , _condition(condition)
{ }

ActivateTemporaryBoostsConditionController::ActivateTemporaryBoostsConditionController(
    ActivateTemporaryBoostsCondition& condition, double completeValue, double progress)
    : CountingConditionController(completeValue, progress)
    , _condition(condition)
{
    // The two values come from a saved mission: a damaged one starts counting afresh.
    if (!Framework::IsSavedCount(_completeValue, _progress, kLogClass, "boosts"))
    {
        // The base class has already been given the raw saved numbers, so they are replaced here.
        // The two are judged together: an unusable progress also discards a usable complete value,
        // and the need is computed again from the equation.
        _completeValue = condition.NeededCount();
        _progress = 0.0;
    }
}

ActivateTemporaryBoostsConditionController::~ActivateTemporaryBoostsConditionController()
{
    // Disposal starts here because a virtual call made from the base destructor would no longer
    // reach this class's overrides, and the subscriptions below would already be destroyed.
    Dispose();
}

bool ActivateTemporaryBoostsConditionController::Start()
{
    // Dropping the old subscription first lets Start run again without listening twice. With no
    // module at all, nothing is subscribed and the count simply stays where it is.
    _setupSubscription.Reset();
    if (TemporaryBoostModule* module = _condition.GetTemporaryBoostModule())
    {
        // A new set-up brings a new boost controller: follow it.
        _setupSubscription = module->OnSetup().Subscribe([this]() { ListenToController(); });
    }
    ListenToController();
    return Check();
}

void ActivateTemporaryBoostsConditionController::ListenToController()
{
    // Reset even when no controller is found, so that no subscription to a replaced controller is
    // left behind. Start and the set-up event both come through here, and without the reset one
    // addition could count twice.
    _boostAddedSubscription.Reset();
    TemporaryBoostModule* module = _condition.GetTemporaryBoostModule();
    TemporaryBoostController* controller = module != nullptr ? module->Controller() : nullptr;
    if (controller != nullptr)
    {
        // AddActiveBoost raises this event for a new boost and for an extension, so both count. A
        // duration it refuses returns before the event and counts nothing.
        _boostAddedSubscription =
            controller->OnActiveBoostAdded().Subscribe([this](float /*duration*/) { CountOne(); });
    }
}

void ActivateTemporaryBoostsConditionController::Stop()
{
    _setupSubscription.Reset();
    _boostAddedSubscription.Reset();
}

void ActivateTemporaryBoostsConditionController::Reset()
{
    ResetCounting(_condition.NeededCount());
}

std::string ActivateTemporaryBoostsConditionController::MissionDescription() const
{
    return Framework::Log::Format(Translate(kMissionDescriptionKey), {Framework::CountText(_completeValue)});
}

void ActivateTemporaryBoostsConditionController::SetMissionIcon(Framework::Image& image) const
{
    Framework::AssetsHelper::SetSprite(kMissionIconAddress, image);
}

bool ActivateTemporaryBoostsConditionConfig::Read(const Platform::FieldReader& data)
{
    data.Read("temporaryBoostModule", temporaryBoostModule);
    temporaryBoostsNeededEquation = Framework::EquationConfig::Read(data.Child("temporaryBoostsNeededEquation"));
    return true;
}

void ActivateTemporaryBoostsConditionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("temporaryBoostModule", temporaryBoostModule);
    Platform::FieldWriter equation;
    temporaryBoostsNeededEquation.Write(equation);
    data.Write("temporaryBoostsNeededEquation", equation);
}

std::unique_ptr<Framework::ICondition> ActivateTemporaryBoostsConditionConfig::Get() const
{
    // The module pointer may be null at this point. The condition is built all the same: its
    // description and record still work, but its controllers have no boost additions to count.
    return std::make_unique<ActivateTemporaryBoostsCondition>(
        FindTemporaryBoostModule(temporaryBoostModule, kLogClass),
        temporaryBoostModule,
        temporaryBoostsNeededEquation.Get("temporaryBoostsNeededEquation"));
}

} // namespace Economy::Boost
