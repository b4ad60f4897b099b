#pragma once

#include "platform/core/TypeRegistry.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/DataAsset.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/IComponentHost.h"
#include "platform/scene/Resources.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

/// The data of a scene or of an object template: a list of objects with their transforms and
/// components. JSON fields: "objects": [{"name", "parent" (an object name), "active", "rect",
/// "tag", "layer", "transform": {...}, "components": [{"type", "fields"}], "children": [...]}],
/// or in place of an object {"template": "<layout key>", ...}, which embeds another layout (see
/// `ExpandTemplates`). Components refer to objects by name (see `SceneSystem::Instantiate`).
class SceneLayout final : public DataAsset
{
public:
    void Deserialize(const FieldReader& fields) override;

    /// The objects as written (templates not yet embedded).
    const FieldReader& Objects() const { return _objects; }

    const JsonDocument* ObjectsDocument() const { return _document ? &*_document : nullptr; }

    /// The objects with every embedded template put in place; worked out on first use and kept.
    FieldReader ExpandedObjects(Resources& resources) const;

private:
    std::optional<JsonDocument> _document;
    FieldReader _objects;
    mutable std::optional<JsonDocument> _expanded;
};

/// A scene loaded into the engine: it owns its objects.
class LoadedScene final
{
public:
    LoadedScene(IComponentHost& host, std::string name, int buildIndex, uint64_t handle);
    ~LoadedScene();
    LoadedScene(const LoadedScene&) = delete;
    LoadedScene& operator=(const LoadedScene&) = delete;

    const std::string& Name() const { return _name; }

    int BuildIndex() const { return _buildIndex; }

    uint64_t Handle() const { return _handle; }

    bool IsLoaded() const { return _loaded; }

    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }

    /// A new, active root object in this scene.
    GameObject& CreateObject(std::string name, bool rectTransform = false);
    /// Moves an object (with its children) from another scene into this one.
    void Adopt(GameObject& object);

    /// Destroys every object now (disable and destroy callbacks run).
    void DestroyAll();
    /// Frees the objects destroyed during the frame. Called by the engine at the end of a frame.
    void CollectDestroyed();

private:
    friend class SceneSystem;
    IComponentHost& _host;
    std::string _name;
    int _buildIndex;
    uint64_t _handle;
    bool _loaded = true;
    std::vector<std::unique_ptr<GameObject>> _objects;
};

enum class ELoadSceneMode : int
{
    Single = 0,
    Additive = 1,
};

/// A scene load or unload that completes on a later frame.
class SceneOperation final
{
public:
    /// 0 when started, 0.9 once loaded and waiting to be allowed to activate, 1 when done.
    float Progress() const { return _progress; }

    bool IsDone() const { return _done; }

    bool AllowSceneActivation() const { return _allowActivation; }

    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }

    /// The scene this operation loaded (after it is done).
    LoadedScene* Scene() const { return _scene; }

    /// Runs once when done (at once when already done).
    void Then(std::function<void()> callback);

private:
    friend class SceneSystem;
    enum class EStage : int
    {
        Requested = 0,
        Loaded = 1,
        Done = 2,
    };
    bool _unload = false;
    int _buildIndex = -1;
    uint64_t _targetHandle = 0;
    ELoadSceneMode _mode = ELoadSceneMode::Single;
    EStage _stage = EStage::Requested;
    float _progress = 0.0f;
    bool _done = false;
    bool _allowActivation = true;
    LoadedScene* _scene = nullptr;
    std::vector<std::function<void()>> _callbacks;
};

/// Loads scenes by build index from their layouts, keeps the loaded scenes and the active one.
class SceneSystem final
{
public:
    /// Layouts come from `resources`, components are made through `componentTypes`, and the
    /// objects built are run by `host`.
    SceneSystem(Resources& resources, TypeRegistry<Component>& componentTypes, IComponentHost& host);
    ~SceneSystem();

    /// The layouts of the build, by build index.
    void SetBuildScenes(std::vector<std::string> layoutNames);

    int BuildSceneCount() const { return static_cast<int>(_buildScenes.size()); }

    std::string BuildSceneName(int index) const;

    /// Starts a load; null (with an error) for an index outside the build.
    std::shared_ptr<SceneOperation> LoadSceneAsync(int buildIndex, ELoadSceneMode mode);
    /// Starts an unload of a loaded scene; null when it is not loaded.
    std::shared_ptr<SceneOperation> UnloadSceneAsync(LoadedScene* scene);

    /// The loaded scene of that build index, or null.
    LoadedScene* GetSceneByBuildIndex(int buildIndex) const;
    LoadedScene* FindByHandle(uint64_t handle) const;
    LoadedScene* ActiveScene() const;
    bool SetActiveScene(LoadedScene* scene);
    std::vector<LoadedScene*> LoadedScenes() const;

    /// The scene of objects that survive scene changes.
    LoadedScene& Persistent() { return *_persistent; }

    void DontDestroyOnLoad(GameObject& object);

    /// The interface's input dispatcher; while disabled no touches reach interface objects.
    bool UiInputEnabled() const { return _uiInputEnabled; }

    void SetUiInputEnabled(bool enabled) { _uiInputEnabled = enabled; }

    /// Advances the running operations. Called by the frame loop once per frame.
    void Process();
    /// Frees the objects destroyed during the frame.
    void CollectDestroyed();
    /// Builds the objects of a layout into a scene; answers the roots.
    ///
    /// A component's references (`ComponentRef`, `ObjectRef`) are filled once every component of
    /// the instance exists, before any of them wakes. A name is looked up among the objects of
    /// the template the field is written in, then of the templates around it (an embedded
    /// template sees the names of the one embedding it); "Panel/Icon" is the object "Icon" below
    /// "Panel"; a name starting with "/" ("/Tower/Camera") starts at the named root objects of
    /// the loaded scenes, the scene being built into first, which is how one template reaches an
    /// object of another. Errors name the template, the object and the field: a name that finds
    /// nothing, an object without the wanted component, two objects of one name in one template,
    /// and every field that no component (or transform, or the object itself) read.
    std::vector<GameObject*> Instantiate(const SceneLayout& layout, LoadedScene& scene, Transform* parent = nullptr);

private:
    void Activate(SceneOperation& operation);
    void Unload(LoadedScene& scene);

    Resources& _resources;
    TypeRegistry<Component>& _componentTypes;
    IComponentHost& _host;
    std::vector<std::string> _buildScenes;
    std::vector<std::unique_ptr<LoadedScene>> _scenes;
    std::unique_ptr<LoadedScene> _persistent;
    std::vector<std::shared_ptr<SceneOperation>> _operations;
    uint64_t _activeHandle = 0;
    uint64_t _nextHandle = 1;
    bool _uiInputEnabled = true;
};

} // namespace Platform
