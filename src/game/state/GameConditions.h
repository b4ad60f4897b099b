#pragma once

#include "framework/blocks/ICondition.h"
#include "framework/config/ConfigRecord.h"
#include "platform/core/Event.h"
#include "platform/time/Scheduler.h"

#include <memory>
#include <string>
#include <string_view>

namespace Game {

class GameStateBinding;
class GameStateModule;

/// Events and shared plumbing of the game's condition controllers.
class GameConditionControllerBase : public Framework::IConditionController
{
public:
    Platform::Sink<Framework::IConditionController&> OnProgress() override
    {
        return Platform::Sink<Framework::IConditionController&>(_onProgress);
    }

    Platform::Sink<Framework::IConditionController&> OnComplete() override
    {
        return Platform::Sink<Framework::IConditionController&>(_onComplete);
    }

    void Reset() override { }

protected:
    void RaiseProgress() { _onProgress.Raise(*this); }

    void RaiseComplete() { _onComplete.Raise(*this); }

    void DropSubscribers()
    {
        _onProgress.Clear();
        _onComplete.Clear();
    }

private:
    Platform::Event<Framework::IConditionController&> _onProgress;
    Platform::Event<Framework::IConditionController&> _onComplete;
};

/// A controller that needs the game-state module initialised before it checks, and checks again
/// whenever one of the game state's events fires. The module may still be on its way (a record's
/// lookup): the controller then waits for it.
class GameStateWatchingController : public GameConditionControllerBase
{
public:
    ~GameStateWatchingController() override;

    bool Start() override;
    void Stop() override;
    void Dispose() override;

protected:
    explicit GameStateWatchingController(std::shared_ptr<GameStateBinding> binding)
        : _binding(std::move(binding))
    { }

    /// The game-state event after which the condition is checked again.
    virtual Platform::Sink<> RecheckEvent() const = 0;

    bool _completed = false;

private:
    /// Checks now that the module is initialised; listens for re-checks while unmet.
    bool CheckAndWatch();
    void WaitForModule();

    std::shared_ptr<GameStateBinding> _binding;
    Platform::Subscription _recheckSubscription;
    Platform::Subscription _initSubscription;
    Platform::Subscription _resolvedSubscription;
};

class ExactDaysPlayedConditionConfig;
class IsAPayerConditionConfig;
class SessionsCountConditionConfig;
class SessionsIntervalConditionConfig;

/// Met on the day when the days played equal a number (0 is the first day).
class ExactDaysPlayedCondition final : public Framework::ICondition
{
public:
    explicit ExactDaysPlayedCondition(const ExactDaysPlayedConditionConfig& config);
    ExactDaysPlayedCondition(GameStateModule* gameStateModule, int days);

    int Days() const { return _days; }

    const std::shared_ptr<GameStateBinding>& Binding() const { return _gameStateModule; }

    using Framework::ICondition::GetController;
    std::unique_ptr<Framework::IConditionController> GetController() override;
    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override;

private:
    std::shared_ptr<GameStateBinding> _gameStateModule;
    int _days = 0;
};

/// Once met it stays met for the controller's life.
class ExactDaysPlayedConditionController final : public GameStateWatchingController
{
public:
    explicit ExactDaysPlayedConditionController(ExactDaysPlayedCondition& condition);

    /// 1 when met now, else 0 (without raising anything).
    double Progress() const override;

    double CompleteValue() const override { return 1.0; }

    bool Check() override;
    std::string MissionDescriptionKey() const override;
    std::string MissionDescription() const override;

protected:
    Platform::Sink<> RecheckEvent() const override;

private:
    ExactDaysPlayedCondition& _condition;
};

/// Met while the player is (or, when set so in an asset, is not) a payer.
class IsAPayerCondition final : public Framework::ICondition
{
public:
    explicit IsAPayerCondition(const IsAPayerConditionConfig& config);
    IsAPayerCondition(GameStateModule* gameStateModule, bool isAPayer = true);

    bool IsAPayer() const { return _isAPayer; }

    const std::shared_ptr<GameStateBinding>& Binding() const { return _gameStateModule; }

    using Framework::ICondition::GetController;
    std::unique_ptr<Framework::IConditionController> GetController() override;
    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override;

private:
    std::shared_ptr<GameStateBinding> _gameStateModule;
    bool _isAPayer = true;
};

/// Can fall back to unmet when the payer flag is derived again at a new start.
class IsAPayerConditionController final : public GameStateWatchingController
{
public:
    explicit IsAPayerConditionController(IsAPayerCondition& condition);

    double Progress() const override;

    double CompleteValue() const override { return 1.0; }

    bool Check() override;
    std::string MissionDescriptionKey() const override;
    std::string MissionDescription() const override;

protected:
    Platform::Sink<> RecheckEvent() const override;

private:
    IsAPayerCondition& _condition;
};

/// Met once the sessions played reach a number.
class SessionsCountCondition final : public Framework::ICondition
{
public:
    explicit SessionsCountCondition(int sessionsNeeded)
        : _sessionsNeeded(sessionsNeeded)
    { }

    int SessionsNeeded() const { return _sessionsNeeded; }

    std::unique_ptr<Framework::IConditionController> GetController() override;
    /// The stored values are not used: the count is the game state's.
    std::unique_ptr<Framework::IConditionController> GetController(double completeValue, double progress) override;
    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override;

private:
    int _sessionsNeeded = 0;
};

/// Raises OnComplete at every check that finds the count reached, and stops listening then.
class SessionsCountConditionController final : public GameConditionControllerBase
{
public:
    explicit SessionsCountConditionController(SessionsCountCondition& condition)
        : _condition(condition)
    { }

    ~SessionsCountConditionController() override;

    double Progress() const override;

    double CompleteValue() const override { return _condition.SessionsNeeded(); }

    bool Check() override;
    bool Start() override;
    void Stop() override;
    void Dispose() override;
    /// Not meant for missions: logs an error and answers nothing.
    std::string MissionDescriptionKey() const override;
    std::string MissionDescription() const override;

private:
    SessionsCountCondition& _condition;
    Platform::Subscription _sessionSubscription;
};

/// Met at every n-th session (n, 2n, 3n...). An interval of 0 or less is a data fault: it is
/// logged and the condition is never met.
class SessionsIntervalCondition final : public Framework::ICondition
{
public:
    explicit SessionsIntervalCondition(int sessionsInterval)
        : _sessionsInterval(sessionsInterval)
    { }

    int SessionsInterval() const { return _sessionsInterval; }

    std::unique_ptr<Framework::IConditionController> GetController() override;
    std::unique_ptr<Framework::IConditionController> GetController(double completeValue, double progress) override;
    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override;

private:
    int _sessionsInterval = 0;
};

/// Counts down the sessions left to the next multiple of the interval; stays listening after
/// completing unless it was met at Start.
class SessionsIntervalConditionController final : public GameConditionControllerBase
{
public:
    explicit SessionsIntervalConditionController(SessionsIntervalCondition& condition);
    ~SessionsIntervalConditionController() override;

    double Progress() const override { return _progress; }

    double CompleteValue() const override { return _condition.SessionsInterval(); }

    bool Check() override;
    bool Start() override;
    void Stop() override;
    void Dispose() override;
    std::string MissionDescriptionKey() const override;
    std::string MissionDescription() const override;

private:
    void ComputeProgress();

    SessionsIntervalCondition& _condition;
    double _progress = 0.0;
    Platform::Subscription _sessionSubscription;
};

/// Record: "gameStateModule" (the module's key), "days".
class ExactDaysPlayedConditionConfig final : public Framework::IConditionConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.Tidemoor.ExactDaysPlayedConditionConfig";

    std::string gameStateModule;
    int days = 0;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::ICondition> Get() const override;
};

/// Record: "gameStateModule". A condition built from a record always asks for a payer.
class IsAPayerConditionConfig final : public Framework::IConditionConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.Tidemoor.IsAPayerConditionConfig";

    std::string gameStateModule;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::ICondition> Get() const override;
};

/// Record: "sessionsNeeded".
class SessionsCountConditionConfig final : public Framework::IConditionConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.Tidemoor.SessionsCountConditionConfig";

    int sessionsNeeded = 0;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::ICondition> Get() const override;
};

/// Record: "sessionsInterval".
class SessionsIntervalConditionConfig final : public Framework::IConditionConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.Tidemoor.SessionsIntervalConditionConfig";

    int sessionsInterval = 0;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::ICondition> Get() const override;
};

/// Met once the first-time flow has taken a given step (or any later one): what waits for the
/// player to be through an opening tutorial, such as the missions, which must begin only after the
/// flow watches for them.
class FirstTimeFlowStepCondition final : public Framework::ICondition
{
public:
    explicit FirstTimeFlowStepCondition(int step)
        : _step(step)
    { }

    int Step() const { return _step; }

    std::unique_ptr<Framework::IConditionController> GetController() override;
    /// The stored values are not used: the step is the flow's.
    std::unique_ptr<Framework::IConditionController> GetController(double completeValue, double progress) override;
    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override;

private:
    int _step = 0;
};

/// Checks the flow's current step at `Start`; while unmet it waits for the step to be taken and
/// completes in the frame after, once the flow has gone on from that step (its own watchers set).
class FirstTimeFlowStepConditionController final : public GameConditionControllerBase
{
public:
    explicit FirstTimeFlowStepConditionController(FirstTimeFlowStepCondition& condition)
        : _condition(condition)
    { }

    ~FirstTimeFlowStepConditionController() override;

    /// The current step, at most the one needed.
    double Progress() const override;

    double CompleteValue() const override { return _condition.Step(); }

    bool Check() override;
    bool Start() override;
    void Stop() override;
    void Dispose() override;
    /// Not meant for missions: logs an error and answers nothing.
    std::string MissionDescriptionKey() const override;
    std::string MissionDescription() const override;

private:
    FirstTimeFlowStepCondition& _condition;
    Platform::Subscription _stepSubscription;
    Platform::ScheduleHandle _completion;
};

/// Record: "step" (the number of the first-time-flow step that must have been taken).
class FirstTimeFlowStepConditionConfig final : public Framework::IConditionConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.Tidemoor.FirstTimeFlowStepConditionConfig";

    int step = 0;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::ICondition> Get() const override;
};

} // namespace Game
