/*
 * Runs the shared life of a main-scene tutorial: `Start` waits for the tutorial module, then hands
 * over to the derived class's `Begin`, which can put work off further with `AfterLoad`. Helpers
 * let that class report first-time steps, find scene objects by name, point at the Menu button and
 * hold the game's tutorial-active flag. The waits are subscriptions whose callbacks capture
 * `this`, so `OnDestroy` drops them, and it clears the flag if this tutorial still holds it.
 * `HiddenObjects` stands apart: `Hide` collects objects and `Restore` empties the collection
 * again.
 */
#include "screens/tutorial/TutorialController.h"

#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "framework/log/Log.h"
#include "framework/modules/Module.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/tower/GeneratorsView.h"
#include "game/state/GameStateManager.h"
#include "game/state/GameStateModule.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "screens/menu/MenuView.h"
#include "screens/tutorial/TutorialView.h"

namespace Screens::Tutorial {

// Names need not be unique: the first live match wins, in scene order and then object order.
// Inactive objects match too, since the test is `IsAlive` and not the active state.
Platform::GameObject* FindObjectNamed(std::string_view name)
{
    for (Platform::LoadedScene* scene : Platform::Engine::Current().AllScenes())
    {
        for (const auto& object : scene->Objects())
        {
            if (object->IsAlive() && object->Name() == name)
            {
                return object.get();
            }
        }
    }
    return nullptr;
}

// Searches depth first, testing an object before its children, so a match deep in the first branch
// wins over a shallower one in the second.
Platform::GameObject* FindChildNamed(Platform::GameObject& root, std::string_view name)
{
    if (root.Name() == name)
    {
        return &root;
    }
    for (Platform::Transform* child : root.GetTransform().Children())
    {
        if (Platform::GameObject* found = FindChildNamed(child->GetGameObject(), name))
        {
            return found;
        }
    }
    return nullptr;
}

void HiddenObjects::Hide(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
    {
        if (Platform::GameObject* object = FindObjectNamed(name))
        {
            // The active state is saved before the object is switched off; read afterwards it
            // would be false, and `Restore` would leave the object hidden.
            _objects.emplace_back(Platform::Ref<Platform::GameObject>(object), object->ActiveSelf());
            object->SetActive(false);
        }
    }
}

void HiddenObjects::Restore()
{
    for (const auto& [object, wasActive] : _objects)
    {
        // An object destroyed since `Hide` gives null here and is skipped.
        if (Platform::GameObject* live = object.Get())
        {
            live->SetActive(wasActive);
        }
    }
    _objects.clear();
}

void TutorialController::Start()
{
    WaitForModule();
}

void TutorialController::AfterLoad(std::function<void()> then)
{
    Framework::ModulesManager* manager = _modulesManager.Get();
    if (manager == nullptr || manager->IsLoaded())
    {
        then();
        return;
    }
    _loadComplete = manager->OnLoadComplete().Subscribe([this, then = std::move(then)]() {
        // `Reset` may destroy this lambda together with its captures, so `then` is copied out
        // first and called from the copy.
        auto keep = then;
        _loadComplete.Reset();
        keep();
    });
}

void TutorialController::WaitForModule()
{
    Framework::TutorialModule* module = _tutorialModule.Get();
    if (module == nullptr || View() == nullptr)
    {
        Framework::Log::Error("TutorialController", "{0} has no tutorial module or overlay", GetGameObject().Name());
        return;
    }
    if (module->IsInitialized())
    {
        Begin();
        return;
    }
    _initialize = module->OnInitialize().Subscribe([this]() {
        // Dropped before `Begin`, so a later initialise event can't begin the tutorial a second
        // time.
        _initialize.Reset();
        Begin();
    });
}

void TutorialController::OnDestroy()
{
    _initialize.Reset();
    _loadComplete.Reset();
    Unsubscribe();
    // Left set, the flag would outlast the tutorial that raised it.
    if (_holdsTutorialActive)
    {
        SetTutorialActive(false);
    }
}

Platform::Transform* TutorialController::PointAtMenuButton()
{
    Menu::MenuView* menu = Menu::MenuView::Current();
    Platform::Transform* button = menu != nullptr ? menu->GameButton() : nullptr;
    if (button == nullptr)
    {
        return nullptr;
    }
    if (Platform::RectTransform* rect = button->AsRect())
    {
        // Remembered so that `PutMenuButtonBack` returns this very button without asking the menu
        // again.
        _liftedMenuButton = rect;
        View()->ShowRectTransform(*rect, 0);
    }
    View()->ShowUiHand(*button, {0.0f, 0.25f, 0.0f}, 180.0f, {0.6f, 0.6f, 1.0f});
    return button;
}

void TutorialController::PutMenuButtonBack()
{
    if (Platform::RectTransform* button = _liftedMenuButton.Get())
    {
        View()->HideRectTransform(*button);
    }
    // Cleared so that a second call has nothing to put back.
    _liftedMenuButton = nullptr;
}

void TutorialController::SetTutorialActive(bool active)
{
    _holdsTutorialActive = active;
    Game::GameStateManager::SetIsTutorialActive(active);
}

void TutorialController::RegisterStep(EStep step, bool save) const
{
    Game::GameStateModule* gameState = _gameStateModule.Get();
    if (gameState != nullptr && gameState->FtueState() != nullptr)
    {
        gameState->FtueState()->RegisterFirstTimeFlowStep(step, save);
    }
}

Economy::Generators::Generator* TutorialController::FirstGenerator() const
{
    Economy::Generators::GeneratorsModule* generators = _generatorsModule.Get();
    Economy::Generators::GeneratorsController* controller = generators != nullptr ? generators->Controller() : nullptr;
    // An empty list has no front element, so it is answered with null, like a missing controller.
    if (controller == nullptr || controller->Generators().empty())
    {
        return nullptr;
    }
    return controller->Generators().front().get();
}

Game::GeneratorsView* TutorialController::Tower()
{
    return Platform::Engine::Current().FindObjectOfType<Game::GeneratorsView>();
}

std::vector<Platform::UI::Canvas*> TutorialController::ShowCanvas() const
{
    std::vector<Platform::UI::Canvas*> out;
    for (const std::string& name : _showCanvas)
    {
        Platform::GameObject* object = FindObjectNamed(name);
        // A name with no object, or whose object has no canvas, is left out, so the result can be
        // shorter than the list of names.
        if (auto* canvas = object != nullptr ? object->GetComponent<Platform::UI::Canvas>() : nullptr)
        {
            out.push_back(canvas);
        }
    }
    return out;
}

void TutorialController::Complete()
{
    if (Framework::TutorialModule* module = _tutorialModule.Get())
    {
        module->Complete();
    }
}

void TutorialController::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    Framework::TutorialModule* module = nullptr;
    if (fields.ReadAsset("_tutorialModule", module))
    {
        _tutorialModule = module;
    }
    _tutorialView.Read(fields, "_tutorialView");
    Game::GameStateModule* gameState = nullptr;
    if (fields.ReadAsset("_gameStateModule", gameState))
    {
        _gameStateModule = gameState;
    }
    Economy::Generators::GeneratorsModule* generators = nullptr;
    if (fields.ReadAsset("_generatorsModule", generators))
    {
        _generatorsModule = generators;
    }
    fields.Read("_showCanvas", _showCanvas);
    Framework::ModulesManager* manager = nullptr;
    if (fields.ReadAsset("_modulesManager", manager))
    {
        _modulesManager = manager;
    }
}

} // namespace Screens::Tutorial
