#pragma once

#include "framework/blocks/ICondition.h"
#include "framework/config/ConfigRecord.h"
#include "framework/modules/ModuleBinding.h"
#include "framework/timers/FixedDateTimeTimer.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Framework {

class Module;
class Scene;
class TutorialModule;

/// Registers the framework's condition records.
void RegisterFrameworkConditions();

/// The events and subscriber handling every framework condition controller shares.
class ConditionControllerBase : public IConditionController
{
public:
    Platform::Sink<IConditionController&> OnProgress() override
    {
        return Platform::Sink<IConditionController&>(_onProgress);
    }

    Platform::Sink<IConditionController&> OnComplete() override
    {
        return Platform::Sink<IConditionController&>(_onComplete);
    }

protected:
    void RaiseProgress() { _onProgress.Raise(*this); }

    void RaiseComplete() { _onComplete.Raise(*this); }

    void DropSubscribers()
    {
        _onProgress.Clear();
        _onComplete.Clear();
    }

private:
    Platform::Event<IConditionController&> _onProgress;
    Platform::Event<IConditionController&> _onComplete;
};

// --- Date range ---

/// Met from a begin timestamp until an end timestamp (seconds since 1900, UTC).
class DateRangeCondition final : public ICondition
{
public:
    DateRangeCondition();
    DateRangeCondition(double beginTimestamp, double endTimestamp);

    const FixedDateTimeTimer& BeginDate() const { return *_beginDate; }

    const FixedDateTimeTimer& EndDate() const { return *_endDate; }

    std::unique_ptr<IConditionController> GetController() override;
    std::unique_ptr<IConditionConfig> GetConfig() const override;

private:
    std::unique_ptr<FixedDateTimeTimer> _beginDate;
    std::unique_ptr<FixedDateTimeTimer> _endDate;
};

/// Waits for the begin, is met until the end, then is not met again (the end raises only
/// `OnProgress`). Each controller runs its own two timers, so that stopping one controller
/// never stops another's.
class DateRangeConditionController final : public ConditionControllerBase
{
public:
    explicit DateRangeConditionController(DateRangeCondition& condition);
    ~DateRangeConditionController() override;

    DateRangeCondition& Condition() const { return _condition; }

    double Progress() const override { return _completed ? 1.0 : 0.0; }

    double CompleteValue() const override { return 1.0; }

    bool Check() override { return _completed; }

    bool Start() override;
    void Stop() override;

    void Reset() override { }

    void Dispose() override;

private:
    void BeginReached();
    void EndReached();
    void WaitForEnd();

    DateRangeCondition& _condition;
    FixedDateTimeTimer _beginTimer;
    FixedDateTimeTimer _endTimer;
    Platform::Subscription _beginSubscription;
    Platform::Subscription _endSubscription;
    bool _completed = false;
};

/// The record: "beginDate" and "endDate", each {"endTimestamp": seconds}.
class DateRangeConditionConfig final : public IConditionConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.DateRangeConditionConfig";

    FixedDateTimeTimerConfig beginDate;
    FixedDateTimeTimerConfig endDate;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<ICondition> Get() const override;
};

// --- Module initialised ---

/// Met once a module has initialised. Built from a record, the module asset is loaded
/// asynchronously; a controller started before it arrives waits for it.
class ModuleInitializedCondition final : public ICondition
{
public:
    explicit ModuleInitializedCondition(Module* module);
    /// Loads the module of that key on a later frame.
    explicit ModuleInitializedCondition(std::string moduleKey);

    Module* GetModule() const { return _module->Module(); }

    std::string ModuleKey() const { return _module->Key(); }

    /// Whether the module lookup has finished (module found or not).
    bool IsResolved() const { return _module->IsResolved(); }

    Platform::Sink<> OnResolved() { return _module->OnResolved(); }

    std::unique_ptr<IConditionController> GetController() override;
    std::unique_ptr<IConditionConfig> GetConfig() const override;

private:
    std::shared_ptr<ModuleBinding<Module>> _module;
};

/// Raises `OnProgress` then `OnComplete` once, when the module initialises.
class ModuleInitializedConditionController final : public ConditionControllerBase
{
public:
    explicit ModuleInitializedConditionController(ModuleInitializedCondition& condition)
        : _condition(condition)
    { }

    ~ModuleInitializedConditionController() override { Dispose(); }

    double Progress() const override { return IsMet() ? 1.0 : 0.0; }

    double CompleteValue() const override { return 1.0; }

    bool Check() override { return IsMet(); }

    bool Start() override;
    void Stop() override;

    void Reset() override { }

    void Dispose() override;

private:
    bool IsMet() const;
    void Listen();
    void Initialized();

    ModuleInitializedCondition& _condition;
    Platform::Subscription _initSubscription;
    Platform::Subscription _resolvedSubscription;
};

/// The record: "module" (the module's key).
class ModuleInitializedConditionConfig final : public IConditionConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.ModuleInitializedConditionConfig";

    std::string module;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<ICondition> Get() const override;
};

// --- Multiple conditions ---

/// Met while at least `ConditionsRequired` of several conditions are met.
class MultipleConditions final : public ICondition
{
public:
    MultipleConditions(std::vector<std::unique_ptr<ICondition>> conditions, int conditionsRequired);

    const std::vector<std::unique_ptr<ICondition>>& Conditions() const { return _conditions; }

    int ConditionsRequired() const { return _conditionsRequired; }

    std::unique_ptr<IConditionController> GetController() override;
    std::unique_ptr<IConditionConfig> GetConfig() const override;

private:
    std::vector<std::unique_ptr<ICondition>> _conditions;
    int _conditionsRequired = 0;
};

/// Counts its children as they are met and un-counts a child that stops being met, so
/// `OnComplete` may be raised again after the count falls and rises again.
class MultipleConditionsController final : public ConditionControllerBase
{
public:
    explicit MultipleConditionsController(MultipleConditions& condition);
    ~MultipleConditionsController() override;

    const std::vector<std::unique_ptr<IConditionController>>& ConditionControllers() const { return _children; }

    double Progress() const override { return _progress; }

    double CompleteValue() const override { return _condition.ConditionsRequired(); }

    bool Check() override { return _progress >= _condition.ConditionsRequired(); }

    bool Start() override;
    void Stop() override;
    void Reset() override;
    void Dispose() override;

private:
    void ChildCompleted(size_t index);
    void ChildProgressed(size_t index);
    void WaitForComplete(size_t index);
    void WatchProgress(size_t index);

    MultipleConditions& _condition;
    std::vector<std::unique_ptr<IConditionController>> _children;
    std::vector<Platform::Subscription> _completeSubscriptions;
    std::vector<Platform::Subscription> _progressSubscriptions;
    double _progress = 0.0;
};

/// The record: "conditions" (condition records) and "conditionsRequired".
class MultipleConditionsConfig final : public IConditionConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.MultipleConditionsConfig";

    std::vector<ConditionConfig> conditions;
    int conditionsRequired = 0;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    /// Builds the valid records in order and skips the others.
    std::unique_ptr<ICondition> Get() const override;
};

// --- Tutorial completed ---

/// Met while a tutorial's completion equals `Completed` (true: once it is completed; false: until
/// it is).
class TutorialCompletedCondition final : public ICondition
{
public:
    TutorialCompletedCondition(TutorialModule* tutorialModule, bool completed);
    /// Loads the tutorial module of that key on a later frame.
    TutorialCompletedCondition(std::string tutorialModuleKey, bool completed);

    TutorialModule* GetTutorialModule() const { return _tutorialModule->Module(); }

    bool Completed() const { return _completed; }

    bool IsResolved() const { return _tutorialModule->IsResolved(); }

    Platform::Sink<> OnResolved() { return _tutorialModule->OnResolved(); }

    std::unique_ptr<IConditionController> GetController() override;
    std::unique_ptr<IConditionConfig> GetConfig() const override;

private:
    std::shared_ptr<ModuleBinding<TutorialModule>> _tutorialModule;
    bool _completed = true;
};

/// Follows a tutorial's completion. `Start` and `Progress` answer whether the condition is met
/// (for a "not completed" condition: met until the tutorial completes, which then raises only
/// `OnProgress`).
class TutorialCompletedConditionController final : public ConditionControllerBase
{
public:
    explicit TutorialCompletedConditionController(TutorialCompletedCondition& condition)
        : _condition(condition)
    { }

    ~TutorialCompletedConditionController() override { Dispose(); }

    double Progress() const override { return IsMet() ? 1.0 : 0.0; }

    double CompleteValue() const override { return 1.0; }

    bool Check() override { return IsMet(); }

    bool Start() override;
    void Stop() override;

    void Reset() override { }

    void Dispose() override;

    std::string MissionDescriptionKey() const override { return "Mission_TutorialCompleted_Description"; }

private:
    bool IsMet() const;
    void Listen();
    void TutorialCompleted();

    TutorialCompletedCondition& _condition;
    Platform::Subscription _completeSubscription;
    Platform::Subscription _resolvedSubscription;
};

/// The record: "tutorialModule" (the module's key) and "completed".
class TutorialCompletedConditionConfig final : public IConditionConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.TutorialCompletedConditionConfig";

    std::string tutorialModule;
    bool completed = false;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<ICondition> Get() const override;
};

// --- Current scene ---

/// Met while a scene is current (and, optionally, was entered from another given scene). It has
/// no record.
class CurrentSceneCondition final : public ICondition
{
public:
    CurrentSceneCondition(Scene* scene, bool useFromScene = false, Scene* fromScene = nullptr);

    Scene* GetScene() const { return _scene.Get(); }

    bool UseFromScene() const { return _useFromScene; }

    Scene* FromScene() const { return _fromScene.Get(); }

    std::unique_ptr<IConditionController> GetController() override;
    /// Ignores both values: the condition keeps no progress.
    std::unique_ptr<IConditionController> GetController(double completeValue, double progress) override;
    /// Not supported: logs an error and answers null.
    std::unique_ptr<IConditionConfig> GetConfig() const override;

private:
    Platform::Ref<Scene> _scene;
    bool _useFromScene = false;
    Platform::Ref<Scene> _fromScene;
};

/// Answers from the scenes manager whenever asked; never listens, never raises.
class CurrentSceneConditionController final : public ConditionControllerBase
{
public:
    explicit CurrentSceneConditionController(CurrentSceneCondition& condition)
        : _condition(condition)
    { }

    double Progress() const override;

    double CompleteValue() const override { return 1.0; }

    bool Check() override;

    bool Start() override { return Check(); }

    void Stop() override { }

    void Reset() override { }

    void Dispose() override { DropSubscribers(); }

private:
    CurrentSceneCondition& _condition;
};

} // namespace Framework
