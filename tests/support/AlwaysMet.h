/*
 * Hands out condition controllers that are complete from the start: each GetController call makes
 * a fresh Controller, whose Check and Start answer true and whose progress already equals its
 * complete value. Nothing in the controller raises its event, so a test learns of completion by
 * asking, not from a callback.
 */
#pragma once

#include "framework/blocks/ICondition.h"
#include "platform/core/Event.h"

#include <memory>

namespace Testing {

/// A condition that holds from the start, whatever it is asked to count.
class AlwaysMet final : public Framework::ICondition
{
public:
    std::unique_ptr<Framework::IConditionController> GetController() override { return std::make_unique<Controller>(); }

    std::unique_ptr<Framework::IConditionController> GetController(double, double) override { return GetController(); }

    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override { return nullptr; }

private:
    class Controller final : public Framework::IConditionController
    {
    public:
        Platform::Sink<IConditionController&> OnProgress() override
        {
            return Platform::Sink<IConditionController&>(_event);
        }

        Platform::Sink<IConditionController&> OnComplete() override
        {
            return Platform::Sink<IConditionController&>(_event);
        }

        double Progress() const override { return 1.0; }

        double CompleteValue() const override { return 1.0; }

        bool Check() override { return true; }

        bool Start() override { return true; }

        void Stop() override { }

        void Reset() override { }

        // Both sinks are built on this one event, so a single Clear serves OnProgress and
        // OnComplete.
        void Dispose() override { _event.Clear(); }

    private:
        Platform::Event<IConditionController&> _event;
    };
};

} // namespace Testing
