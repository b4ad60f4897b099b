/*
 * Instantiates a stored layout once, on the first wake, into the scene that holds this object.
 * Deserialize has to supply the layout before Awake runs, since nothing builds it later.
 */
#include "game/scene/widgets/SceneTemplate.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/Scenes.h"

namespace Game {

void SceneTemplate::Awake()
{
    if (_built)
    {
        return;
    }
    // Set before the checks below, so a wake that finds no template or scene also counts and is
    // not retried.
    _built = true;
    if (_template == nullptr)
    {
        Framework::Log::Error("SceneTemplate", "Object '{0}' names no template to build", GetGameObject().Name());
        return;
    }
    auto& scenes = Platform::Engine::Current().GetScenes();
    Platform::LoadedScene* scene = GetGameObject().Scene();
    // An object without a scene of its own builds into the active one; with neither, nothing is
    // built.
    if (scene == nullptr)
    {
        scene = scenes.ActiveScene();
    }
    if (scene != nullptr)
    {
        scenes.Instantiate(*_template, *scene);
    }
}

void SceneTemplate::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    const Platform::SceneLayout* layout = nullptr;
    if (fields.ReadAsset("_template", layout))
    {
        _template = layout;
    }
}

} // namespace Game
