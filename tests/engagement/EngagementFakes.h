/*
 * Fake conditions that let a test decide exactly when a goal is met. Each condition keeps a
 * reference to an object owned by the test and hands out new controllers that watch it from
 * `Start` to `Stop`. They differ in where the state lives: a pulse controller latches its own
 * flag, a switch controller reads the shared switch, and a counting controller keeps its own
 * count. `Start` reports an already met goal through its return value and does not raise
 * completion for it, so a caller has to look at both.
 */
#pragma once

#include "framework/blocks/ICondition.h"
#include "platform/core/Event.h"

#include <memory>

namespace Testing {

/// An event the test raises; a `PulseCondition` is met each time it fires.
struct Pulse
{
    Platform::Event<> onFire;

    void Fire() { onFire.Raise(); }
};

/// A condition met whenever its pulse fires (and again after each Reset).
class PulseCondition final : public Framework::ICondition
{
public:
    explicit PulseCondition(Pulse& pulse)
        : _pulse(pulse)
    { }

    std::unique_ptr<Framework::IConditionController> GetController() override
    {
        // Controllers share the pulse but not `_met`, so one `Fire` completes each started
        // controller, while a `Reset` affects only its own.
        return std::make_unique<Controller>(_pulse);
    }

    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override { return nullptr; }

private:
    class Controller final : public Framework::IConditionController
    {
    public:
        explicit Controller(Pulse& pulse)
            : _pulse(pulse)
        { }

        Platform::Sink<IConditionController&> OnProgress() override
        {
            return Platform::Sink<IConditionController&>(_onProgress);
        }

        Platform::Sink<IConditionController&> OnComplete() override
        {
            return Platform::Sink<IConditionController&>(_onComplete);
        }

        double Progress() const override { return _met ? 1.0 : 0.0; }

        double CompleteValue() const override { return 1.0; }

        bool Check() override { return _met; }

        bool Start() override
        {
            _watch = _pulse.onFire.Subscribe([this]() {
                // A second fire before `Reset` is ignored. The flag is set before the raise so
                // that a handler calling `Check` already sees true.
                if (!_met)
                {
                    _met = true;
                    _onComplete.Raise(*this);
                }
            });
            return _met;
        }

        // Only the watch ends; `_met` is kept, so a later `Start` still returns true unless
        // `Reset` came between.
        void Stop() override { _watch = {}; }

        // The watch is left running, so a started controller can be met by the next fire without
        // another `Start`.
        void Reset() override { _met = false; }

        void Dispose() override { Stop(); }

    private:
        Pulse& _pulse;
        bool _met = false;
        Platform::Subscription _watch;
        // Not raised by this controller: progress jumps from 0 to 1, and only completion is
        // announced.
        Platform::Event<IConditionController&> _onProgress;
        Platform::Event<IConditionController&> _onComplete;
    };

    Pulse& _pulse;
};

/// A switch the test turns on once; a `SwitchCondition` is met from then on.
struct Switch
{
    bool met = false;
    Platform::Event<> onMet;

    void Flip()
    {
        // Set before the raise, so listeners that ask the condition for its state find it met.
        met = true;
        onMet.Raise();
    }
};

/// A condition met while its switch is on: Start answers it at once, and a later flip completes it.
class SwitchCondition final : public Framework::ICondition
{
public:
    explicit SwitchCondition(Switch& state)
        : _state(state)
    { }

    std::unique_ptr<Framework::IConditionController> GetController() override
    {
        return std::make_unique<Controller>(_state);
    }

    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override { return nullptr; }

private:
    class Controller final : public Framework::IConditionController
    {
    public:
        explicit Controller(Switch& state)
            : _state(state)
        { }

        Platform::Sink<IConditionController&> OnProgress() override
        {
            return Platform::Sink<IConditionController&>(_onProgress);
        }

        Platform::Sink<IConditionController&> OnComplete() override
        {
            return Platform::Sink<IConditionController&>(_onComplete);
        }

        double Progress() const override { return _state.met ? 1.0 : 0.0; }

        double CompleteValue() const override { return 1.0; }

        bool Check() override { return _state.met; }

        bool Start() override
        {
            // Nothing is latched here, so a second `Flip` would raise completion again; the switch
            // is meant to be flipped once.
            _watch = _state.onMet.Subscribe([this]() { _onComplete.Raise(*this); });
            return _state.met;
        }

        void Stop() override { _watch = {}; }

        // Empty because the state belongs to the shared switch: after a reset `Check` still
        // returns true if the switch is on.
        void Reset() override { }

        void Dispose() override { Stop(); }

    private:
        Switch& _state;
        Platform::Subscription _watch;
        Platform::Event<IConditionController&> _onProgress;
        Platform::Event<IConditionController&> _onComplete;
    };

    Switch& _state;
};

/// A condition met after `needed` counts: each raise of its event moves it one step, and a saved
/// progress comes back through `GetController(completeValue, progress)`. Conditions of different
/// `Kind`s are of different types, for the code that tells goals apart by their type.
template <int Kind = 0>
class CountingCondition final : public Framework::ICondition
{
public:
    CountingCondition(Platform::Event<>& onCount, double needed)
        : _onCount(onCount)
        , _needed(needed)
    { }

    std::unique_ptr<Framework::IConditionController> GetController() override
    {
        return std::make_unique<Controller>(_onCount, _needed, 0.0);
    }

    // The given goal is used in place of `_needed`. For example, a condition needing 5 that is
    // restored with (3, 2) completes at the next count.
    std::unique_ptr<Framework::IConditionController> GetController(double completeValue, double progress) override
    {
        return std::make_unique<Controller>(_onCount, completeValue, progress);
    }

    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override { return nullptr; }

private:
    class Controller final : public Framework::IConditionController
    {
    public:
        Controller(Platform::Event<>& onCount, double complete, double progress)
            : _onCount(onCount)
            , _complete(complete)
            , _progress(progress)
        { }

        Platform::Sink<IConditionController&> OnProgress() override
        {
            return Platform::Sink<IConditionController&>(_onProgress);
        }

        Platform::Sink<IConditionController&> OnComplete() override
        {
            return Platform::Sink<IConditionController&>(_onComplete);
        }

        double Progress() const override { return _progress; }

        double CompleteValue() const override { return _complete; }

        bool Check() override { return _progress >= _complete; }

        bool Start() override
        {
            _watch = _onCount.Subscribe([this]() {
                // Taken before the step so that completion is raised only on the crossing. With a
                // goal of 3, going from 2 to 3 raises progress and then completion, while 3 to 4
                // raises progress alone.
                const bool was = Check();
                _progress += 1.0;
                _onProgress.Raise(*this);
                // `Check` runs again after the progress handlers, so if one of them resets the
                // count to 0, a positive goal is no longer reported as complete.
                if (!was && Check())
                {
                    _onComplete.Raise(*this);
                }
            });
            // True at once when the restored progress already reaches the goal, for example 3 of
            // 3.
            return Check();
        }

        void Stop() override { _watch = {}; }

        // Goes back to zero, not to the restored progress, and raises no event.
        void Reset() override { _progress = 0.0; }

        // Unlike the two fakes above, this one also clears its events, so handlers left behind are
        // not called after disposal.
        void Dispose() override
        {
            Stop();
            _onProgress.Clear();
            _onComplete.Clear();
        }

    private:
        Platform::Event<>& _onCount;
        double _complete;
        double _progress;
        Platform::Subscription _watch;
        Platform::Event<IConditionController&> _onProgress;
        Platform::Event<IConditionController&> _onComplete;
    };

    // Held by reference here and in the controllers, so the test's event must outlive them all.
    Platform::Event<>& _onCount;
    double _needed;
};

} // namespace Testing
