/*
 * Counts events towards a target for the condition controllers built on it, with helpers that
 * obtain, vet and print such counts. An event enters through CountOne, which raises the progress
 * and then has Check compare it with the target. CompleteWhen latches the result until
 * ResetCounting clears it.
 */
#include "framework/blocks/CountingConditionController.h"

#include "framework/blocks/IEquation.h"
#include "framework/log/Log.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace Framework {

double NeededCountOf(const IEquation* equation, std::string_view logClass, std::string_view counted)
{
    if (equation == nullptr)
    {
        Log::Error(logClass, "The condition has no equation for the {0} needed; one is needed", counted);
        return 1.0;
    }
    // Zero and negative results pass through: with a target of 0, Check is met at progress 0.
    const double needed = equation->Calc({});
    if (!std::isfinite(needed))
    {
        Log::Error(logClass, "{0} {1} needed is not a count; one is needed", needed, counted);
        return 1.0;
    }
    return needed;
}

bool IsSavedCount(double completeValue, double progress, std::string_view logClass, std::string_view counted)
{
    if (std::isfinite(completeValue) && std::isfinite(progress) && progress >= 0.0)
    {
        return true;
    }
    Log::Error(
        logClass,
        "A saved mission of {0} of {1} {2} is not a count; it starts again",
        progress,
        completeValue,
        counted);
    return false;
}

std::string CountText(double value)
{
    std::ostringstream out;
    // The classic locale keeps the decimal point a dot and adds no digit grouping, whatever the
    // global locale is.
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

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
        // Set before raising, so that a listener calling Check again does not raise completion
        // twice.
        _completed = true;
        _onComplete.Raise(*this);
    }
    return _completed;
}

void CountingConditionController::CountOne()
{
    _progress += 1.0;
    // A listener may destroy this controller during the raise; this local outlives it and then
    // reads as expired.
    std::weak_ptr<const bool> alive = _alive;
    RaiseProgress();
    if (!alive.expired())
    {
        Check();
    }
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
