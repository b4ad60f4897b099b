#pragma once

#include "game/scene/tower/TowerLook.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/ComponentRef.h"
#include "platform/tween/Tween.h"
#include "toolkit/behaviours/Behaviours.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Economy::Expansions {
class GeneratorExpansionsController;
}

namespace Economy::Generators {
class Generator;
}

namespace Platform::Render {
class SpriteMask;
class SpriteRenderer;
} // namespace Platform::Render

namespace Game {

class GeneratorsView;
class IGeneratorPanel;

/// One floor of the tower: the tank of one generator with its back, front glass, the location's
/// foreground and a curtain, hosting one panel at a time (closed until the generator is bought,
/// opened from then on) and the generator's expansions. Fields: "_sortingLayerId",
/// "_canvasSortingLayerId" (layer ids), "_back", "_tankFront", "_foreground", "_curtainRenderer"
/// (objects with sprite renderers; the curtain's parent is the holder that moves), "_tankMask"
/// (the sprite mask the fishes show through), "_fishes" (the object the fishes swim under). Main
/// thread only.
class GeneratorPanel final : public Toolkit::WorldBehaviour
{
public:
    static constexpr std::string_view kOpenedPanelAddress = "OpenedGeneratorPanel";
    static constexpr std::string_view kClosedPanelAddress = "ClosedGeneratorPanel";
    /// Local heights of the curtain holder: raised out of the tank, and covering it.
    static constexpr float kCurtainRaised = 0.5f;
    static constexpr float kCurtainCovering = -0.5f;
    static constexpr double kCurtainSeconds = 0.25;
    static constexpr double kExpandPause = 1.0;

    /// Invoked each time a panel becomes current, after its `Init` (callers chain into it).
    std::function<void()> OnInit;

    /// Called by the tower right after creating the floor.
    void Init(GeneratorsView& context, Economy::Generators::Generator& generator);
    /// Turns a closed floor into an opened one: the opened panel, the first expansion, the curtain
    /// rising.
    void Open();
    /// Plays the next expansion behind the curtain.
    void Expand();

    GeneratorsView* Context() const { return _context.Get(); }

    Economy::Generators::Generator* Generator() const;

    Economy::Expansions::GeneratorExpansionsController* ExpandGenerator() const { return _expandGenerator.Get(); }

    IGeneratorPanel* CurrentPanel() const { return _currentPanel; }

    /// Stores the panel, initialises it and invokes `OnInit`.
    void SetCurrentPanel(IGeneratorPanel* panel);

    bool Initializated() const { return _currentPanel != nullptr; }

    int32_t SortingLayerId() const { return _sortingLayerId; }

    /// Applies the layer to the floor's renderers and to the current panel.
    void SetSortingLayerId(int32_t layer);

    int32_t CanvasSortingLayerId() const { return _canvasSortingLayerId; }

    void SetCanvasSortingLayerId(int32_t layer);

    int OrderInLayer() const { return _orderInLayer; }

    Platform::Render::SpriteRenderer* CurtainRenderer() const { return _curtainRenderer.Get(); }

    Platform::Transform* CurtainHolder() const;

    /// Where the tank's fishes swim (its object carries the fish spawner); null without one.
    Platform::Transform* FishesParent() const;

    /// The sorting order of the tank's fishes: between the tank's back and its glass.
    int FishesSortingOrder() const { return RendererOrder() + 1; }

    /// The touch ripples show over the fishes and under the glass.
    int TouchEffectsSortingOrder() const { return RendererOrder() + 2; }

    /// The opened panel's collect bar lies on the glass, over the walkers: a visitor never hides
    /// "Collect!" or the countdown.
    int CollectBarSortingOrder() const { return RendererOrder() + 9; }

    /// The walkers pass in front of the tank's glass and curtain, behind its collect bar.
    int WalkersSortingOrder() const { return RendererOrder() + 8; }

    /// The base sorting order of the floor's own renderers: ten steps per floor, lower floors
    /// behind, every floor in front of the sky and the clouds and behind the panels' canvases.
    int RendererOrder() const { return kRendererOrderBase + _orderInLayer * 10; }

    static constexpr int kRendererOrderBase = 100;
    /// The panels' canvases draw over every floor's renderers.
    static constexpr int kCanvasOrder = 200;

    /// Raised after a created panel became current.
    Platform::Sink<> OnPanelCreate() { return Platform::Sink<>(_onPanelCreate); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    void CreatePanel(std::string_view address);
    void ApplySorting();
    void SetTankLook();

    int32_t _sortingLayerId = 0;
    int32_t _canvasSortingLayerId = 0;
    Platform::ComponentRef<Platform::Render::SpriteRenderer> _back;
    Platform::ComponentRef<Platform::Render::SpriteRenderer> _tankFront;
    Platform::ComponentRef<Platform::Render::SpriteRenderer> _foreground;
    Platform::ComponentRef<Platform::Render::SpriteRenderer> _curtainRenderer;
    Platform::ComponentRef<Platform::Render::SpriteMask> _tankMask;
    Platform::ObjectRef _fishes;
    Platform::Ref<GeneratorsView> _context;
    Economy::Generators::Generator* _generator = nullptr;
    std::weak_ptr<const bool> _generatorLife;
    Platform::Ref<Economy::Expansions::GeneratorExpansionsController> _expandGenerator;
    int _orderInLayer = 0;
    IGeneratorPanel* _currentPanel = nullptr;
    Platform::Ref<Platform::Component> _currentPanelComponent;
    /// Bumped by each panel request, so that only the last one to be asked becomes current.
    uint64_t _panelRequest = 0;
    Platform::Tween::Tween _curtainMove;
    Platform::Tween::Sequence _expandSequence;
    Platform::Event<> _onPanelCreate;
};

} // namespace Game
