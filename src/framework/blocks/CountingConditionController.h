#pragma once

#include "framework/blocks/ICondition.h"
#include "platform/core/Event.h"

namespace Framework {

/// The shared body of the condition controllers that count towards a target: the events, the
/// progress, the target and the completion (met once the progress reaches the target, with
/// `OnComplete` raised the first time only). Main thread only.
class CountingConditionController : public IConditionController
{
public:
    ~CountingConditionController() override;

    Platform::Sink<IConditionController&> OnProgress() override
    {
        return Platform::Sink<IConditionController&>(_onProgress);
    }

    Platform::Sink<IConditionController&> OnComplete() override
    {
        return Platform::Sink<IConditionController&>(_onComplete);
    }

    double Progress() const override { return _progress; }

    double CompleteValue() const override { return _completeValue; }

    bool IsCompleted() const { return _completed; }

    /// Met once the progress reaches the complete value; raises `OnComplete` the first time.
    bool Check() override;
    /// Drops every subscriber, then stops.
    void Dispose() override;

protected:
    CountingConditionController(double completeValue, double progress);

    /// Marks the condition met when `reached`, raising `OnComplete` once; answers whether it is met.
    bool CompleteWhen(bool reached);

    void RaiseProgress() { _onProgress.Raise(*this); }

    void DropSubscribers();

    /// Counting starts afresh towards `completeValue`.
    void ResetCounting(double completeValue);

    double _completeValue = 0.0;
    double _progress = 0.0;
    bool _completed = false;

private:
    Platform::Event<IConditionController&> _onProgress;
    Platform::Event<IConditionController&> _onComplete;
};

} // namespace Framework
