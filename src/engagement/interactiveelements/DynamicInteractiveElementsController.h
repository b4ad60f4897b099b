#pragma once

#include "framework/blocks/ICondition.h"
#include "platform/core/Event.h"
#include "platform/time/Scheduler.h"

#include <memory>
#include <vector>

namespace Engagement::DynamicInteractiveElements {

class DynamicInteractiveElementModel;
class DynamicInteractiveElementsModule;

/// Decides when the next bonus object comes (a random wait between the settings' minimum and
/// maximum, scaled by the waiting multiplier) and which model it is (a weighted pick among the
/// unlocked models), checked once a second in game time. Raises OnInvoke; the scene's elements
/// view creates the element. Main thread only.
class DynamicInteractiveElementsController final
{
public:
    /// The waiting multiplier never goes below this: elements never come without a wait.
    static constexpr float kMinWaitingMultiplier = 0.05f;

    explicit DynamicInteractiveElementsController(DynamicInteractiveElementsModule& context);
    ~DynamicInteractiveElementsController();
    DynamicInteractiveElementsController(const DynamicInteractiveElementsController&) = delete;
    DynamicInteractiveElementsController& operator=(const DynamicInteractiveElementsController&) = delete;

    void Init();
    void Dispose();

    /// Invokes an element when one is due (and the scenes are not loading), then prepares the next.
    void CheckInvoke();
    /// The next element is due after a new random wait from now.
    void PrepareInvoke();
    /// Picks an unlocked model by weight and raises OnInvoke; nothing when none can be picked.
    void InvokeElement();
    /// Scales the waiting multiplier and the wait still pending by `factor` (finite, above 0);
    /// the multiplier stays at or above kMinWaitingMultiplier.
    void ImproveWaitingMultiplier(float factor);

    float WaitingMultiplier() const { return _waitingMultiplier; }

    float TotalChances() const { return _totalChances; }

    /// Game time after which the next element is due.
    float NextInvokeTime() const { return _nextInvokeTime; }

    bool IsLocked(const DynamicInteractiveElementModel& model) const;

    Platform::Sink<DynamicInteractiveElementModel&> OnInvoke()
    {
        return Platform::Sink<DynamicInteractiveElementModel&>(_onInvoke);
    }

private:
    struct LockedElement
    {
        DynamicInteractiveElementModel* model = nullptr;
        std::unique_ptr<Framework::IConditionController> condition;
        Platform::Subscription complete;
    };

    void Unlock(LockedElement* locked);

    DynamicInteractiveElementsModule& _context;
    float _waitingMultiplier = 1.0f;
    float _totalChances = 0.0f;
    std::vector<std::unique_ptr<LockedElement>> _lockedElements;
    float _nextInvokeTime = 0.0f;
    Platform::ScheduleHandle _check;
    Platform::Event<DynamicInteractiveElementModel&> _onInvoke;
};

} // namespace Engagement::DynamicInteractiveElements
