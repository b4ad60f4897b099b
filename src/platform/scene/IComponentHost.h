#pragma once

namespace Platform {

class Component;
class HostStates;
class Scheduler;
class Time;

namespace Tween {
class TweenEngine;
}

/// What game objects ask of the frame loop that runs their components, and the services a
/// component reaches through its object (`Component::Host()`): time, the scheduler, the tweens,
/// and the state kept per engine.
/// The engine is the host; objects and scenes hold it by reference, so the scene folder needs
/// nothing above it. Main thread only.
class IComponentHost
{
public:
    virtual ~IComponentHost() = default;
    virtual Time& GetTime() = 0;
    virtual Scheduler& GetScheduler() = 0;
    virtual Tween::TweenEngine& GetTweens() = 0;
    /// The objects that live as long as the engine (see `HostStates`).
    virtual HostStates& States() = 0;
    /// A component that became active and enabled: it takes part in the update passes.
    virtual void RegisterComponent(Component& component) = 0;
    /// Queues a component's start for the next start pass.
    virtual void QueueStart(Component& component) = 0;
    /// A component with nothing to do in its passes until it wakes (`Component::SleepUpdates`).
    virtual void SleepUpdates(Component& component) = 0;
    /// A sleeping component back in its passes, at the place it had (`Component::WakeUpdates`).
    virtual void WakeUpdates(Component& component) = 0;
};

} // namespace Platform
