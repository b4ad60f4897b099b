/*
 * Implements conditions on a date range, a module's initialisation, a group of other conditions, a
 * tutorial's state and the current scene. A stored record is read into a config, whose Get builds
 * the condition; the condition's GetController then makes the running controller. Start answers at
 * once whether the condition is met and otherwise subscribes to what could change that, so a
 * condition met at the start is reported by the return value and a later one by events. A met
 * condition can lapse again: that is announced by a progress event alone, which the group
 * controller uses to take back its count.
 */
#include "framework/conditions/FrameworkConditions.h"

#include "framework/config/ConfigTypeRegistry.h"
#include "framework/config/RecordReader.h"
#include "framework/log/Log.h"
#include "framework/modules/Module.h"
#include "framework/scenes/Scene.h"
#include "framework/scenes/ScenesManager.h"
#include "framework/timers/TimeHelper.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

namespace Framework {

namespace {
// A missing or null date is no error: `out` keeps what it had and the read goes on. Any other
// value that is not an object is reported and fails the record.
bool ReadTimerRecord(const Platform::FieldReader& data, std::string_view key, FixedDateTimeTimerConfig& out)
{
    const Platform::FieldReader field = data.Child(key);
    if (!field.IsValid() || field.IsNull())
    {
        return true;
    }
    if (!field.IsObject())
    {
        field.Error("a date should be an object with \"endTimestamp\"");
        return false;
    }
    return out.Read(field);
}
} // namespace

// The current-scene condition is absent here because it has no record to be built from.
void RegisterFrameworkConditions()
{
    auto& records = ConfigTypeRegistry::Instance();
    records.Register<DateRangeConditionConfig>();
    records.Register<ModuleInitializedConditionConfig>();
    records.Register<MultipleConditionsConfig>();
    records.Register<TutorialCompletedConditionConfig>();
}

// --- Date range ---

DateRangeCondition::DateRangeCondition()
    : DateRangeCondition(0.0, 0.0)
{ }

// Both ends are held as fixed timers, though here they serve as stored timestamps; the controller
// runs timers of its own.
DateRangeCondition::DateRangeCondition(double beginTimestamp, double endTimestamp)
    : _beginDate(std::make_unique<FixedDateTimeTimer>(beginTimestamp))
    , _endDate(std::make_unique<FixedDateTimeTimer>(endTimestamp))
{ }

std::unique_ptr<IConditionController> DateRangeCondition::GetController()
{
    return std::make_unique<DateRangeConditionController>(*this);
}

std::unique_ptr<IConditionConfig> DateRangeCondition::GetConfig() const
{
    auto config = std::make_unique<DateRangeConditionConfig>();
    config->beginDate.endTimestamp = _beginDate->EndTimestamp();
    config->endDate.endTimestamp = _endDate->EndTimestamp();
    return config;
}

// The timers are built anew from the condition's timestamps, so several controllers of one
// condition can start and stop independently. The condition must outlive the controller.
DateRangeConditionController::DateRangeConditionController(DateRangeCondition& condition)
    : _condition(condition)
    , _beginTimer(condition.BeginDate().EndTimestamp())
    , _endTimer(condition.EndDate().EndTimestamp())
{ }

// The timer subscriptions capture this controller, so they are dropped before its members go.
DateRangeConditionController::~DateRangeConditionController()
{
    Stop();
    DropSubscribers();
}

// The range includes its begin and excludes its end. With begin 100 and end 200: at 50 it waits
// for the begin timer; at 100 or 150 it is met, answers true without raising completion, and waits
// for the end; at 200 or later it starts no timer.
bool DateRangeConditionController::Start()
{
    Stop();
    const double now = TimeHelper::GetTimestamp();
    if (now < _beginTimer.EndTimestamp())
    {
        // Subscribed before the timer starts, so that an end raised from within its Start would
        // not be missed.
        _beginSubscription = _beginTimer.OnTimeEnd().Subscribe([this]() { BeginReached(); });
        (void)_beginTimer.Start();
        return _completed;
    }
    if (now < _endTimer.EndTimestamp())
    {
        _completed = true;
        WaitForEnd();
        return true;
    }
    return _completed;
}

void DateRangeConditionController::WaitForEnd()
{
    _endSubscription = _endTimer.OnTimeEnd().Subscribe([this]() { EndReached(); });
    (void)_endTimer.Start();
}

// The begin timer ran out while listening. The flag changes before the events go out, so it
// already holds the new state when listeners run; the end timer is started last, to notice the
// range closing.
void DateRangeConditionController::BeginReached()
{
    _beginSubscription.Reset();
    _completed = true;
    RaiseProgress();
    RaiseComplete();
    WaitForEnd();
}

// The range has closed, so the condition is no longer met. Progress is raised without completion,
// which is the signal for a MultipleConditionsController to check this child again and stop
// counting it.
void DateRangeConditionController::EndReached()
{
    _endSubscription.Reset();
    _completed = false;
    RaiseProgress();
}

void DateRangeConditionController::Stop()
{
    _beginSubscription.Reset();
    _endSubscription.Reset();
    _beginTimer.Stop();
    _endTimer.Stop();
}

void DateRangeConditionController::Dispose()
{
    Stop();
    DropSubscribers();
}

bool DateRangeConditionConfig::Read(const Platform::FieldReader& data)
{
    // A bad begin date ends the read at once, leaving the end date as it was.
    return ReadTimerRecord(data, "beginDate", beginDate) && ReadTimerRecord(data, "endDate", endDate);
}

void DateRangeConditionConfig::Write(Platform::FieldWriter& data) const
{
    Platform::FieldWriter begin;
    beginDate.Write(begin);
    data.Write("beginDate", begin);
    Platform::FieldWriter end;
    endDate.Write(end);
    data.Write("endDate", end);
}

std::unique_ptr<ICondition> DateRangeConditionConfig::Get() const
{
    return std::make_unique<DateRangeCondition>(beginDate.endTimestamp, endDate.endTimestamp);
}

// --- Module initialised ---

ModuleInitializedCondition::ModuleInitializedCondition(Module* module)
    : _module(ModuleBinding<Module>::Of(module))
{ }

// A key may name a module that is not loaded yet; the controller's Start allows for that by
// waiting for the binding to resolve.
ModuleInitializedCondition::ModuleInitializedCondition(std::string moduleKey)
    : _module(ModuleBinding<Module>::Resolve(std::move(moduleKey)))
{ }

std::unique_ptr<IConditionController> ModuleInitializedCondition::GetController()
{
    return std::make_unique<ModuleInitializedConditionController>(*this);
}

std::unique_ptr<IConditionConfig> ModuleInitializedCondition::GetConfig() const
{
    auto config = std::make_unique<ModuleInitializedConditionConfig>();
    config->module = _module->Key();
    return config;
}

bool ModuleInitializedConditionController::IsMet() const
{
    const Module* module = _condition.GetModule();
    return module != nullptr && module->IsInitialized();
}

// Has three outcomes: an initialised module answers true with no event; a module that is present
// but not ready is listened to; an unresolved one is first waited for. When the binding has
// resolved to no module, nothing is subscribed and the condition stays unmet.
bool ModuleInitializedConditionController::Start()
{
    Stop();
    if (IsMet())
    {
        return true;
    }
    if (_condition.GetModule() != nullptr)
    {
        Listen();
    }
    else if (!_condition.IsResolved())
    {
        // The module asset is still loading: wait for it, then for its initialisation.
        _resolvedSubscription = _condition.OnResolved().Subscribe([this]() {
            // The module may arrive already initialised, in which case its initialise event could
            // have passed; the state is therefore tested before listening. A binding that resolves
            // to nothing ends the wait here.
            _resolvedSubscription.Reset();
            if (IsMet())
            {
                Initialized();
            }
            else if (_condition.GetModule() != nullptr)
            {
                Listen();
            }
        });
    }
    return false;
}

void ModuleInitializedConditionController::Listen()
{
    _initSubscription = _condition.GetModule()->OnInitialize().Subscribe([this]() { Initialized(); });
}

// Reached from the module's event, or straight from the resolved callback when the module arrived
// initialised.
void ModuleInitializedConditionController::Initialized()
{
    _initSubscription.Reset();
    RaiseProgress();
    RaiseComplete();
}

// Start may have left either wait open, for the module to load or for it to initialise, so both
// are dropped.
void ModuleInitializedConditionController::Stop()
{
    _initSubscription.Reset();
    _resolvedSubscription.Reset();
}

void ModuleInitializedConditionController::Dispose()
{
    DropSubscribers();
    Stop();
}

bool ModuleInitializedConditionConfig::Read(const Platform::FieldReader& data)
{
    RecordReader fields(data);
    fields("module", module);
    return fields.Ok();
}

void ModuleInitializedConditionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("module", module);
}

std::unique_ptr<ICondition> ModuleInitializedConditionConfig::Get() const
{
    return std::make_unique<ModuleInitializedCondition>(module);
}

// --- Multiple conditions ---

MultipleConditions::MultipleConditions(std::vector<std::unique_ptr<ICondition>> conditions, int conditionsRequired)
    : _conditions(std::move(conditions))
    , _conditionsRequired(conditionsRequired)
{
    // The controller calls every condition in this list without a null test, so empty entries must
    // go here.
    std::erase(_conditions, nullptr);
}

std::unique_ptr<IConditionController> MultipleConditions::GetController()
{
    return std::make_unique<MultipleConditionsController>(*this);
}

std::unique_ptr<IConditionConfig> MultipleConditions::GetConfig() const
{
    auto config = std::make_unique<MultipleConditionsConfig>();
    for (const auto& condition : _conditions)
    {
        config->conditions.push_back(ConditionConfig::FromModel(condition.get()));
    }
    config->conditionsRequired = _conditionsRequired;
    return config;
}

// Makes one controller per condition. The children and the two subscription lists share an index,
// which the callbacks capture.
MultipleConditionsController::MultipleConditionsController(MultipleConditions& condition)
    : _condition(condition)
{
    for (const auto& child : condition.Conditions())
    {
        _children.push_back(child->GetController());
    }
    // Conditions that give no controller are removed before the lists are sized; removing one
    // later would shift the indexes.
    std::erase(_children, nullptr);
    _completeSubscriptions.resize(_children.size());
    _progressSubscriptions.resize(_children.size());
}

MultipleConditionsController::~MultipleConditionsController()
{
    Dispose();
}

// Sets up the rule the other methods keep: `_progress` is the number of met children, a met child
// is watched through its progress event, and an unmet one through its completion event. With three
// children of which two are met, the count starts at 2 and the third is waited for; its completion
// makes it 3.
bool MultipleConditionsController::Start()
{
    // Old subscriptions go first, so that a restart does not count one child's event on top of the
    // fresh count.
    Stop();
    _progress = 0.0;
    for (size_t i = 0; i < _children.size(); i++)
    {
        if (_children[i]->Start())
        {
            _progress += 1.0;
            WatchProgress(i);
        }
        else
        {
            WaitForComplete(i);
        }
    }
    return Check();
}

void MultipleConditionsController::WaitForComplete(size_t index)
{
    _completeSubscriptions[index] =
        _children[index]->OnComplete().Subscribe([this, index](IConditionController&) { ChildCompleted(index); });
}

void MultipleConditionsController::WatchProgress(size_t index)
{
    _progressSubscriptions[index] =
        _children[index]->OnProgress().Subscribe([this, index](IConditionController&) { ChildProgressed(index); });
}

// Moves a child from unmet to met. The count rises before the check, so the check includes this
// child, and the group's progress event precedes its completion.
void MultipleConditionsController::ChildCompleted(size_t index)
{
    _completeSubscriptions[index].Reset();
    _progress += 1.0;
    RaiseProgress();
    if (Check())
    {
        RaiseComplete();
    }
    // From here on the child counts as met, and its progress event is what can reveal a lapse.
    WatchProgress(index);
}

// A progress event from a met child need not mean a lapse, so the child is asked again. If it
// still holds, the count stands. If it does not, as when a date range closes, the child returns to
// being waited for and the count drops, say from 2 to 1, with progress raised but no completion.
void MultipleConditionsController::ChildProgressed(size_t index)
{
    if (_children[index]->Check())
    {
        return;
    }
    _progressSubscriptions[index].Reset();
    WaitForComplete(index);
    _progress -= 1.0;
    RaiseProgress();
}

// Drops the group's own subscriptions without calling the children's Stop; Dispose is what ends
// the children.
void MultipleConditionsController::Stop()
{
    for (size_t i = 0; i < _children.size(); i++)
    {
        _completeSubscriptions[i].Reset();
        _progressSubscriptions[i].Reset();
    }
}

// Resets the children and counts afresh those that hold straight after their own reset; the group
// raises no event for the new count.
void MultipleConditionsController::Reset()
{
    _progress = 0.0;
    for (auto& child : _children)
    {
        child->Reset();
        if (child->Check())
        {
            _progress += 1.0;
        }
    }
}

// The group's subscribers go first, so that nothing raised while the children are disposed reaches
// them. The subscriptions to the children are released before the children are destroyed. A second
// call, as from the destructor after an owner's Dispose, finds the lists empty.
void MultipleConditionsController::Dispose()
{
    DropSubscribers();
    Stop();
    for (auto& child : _children)
    {
        child->Dispose();
    }
    _children.clear();
    _completeSubscriptions.clear();
    _progressSubscriptions.clear();
}

bool MultipleConditionsConfig::Read(const Platform::FieldReader& data)
{
    RecordReader fields(data);
    fields("conditionsRequired", conditionsRequired);
    // Cleared so that reading into a used record replaces its conditions instead of adding to
    // them.
    conditions.clear();
    const Platform::FieldReader list = data.Child("conditions");
    // A missing or null list is accepted; another value that is not an array fails the read.
    if (list.IsValid() && !list.IsNull() && !list.IsArray())
    {
        list.Error("the conditions should be an array of records");
        return false;
    }
    for (const Platform::FieldReader& item : list.Items())
    {
        // An entry's own validity does not decide the result of this read; Get passes over the
        // invalid ones.
        conditions.push_back(ConditionConfig::Read(item));
    }
    return fields.Ok();
}

void MultipleConditionsConfig::Write(Platform::FieldWriter& data) const
{
    std::vector<Platform::FieldWriter> list;
    for (const ConditionConfig& condition : conditions)
    {
        Platform::FieldWriter item;
        condition.Write(item);
        list.push_back(std::move(item));
    }
    data.Write("conditions", list);
    data.Write("conditionsRequired", conditionsRequired);
}

// Entries that are invalid or build no condition are left out, while the required number is passed
// on unchanged: three records with one invalid give a group of two with the same requirement.
std::unique_ptr<ICondition> MultipleConditionsConfig::Get() const
{
    std::vector<std::unique_ptr<ICondition>> built;
    for (const ConditionConfig& condition : conditions)
    {
        if (!condition.IsValid())
        {
            continue;
        }
        if (auto model = condition.Get("MultipleConditions"))
        {
            built.push_back(std::move(model));
        }
    }
    return std::make_unique<MultipleConditions>(std::move(built), conditionsRequired);
}

// --- Tutorial completed ---

TutorialCompletedCondition::TutorialCompletedCondition(TutorialModule* tutorialModule, bool completed)
    : _tutorialModule(ModuleBinding<TutorialModule>::Of(tutorialModule))
    , _completed(completed)
{ }

TutorialCompletedCondition::TutorialCompletedCondition(std::string tutorialModuleKey, bool completed)
    : _tutorialModule(ModuleBinding<TutorialModule>::Resolve(std::move(tutorialModuleKey)))
    , _completed(completed)
{ }

std::unique_ptr<IConditionController> TutorialCompletedCondition::GetController()
{
    return std::make_unique<TutorialCompletedConditionController>(*this);
}

std::unique_ptr<IConditionConfig> TutorialCompletedCondition::GetConfig() const
{
    auto config = std::make_unique<TutorialCompletedConditionConfig>();
    config->tutorialModule = _tutorialModule->Key();
    config->completed = _completed;
    return config;
}

// Compares the tutorial's state with the wanted one, so a condition with `completed` false is met
// while the tutorial is unfinished and lapses when it ends. Without a tutorial it is unmet for
// either setting.
bool TutorialCompletedConditionController::IsMet() const
{
    const TutorialModule* tutorial = _condition.GetTutorialModule();
    if (tutorial == nullptr)
    {
        return false;
    }
    return tutorial->IsCompleted() == _condition.Completed();
}

bool TutorialCompletedConditionController::Start()
{
    Stop();
    if (TutorialModule* tutorial = _condition.GetTutorialModule())
    {
        // An unfinished tutorial is listened to even when the condition already holds, because
        // with `completed` false its completion is what ends the condition. A finished one needs
        // no listener.
        if (!tutorial->IsCompleted())
        {
            Listen();
        }
    }
    else if (!_condition.IsResolved())
    {
        // Start has answered false for want of a tutorial, so its arrival is announced as
        // progress, and as completion if the condition now holds. An unfinished tutorial is then
        // listened to as in Start.
        _resolvedSubscription = _condition.OnResolved().Subscribe([this]() {
            _resolvedSubscription.Reset();
            const TutorialModule* arrived = _condition.GetTutorialModule();
            if (arrived == nullptr)
            {
                return;
            }
            RaiseProgress();
            if (IsMet())
            {
                RaiseComplete();
            }
            if (!arrived->IsCompleted())
            {
                Listen();
            }
        });
    }
    return IsMet();
}

void TutorialCompletedConditionController::Listen()
{
    _completeSubscription = _condition.GetTutorialModule()->OnComplete().Subscribe([this]() { TutorialCompleted(); });
}

// The tutorial's end works both ways: with `completed` true it raises progress and completion,
// with false progress alone, telling a group that this child has lapsed.
void TutorialCompletedConditionController::TutorialCompleted()
{
    _completeSubscription.Reset();
    RaiseProgress();
    if (IsMet())
    {
        RaiseComplete();
    }
}

void TutorialCompletedConditionController::Stop()
{
    _completeSubscription.Reset();
    _resolvedSubscription.Reset();
}

void TutorialCompletedConditionController::Dispose()
{
    DropSubscribers();
    Stop();
}

bool TutorialCompletedConditionConfig::Read(const Platform::FieldReader& data)
{
    RecordReader fields(data);
    fields("tutorialModule", tutorialModule);
    fields("completed", completed);
    return fields.Ok();
}

void TutorialCompletedConditionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("tutorialModule", tutorialModule);
    data.Write("completed", completed);
}

std::unique_ptr<ICondition> TutorialCompletedConditionConfig::Get() const
{
    return std::make_unique<TutorialCompletedCondition>(tutorialModule, completed);
}

// --- Current scene ---

CurrentSceneCondition::CurrentSceneCondition(Scene* scene, bool useFromScene, Scene* fromScene)
    : _scene(scene)
    , _useFromScene(useFromScene)
    , _fromScene(fromScene)
{ }

std::unique_ptr<IConditionController> CurrentSceneCondition::GetController()
{
    return std::make_unique<CurrentSceneConditionController>(*this);
}

// The stored numbers are ignored, since the state is read from the scenes themselves. Without this
// overload the base would log an error and give no controller.
std::unique_ptr<IConditionController>
CurrentSceneCondition::GetController(double /*completeValue*/, double /*progress*/)
{
    return GetController();
}

std::unique_ptr<IConditionConfig> CurrentSceneCondition::GetConfig() const
{
    Log::Error("CurrentSceneCondition", "A current-scene condition has no record: writing it is not supported");
    return nullptr;
}

// Scenes are compared by identity. A null scene is turned away first, as it would otherwise match
// when there is no current scene. With `UseFromScene` set and a null from-scene, the condition
// holds only while the previous scene is null too.
bool CurrentSceneConditionController::Check()
{
    const Scene* scene = _condition.GetScene();
    if (scene == nullptr || ScenesManager::CurrentScene() != scene)
    {
        return false;
    }
    return !_condition.UseFromScene() || ScenesManager::PreviousScene() == _condition.FromScene();
}

// The interface declares Check as non-const, hence the cast; this Check only reads. Progress is
// therefore worked out on each call: 1 while the scene matches, otherwise 0.
double CurrentSceneConditionController::Progress() const
{
    return const_cast<CurrentSceneConditionController*>(this)->Check() ? 1.0 : 0.0;
}

} // namespace Framework
