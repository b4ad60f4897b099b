#pragma once

#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Canvas.h"

#include <string>

namespace Testing {

/// A floor's panel laid out in the world: a world-space canvas "Floor" holding one child
/// `childName` with the components `childComponents` (a JSON list), where every window point
/// lands on the middle of that child, wherever the camera is. The floor's object, or null when
/// it did not come.
inline Platform::GameObject*
AddWorldFloorPanel(Platform::Engine& engine, const std::string& childName, const std::string& childComponents)
{
    const std::string key = "WorldFloorPanel" + childName;
    engine.GetResources().AddSource(
        key,
        R"({"type": "SceneLayout", "fields": {"objects": [
      {"name": "Floor", "rect": true, "components": [{"type": "Canvas", "fields": {"renderMode": 2}}], "children": [
        {"name": ")"
            + childName + R"(", "rect": true, "components": )" + childComponents + "}]}]}}");
    auto objects = engine.GetScenes().Instantiate(
        *engine.GetResources().Load<Platform::SceneLayout>(key), engine.GetScenes().Persistent());
    if (objects.size() != 1u)
    {
        return nullptr;
    }
    objects[0]->GetComponent<Platform::UI::Canvas>()->SetWorldMapping(
        [](Platform::Vector2 world) { return world; },
        [](Platform::Vector2) {
            return Platform::Vector2{0.0f, 0.0f};
        });
    return objects[0];
}

} // namespace Testing
