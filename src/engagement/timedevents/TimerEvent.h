#pragma once

#include "framework/blocks/IReward.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/DataAsset.h"

#include <memory>
#include <string>

namespace Framework {
class Scene;
}

namespace Engagement::TimedEvents {

/// A limited-time event that a timed-events module can draw. Fields: "_entryReward" (a reward
/// record, optional), "_eventName" (the name reported when it begins). Main thread only.
class TimerEvent : public Platform::DataAsset
{
public:
    Framework::IReward* EntryReward() const { return _entryReward.get(); }

    const std::string& EventName() const { return _eventName; }

    /// Grants the entry reward (once per call); null without one.
    std::unique_ptr<Framework::IRewardController> TakeReward();

    /// The player enters the event.
    virtual void Begin() = 0;

    /// Raised with the event's name by every event that begins.
    static Platform::Sink<const std::string&> OnStartEvent()
    {
        return Platform::Sink<const std::string&>(s_onStartEvent);
    }

    void Deserialize(const Platform::FieldReader& fields) override;

    void SetEventName(std::string name) { _eventName = std::move(name); }

    void SetEntryReward(std::unique_ptr<Framework::IReward> reward) { _entryReward = std::move(reward); }

protected:
    void RaiseStartEvent() { s_onStartEvent.Raise(_eventName); }

private:
    std::unique_ptr<Framework::IReward> _entryReward;
    std::string _eventName;
    static inline Platform::Event<const std::string&> s_onStartEvent;
};

/// An event played in a scene of its own. Extra field: "_scene" (the scene asset's name).
class SceneEvent final : public TimerEvent
{
public:
    /// Null when the asset names none (or it is gone).
    Framework::Scene* GetScene() const { return _scene.Get(); }

    /// Reports the event's name, then moves to its scene.
    void Begin() override;

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Platform::Ref<Framework::Scene> _scene;
};

} // namespace Engagement::TimedEvents
