/*
 * Reads a timed event's asset, grants its entry reward and, for SceneEvent, reports the start and
 * changes to the event's scene.
 */
#include "engagement/timedevents/TimerEvent.h"

#include "framework/config/ConfigRecords.h"
#include "framework/log/Log.h"
#include "framework/scenes/Scene.h"
#include "framework/scenes/ScenesManager.h"
#include "platform/io/FieldReader.h"

namespace Engagement::TimedEvents {

std::unique_ptr<Framework::IRewardController> TimerEvent::TakeReward()
{
    if (!_entryReward)
    {
        return nullptr;
    }
    std::unique_ptr<Framework::IRewardController> controller = _entryReward->GetController();
    if (controller)
    {
        // Taken before it is returned, so the caller gets a controller whose reward is already
        // granted and must not take it again.
        controller->Take();
    }
    return controller;
}

void TimerEvent::Deserialize(const Platform::FieldReader& fields)
{
    Platform::DataAsset::Deserialize(fields);
    if (fields.Has("_entryReward"))
    {
        _entryReward = Framework::ConfigRecords::ReadReward(fields.Child("_entryReward"));
    }
    fields.Read("_eventName", _eventName);
}

void SceneEvent::Begin()
{
    // Raised before the scene is checked, so listeners hear the event's name even when there is no
    // scene and Begin stops at the error.
    RaiseStartEvent();
    Framework::Scene* scene = _scene.Get();
    if (scene == nullptr)
    {
        Framework::Log::Error("SceneEvent", "{0} has no scene to play in", Key());
        return;
    }
    Framework::ScenesManager::ChangeScene(*scene);
}

void SceneEvent::Deserialize(const Platform::FieldReader& fields)
{
    TimerEvent::Deserialize(fields);
    Framework::Scene* scene = nullptr;
    if (fields.ReadAsset("_scene", scene))
    {
        _scene = scene;
    }
}

} // namespace Engagement::TimedEvents
