/*
 * Runs one floor of the tower from creation to its expansions. `Init` binds the generator and asks
 * for a closed or opened panel by its level; `Open` swaps the panel and raises the curtain, and
 * `Expand` lowers and raises it around the next expansion. Panels arrive through a callback, so
 * each request carries a number and only the latest may become current. Tween and loading
 * callbacks hold a `Ref` to the floor and look its parts up again, because either can be gone by
 * then.
 */
#include "game/scene/tower/GeneratorPanel.h"

#include "economy/expansions/GeneratorExpansionsController.h"
#include "economy/expansions/GeneratorsExpansionsModule.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/prestige/Location.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/log/Log.h"
#include "game/scene/tower/GeneratorsView.h"
#include "game/scene/tower/IGeneratorPanel.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTargets.h"

namespace Game {

namespace {
constexpr std::string_view kLogClass = "GeneratorPanel";

// Finds the first live component that implements the panel interface. The component is handed back
// as well, since the interface pointer alone cannot tell whether its object still exists;
// `component` is left untouched when nothing matches.
IGeneratorPanel* PanelOf(Platform::GameObject& object, Platform::Component*& component)
{
    for (const auto& candidate : object.Components())
    {
        if (auto* panel = dynamic_cast<IGeneratorPanel*>(candidate.get()); panel != nullptr && candidate->IsAlive())
        {
            component = candidate.get();
            return panel;
        }
    }
    return nullptr;
}

} // namespace

Economy::Generators::Generator* GeneratorPanel::Generator() const
{
    // The raw pointer is used only while the token taken in `Init` lives. A generator without a
    // context leaves the token empty, which counts as expired, so this returns null for it from
    // the start.
    return _generatorLife.expired() ? nullptr : _generator;
}

Platform::Transform* GeneratorPanel::CurtainHolder() const
{
    Platform::Render::SpriteRenderer* curtain = _curtainRenderer.Get();
    return curtain != nullptr ? curtain->GetTransform().Parent() : nullptr;
}

Platform::Transform* GeneratorPanel::FishesParent() const
{
    Platform::GameObject* fishes = _fishes.Get();
    return fishes != nullptr ? &fishes->GetTransform() : nullptr;
}

void GeneratorPanel::Init(GeneratorsView& context, Economy::Generators::Generator& generator)
{
    _context = &context;
    _generator = &generator;
    _generatorLife = generator.Context() != nullptr ? generator.Context()->RuntimeToken() : std::weak_ptr<const bool>{};
    GetGameObject().SetName("Floor" + std::to_string(generator.Index()) + "_" + generator.Model().Key());

    CreatePanel(generator.Level() > 0 ? kOpenedPanelAddress : kClosedPanelAddress);

    if (Economy::Prestige::Location* location = context.CurrentLocation();
        location != nullptr && _foreground.Get() != nullptr)
    {
        location->SetForegroundSprite(*_foreground.Get());
    }
    SetTankLook();
    // Index 12 is the floor whose renderers start at the base order: index 0 gives -12 and an
    // order of 100 - 120 = -20, index 12 gives 100, index 13 gives 110.
    _orderInLayer = generator.Index() - 12;
    ApplySorting();

    if (auto* expansions = context.ExpandGeneratorsModule())
    {
        _expandGenerator = expansions->GetController(static_cast<size_t>(generator.Index()));
    }
    if (auto* controller = _expandGenerator.Get())
    {
        controller->GetTransform().SetParent(&Transform(), false);
    }

    // A floor that is already owned starts with its curtain up and switched off, as `Open` would
    // have left it, without playing the movement.
    if (generator.Level() > 0)
    {
        if (Platform::Transform* holder = CurtainHolder())
        {
            holder->SetLocalPosition({0.0f, kCurtainRaised, 1.0f});
            holder->GetGameObject().SetActive(false);
        }
    }
}

void GeneratorPanel::SetTankLook()
{
    // Each floor draws its own tank when the art has one for it; the template's look otherwise.
    const std::string key = _generator->Model().Key();
    // Back and glass are looked up separately, so art with only one of the two replaces just that
    // one. For the key "Reef" the names are "ReefTank" and "ReefTankFront".
    auto& sprites = Platform::Engine::Current().GetRenderPipeline().Sprites();
    if (Platform::Render::SpriteRenderer* back = _back.Get(); back != nullptr && sprites.Has(key + "Tank"))
    {
        back->SetSprite(key + "Tank");
    }
    if (Platform::Render::SpriteRenderer* front = _tankFront.Get(); front != nullptr && sprites.Has(key + "TankFront"))
    {
        front->SetSprite(key + "TankFront");
    }
}

// Works from the stored layer and order, so it has to run again after either changes. With a base
// order of 100 the foreground gets 97, the back 99, the glass 105 and the curtain 107. The fishes
// at 101 and the touch ripples at 102 fall inside the mask's range of 99 to 104, which ends below
// the glass; a new order between these must keep that room.
void GeneratorPanel::ApplySorting()
{
    for (const auto& renderer : {_back, _tankFront, _foreground, _curtainRenderer})
    {
        if (Platform::Render::SpriteRenderer* live = renderer.Get())
        {
            live->SetSortingLayerId(_sortingLayerId);
        }
    }
    // The location's facade frames the tank from behind; the fishes and expansions swim between
    // the tank's back and its glass; the curtain covers it all.
    if (auto* back = _back.Get())
    {
        back->SetSortingOrder(RendererOrder() - 1);
    }
    if (auto* front = _tankFront.Get())
    {
        front->SetSortingOrder(RendererOrder() + 5);
    }
    if (auto* foreground = _foreground.Get())
    {
        foreground->SetSortingOrder(RendererOrder() - 3);
    }
    if (auto* curtain = _curtainRenderer.Get())
    {
        curtain->SetSortingOrder(RendererOrder() + 7);
    }
    // The mask keeps this floor's fishes inside its own tank.
    if (auto* mask = _tankMask.Get())
    {
        mask->SetCustomRangeActive(true);
        mask->SetBackRange(_sortingLayerId, RendererOrder() - 1);
        mask->SetFrontRange(_sortingLayerId, RendererOrder() + 4);
    }
}

void GeneratorPanel::CreatePanel(std::string_view address)
{
    // If `Open` runs while the closed panel is still loading, that panel holds request 1 and the
    // opened one request 2. When the closed one arrives, 1 no longer equals `_panelRequest` and
    // the instance is released instead of replacing the newer panel.
    const uint64_t request = ++_panelRequest;
    Platform::Ref<GeneratorPanel> self(this);
    // The address is copied into the callback because the view's text need not live until the
    // instance arrives.
    Framework::AssetsHelper::Instantiate<Platform::GameObject>(
        address, Transform(), [self, request, address = std::string(address)](Platform::GameObject* instance) {
            GeneratorPanel* floor = self.Get();
            if (instance == nullptr)
            {
                return;
            }
            if (floor == nullptr || request != floor->_panelRequest)
            {
                // The floor went, or a later panel was asked for meanwhile.
                Framework::AssetsHelper::ReleaseInstance(*instance);
                return;
            }
            Platform::Component* component = nullptr;
            IGeneratorPanel* panel = PanelOf(*instance, component);
            if (panel == nullptr)
            {
                Framework::Log::Error(kLogClass, "the template '{0}' has no floor panel", address);
                Framework::AssetsHelper::ReleaseInstance(*instance);
                return;
            }
            // Set before the panel is initialised, so a layer change made from its `Init` or from
            // `OnInit` already passes the liveness check and reaches it.
            floor->_currentPanelComponent = component;
            floor->SetCurrentPanel(panel);
            floor->_onPanelCreate.Raise();
        });
}

void GeneratorPanel::SetCurrentPanel(IGeneratorPanel* panel)
{
    _currentPanel = panel;
    if (panel == nullptr)
    {
        return;
    }
    // The panel is already current here, and `OnInit` follows its `Init`, so listeners find it set
    // up. A null panel only clears the pointer and invokes nothing.
    panel->Init(*this);
    if (OnInit)
    {
        OnInit();
    }
}

void GeneratorPanel::Open()
{
    // The component reference guards the raw pointer: a panel whose object went by other means is
    // not touched. Both are then cleared, so `Initializated` is false until the opened panel
    // arrives.
    if (_currentPanel != nullptr && _currentPanelComponent)
    {
        _currentPanel->Destroy();
    }
    _currentPanel = nullptr;
    _currentPanelComponent.Reset();
    CreatePanel(kOpenedPanelAddress);
    if (auto* controller = _expandGenerator.Get())
    {
        // The floor is saved opened at once, not only at the next load.
        controller->Open();
        controller->PrepareExpandComponents();
    }
    Platform::Transform* holder = CurtainHolder();
    // Without a curtain there is no movement to wait for, so the expansion is finished at once.
    if (holder == nullptr)
    {
        if (auto* controller = _expandGenerator.Get())
        {
            controller->ExpandComponents();
        }
        return;
    }
    holder->GetGameObject().SetActive(true);
    // An earlier movement is stopped first, or two tweens would write the same height. The new one
    // starts from wherever the holder stands.
    _curtainMove.Kill();
    _curtainMove = Platform::Tween::DoLocalMoveY(*holder, kCurtainRaised, kCurtainSeconds)
                       .SetEase(Platform::Tween::EEase::InOutQuad)
                       .OnComplete([self = Platform::Ref<GeneratorPanel>(this)]() {
                           GeneratorPanel* floor = self.Get();
                           if (floor == nullptr)
                           {
                               return;
                           }
                           if (Platform::Transform* live = floor->CurtainHolder())
                           {
                               live->GetGameObject().SetActive(false);
                           }
                           // The prepared expansion is played only after the curtain is up and
                           // hidden, where it can be seen.
                           if (auto* controller = floor->_expandGenerator.Get())
                           {
                               controller->ExpandComponents();
                           }
                       });
}

void GeneratorPanel::Expand()
{
    auto* controller = _expandGenerator.Get();
    if (controller == nullptr || !controller->CanExpand())
    {
        return;
    }
    // The expansion is taken before the animation starts; the sequence below only decides when it
    // is prepared and shown.
    controller->Expand();
    Platform::Transform* holder = CurtainHolder();
    if (holder == nullptr)
    {
        controller->PrepareExpandComponents();
        controller->ExpandComponents();
        return;
    }
    holder->GetGameObject().SetActive(true);
    Platform::Vector3 start = holder->LocalPosition();
    // Only the height is reset, so a repeated call starts from the top again while the holder
    // keeps its other coordinates.
    start.y = kCurtainRaised;
    holder->SetLocalPosition(start);
    _curtainMove.Kill();
    _expandSequence.Kill();
    Platform::Ref<GeneratorPanel> self(this);
    auto& tweens = Platform::Engine::Current().GetTweens();
    // The curtain comes down in 0.25 s, the expansion is prepared while it covers the tank, and
    // after a pause of 1 s it rises in another 0.25 s. The components are expanded at the end,
    // about 1.5 s after the call.
    _expandSequence = tweens.CreateSequence(&GetGameObject());
    _expandSequence
        .Append(Platform::Tween::DoLocalMoveY(*holder, kCurtainCovering, kCurtainSeconds)
                    .SetEase(Platform::Tween::EEase::InOutQuad))
        .AppendCallback([self]() {
            if (GeneratorPanel* floor = self.Get(); floor != nullptr && floor->_expandGenerator)
            {
                floor->_expandGenerator->PrepareExpandComponents();
            }
        })
        .AppendInterval(kExpandPause)
        .Append(Platform::Tween::DoLocalMoveY(*holder, kCurtainRaised, kCurtainSeconds)
                    .SetEase(Platform::Tween::EEase::InOutQuad))
        .OnComplete([self]() {
            GeneratorPanel* floor = self.Get();
            if (floor == nullptr)
            {
                return;
            }
            if (Platform::Transform* live = floor->CurtainHolder())
            {
                live->GetGameObject().SetActive(false);
            }
            if (auto* live = floor->_expandGenerator.Get())
            {
                live->ExpandComponents();
            }
        });
}

void GeneratorPanel::SetSortingLayerId(int32_t layer)
{
    _sortingLayerId = layer;
    ApplySorting();
    if (_currentPanel != nullptr && _currentPanelComponent)
    {
        _currentPanel->SetSortingLayer(layer);
    }
}

// Reaches only the panel, as the floor's own renderers use the other layer. The stored value also
// serves panels created later, which read it when they attach.
void GeneratorPanel::SetCanvasSortingLayerId(int32_t layer)
{
    _canvasSortingLayerId = layer;
    if (_currentPanel != nullptr && _currentPanelComponent)
    {
        _currentPanel->SetCanvasSortingLayer(_canvasSortingLayerId);
    }
}

// Stops the movements that would go on writing to the holder. A panel still loading needs no
// cancelling: its callback finds the floor gone and releases the instance.
void GeneratorPanel::OnDestroy()
{
    _curtainMove.Kill();
    _expandSequence.Kill();
    _currentPanel = nullptr;
}

void GeneratorPanel::Deserialize(const Platform::FieldReader& fields)
{
    // Seeded with the present value and stored only on a successful read, so a template without
    // the field keeps the layer it had.
    int layer = _sortingLayerId;
    if (fields.Read("_sortingLayerId", layer))
    {
        _sortingLayerId = layer;
    }
    layer = _canvasSortingLayerId;
    if (fields.Read("_canvasSortingLayerId", layer))
    {
        _canvasSortingLayerId = layer;
    }
    _back.Read(fields, "_back");
    _tankFront.Read(fields, "_tankFront");
    _foreground.Read(fields, "_foreground");
    _curtainRenderer.Read(fields, "_curtainRenderer");
    _tankMask.Read(fields, "_tankMask");
    _fishes.Read(fields, "_fishes");
}

} // namespace Game
