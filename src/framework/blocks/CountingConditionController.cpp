#include "framework/blocks/CountingConditionController.h"

namespace Framework {

CountingConditionController::CountingConditionController(double completeValue, double progress)
    : _completeValue(completeValue)
    , _progress(progress)
{ }

CountingConditionController::~CountingConditionController() = default;

bool CountingConditionController::Check()
{
    return CompleteWhen(_completeValue <= _progress);
}

bool CountingConditionController::CompleteWhen(bool reached)
{
    if (_completed)
    {
        return true;
    }
    if (reached)
    {
        _completed = true;
        _onComplete.Raise(*this);
    }
    return _completed;
}

void CountingConditionController::Dispose()
{
    DropSubscribers();
    Stop();
}

void CountingConditionController::DropSubscribers()
{
    _onProgress.Clear();
    _onComplete.Clear();
}

void CountingConditionController::ResetCounting(double completeValue)
{
    _completed = false;
    _completeValue = completeValue;
    _progress = 0.0;
}

} // namespace Framework
