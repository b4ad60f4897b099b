#include "platform/scene/Scenes.h"

#include "platform/core/LogSink.h"

#include <algorithm>
#include <map>

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "SceneSystem";

/// Resolves object names of one instantiation, and asset names through the store.
class InstantiationResolver final : public IReferenceResolver
{
public:
    InstantiationResolver(Resources& resources, const std::map<std::string, GameObject*, std::less<>>& objects)
        : _resources(resources)
        , _objects(objects)
    { }

    DataAsset* ResolveAsset(std::string_view name) override { return _resources.Load(name); }

    Object* ResolveObject(std::string_view name) override
    {
        auto it = _objects.find(name);
        return it == _objects.end() ? nullptr : it->second;
    }

private:
    Resources& _resources;
    const std::map<std::string, GameObject*, std::less<>>& _objects;
};
} // namespace

void SceneLayout::Deserialize(const FieldReader& fields)
{
    // Keep a private copy of the objects: instantiation reads them again each time.
    std::string error;
    _document = JsonDocument::Parse(fields.Child("objects").Dump(), error);
    if (_document)
    {
        _objects = _document->Root(Key() + ".objects");
    }
}

LoadedScene::LoadedScene(IComponentHost& host, std::string name, int buildIndex, uint64_t handle)
    : _host(host)
    , _name(std::move(name))
    , _buildIndex(buildIndex)
    , _handle(handle)
{ }

LoadedScene::~LoadedScene()
{
    DestroyAll();
}

GameObject& LoadedScene::CreateObject(std::string name, bool rectTransform)
{
    auto object = std::make_unique<GameObject>(_host, std::move(name), rectTransform);
    object->_scene = this;
    GameObject& ref = *object;
    _objects.push_back(std::move(object));
    return ref;
}

void LoadedScene::Adopt(GameObject& object)
{
    LoadedScene* from = object.Scene();
    if (from == this || from == nullptr)
    {
        return;
    }
    // Children travel with their parent.
    for (Transform* child : object.GetTransform().Children())
    {
        Adopt(child->GetGameObject());
    }
    auto it =
        std::find_if(from->_objects.begin(), from->_objects.end(), [&object](const std::unique_ptr<GameObject>& o) {
            return o.get() == &object;
        });
    if (it == from->_objects.end())
    {
        return;
    }
    object._scene = this;
    _objects.push_back(std::move(*it));
    from->_objects.erase(it);
}

void LoadedScene::DestroyAll()
{
    // Roots first; each destroys its children.
    for (size_t i = 0; i < _objects.size(); i++)
    {
        if (_objects[i]->GetTransform().Parent() == nullptr)
        {
            _objects[i]->DestroyNow();
        }
    }
    for (auto& object : _objects)
    {
        object->DestroyNow();
    }
    _objects.clear();
    _loaded = false;
}

void LoadedScene::CollectDestroyed()
{
    for (auto& object : _objects)
    {
        if (object->IsPendingDestroy() && object->IsAlive())
        {
            object->DestroyNow();
        }
    }
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); });
}

void SceneOperation::Then(std::function<void()> callback)
{
    if (_done)
    {
        callback();
        return;
    }
    _callbacks.push_back(std::move(callback));
}

SceneSystem::SceneSystem(Resources& resources, TypeRegistry<Component>& componentTypes, IComponentHost& host)
    : _resources(resources)
    , _componentTypes(componentTypes)
    , _host(host)
    , _persistent(std::make_unique<LoadedScene>(host, "DontDestroyOnLoad", -1, 0))
{ }

SceneSystem::~SceneSystem()
{
    _operations.clear();
    _scenes.clear();
    _persistent.reset();
}

void SceneSystem::SetBuildScenes(std::vector<std::string> layoutNames)
{
    _buildScenes = std::move(layoutNames);
}

std::string SceneSystem::BuildSceneName(int index) const
{
    if (index < 0 || index >= BuildSceneCount())
    {
        return {};
    }
    return _buildScenes[static_cast<size_t>(index)];
}

std::shared_ptr<SceneOperation> SceneSystem::LoadSceneAsync(int buildIndex, ELoadSceneMode mode)
{
    if (buildIndex < 0 || buildIndex >= BuildSceneCount())
    {
        LogLine(
            ELogLevel::Error,
            kLogClass,
            "There is no scene with build index " + std::to_string(buildIndex) + " (the build has "
                + std::to_string(BuildSceneCount()) + ")");
        return nullptr;
    }
    auto operation = std::make_shared<SceneOperation>();
    operation->_buildIndex = buildIndex;
    operation->_mode = mode;
    _operations.push_back(operation);
    return operation;
}

std::shared_ptr<SceneOperation> SceneSystem::UnloadSceneAsync(LoadedScene* scene)
{
    if (scene == nullptr || !scene->IsLoaded() || scene == _persistent.get())
    {
        return nullptr;
    }
    auto operation = std::make_shared<SceneOperation>();
    operation->_unload = true;
    operation->_targetHandle = scene->Handle();
    operation->_buildIndex = scene->BuildIndex();
    _operations.push_back(operation);
    return operation;
}

LoadedScene* SceneSystem::GetSceneByBuildIndex(int buildIndex) const
{
    for (const auto& scene : _scenes)
    {
        if (scene->BuildIndex() == buildIndex && scene->IsLoaded())
        {
            return scene.get();
        }
    }
    return nullptr;
}

LoadedScene* SceneSystem::FindByHandle(uint64_t handle) const
{
    for (const auto& scene : _scenes)
    {
        if (scene->Handle() == handle)
        {
            return scene.get();
        }
    }
    return nullptr;
}

LoadedScene* SceneSystem::ActiveScene() const
{
    LoadedScene* scene = FindByHandle(_activeHandle);
    if (scene != nullptr)
    {
        return scene;
    }
    return _scenes.empty() ? nullptr : _scenes.front().get();
}

bool SceneSystem::SetActiveScene(LoadedScene* scene)
{
    if (scene == nullptr || !scene->IsLoaded() || FindByHandle(scene->Handle()) == nullptr)
    {
        return false;
    }
    _activeHandle = scene->Handle();
    return true;
}

std::vector<LoadedScene*> SceneSystem::LoadedScenes() const
{
    std::vector<LoadedScene*> scenes;
    for (const auto& scene : _scenes)
    {
        if (scene->IsLoaded())
        {
            scenes.push_back(scene.get());
        }
    }
    return scenes;
}

void SceneSystem::DontDestroyOnLoad(GameObject& object)
{
    // Only roots can be moved; a child follows its root.
    Transform* root = &object.GetTransform();
    while (root->Parent() != nullptr)
    {
        root = root->Parent();
    }
    _persistent->Adopt(root->GetGameObject());
}

void SceneSystem::Process()
{
    // Operations started during this pass wait for the next frame.
    auto operations = _operations;
    for (auto& operation : operations)
    {
        if (operation->_done)
        {
            continue;
        }
        if (operation->_unload)
        {
            if (LoadedScene* scene = FindByHandle(operation->_targetHandle))
            {
                Unload(*scene);
            }
            operation->_progress = 1.0f;
            operation->_done = true;
        }
        else if (operation->_stage == SceneOperation::EStage::Requested)
        {
            operation->_stage = SceneOperation::EStage::Loaded;
            operation->_progress = 0.9f;
            continue;
        }
        else if (operation->_allowActivation)
        {
            Activate(*operation);
        }
        if (operation->_done)
        {
            auto callbacks = std::move(operation->_callbacks);
            for (auto& callback : callbacks)
            {
                callback();
            }
        }
    }
    std::erase_if(_operations, [](const std::shared_ptr<SceneOperation>& o) { return o->_done; });
}

void SceneSystem::Activate(SceneOperation& operation)
{
    if (operation._mode == ELoadSceneMode::Single)
    {
        for (auto& scene : _scenes)
        {
            Unload(*scene);
        }
    }
    const std::string layoutName = BuildSceneName(operation._buildIndex);
    auto scene = std::make_unique<LoadedScene>(_host, layoutName, operation._buildIndex, _nextHandle++);
    LoadedScene& ref = *scene;
    _scenes.push_back(std::move(scene));
    if (operation._mode == ELoadSceneMode::Single || _activeHandle == 0 || FindByHandle(_activeHandle) == nullptr)
    {
        _activeHandle = ref.Handle();
    }
    if (const auto* layout = _resources.Load<SceneLayout>(layoutName))
    {
        Instantiate(*layout, ref);
    }
    else
    {
        LogLine(ELogLevel::Error, kLogClass, "Scene '" + layoutName + "' has no readable layout; it stays empty");
    }
    operation._scene = &ref;
    operation._stage = SceneOperation::EStage::Done;
    operation._progress = 1.0f;
    operation._done = true;
}

void SceneSystem::Unload(LoadedScene& scene)
{
    if (!scene.IsLoaded())
    {
        return;
    }
    scene.DestroyAll();
    if (_activeHandle == scene.Handle())
    {
        _activeHandle = 0;
    }
    const uint64_t handle = scene.Handle();
    std::erase_if(_scenes, [handle](const std::unique_ptr<LoadedScene>& s) { return s->Handle() == handle; });
    if (_activeHandle == 0 && !_scenes.empty())
    {
        _activeHandle = _scenes.front()->Handle();
    }
}

void SceneSystem::CollectDestroyed()
{
    for (auto& scene : _scenes)
    {
        scene->CollectDestroyed();
    }
    _persistent->CollectDestroyed();
}

std::vector<GameObject*> SceneSystem::Instantiate(const SceneLayout& layout, LoadedScene& scene, Transform* parent)
{
    std::vector<GameObject*> roots;
    std::map<std::string, GameObject*, std::less<>> byName;
    std::vector<std::pair<GameObject*, FieldReader>> built;
    const FieldReader& objects = layout.Objects();
    if (!objects.IsArray())
    {
        LogLine(ELogLevel::Error, kLogClass, "Layout '" + layout.Key() + "' has no \"objects\" array");
        return roots;
    }
    // An object may hold its children in place ("children"); they are read as if listed after
    // it with their parent set, and a nested child's parent is always the object around it.
    std::vector<std::pair<FieldReader, GameObject*>> queue;
    for (const FieldReader& description : objects.Items())
    {
        queue.emplace_back(description, nullptr);
    }
    std::map<GameObject*, GameObject*> nestedParent;
    // First every object, so that references between them can be resolved.
    for (size_t i = 0; i < queue.size(); i++)
    {
        const FieldReader description = queue[i].first;
        if (!description.IsObject())
        {
            description.Error("an object description is not a JSON object; skipped");
            continue;
        }
        std::string name = "Object";
        bool rect = false;
        description.Read("name", name);
        description.Read("rect", rect);
        GameObject& object = scene.CreateObject(name, rect);
        object._building = true;
        std::string tag;
        if (description.Read("tag", tag))
        {
            object.SetTag(tag);
        }
        int layer = 0;
        if (description.Read("layer", layer))
        {
            if (layer < 0 || layer > 31)
            {
                description.Error("field 'layer' is outside 0..31; the object stays on layer 0");
            }
            object.SetLayer(layer);
        }
        byName.emplace(name, &object);
        built.emplace_back(&object, description);
        if (queue[i].second != nullptr)
        {
            nestedParent[&object] = queue[i].second;
        }
        for (const FieldReader& child : description.Items("children"))
        {
            queue.emplace_back(child, &object);
        }
    }
    InstantiationResolver resolver(_resources, byName);
    for (auto& [object, description] : built)
    {
        bool active = true;
        description.Read("active", active);
        object->_activeSelf = active;
        std::string parentName;
        if (auto nested = nestedParent.find(object); nested != nestedParent.end())
        {
            object->GetTransform().SetParent(&nested->second->GetTransform());
        }
        else if (description.Read("parent", parentName) && !parentName.empty())
        {
            auto it = byName.find(parentName);
            if (it == byName.end())
            {
                LogLine(
                    ELogLevel::Error,
                    kLogClass,
                    "Layout '" + layout.Key() + "': object '" + object->Name() + "' names the unknown parent '"
                        + parentName + "'");
            }
            else
            {
                object->GetTransform().SetParent(&it->second->GetTransform());
            }
        }
        else
        {
            if (parent != nullptr)
            {
                object->GetTransform().SetParent(parent);
            }
            roots.push_back(object);
        }
    }
    for (auto& [object, description] : built)
    {
        object->GetTransform().Deserialize(description.Child("transform"));
        for (const FieldReader& componentDescription : description.Items("components"))
        {
            std::string type;
            if (!componentDescription.Read("type", type))
            {
                componentDescription.Error("a component has no \"type\"");
                continue;
            }
            auto component = _componentTypes.Create(type);
            if (!component)
            {
                LogLine(
                    ELogLevel::Error,
                    kLogClass,
                    "Layout '" + layout.Key() + "': object '" + object->Name() + "' has the unknown component '" + type
                        + "'");
                continue;
            }
            Component& added = object->AddComponent(std::move(component));
            added.Deserialize(componentDescription.Child("fields").WithResolver(&resolver));
        }
    }
    for (auto& [object, description] : built)
    {
        object->Activate();
    }
    return roots;
}

} // namespace Platform
