/*
 * Builds fishes under the panel's fish parent and lets other components wait until that panel is
 * known. Init stores the panel and sets the flag before it raises the event, so a listener may
 * call Spawn straight away. Spawn tries the template first, falls back to a bare object when that
 * yields no Fish, and passes the result of either path through Fish::Init.
 */
#include "game/scene/aquarium/FishSpawner.h"

#include "framework/log/Log.h"
#include "game/scene/aquarium/Fish.h"
#include "game/scene/aquarium/FishAI.h"
#include "game/scene/aquarium/IFishTankPanel.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"

#include <memory>
#include <utility>

namespace Game {

void FishSpawner::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    const Platform::SceneLayout* prefab = nullptr;
    if (fields.ReadAsset("_fishPrefab", prefab))
    {
        // Assigned only when the field could be read, so a template set earlier stays in place
        // otherwise.
        _fishPrefab = prefab;
    }
}

void FishSpawner::Init(IFishTankPanel& generatorPanel)
{
    _generatorPanel = &generatorPanel;
    _isInitialized = true;
    _onInitialize.Raise();
}

Platform::Subscription FishSpawner::WhenInitialized(std::function<void()> ready)
{
    if (_isInitialized)
    {
        ready();
        return {};
    }
    // The callback lives in shared storage that the first raise empties, so a second Init, which
    // raises the event again, does not run it twice.
    auto pending = std::make_shared<std::function<void()>>(std::move(ready));
    return _onInitialize.Subscribe([pending]() {
        if (*pending)
        {
            // Moved to a local before the call: a raise from inside `ready` finds nothing left to
            // run, and the function stays alive even if `ready` drops the subscription.
            const std::function<void()> run = std::exchange(*pending, nullptr);
            run();
        }
    });
}

Fish* FishSpawner::Spawn(const Economy::Generators::FishModel& model, int priority, bool spawnEffects)
{
    if (_generatorPanel == nullptr)
    {
        Framework::Log::Warn("FishSpawner", "A fish was asked for before the tank was set up");
        return nullptr;
    }
    Platform::Engine& engine = Platform::Engine::Current();
    Platform::Transform& parent = _generatorPanel->FishesParent();
    Fish* fish = nullptr;
    if (_fishPrefab != nullptr && parent.GetGameObject().Scene() != nullptr)
    {
        auto roots = engine.GetScenes().Instantiate(*_fishPrefab, *parent.GetGameObject().Scene(), &parent);
        if (!roots.empty())
        {
            fish = roots.front()->GetComponent<Fish>();
            if (fish == nullptr)
            {
                Framework::Log::Error("FishSpawner", "The fish template has no Fish on its root");
                // Without this the unusable copy would stay in the tank beside the bare fish made
                // below.
                engine.Destroy(*roots.front());
            }
        }
    }
    if (fish == nullptr)
    {
        Platform::GameObject& object = engine.CreateGameObject("Fish", parent.GetGameObject().Scene());
        object.GetTransform().SetParent(&parent, false);
        fish = &object.AddComponent<Fish>();
        object.AddComponent<FishAI>();
    }
    fish->Init(*this, model, priority, spawnEffects);
    return fish;
}

} // namespace Game
