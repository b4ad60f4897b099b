#pragma once

#include "platform/scene/DataAsset.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Framework {

/// How a change to this scene is shown; carried, not acted on.
enum class EChangeSceneView : int
{
    Custom = 0,
    LoadingScene = 1,
};

/// The skin templates of a scene. Fields: "_defaultTemplate" and "_skinTemplates" (key to
/// template asset name).
class SceneContext final : public Platform::DataAsset
{
public:
    /// The template registered under `key`, else the default one.
    Platform::DataAsset* GetSkinTemplate(std::string_view key) const;
    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Platform::DataAsset* _defaultTemplate = nullptr;
    std::map<std::string, Platform::DataAsset*, std::less<>> _skinTemplates;
};

/// One game scene: its build index, the loading scene shown while it loads, and its context.
/// Its modules manager is the asset named by its key followed by "Modules".
class Scene final : public Platform::DataAsset
{
public:
    int Index() const { return _index; }

    EChangeSceneView ChangeSceneMode() const { return _changeSceneView; }

    int LoadingSceneIndex() const { return _loadingSceneIndex; }

    SceneContext* Context() const { return _context; }

    void Deserialize(const Platform::FieldReader& fields) override;

    void Set(int index, int loadingSceneIndex)
    {
        _index = index;
        _loadingSceneIndex = loadingSceneIndex;
    }

private:
    int _index = 0;
    EChangeSceneView _changeSceneView = EChangeSceneView::LoadingScene;
    int _loadingSceneIndex = 0;
    SceneContext* _context = nullptr;
};

/// The scenes of the build by index: "scenes" lists the layout asset of each build index.
class BuildSettings final : public Platform::DataAsset
{
public:
    const std::vector<std::string>& Scenes() const { return _scenes; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    std::vector<std::string> _scenes;
};

} // namespace Framework
