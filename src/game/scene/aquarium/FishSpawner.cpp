#include "game/scene/aquarium/FishSpawner.h"

#include "framework/log/Log.h"
#include "game/scene/aquarium/Fish.h"
#include "game/scene/aquarium/FishAI.h"
#include "game/scene/aquarium/IFishTankPanel.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"

namespace Game {

void FishSpawner::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    const Platform::SceneLayout* prefab = nullptr;
    if (fields.ReadAsset("_fishPrefab", prefab))
    {
        _fishPrefab = prefab;
    }
}

void FishSpawner::Init(IFishTankPanel& generatorPanel)
{
    _generatorPanel = &generatorPanel;
    _isInitialized = true;
    _onInitialize.Raise();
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
