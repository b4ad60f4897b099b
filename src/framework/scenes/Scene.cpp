/*
 * Reads the scene assets from their fields and answers skin template lookups. A context's
 * templates are resolved from asset names to pointers while it is read, so `GetSkinTemplate` is a
 * plain map search with a fallback.
 */
#include "framework/scenes/Scene.h"

#include "platform/io/FieldReader.h"

namespace Framework {

Platform::DataAsset* SceneContext::GetSkinTemplate(std::string_view key) const
{
    auto it = _skinTemplates.find(key);
    // The result is null when the key is unknown and no default was set.
    return it == _skinTemplates.end() ? _defaultTemplate : it->second;
}

void SceneContext::Deserialize(const Platform::FieldReader& fields)
{
    fields.ReadAsset("_defaultTemplate", _defaultTemplate);
    for (const auto& [key, value] : fields.Child("_skinTemplates").Members())
    {
        auto name = value.AsString();
        // A bad entry is reported and skipped, so the other templates still load and its key falls
        // back to the default template.
        if (!name || value.Resolver() == nullptr)
        {
            value.Error("a skin template should be an asset name");
            continue;
        }
        if (Platform::DataAsset* asset = value.Resolver()->ResolveAsset(*name))
        {
            _skinTemplates[key] = asset;
        }
        else
        {
            value.Error("unknown skin template '" + *name + "'");
        }
    }
}

void Scene::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("_index", _index);
    fields.ReadEnum("_changeSceneView", _changeSceneView);
    fields.Read("_loadingSceneIndex", _loadingSceneIndex);
    fields.ReadAsset("_context", _context);
}

void BuildSettings::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("scenes", _scenes);
}

} // namespace Framework
