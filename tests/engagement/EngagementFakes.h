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
                if (!_met)
                {
                    _met = true;
                    _onComplete.Raise(*this);
                }
            });
            return _met;
        }

        void Stop() override { _watch = {}; }

        void Reset() override { _met = false; }

        void Dispose() override { Stop(); }

    private:
        Pulse& _pulse;
        bool _met = false;
        Platform::Subscription _watch;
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
            _watch = _state.onMet.Subscribe([this]() { _onComplete.Raise(*this); });
            return _state.met;
        }

        void Stop() override { _watch = {}; }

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

} // namespace Testing
