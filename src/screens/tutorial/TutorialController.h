#pragma once

#include "game/scene/ComponentLink.h"
#include "game/state/FtueStateController.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Framework {
class ModulesManager;
class TutorialModule;
} // namespace Framework

namespace Economy::Generators {
class Generator;
class GeneratorsModule;
} // namespace Economy::Generators

namespace Game {
class GameStateModule;
class GeneratorsView;
} // namespace Game

namespace Platform::UI {
class Canvas;
}

namespace Screens::Tutorial {

class TutorialView;

/// What every tutorial of the main scene shares: its module (it begins once the module has
/// initialised, which a finished tutorial never does), the overlay it draws with, the first-time
/// flow it reports its steps to, and scene lookups. Fields: "_tutorialModule" (module asset),
/// "_tutorialView" (the overlay's object), "_gameStateModule" (module asset, "GameState"),
/// "_generatorsModule" (module asset, "Generators"), "_showCanvas" (names of canvases of the
/// scene lifted while the tutorial points), "_modulesManager" (optional: the scene's modules
/// manager, for tutorials that act once the scene has loaded). Main thread only.
class TutorialController : public Platform::Component
{
public:
    using EStep = Game::FtueStateController::EFirstTimeFlowStep;

    void Deserialize(const Platform::FieldReader& fields) override;

    Framework::TutorialModule* Module() const { return _tutorialModule.Get(); }

protected:
    void Start() override;
    void OnDestroy() override;

    /// Runs once the module has initialised.
    virtual void Begin() = 0;

    /// Waits for the module to initialise (at once when it has), then `Begin`. The base `Start`.
    void WaitForModule();

    /// Runs `then` once the scene's modules have loaded: at once when they have, or when the
    /// controller names no modules manager.
    void AfterLoad(std::function<void()> then);

    /// Drops the tutorial's own subscriptions (the base drops the module's).
    virtual void Unsubscribe() { }

    TutorialView* View() const { return _tutorialView.Get(); }

    /// Takes a step of the first-time flow (the flow ignores any but the next one).
    void RegisterStep(EStep step, bool save = true) const;

    Economy::Generators::GeneratorsModule* Generators() const { return _generatorsModule.Get(); }

    /// The lowest floor's generator, or null.
    Economy::Generators::Generator* FirstGenerator() const;

    /// The tower of the scene, or null.
    static Game::GeneratorsView* Tower();

    /// The canvases named by "_showCanvas" (found in the loaded scenes).
    std::vector<Platform::UI::Canvas*> ShowCanvas() const;

    /// Marks the tutorial finished.
    void Complete();

    /// Sets or clears the game's tutorial-active flag for this tutorial; a tutorial that goes
    /// while it holds the flag (the scene is left) clears it.
    void SetTutorialActive(bool active);

    /// Lifts the bottom menu's Menu button over the dimmer with the hand on it, for a tutorial
    /// that leads into a tab; null (nothing shown) when the scene has no menu.
    Platform::Transform* PointAtMenuButton();

    /// Puts the button `PointAtMenuButton` lifted back under the dimmer.
    void PutMenuButtonBack();

private:
    Platform::Ref<Framework::TutorialModule> _tutorialModule;
    Game::ComponentLink<TutorialView> _tutorialView;
    Platform::Ref<Game::GameStateModule> _gameStateModule;
    Platform::Ref<Economy::Generators::GeneratorsModule> _generatorsModule;
    std::vector<std::string> _showCanvas;
    Platform::Ref<Framework::ModulesManager> _modulesManager;
    Platform::Subscription _initialize;
    Platform::Subscription _loadComplete;
    Platform::Ref<Platform::RectTransform> _liftedMenuButton;
    bool _holdsTutorialActive = false;
};

/// The first object of that name in the loaded scenes, or null.
Platform::GameObject* FindObjectNamed(std::string_view name);

/// The first object of that name below `root` (itself included), or null.
Platform::GameObject* FindChildNamed(Platform::GameObject& root, std::string_view name);

/// Objects of the scene a tutorial switches off for a while, found by name, each remembered with
/// whether it was on, so that `Restore` brings back exactly what was shown (a link that was
/// hidden by its own rule stays hidden). Main thread only.
class HiddenObjects final
{
public:
    void Hide(const std::vector<std::string>& names);
    void Restore();

private:
    std::vector<std::pair<Platform::Ref<Platform::GameObject>, bool>> _objects;
};

} // namespace Screens::Tutorial
