/*
 * Lends out walkers made from one template and takes them back for reuse. The walkers made are
 * listed in _all and those ready to lend in _free, so a walker on the street is in the first list
 * only. Picking drops dead entries, builds the first batch when needed, grows the pool if none is
 * free, and then lends one. The Refs do not keep walkers alive, so a scene can take its walkers
 * with it.
 */
#include "game/scene/street/WalkerCharactersPool.h"

#include "framework/log/Log.h"
#include "game/scene/street/WalkerCharacter.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"

#include <algorithm>

namespace Game {

void WalkerCharactersPool::Deserialize(const Platform::FieldReader& fields)
{
    DataAsset::Deserialize(fields);
    const Platform::SceneLayout* prefab = nullptr;
    if (fields.ReadAsset("_objectPrefab", prefab))
    {
        _objectPrefab = prefab;
    }
    int size = _objectPoolSize;
    int step = _resizeObjectPoolOnDemand;
    fields.Read("_objectPoolSize", size);
    fields.Read("_resizeObjectPoolOnDemand", step);
    if (size < 0 || size > kMaxSize || step < 0 || step > kMaxSize)
    {
        fields.Error("pool sizes out of range");
    }
    SetSizes(size, step);
}

// Out-of-range values are clamped, not refused: 1500 becomes 1000 and -1 becomes 0.
void WalkerCharactersPool::SetSizes(int poolSize, int resizeStep)
{
    _objectPoolSize = std::clamp(poolSize, 0, kMaxSize);
    _resizeObjectPoolOnDemand = std::clamp(resizeStep, 0, kMaxSize);
}

// Checks each Ref, because dead entries stay in _all until the next pick.
size_t WalkerCharactersPool::Made() const
{
    return static_cast<size_t>(
        std::count_if(_all.begin(), _all.end(), [](const Platform::Ref<WalkerCharacter>& w) { return w.Get(); }));
}

WalkerCharacter* WalkerCharactersPool::Create(Platform::LoadedScene* scene)
{
    // The limit covers walkers out on the street as well as free ones.
    if (_objectPrefab == nullptr || Made() >= static_cast<size_t>(kMaxSize))
    {
        return nullptr;
    }
    auto& scenes = Platform::Engine::Current().GetScenes();
    if (scene == nullptr)
    {
        scene = scenes.ActiveScene() != nullptr ? scenes.ActiveScene() : &scenes.Persistent();
    }
    const auto roots = scenes.Instantiate(*_objectPrefab, *scene);
    if (roots.empty())
    {
        return nullptr;
    }
    auto* walker = roots.front()->GetComponent<WalkerCharacter>();
    if (walker == nullptr)
    {
        Framework::Log::Error("WalkerCharactersPool", "{0}: the walker template has no WalkerCharacter", Name());
        Platform::Engine::Current().Destroy(*roots.front());
        return nullptr;
    }
    // Made switched off and recorded in _all only; the caller adds it to _free.
    roots.front()->SetActive(false);
    _all.emplace_back(walker);
    return walker;
}

WalkerCharacter*
WalkerCharactersPool::PickFromPoolAndSetInWorld(Platform::Transform* parent, Platform::Vector3 localPosition)
{
    // Walkers of a scene that has gone are gone too: the pool starts again in the new scene.
    std::erase_if(_free, [](const Platform::Ref<WalkerCharacter>& w) { return !w; });
    // Both lists must be pruned before the tests below. A dead entry in _free could be popped as a
    // null walker, and one in _all would hide that the batch needs rebuilding.
    std::erase_if(_all, [](const Platform::Ref<WalkerCharacter>& w) { return !w; });
    Platform::LoadedScene* scene = parent != nullptr ? parent->GetGameObject().Scene() : nullptr;
    // With the default size 4 and step 0, four walkers are made here and a fifth pick returns null
    // until one comes back.
    if (!_built || (_all.empty() && _objectPoolSize > 0))
    {
        _built = true;
        for (int i = 0; i < _objectPoolSize; i++)
        {
            if (WalkerCharacter* made = Create(scene))
            {
                _free.emplace_back(made);
            }
        }
    }
    if (_free.empty())
    {
        // With a step of 2, one new walker is lent now and the other stays free.
        for (int i = 0; i < _resizeObjectPoolOnDemand; i++)
        {
            if (WalkerCharacter* made = Create(scene))
            {
                _free.emplace_back(made);
            }
        }
    }
    if (_free.empty())
    {
        return nullptr;
    }
    // Taken from the back, so the walker returned last goes out first.
    WalkerCharacter* walker = _free.back().Get();
    _free.pop_back();
    walker->GetTransform().SetParent(parent, false);
    // The position is local, so the parent is set first; the walker is switched on only once it
    // stands in place.
    walker->GetTransform().SetLocalPosition(localPosition);
    walker->GetGameObject().SetActive(true);
    return walker;
}

void WalkerCharactersPool::ReturnToPool(WalkerCharacter& walker)
{
    walker.GetTransform().SetParent(nullptr, false);
    walker.GetGameObject().SetActive(false);
    // A second return of the same walker must not list it twice, or two later picks would share
    // it.
    if (std::none_of(_free.begin(), _free.end(), [&](const Platform::Ref<WalkerCharacter>& w) { return w == &walker; }))
    {
        _free.emplace_back(&walker);
    }
}

} // namespace Game
