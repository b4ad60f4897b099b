/*
 * Keeps the set of models that may be picked and the game time at which the next pick is due. Init
 * splits the settings' models into open ones, whose weights go into a running total, and locked
 * ones, each held with its condition until that completes. A repeating check compares the clock
 * with the due time, raises the picked model to the listeners and draws a new wait. The total must
 * match the summed weights of the unlocked models, because the pick walks the same list against
 * it.
 */
#include "engagement/interactiveelements/DynamicInteractiveElementsController.h"

#include "engagement/interactiveelements/DynamicInteractiveElementModel.h"
#include "engagement/interactiveelements/DynamicInteractiveElementsModule.h"
#include "engagement/interactiveelements/DynamicInteractiveElementsSettings.h"
#include "framework/rewards/RandomHelper.h"
#include "framework/scenes/ScenesManager.h"
#include "framework/timers/TimeHelper.h"
#include "platform/app/Engine.h"

#include <algorithm>
#include <cmath>

namespace Engagement::DynamicInteractiveElements {

namespace {
float GameNow()
{
    return static_cast<float>(Framework::TimeHelper::GameTime());
}
} // namespace

DynamicInteractiveElementsController::DynamicInteractiveElementsController(DynamicInteractiveElementsModule& context)
    : _context(context)
{ }

DynamicInteractiveElementsController::~DynamicInteractiveElementsController()
{
    Dispose();
}

void DynamicInteractiveElementsController::Init()
{
    _totalChances = 0.0f;
    _lockedElements.clear();
    for (DynamicInteractiveElementModel* model : _context.Settings().ElementsModels())
    {
        Framework::ICondition* condition = model->UnlockCondition();
        std::unique_ptr<Framework::IConditionController> controller =
            condition != nullptr ? condition->GetController() : nullptr;
        // A model without a condition, or whose condition gives no controller, is open from the
        // start.
        if (!controller)
        {
            _totalChances += model->Chances();
            continue;
        }
        // True from Start means the condition is already met, so there is no completion to wait
        // for.
        if (controller->Start())
        {
            _totalChances += model->Chances();
            controller->Dispose();
            continue;
        }
        auto locked = std::make_unique<LockedElement>();
        LockedElement* raw = locked.get();
        raw->model = model;
        raw->condition = std::move(controller);
        // The handler holds a raw pointer to the entry. The entry sits behind a unique_ptr, so its
        // address stays the same when the vector grows.
        raw->complete =
            raw->condition->OnComplete().Subscribe([this, raw](Framework::IConditionController&) { Unlock(raw); });
        _lockedElements.push_back(std::move(locked));
    }
    PrepareInvoke();
    if (Platform::Engine::HasCurrent())
    {
        _check = Platform::Engine::Current().GetScheduler().Every(1.0, [this]() { CheckInvoke(); });
    }
}

void DynamicInteractiveElementsController::Unlock(LockedElement* locked)
{
    const auto it = std::find_if(
        _lockedElements.begin(), _lockedElements.end(), [locked](const auto& entry) { return entry.get() == locked; });
    if (it == _lockedElements.end())
    {
        return;
    }
    // Shared ownership lets the callback below keep the entry, and with it the raising condition,
    // alive after it has left the list.
    std::shared_ptr<LockedElement> held(std::move(*it));
    _lockedElements.erase(it);
    held->complete.Reset();
    _totalChances += held->model->Chances();
    held->condition->Dispose();
    // The condition is still raising: it goes on the next frame.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().NextFrame([held]() {});
    }
}

bool DynamicInteractiveElementsController::IsLocked(const DynamicInteractiveElementModel& model) const
{
    return std::any_of(
        _lockedElements.begin(), _lockedElements.end(), [&model](const auto& entry) { return entry->model == &model; });
}

void DynamicInteractiveElementsController::CheckInvoke()
{
    // An element that falls due while the scenes are not active is put off, not lost: the due time
    // stays in the past, so the first check after that invokes it.
    if (!Framework::ScenesManager::IsActive() || GameNow() <= _nextInvokeTime)
    {
        return;
    }
    InvokeElement();
    PrepareInvoke();
}

void DynamicInteractiveElementsController::PrepareInvoke()
{
    const auto& settings = _context.Settings();
    const float wait = Framework::RandomHelper::Range(settings.WaitingMinTime(), settings.WaitingMaxTime());
    _nextInvokeTime = GameNow() + wait * _waitingMultiplier;
}

void DynamicInteractiveElementsController::InvokeElement()
{
    // The negated test also stops a NaN total.
    if (!(_totalChances > 0.0f))
    {
        return;
    }
    const float r = Framework::RandomHelper::Range(0.0f, _totalChances);
    float rest = _totalChances;
    for (DynamicInteractiveElementModel* model : _context.Settings().ElementsModels())
    {
        if (IsLocked(*model))
        {
            continue;
        }
        // Each model owns a slice as wide as its weight, taken from the top down. With weights 1
        // and 3, rest goes 4, 3, 0: r from 3 up picks the first model, anything lower the second.
        rest -= model->Chances();
        if (r >= rest)
        {
            _onInvoke.Raise(*model);
            return;
        }
    }
}

void DynamicInteractiveElementsController::ImproveWaitingMultiplier(float factor)
{
    if (!std::isfinite(factor) || factor <= 0.0f)
    {
        return;
    }
    const float next = std::max(_waitingMultiplier * factor, kMinWaitingMultiplier);
    // The floor may weaken the factor, so the pending wait is scaled by the change really made. A
    // multiplier of 0.1 with factor 0.2 gives 0.02, raised to 0.05, so applied is 0.5 and 60 s
    // left become 30 s.
    const float applied = next / _waitingMultiplier;
    _waitingMultiplier = next;
    const float now = GameNow();
    _nextInvokeTime = now + (_nextInvokeTime - now) * applied;
}

void DynamicInteractiveElementsController::Dispose()
{
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_check);
    }
    for (auto& locked : _lockedElements)
    {
        // Unsubscribing first keeps a disposed condition from reaching Unlock, which would erase
        // from the list being walked here.
        locked->complete.Reset();
        locked->condition->Dispose();
    }
    _lockedElements.clear();
    _onInvoke.Clear();
}

} // namespace Engagement::DynamicInteractiveElements
