/*
 * Turns configuration records into conditions, and conditions into controllers that watch the
 * floors of a tower or its offline payments. A record is read, its Get builds the condition, and
 * GetController then builds a controller that holds a reference to that condition, so the
 * condition must outlive it. Conditions reach their module through a binding that may resolve
 * later, so the floor named by a record can be missing for a while. A controller hooks up to
 * events in Start and lets go of them in Stop. The targets of the level and upgrade conditions
 * come from equations, which all pass through one guarded calculation.
 */
#include "economy/generators/GeneratorConditions.h"

#include "economy/currencies/TermsTable.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorActions.h"
#include "economy/generators/GeneratorDynamicValues.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsSettings.h"
#include "economy/generators/OfflineGeneratorsController.h"
#include "framework/config/ConfigTypeRegistry.h"
#include "framework/config/RecordReader.h"
#include "framework/log/Log.h"
#include "platform/io/FieldWriter.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

namespace Economy::Generators {

namespace {
constexpr std::string_view kLogClass = "GeneratorConditions";

// A record with neither type nor data counts as no equation at all. The null result is carried
// through to SafeCalc, which turns it into a needed value of 0.
std::unique_ptr<Framework::IEquation> BuildEquation(const Framework::EquationConfig& record, std::string_view context)
{
    if (!record.type && !record.data)
    {
        return nullptr;
    }
    return record.Get(context);
}

std::string GeneratorName(const GeneratorModel* model)
{
    return model != nullptr ? TermsTable::Translate(model->NameTerm()) : std::string();
}

// Writes whole numbers without a decimal part or exponent: 5.0 gives "5" and 2.5 gives "2.5". The
// limit of 1e15 keeps the cast to long long in range, and below it a double holds every whole
// number exactly.
std::string NumberText(double value)
{
    if (std::isfinite(value) && std::fabs(value) < 1e15 && value == std::floor(value))
    {
        return std::to_string(static_cast<long long>(value));
    }
    std::ostringstream out;
    // The classic locale keeps the decimal sign a point whatever the global locale is. The
    // stream's default precision of six significant digits applies here, so 1e15 comes out as
    // "1e+15" and 1234567.5 as "1.23457e+06".
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

/// Follows the module binding: once the module is there, the model of `key` is looked up in
/// its settings.
void BindGenerator(
    const std::shared_ptr<GeneratorsModuleBinding>& binding, const std::string& key, Platform::Ref<GeneratorModel>& out,
    Platform::Subscription& subscription)
{
    // The key is copied because the lambda can run long after this call, while out stays a
    // reference to the caller's member. The caller must therefore keep the subscription no longer
    // than out; the conditions do this by declaring _resolved after _generator, so that it is
    // destroyed first.
    auto lookup = [&out, key](GeneratorsModule* module) {
        // An empty key is not an error: an upgrade condition uses it to mean every floor, so the
        // lookup leaves out as it is and logs nothing.
        if (module == nullptr || key.empty())
        {
            return;
        }
        out = module->Settings().GetByKey(key);
        if (!out)
        {
            Framework::Log::Error(kLogClass, "The tower of {0} has no floor named {1}", module->Key(), key);
        }
    };
    // A module that is already bound is searched at once, and the subscription stays empty.
    if (binding->IsResolved())
    {
        lookup(binding->Module());
        return;
    }
    // The binding's own event holds this callback, so capturing the shared pointer would make the
    // binding keep itself alive. The weak pointer avoids that cycle.
    std::weak_ptr<GeneratorsModuleBinding> weak = binding;
    subscription = binding->OnResolved().Subscribe([weak, lookup]() {
        if (auto self = weak.lock())
        {
            lookup(self->Module());
        }
    });
}
} // namespace

void RegisterGeneratorBuildingBlocks(Platform::Engine& engine)
{
    engine.AssetTypes().Register<IncomePerSecondDynamicValue>("IncomePerSecondDynamicValue");
    auto& records = Framework::ConfigTypeRegistry::Instance();
    records.Register<GeneratorLevelConditionConfig>();
    records.Register<GeneratorUpgradeConditionConfig>();
    records.Register<OfflineRewardEarnConditionConfig>();
    records.Register<ImproveGeneratorsIncomeActionConfig>();
    records.Register<ImproveGeneratorsRateActionConfig>();
    records.Register<ImproveGeneratorsUpgradeCostActionConfig>();
    records.Register<ImproveOfflineRewardActionConfig>();
    records.Register<OfflineTimeIncrementActionConfig>();
    records.Register<RestartGeneratorsActionConfig>();
}

namespace Detail {
// Answers true for an absent or null member and leaves out untouched, so a fresh record keeps its
// empty equation and later computes 0. A plain number such as 5 is refused with false, as only a
// record object is accepted; callers pass that on by failing the whole record.
bool ReadEquationMember(const Platform::FieldReader& data, std::string_view key, Framework::EquationConfig& out)
{
    const Platform::FieldReader field = data.Child(key);
    if (!field.IsValid() || field.IsNull())
    {
        return true;
    }
    if (!field.IsObject())
    {
        field.Error("an equation should be a record with \"type\" and \"data\"");
        return false;
    }
    out = Framework::EquationConfig::Read(field);
    return true;
}

// The nested writer is filled before it is attached under the key. The member is written even when
// the equation is empty.
void WriteEquationMember(Platform::FieldWriter& data, std::string_view key, const Framework::EquationConfig& value)
{
    Platform::FieldWriter equation;
    value.Write(equation);
    data.Write(key, equation);
}

// Keeps infinities and NaN out of targets and progress comparisons, where a NaN would make every
// ordered comparison false. An equation that yields infinity gives 0 and an error naming the
// owner; a null equation gives 0 with no log entry.
double SafeCalc(const Framework::IEquation* equation, std::span<const double> vars, std::string_view owner)
{
    if (equation == nullptr)
    {
        return 0.0;
    }
    const double value = equation->Calc(vars);
    if (!std::isfinite(value))
    {
        Framework::Log::Error(
            kLogClass, "An equation of {0} gave a value that is not a finite number; 0 is used", std::string(owner));
        return 0.0;
    }
    return value;
}
} // namespace Detail

// --- Counting controllers ---

// --- Level condition ---

GeneratorLevelCondition::GeneratorLevelCondition(const GeneratorLevelConditionConfig& config)
    : _module(GeneratorsModuleBinding::Resolve(config.generatorsModule))
    , _generatorKey(config.generator)
    , _levelNeededEquation(BuildEquation(config.levelNeededEquation, "a generator level condition"))
{
    BindGenerator(_module, _generatorKey, _generator, _resolved);
}

// Takes a floor that is already known, so there is no lookup by key and _resolved stays empty. The
// key is still copied from the model, which lets GetConfig name the floor if the reference later
// becomes null.
GeneratorLevelCondition::GeneratorLevelCondition(
    GeneratorsModule* module, GeneratorModel* generator, std::unique_ptr<Framework::IEquation> levelNeededEquation)
    : _module(GeneratorsModuleBinding::Of(module))
    , _generatorKey(generator != nullptr ? generator->Key() : std::string())
    , _generator(generator)
    , _levelNeededEquation(std::move(levelNeededEquation))
{ }

GeneratorLevelCondition::~GeneratorLevelCondition() = default;

double GeneratorLevelCondition::ComputeLevelNeeded() const
{
    return Detail::SafeCalc(_levelNeededEquation.get(), {}, "a generator level condition");
}

// Starts a fresh controller at the floor's present level, or at 0 when the model has no running
// generator. With 10 needed and the floor at level 4, the controller begins at 4 of 10.
std::unique_ptr<Framework::IConditionController> GeneratorLevelCondition::GetController()
{
    GeneratorModel* model = _generator.Get();
    if (model == nullptr)
    {
        Framework::Log::Error(kLogClass, "A generator level condition has no generator");
        return nullptr;
    }
    const Generator* runtime = model->Controller();
    const double level = runtime != nullptr ? static_cast<double>(runtime->Level()) : 0.0;
    return std::make_unique<GeneratorLevelConditionController>(*this, ComputeLevelNeeded(), level);
}

// Takes both values as given: the target is not recomputed from the equation. Start later lifts
// the progress if the floor's level is already higher.
std::unique_ptr<Framework::IConditionController>
GeneratorLevelCondition::GetController(double completeValue, double progress)
{
    if (_generator.Get() == nullptr)
    {
        Framework::Log::Error(kLogClass, "A generator level condition has no generator");
        return nullptr;
    }
    return std::make_unique<GeneratorLevelConditionController>(*this, completeValue, progress);
}

std::unique_ptr<Framework::IConditionConfig> GeneratorLevelCondition::GetConfig() const
{
    auto config = std::make_unique<GeneratorLevelConditionConfig>();
    config->generatorsModule = _module->Key();
    const GeneratorModel* model = _generator.Get();
    // Falls back to the stored key, so a condition turned back into a record before its module
    // arrived still names its floor.
    config->generator = model != nullptr ? model->Key() : _generatorKey;
    config->levelNeededEquation = Framework::EquationConfig::FromModel(_levelNeededEquation.get());
    return config;
}

GeneratorLevelConditionController::GeneratorLevelConditionController(
    GeneratorLevelCondition& condition, double completeValue, double progress)
    : Framework::CountingConditionController(completeValue, progress)
    , _condition(condition)
{ }

// Dispose runs here rather than being left to the base destructor because this class's members and
// overrides are still in place at this point. A virtual call made inside it would no longer reach
// them once the base destructor runs.
GeneratorLevelConditionController::~GeneratorLevelConditionController()
{
    Framework::CountingConditionController::Dispose();
}

// Looked up afresh on each call, since a model can exist without a running generator. Null covers
// both a missing model and a floor that is not running.
Generator* GeneratorLevelConditionController::RuntimeGenerator() const
{
    GeneratorModel* model = _condition.GetGenerator();
    return model != nullptr ? model->Controller() : nullptr;
}

bool GeneratorLevelConditionController::Start()
{
    Generator* generator = RuntimeGenerator();
    if (generator != nullptr)
    {
        // Progress never drops here: a given progress of 7 stays 7 when the floor now stands at
        // level 3, and becomes 9 when it stands at 9.
        _progress = std::max(_progress, static_cast<double>(generator->Level()));
    }
    // When the target is already met, the method ends before subscribing, so no level events are
    // followed.
    if (Check())
    {
        return true;
    }
    if (generator == nullptr)
    {
        Framework::Log::Warn(kLogClass, "A generator level condition started while its floor is not running");
        return false;
    }
    // The event's count of added levels is ignored and the level itself is read, because progress
    // here is a peak and not a sum. With progress at 7, a floor climbing from 3 to 7 raises
    // nothing, and level 8 is the first to be reported.
    _levelSubscription = generator->OnLevelChange().Subscribe([this, generator](uint32_t /*levelsAdded*/) {
        const double level = static_cast<double>(generator->Level());
        if (level > _progress)
        {
            // The new value is stored before listeners are told, so they read the current
            // progress.
            _progress = level;
            RaiseProgress();
            Check();
        }
    });
    return false;
}

void GeneratorLevelConditionController::Stop()
{
    _levelSubscription.Reset();
}

// The target is computed again from the equation, so a complete value passed in at construction
// does not survive a reset.
void GeneratorLevelConditionController::Reset()
{
    ResetCounting(_condition.ComputeLevelNeeded());
}

// A target of exactly 1 uses the opening text, and so does 0, which is what a missing equation
// gives. From 2 upwards the level text is used.
std::string GeneratorLevelConditionController::MissionDescriptionKey() const
{
    return _completeValue > 1.0 ? "Mission_GeneratorLevel_Description" : "Mission_OpenGenerator_Description";
}

std::string GeneratorLevelConditionController::MissionDescription() const
{
    // The floor's name is argument 0 and the number argument 1. The upgrade description below
    // passes them the other way round, so the translated terms of the two are not interchangeable.
    return Framework::Log::Format(
        TermsTable::Translate(MissionDescriptionKey()),
        {GeneratorName(_condition.GetGenerator()), NumberText(_completeValue)});
}

// --- Upgrade condition ---

GeneratorUpgradeCondition::GeneratorUpgradeCondition(const GeneratorUpgradeConditionConfig& config)
    : _module(GeneratorsModuleBinding::Resolve(config.generatorsModule))
    , _generatorKey(config.generator)
    , _upgradesNeededEquation(BuildEquation(config.upgradesNeededEquation, "a generator upgrade condition"))
{
    BindGenerator(_module, _generatorKey, _generator, _resolved);
}

// A null generator leaves the key empty as well, which together mean every floor of the module's
// tower.
GeneratorUpgradeCondition::GeneratorUpgradeCondition(
    GeneratorsModule* module, GeneratorModel* generator, std::unique_ptr<Framework::IEquation> upgradesNeededEquation)
    : _module(GeneratorsModuleBinding::Of(module))
    , _generatorKey(generator != nullptr ? generator->Key() : std::string())
    , _generator(generator)
    , _upgradesNeededEquation(std::move(upgradesNeededEquation))
{ }

GeneratorUpgradeCondition::~GeneratorUpgradeCondition() = default;

double GeneratorUpgradeCondition::ComputeUpgradesNeeded() const
{
    return Detail::SafeCalc(_upgradesNeededEquation.get(), {}, "a generator upgrade condition");
}

// Begins at 0 and not at the floor's level, because this condition counts levels gained. A floor
// at level 20 with 5 upgrades needed still has all 5 to go.
std::unique_ptr<Framework::IConditionController> GeneratorUpgradeCondition::GetController()
{
    return GetController(ComputeUpgradesNeeded(), 0.0);
}

// Chooses between three cases. A key without a model gives null, no key and no model gives the
// controller for all floors, and a model gives the controller for that one floor.
std::unique_ptr<Framework::IConditionController>
GeneratorUpgradeCondition::GetController(double completeValue, double progress)
{
    if (_generator.Get() == nullptr && !_generatorKey.empty())
    {
        // A named floor that does not (yet) exist must not silently count the whole tower.
        Framework::Log::Error(
            kLogClass, "A generator upgrade condition names the floor {0}, which is not there", _generatorKey);
        return nullptr;
    }
    if (_generator.Get() == nullptr)
    {
        return std::make_unique<AllGeneratorsUpgradeConditionController>(*this, completeValue, progress);
    }
    return std::make_unique<GeneratorUpgradeConditionController>(*this, completeValue, progress);
}

std::unique_ptr<Framework::IConditionConfig> GeneratorUpgradeCondition::GetConfig() const
{
    auto config = std::make_unique<GeneratorUpgradeConditionConfig>();
    config->generatorsModule = _module->Key();
    const GeneratorModel* model = _generator.Get();
    // The fallback to the key matters more here than for the level condition: an empty name would
    // turn a condition on one floor into one on every floor when the record is read back.
    config->generator = model != nullptr ? model->Key() : _generatorKey;
    config->upgradesNeededEquation = Framework::EquationConfig::FromModel(_upgradesNeededEquation.get());
    return config;
}

GeneratorUpgradeConditionController::GeneratorUpgradeConditionController(
    GeneratorUpgradeCondition& condition, double completeValue, double progress)
    : Framework::CountingConditionController(completeValue, progress)
    , _condition(condition)
{ }

GeneratorUpgradeConditionController::~GeneratorUpgradeConditionController()
{
    Framework::CountingConditionController::Dispose();
}

// Levels count only while the subscription is held, so gains made before Start or after Stop are
// not added. Without a running generator the answer rests on the progress the controller already
// has.
bool GeneratorUpgradeConditionController::Start()
{
    GeneratorModel* model = _condition.GetGenerator();
    Generator* generator = model != nullptr ? model->Controller() : nullptr;
    if (generator == nullptr)
    {
        Framework::Log::Warn(kLogClass, "A generator upgrade condition started while its floor is not running");
        return Check();
    }
    // Adds the size of each rise, so a single purchase of 10 levels moves the progress by 10 and
    // not by 1.
    _levelSubscription = generator->OnLevelChange().Subscribe([this](uint32_t levelsAdded) {
        _progress += static_cast<double>(levelsAdded);
        RaiseProgress();
        Check();
    });
    return Check();
}

void GeneratorUpgradeConditionController::Stop()
{
    _levelSubscription.Reset();
}

void GeneratorUpgradeConditionController::Reset()
{
    ResetCounting(_condition.ComputeUpgradesNeeded());
}

std::string GeneratorUpgradeConditionController::MissionDescription() const
{
    return Framework::Log::Format(
        TermsTable::Translate(MissionDescriptionKey()),
        {NumberText(_completeValue), GeneratorName(_condition.GetGenerator())});
}

AllGeneratorsUpgradeConditionController::AllGeneratorsUpgradeConditionController(
    GeneratorUpgradeCondition& condition, double completeValue, double progress)
    : Framework::CountingConditionController(completeValue, progress)
    , _condition(condition)
{ }

AllGeneratorsUpgradeConditionController::~AllGeneratorsUpgradeConditionController()
{
    Framework::CountingConditionController::Dispose();
}

// Follows the floors that the controller lists at this moment; one added afterwards is not counted
// until this runs again. The old subscriptions are cleared first, as a second run would otherwise
// count each level twice.
void AllGeneratorsUpgradeConditionController::SubscribeToGenerators(GeneratorsModule& module)
{
    _levelSubscriptions.clear();
    GeneratorsController* controller = module.Controller();
    if (controller == nullptr)
    {
        return;
    }
    for (const auto& generator : controller->Generators())
    {
        // Each floor's callback adds to the same progress: 2 levels on one floor and 3 on another
        // make 5.
        _levelSubscriptions.push_back(generator->OnLevelChange().Subscribe([this](uint32_t levelsAdded) {
            _progress += static_cast<double>(levelsAdded);
            RaiseProgress();
            Check();
        }));
    }
}

bool AllGeneratorsUpgradeConditionController::Start()
{
    GeneratorsModule* module = _condition.GetGeneratorsModule();
    // No subscription is made on this path, so counting needs another Start once the module is
    // bound.
    if (module == nullptr)
    {
        Framework::Log::Error(kLogClass, "A generator upgrade condition started before its module arrived");
        return Check();
    }
    // A bound module is not necessarily an initialised one. Until it is, the subscribing to floors
    // is put off to the module's initialise event, while the check below still answers from the
    // present progress.
    if (module->IsInitialized())
    {
        SubscribeToGenerators(*module);
    }
    else
    {
        Platform::Ref<Framework::Module> ref(module);
        _initializeSubscription = module->OnInitialize().Subscribe([this, ref]() {
            _initializeSubscription.Reset();
            if (auto* m = static_cast<GeneratorsModule*>(ref.Get()))
            {
                SubscribeToGenerators(*m);
            }
        });
    }
    return Check();
}

// The pending initialise subscription has to go too. Otherwise a module that initialises after
// Stop would hook up the floors and start the counting again.
void AllGeneratorsUpgradeConditionController::Stop()
{
    _initializeSubscription.Reset();
    _levelSubscriptions.clear();
}

void AllGeneratorsUpgradeConditionController::Reset()
{
    ResetCounting(_condition.ComputeUpgradesNeeded());
}

std::string AllGeneratorsUpgradeConditionController::MissionDescription() const
{
    return Framework::Log::Format(TermsTable::Translate(MissionDescriptionKey()), {NumberText(_completeValue)});
}

// --- Offline reward condition ---

OfflineRewardEarnCondition::OfflineRewardEarnCondition(const OfflineRewardEarnConditionConfig& config)
    : _module(GeneratorsModuleBinding::Resolve(config.generatorsModule))
{ }

OfflineRewardEarnCondition::OfflineRewardEarnCondition(GeneratorsModule* module)
    : _module(GeneratorsModuleBinding::Of(module))
{ }

std::unique_ptr<Framework::IConditionController> OfflineRewardEarnCondition::GetController()
{
    return std::make_unique<OfflineRewardEarnConditionController>(*this);
}

// Refuses given values because the controller knows only done or not done, with a fixed complete
// value of 1. A caller has to use the overload without arguments and handle the null from this
// one.
std::unique_ptr<Framework::IConditionController>
OfflineRewardEarnCondition::GetController(double /*completeValue*/, double /*progress*/)
{
    Framework::Log::Error(kLogClass, "This condition does not use progress");
    return nullptr;
}

std::unique_ptr<Framework::IConditionConfig> OfflineRewardEarnCondition::GetConfig() const
{
    auto config = std::make_unique<OfflineRewardEarnConditionConfig>();
    config->generatorsModule = _module->Key();
    return config;
}

OfflineRewardEarnConditionController::OfflineRewardEarnConditionController(OfflineRewardEarnCondition& condition)
    : _condition(condition)
{ }

// The qualified call names this class's own Dispose, which is the version that would run from a
// destructor in any case. Dispose may already have been called by then, so its steps have to bear
// repetition.
OfflineRewardEarnConditionController::~OfflineRewardEarnConditionController()
{
    OfflineRewardEarnConditionController::Dispose();
}

// A module without an offline controller leaves the condition unsubscribed, with no log entry.
void OfflineRewardEarnConditionController::Subscribe(GeneratorsModule& module)
{
    OfflineGeneratorsController* offline = module.Offline();
    if (offline == nullptr)
    {
        return;
    }
    // Only the time away decides; the amount paid is ignored.
    _earnSubscription = offline->OnOfflineRewardEarn().Subscribe(
        [this](float seconds, double /*amount*/) { OnOfflineRewardEarn(seconds); });
}

void OfflineRewardEarnConditionController::OnOfflineRewardEarn(float seconds)
{
    const GeneratorsModule* module = _condition.GetGeneratorsModule();
    const float minimum = module != nullptr ? module->Settings().MinOfflineTime() : 0.0f;
    // The comparison is strict: with a minimum of 60 seconds, 60 does not count and 61 does. If
    // the module is gone the minimum is 0, so any positive time passes.
    if (seconds > minimum)
    {
        // The flag is set before the events are raised, so a listener that asks for Progress reads
        // 1. It is not tested first, so each further payment that qualifies raises both events
        // again.
        _completed = true;
        _onProgress.Raise(*this);
        _onComplete.Raise(*this);
    }
}

// Returns whether an earlier payment already completed the condition. It subscribes in either
// case, and waits for the module's initialise event when the module is bound but not ready.
bool OfflineRewardEarnConditionController::Start()
{
    GeneratorsModule* module = _condition.GetGeneratorsModule();
    if (module == nullptr)
    {
        Framework::Log::Error(kLogClass, "An offline reward condition started before its module arrived");
        return _completed;
    }
    if (module->IsInitialized())
    {
        Subscribe(*module);
    }
    else
    {
        Platform::Ref<Framework::Module> ref(module);
        _initializeSubscription = module->OnInitialize().Subscribe([this, ref]() {
            _initializeSubscription.Reset();
            if (auto* m = static_cast<GeneratorsModule*>(ref.Get()))
            {
                Subscribe(*m);
            }
        });
    }
    return _completed;
}

// Both subscriptions hold callbacks that use this object, so both are dropped. The completed flag
// is kept; only Reset clears it.
void OfflineRewardEarnConditionController::Stop()
{
    _initializeSubscription.Reset();
    _earnSubscription.Reset();
}

// Listeners are removed first, then the sources that could still raise the events.
void OfflineRewardEarnConditionController::Dispose()
{
    _onProgress.Clear();
    _onComplete.Clear();
    Stop();
}

// --- Records ---

bool GeneratorLevelConditionConfig::Read(const Platform::FieldReader& data)
{
    Framework::RecordReader fields(data);
    fields("generatorsModule", generatorsModule)("generator", generator);
    // The equation is read outside the chained fields, so its failure has to be passed to the
    // reader by hand for Ok to reflect it.
    if (!Detail::ReadEquationMember(data, "levelNeededEquation", levelNeededEquation))
    {
        fields.Fail();
    }
    return fields.Ok();
}

void GeneratorLevelConditionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("generatorsModule", generatorsModule);
    data.Write("generator", generator);
    Detail::WriteEquationMember(data, "levelNeededEquation", levelNeededEquation);
}

std::unique_ptr<Framework::ICondition> GeneratorLevelConditionConfig::Get() const
{
    return std::make_unique<GeneratorLevelCondition>(*this);
}

bool GeneratorUpgradeConditionConfig::Read(const Platform::FieldReader& data)
{
    Framework::RecordReader fields(data);
    fields("generatorsModule", generatorsModule);
    // A null generator means every floor, as an absent one does.
    if (!data.Child("generator").IsNull())
    {
        fields("generator", generator);
    }
    if (!Detail::ReadEquationMember(data, "upgradesNeededEquation", upgradesNeededEquation))
    {
        fields.Fail();
    }
    return fields.Ok();
}

// Every floor is written as an empty generator string, which Read takes back with the same
// meaning.
void GeneratorUpgradeConditionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("generatorsModule", generatorsModule);
    data.Write("generator", generator);
    Detail::WriteEquationMember(data, "upgradesNeededEquation", upgradesNeededEquation);
}

// An empty generator in the record becomes an empty key, the floor lookup is skipped, and
// GetController then builds the controller for all floors.
std::unique_ptr<Framework::ICondition> GeneratorUpgradeConditionConfig::Get() const
{
    return std::make_unique<GeneratorUpgradeCondition>(*this);
}

// The module name is the whole record: the minimum time away comes from the module's settings, not
// from here.
bool OfflineRewardEarnConditionConfig::Read(const Platform::FieldReader& data)
{
    Framework::RecordReader fields(data);
    fields("generatorsModule", generatorsModule);
    return fields.Ok();
}

void OfflineRewardEarnConditionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("generatorsModule", generatorsModule);
}

std::unique_ptr<Framework::ICondition> OfflineRewardEarnConditionConfig::Get() const
{
    return std::make_unique<OfflineRewardEarnCondition>(*this);
}

} // namespace Economy::Generators
