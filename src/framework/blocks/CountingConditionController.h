#pragma once

#include "framework/blocks/ICondition.h"
#include "platform/core/Event.h"

#include <memory>
#include <string>
#include <string_view>

namespace Framework {

class IEquation;

/// The count an equation gives with no variables: 1 (logged under `logClass`) without an
/// equation or for a value that is not a number. `counted` names what is counted ("adverts").
double NeededCountOf(const IEquation* equation, std::string_view logClass, std::string_view counted);

/// Whether the complete value and progress of a saved mission are a count (finite, progress not
/// negative); a damaged pair is logged and the caller counts afresh.
bool IsSavedCount(double completeValue, double progress, std::string_view logClass, std::string_view counted);

/// A count written plainly for a description: "3", "2.5".
std::string CountText(double value);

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

    /// One more counted event: the progress rises by one, OnProgress is raised, and the condition
    /// is checked, unless a listener destroyed this controller meanwhile.
    void CountOne();

    void DropSubscribers();

    /// Counting starts afresh towards `completeValue`.
    void ResetCounting(double completeValue);

    double _completeValue = 0.0;
    double _progress = 0.0;
    bool _completed = false;

private:
    Platform::Event<IConditionController&> _onProgress;
    Platform::Event<IConditionController&> _onComplete;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

} // namespace Framework
