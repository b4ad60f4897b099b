/*
 * Loads and unloads scenes over several frames and builds their objects from layouts. A request
 * becomes a `SceneOperation` in a queue that `Process` advances; a load ends in `Activate`, which
 * makes a `LoadedScene` and calls `Instantiate` to fill it. `Instantiate` works in passes over one
 * flat list of descriptions, while `InstantiationResolver` turns names into objects through a
 * chain of name scopes. The `LoadedScene` owns the objects, and scopes and list entries only point
 * at them. The active scene and unload requests are kept as numeric handles, so they can outlive
 * the scene they name.
 */
#include "platform/scene/Scenes.h"

#include "platform/core/LogSink.h"
#include "platform/scene/TemplateExpansion.h"

#include <algorithm>
#include <map>

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "SceneSystem";

/// The object names of one template within an instance; an embedded template has its own,
/// inside the scope of the template embedding it.
struct NameScope
{
    // Index of the embedding scope in the same vector, -1 for the outermost. A scope is added
    // after the one embedding it, so following `parent` leads to ever lower indices and ends.
    int parent = -1;
    std::string layout;
    std::map<std::string, GameObject*, std::less<>> byName;
};

// Tests the direct children first and only then goes down into each child in turn, so a near match
// wins. If Panel holds Frame and Icon, and Frame holds its own Icon, "Icon" gives the one directly
// below Panel.
GameObject* FindChild(const Transform& transform, std::string_view name)
{
    for (Transform* child : transform.Children())
    {
        if (child->GetGameObject().Name() == name && child->GetGameObject().IsAlive())
        {
            return &child->GetGameObject();
        }
    }
    for (Transform* child : transform.Children())
    {
        if (GameObject* found = FindChild(*child, name))
        {
            return found;
        }
    }
    return nullptr;
}

/// Resolves the names met while one instance is built (see `SceneSystem::Instantiate`), and
/// holds the object references until every component of the instance exists.
class InstantiationResolver final : public IReferenceResolver
{
public:
    InstantiationResolver(Resources& resources, std::vector<LoadedScene*> rootScenes, std::vector<NameScope>& scopes)
        : _resources(resources)
        , _rootScenes(std::move(rootScenes))
        , _scopes(scopes)
    { }

    DataAsset* ResolveAsset(std::string_view name) override { return _resources.Load(name); }

    // Answers at once, in the scope last given to `SetCurrent`. The object's components may still
    // be missing at that point, which is why component references go through `BindObject`.
    Object* ResolveObject(std::string_view name) override { return Find(name, _scope); }

    // Saves the reference together with the current scope and names, because `SetCurrent` will
    // have moved on by the time it is bound. The name is copied, since the view need not outlive
    // this call.
    void BindObject(
        std::string_view name, std::string_view /*context*/, std::string field,
        std::function<std::string(Object*)> bind) override
    {
        Pending pending{_scope, _object, _component, std::string(name), std::move(field), std::move(bind)};
        if (_bound)
        {
            Bind(pending);
        }
        else
        {
            _pending.push_back(std::move(pending));
        }
    }

    /// What is being read now, for the names it uses and for error lines.
    void SetCurrent(int scope, std::string object, std::string component)
    {
        _scope = scope;
        _object = std::move(object);
        _component = std::move(component);
    }

    /// Hands every reference read so far its object; later ones are handed at once.
    void BindAll()
    {
        // The flag is set and the list moved out before the loop, so a `bind` callback that reads
        // a further reference gets it at once instead of growing the list being walked.
        _bound = true;
        auto pending = std::move(_pending);
        _pending.clear();
        for (Pending& each : pending)
        {
            Bind(each);
        }
    }

    // Finds a starting object from the first part of the path, then walks down one part at a time.
    // "Panel/Icon" takes "Panel" from the scopes and searches below it, at any depth, for "Icon";
    // "/Tower/Camera" loses its leading slash and takes "Tower" from the scene roots. Each step
    // keeps its first match and never goes back, so a later part that fails gives null even if
    // another "Panel" would have fitted.
    GameObject* Find(std::string_view path, int scope) const
    {
        GameObject* current = nullptr;
        const bool fromRoots = path.starts_with('/');
        if (fromRoots)
        {
            path.remove_prefix(1);
        }
        const size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        if (fromRoots)
        {
            current = FindRoot(first);
        }
        else
        {
            // Goes outward from the given scope and stops at the first hit, so an inner name hides
            // the same name in an embedding template.
            for (int s = scope; s >= 0 && current == nullptr; s = _scopes[static_cast<size_t>(s)].parent)
            {
                const auto& names = _scopes[static_cast<size_t>(s)].byName;
                if (auto it = names.find(first); it != names.end())
                {
                    current = it->second;
                }
            }
        }
        // What follows the first part. It is empty without a slash and also after a trailing one,
        // so "Panel/" means the same as "Panel".
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        while (current != nullptr && !path.empty())
        {
            const size_t next = path.find('/');
            current = FindChild(current->GetTransform(), path.substr(0, next));
            path = next == std::string_view::npos ? std::string_view() : path.substr(next + 1);
        }
        return current;
    }

    // Gives lines such as "Layout 'Hud': object 'Panel', component 'Label': ..."; the component
    // part is left out when the error concerns the object itself.
    void Error(int scope, const std::string& object, const std::string& component, const std::string& message) const
    {
        std::string where = "Layout '" + _scopes[static_cast<size_t>(scope)].layout + "': object '" + object + "'";
        if (!component.empty())
        {
            where += ", component '" + component + "'";
        }
        LogLine(ELogLevel::Error, kLogClass, where + ": " + message);
    }

private:
    struct Pending
    {
        int scope = 0;
        std::string object;
        std::string component;
        std::string name;
        std::string field;
        // Receives the object found. It answers an empty string on success, otherwise the end of a
        // sentence saying what the object lacks, which `Bind` puts after the object's name.
        std::function<std::string(Object*)> bind;
    };

    // Only live objects without a parent count. Scenes are searched in the order handed to the
    // constructor, so the scene being built wins when two scenes have a root of the same name.
    GameObject* FindRoot(std::string_view name) const
    {
        for (LoadedScene* scene : _rootScenes)
        {
            for (const auto& object : scene->Objects())
            {
                if (object->IsAlive() && object->GetTransform().Parent() == nullptr && object->Name() == name)
                {
                    return object.get();
                }
            }
        }
        return nullptr;
    }

    // Searches from the scope saved with the reference, not the current one. When no object is
    // found the callback is not called, so the field keeps whatever value it had.
    void Bind(Pending& pending) const
    {
        GameObject* object = Find(pending.name, pending.scope);
        if (object == nullptr)
        {
            Error(
                pending.scope,
                pending.object,
                pending.component,
                "field '" + pending.field + "' names no object '" + pending.name + "'");
            return;
        }
        if (std::string lack = pending.bind(object); !lack.empty())
        {
            Error(
                pending.scope,
                pending.object,
                pending.component,
                "field '" + pending.field + "': the object '" + pending.name + "' " + lack);
        }
    }

    Resources& _resources;
    std::vector<LoadedScene*> _rootScenes;
    // Held by reference because `Instantiate` goes on adding scopes after the resolver is made; a
    // copy would miss them.
    std::vector<NameScope>& _scopes;
    std::vector<Pending> _pending;
    int _scope = 0;
    std::string _object;
    std::string _component;
    bool _bound = false;
};

/// Logs every key of `description` outside `known`.
void CheckKeys(
    const FieldReader& description, std::initializer_list<std::string_view> known,
    const InstantiationResolver& resolver, int scope, const std::string& object, const std::string& component)
{
    for (const auto& [key, value] : description.Members())
    {
        if (std::find(known.begin(), known.end(), key) == known.end())
        {
            // The key is only reported; the object or component is still built without it.
            resolver.Error(scope, object, component, "the unknown key '" + key + "'");
        }
    }
}
} // namespace

// Expands the templates once and keeps the result in the mutable `_expanded`, so later
// instantiations skip that work. When the expansion fails, the objects as written are returned and
// the next call tries again.
FieldReader SceneLayout::ExpandedObjects(Resources& resources) const
{
    if (!_expanded)
    {
        _expanded = ExpandTemplates(*this, resources);
    }
    if (!_expanded)
    {
        return _objects;
    }
    return _expanded->Root(Key() + ".objects");
}

// The copy is made by writing the child out as text and parsing that into a document this layout
// owns. When the parse fails, `_objects` is left as it was.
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

// Tears down a scene that was never unloaded; after `DestroyAll` has already run, the list is
// empty and nothing is left to do.
LoadedScene::~LoadedScene()
{
    DestroyAll();
}

// The returned reference stays valid as the list grows, since growing moves the owning pointers
// and not the objects.
GameObject& LoadedScene::CreateObject(std::string name, bool rectTransform)
{
    auto object = std::make_unique<GameObject>(_host, std::move(name), rectTransform);
    object->_scene = this;
    GameObject& ref = *object;
    _objects.push_back(std::move(object));
    return ref;
}

// Moves ownership only; parent links stay as they are. An object that is already here, or belongs
// to no scene, is left alone.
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
    // Searched for only after the children have moved, since each of their moves erases from this
    // same list and would invalidate an iterator taken earlier.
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

// Objects stay in the list until the destroying is over, so a callback run for one object does not
// meet another whose memory is already freed.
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
    // Catches objects the first loop did not reach. Roots get a second call here, so `DestroyNow`
    // has to accept an object already destroyed.
    for (auto& object : _objects)
    {
        object->DestroyNow();
    }
    _objects.clear();
    _loaded = false;
}

// Destroys the marked objects first and erases afterwards by `IsAlive`, not by the mark: children
// that died with their parent need not have been marked themselves, yet they must go too.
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

// A callback added before completion waits until `Process` finishes the operation; waiting
// callbacks run in the order they were added.
void SceneOperation::Then(std::function<void()> callback)
{
    if (_done)
    {
        callback();
        return;
    }
    _callbacks.push_back(std::move(callback));
}

// The persistent scene is kept outside `_scenes`, so searches by build index or handle never
// return it. Its handle 0 cannot clash with a loaded scene, because `_nextHandle` starts at 1.
SceneSystem::SceneSystem(Resources& resources, TypeRegistry<Component>& componentTypes, IComponentHost& host)
    : _resources(resources)
    , _componentTypes(componentTypes)
    , _host(host)
    , _persistent(std::make_unique<LoadedScene>(host, "DontDestroyOnLoad", -1, 0))
{ }

// Frees the loaded scenes before the persistent one, so persistent objects still exist while the
// others run their destroy callbacks. Left to the member order, the persistent scene would go
// first.
SceneSystem::~SceneSystem()
{
    _operations.clear();
    _scenes.clear();
    _persistent.reset();
}

// A queued load stores only its index and looks up the name when it activates, so replacing the
// list in between changes which layout that load builds.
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

// Only queues the request. The layout is read and its objects built later, in `Activate`.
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

// Keeps the handle and not the pointer, since an earlier operation may free the scene before this
// one runs. The persistent scene is refused.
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

// Falls back to the first scene in the list when the stored handle finds nothing; the answer is
// null only when there are no scenes.
LoadedScene* SceneSystem::ActiveScene() const
{
    LoadedScene* scene = FindByHandle(_activeHandle);
    if (scene != nullptr)
    {
        return scene;
    }
    return _scenes.empty() ? nullptr : _scenes.front().get();
}

// The handle lookup also turns down the persistent scene, which counts as loaded but is not in
// `_scenes`.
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

// A load needs at least two passes: the first raises its progress to 0.9, and a later one
// activates it if that is allowed. One held back stays at 0.9 without stopping the operations
// behind it.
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
            // The scene may be gone already, for instance when its unload was requested twice; the
            // operation completes all the same.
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
            // `_done` is already true here, so a `Then` made from inside a callback runs at once
            // and does not add to the list being walked.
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
    // An additive load becomes active only when no active scene is left. This is settled before
    // `Instantiate`, so components that wake there already see the right active scene.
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
    // Reached also when the layout could not be read, so whoever waits for the operation gets an
    // empty scene and not an endless wait.
    operation._scene = &ref;
    operation._stage = SceneOperation::EStage::Done;
    operation._progress = 1.0f;
    operation._done = true;
}

// Destroys the objects and then the scene itself, so the reference passed in is dead on return.
// When the active scene goes, the first one remaining takes its place.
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
    // Copied because the erase destroys `scene` while the comparison still needs its handle.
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

// Runs in passes whose order matters: create the objects, link parents, read transforms and
// components, bind references, report unread fields, activate. Each pass relies on the one before
// being complete for the whole layout. A faulty description, component or reference is logged and
// passed over, and the rest is still built.
std::vector<GameObject*> SceneSystem::Instantiate(const SceneLayout& layout, LoadedScene& scene, Transform* parent)
{
    std::vector<GameObject*> roots;
    // Every reader below shares one record of what was read, so that unread fields are reported.
    const FieldReader objects = layout.ExpandedObjects(_resources).Tracked();
    if (!objects.IsArray())
    {
        LogLine(ELogLevel::Error, kLogClass, "Layout '" + layout.Key() + "' has no \"objects\" array");
        return roots;
    }
    std::vector<NameScope> scopes(1);
    scopes[0].layout = layout.Key();
    // The scene being built goes first so that names starting with "/" prefer it. It may already
    // be among the loaded scenes, as it is when `Activate` calls, so the loop leaves it out there.
    std::vector<LoadedScene*> rootScenes{&scene};
    for (LoadedScene* loaded : LoadedScenes())
    {
        if (loaded != &scene)
        {
            rootScenes.push_back(loaded);
        }
    }
    if (_persistent.get() != &scene)
    {
        rootScenes.push_back(_persistent.get());
    }
    InstantiationResolver resolver(_resources, std::move(rootScenes), scopes);

    struct Entry
    {
        FieldReader description;
        // Set only for an entry found in another object's "children". It then decides the parent,
        // and a "parent" key in that entry is not read.
        GameObject* nestedParent = nullptr;
        // The names the object is known by, and those its components and children use (they
        // differ for the root of an embedded template).
        int scope = 0;
        int ownScope = 0;
        // Stays null for a description that was skipped; the later passes test for this.
        GameObject* object = nullptr;
    };

    // An object may hold its children in place ("children"); they are read as if listed after
    // it with their parent set, and a nested child's parent is always the object around it.
    std::vector<Entry> queue;
    for (const FieldReader& description : objects.Items())
    {
        queue.push_back({description, nullptr, 0, 0, nullptr});
    }
    // First every object, so that references between them can be resolved.
    for (size_t i = 0; i < queue.size(); i++)
    {
        const FieldReader description = queue[i].description;
        const int scope = queue[i].scope;
        if (!description.IsObject())
        {
            description.Error("an object description is not a JSON object; skipped");
            continue;
        }
        std::string name = "Object";
        bool rect = false;
        description.Read("name", name);
        description.Read("rect", rect);
        CheckKeys(
            description,
            {"name",
             "rect",
             "tag",
             "layer",
             "active",
             "parent",
             "transform",
             "components",
             "children",
             kEmbeddedTemplateKey,
             kEmbeddedNameKey},
            resolver,
            scope,
            name,
            {});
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
        int ownScope = scope;
        std::string templateKey;
        std::string innerName = name;
        description.Read(kEmbeddedNameKey, innerName);
        // The root of an embedded template is known in two scopes. If it is called "Ok" outside
        // and "Root" inside, scope 0 gets "Ok" and the new scope 1 gets "Root". Its child "Label"
        // is added to scope 1, where a field can name "Root" directly and reaches "Ok" through the
        // parent scope.
        if (description.Read(kEmbeddedTemplateKey, templateKey))
        {
            scopes.push_back({scope, templateKey, {}});
            ownScope = static_cast<int>(scopes.size()) - 1;
            scopes.back().byName.emplace(innerName, &object);
        }
        else if (innerName != name)
        {
            // Renamed by the template embedding this one: its own template still uses the old name.
            scopes[static_cast<size_t>(scope)].byName.emplace(innerName, &object);
        }
        // `emplace` does not replace an existing entry, so the first object keeps the name. The
        // second is still built, and its nested children still reach it through `nestedParent`.
        if (!scopes[static_cast<size_t>(scope)].byName.emplace(name, &object).second)
        {
            resolver.Error(scope, name, {}, "a second object of this name; its name reaches only the first");
        }
        queue[i].object = &object;
        queue[i].ownScope = ownScope;
        for (const FieldReader& child : description.Items("children"))
        {
            queue.push_back({child, &object, ownScope, ownScope, nullptr});
        }
    }
    // Parents are linked only after the first pass, so "parent" may name an object listed further
    // down.
    for (const Entry& entry : queue)
    {
        GameObject* object = entry.object;
        if (object == nullptr)
        {
            continue;
        }
        bool active = true;
        entry.description.Read("active", active);
        object->_activeSelf = active;
        object->RecomputeActive();
        std::string parentName;
        if (entry.nestedParent != nullptr)
        {
            object->GetTransform().SetParent(&entry.nestedParent->GetTransform());
        }
        else if (entry.description.Read("parent", parentName) && !parentName.empty())
        {
            // Uses `scope` and not `ownScope`: the parent of an embedded template's root is named
            // by the layout around it, not by the template.
            GameObject* found = resolver.Find(parentName, entry.scope);
            if (found == nullptr)
            {
                resolver.Error(entry.scope, object->Name(), {}, "the unknown parent '" + parentName + "'");
            }
            else
            {
                object->GetTransform().SetParent(&found->GetTransform());
            }
        }
        else
        {
            if (parent != nullptr)
            {
                object->GetTransform().SetParent(parent);
            }
            // Collects only objects that name no parent and are not nested. Those placed under the
            // `parent` argument are included.
            roots.push_back(object);
        }
    }

    // Keeps the readers of one transform or component until the references are bound, when they
    // are asked for the keys nobody read.
    struct Read
    {
        int scope = 0;
        GameObject* object = nullptr;
        std::string component;
        FieldReader fields;
    };

    std::vector<Read> reads;
    for (const Entry& entry : queue)
    {
        GameObject* object = entry.object;
        if (object == nullptr)
        {
            continue;
        }
        const FieldReader transform = entry.description.Child("transform");
        object->GetTransform().Deserialize(transform);
        reads.push_back({entry.ownScope, object, "transform", transform});
        for (const FieldReader& componentDescription : entry.description.Items("components"))
        {
            std::string type;
            // Without a usable type only this component is dropped; the object keeps its others.
            if (!componentDescription.Read("type", type))
            {
                resolver.Error(entry.ownScope, object->Name(), {}, "a component has no \"type\"");
                continue;
            }
            CheckKeys(componentDescription, {"type", "fields"}, resolver, entry.ownScope, object->Name(), type);
            auto component = _componentTypes.Create(type);
            if (!component)
            {
                resolver.Error(entry.ownScope, object->Name(), {}, "the unknown component '" + type + "'");
                continue;
            }
            Component& added = object->AddComponent(std::move(component));
            const FieldReader fields = componentDescription.Child("fields").WithResolver(&resolver);
            // Must come before `Deserialize`, because references read there take their scope and
            // their names for error lines from the resolver's current values.
            resolver.SetCurrent(entry.ownScope, object->Name(), type);
            added.Deserialize(fields);
            reads.push_back({entry.ownScope, object, type, fields});
        }
    }
    // Waits for the loop above to finish, so a Door can refer to a component of a Switch listed
    // after it.
    resolver.BindAll();
    // Checked before activation, so a field that a component would first read on waking is
    // reported as unread.
    for (const Read& read : reads)
    {
        for (const std::string& key : read.fields.UnreadKeys())
        {
            resolver.Error(read.scope, read.object->Name(), read.component, "the field '" + key + "' is never read");
        }
    }
    // Comes last so that components wake with their references filled and the hierarchy in place.
    // The list order puts an object before its nested children.
    for (const Entry& entry : queue)
    {
        if (entry.object != nullptr)
        {
            entry.object->Activate();
        }
    }
    return roots;
}

} // namespace Platform
