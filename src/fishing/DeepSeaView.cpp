/*
 * Runs a fishing trip as a chain of camera moves: LaunchHook dives, Fishing rises slowly, Reel
 * returns to y 0 and Finish closes the trip, each step being started by the end of the tween
 * before it. Along the way CameraMoved brings the water colour, the decorations and the parallax
 * layers in line with the camera's height. Setup comes first and happens once: Awake waits for the
 * fishing module, then Initialize scatters the decorations and spawns the fishables. The steps of
 * the trip do nothing while the module or its controller is missing.
 */
#include "fishing/DeepSeaView.h"

#include "fishing/DeepSeaElement.h"
#include "fishing/FishingGameModule.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/log/Log.h"
#include "framework/rewards/RandomHelper.h"
#include "platform/io/FieldReader.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTargets.h"

#include <algorithm>
#include <cmath>

namespace Fishing {

namespace {
constexpr std::string_view kLogClass = "DeepSeaView";
using EState = FishingGameController::EState;
} // namespace

// This transform is both the parent of the layer's decorations and what CameraMoved shifts, so one
// move carries the whole layer. It is null when the layer's object is missing, and callers have to
// check.
Platform::Transform* DeepSeaLayer::CameraTransform() const
{
    Platform::GameObject* layer = _layer.Get();
    return layer != nullptr ? &layer->GetTransform() : nullptr;
}

DeepSeaView::DeepSeaView() = default;

DeepSeaView::~DeepSeaView() = default;

void DeepSeaView::Deserialize(const Platform::FieldReader& fields)
{
    Toolkit::WorldBehaviour::Deserialize(fields);
    FishingGameModule* module = nullptr;
    if (fields.ReadAsset("_fishingGame", module))
    {
        _fishingGame = module;
    }
    _mainCamera.Read(fields, "_mainCamera");
    _depthCamera.Read(fields, "_depthCamera");
    fields.Read("_fishablesSortingLayerId", _fishablesSortingLayerId);
    Platform::Render::ReadGradient(fields, "_backgroundGradient", _backgroundGradient);
    fields.Read("_backgroundGradientMaxDepth", _backgroundGradientMaxDepth);
    // CameraMoved divides by this depth, so zero, a negative number, NaN or infinity must not get
    // through. The fallback of 30 keeps the gradient usable after the error is reported.
    if (!std::isfinite(_backgroundGradientMaxDepth) || _backgroundGradientMaxDepth <= 0.0f)
    {
        fields.Error("_backgroundGradientMaxDepth should be a depth above 0");
        _backgroundGradientMaxDepth = 30.0f;
    }
    const auto items = fields.Items("_backgroundLayers");
    // The references are filled later and must not move: the list is sized once.
    _backgroundLayers.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i)
    {
        DeepSeaLayer& layer = _backgroundLayers[i];
        layer._layer.Read(items[i], "_layer");
        items[i].Read("_speedMultiplier", layer._speedMultiplier);
        std::vector<DeepSeaElement*> elements;
        items[i].ReadAssetList("_deepSeaElements", elements);
        for (DeepSeaElement* element : elements)
        {
            if (element != nullptr)
            {
                layer._deepSeaElements.emplace_back(element);
            }
        }
    }
}

// The module may be ready before or after this object wakes. Both paths end in Initialize: at once
// in the first case, from the module's event in the second.
void DeepSeaView::Awake()
{
    FishingGameModule* module = _fishingGame.Get();
    if (module == nullptr)
    {
        Framework::Log::Error(kLogClass, "The deep sea has no fishing module");
        return;
    }
    if (module->IsInitialized())
    {
        Initialize();
        return;
    }
    _initialize = module->OnInitialize().Subscribe([this]() {
        _initialize = {};
        Initialize();
    });
}

// The subscription and the camera tween both call back through a plain this pointer, so both have
// to be let go before the view is destroyed.
void DeepSeaView::OnDestroy()
{
    _initialize = {};
    _cameraTween.Kill();
}

Platform::Transform* DeepSeaView::MainCameraTransform() const
{
    Platform::Render::Camera* camera = _mainCamera.Get();
    return camera != nullptr ? &camera->GetTransform() : nullptr;
}

float DeepSeaView::MainCameraY() const
{
    const Platform::Transform* camera = MainCameraTransform();
    return camera != nullptr ? camera->Position().y : 0.0f;
}

float DeepSeaView::ScreenToWorldX(Platform::Vector2 screen) const
{
    Platform::Render::Camera* camera = _mainCamera.Get();
    return camera != nullptr ? camera->ScreenToWorld(screen).x : 0.0f;
}

// The manager doubles as the mark that setup is done, so a second call returns without scattering
// or spawning again. CameraMoved comes last, to bring colours and layer offsets in line with where
// the camera starts.
void DeepSeaView::Initialize()
{
    if (_fishablesManager)
    {
        return;
    }
    _fishablesManager = std::make_unique<FishablesManager>(*this);
    GenerateSeaElements();
    _fishablesManager->SpawnAll();
    CameraMoved();
}

// For each element of each layer, a cursor walks down from the minimum depth and drops decorations
// at random intervals until it passes the end. Depths are multiplied by the layer's speed because
// the layer itself follows the camera. With m = 0.5, a decoration meant for depth 20 sits at local
// y -10; when the camera is at -20 the layer has moved to -10, and the two add up to -20.
void DeepSeaView::GenerateSeaElements()
{
    FishingGameModule* module = _fishingGame.Get();
    if (module == nullptr || module->Controller() == nullptr)
    {
        return;
    }
    _deepSeaElements.clear();
    const Platform::Render::Color origin = _backgroundGradient.Evaluate(0.0f);
    const float depth = module->Controller()->FishingDepth();
    Platform::Ref<DeepSeaView> self(this);
    for (const DeepSeaLayer& layer : _backgroundLayers)
    {
        Platform::Transform* parent = layer.CameraTransform();
        const float m = layer._speedMultiplier;
        for (const auto& ref : layer._deepSeaElements)
        {
            const DeepSeaElement* element = ref.Get();
            if (element == nullptr || parent == nullptr)
            {
                continue;
            }
            float cursor = m * element->MinDepth();
            // The range runs one unit past the scaled dive depth. For a depth of 20 and m = 0.5 it
            // ends at 11; an element with a maximum depth of 8 ends at 4 instead.
            float end = depth * m + 1.0f;
            if (element->MaxDepth() > 0.0f)
            {
                end = std::min(end, m * element->MaxDepth());
            }
            int placed = 0;
            // The count keeps the loop finite when spacing or scale is 0 or negative, since the
            // cursor would then never reach the end.
            while (cursor < end && placed < kMaxElementsPerLayer)
            {
                ++placed;
                float sx = Framework::RandomHelper::Range(element->MinScale().x, element->MaxScale().x);
                // A negative x scale mirrors the picture, which happens to about half of the
                // decorations.
                if (Framework::RandomHelper::Range(0.0f, 1.0f) > 0.5f)
                {
                    sx = -sx;
                }
                const float sy = Framework::RandomHelper::Range(element->MinScale().y, element->MaxScale().y);
                // Spacing is drawn once before and once after each decoration, both times scaled
                // by its height, so tall ones get more room. With a spacing of 1 and sy = 2, a
                // cursor at 0 places the first at 2, moves on to 4 and places the next at 6. The
                // end is tested before this step, so the last one may lie a little beyond it.
                cursor += Framework::RandomHelper::Range(element->MinSpacing(), element->MaxSpacing()) * sy;
                const float x = Framework::RandomHelper::Range(-X_LIMIT, X_LIMIT);
                const Platform::Vector3 position{x, -cursor, 0.0f};
                const Platform::Vector3 scale{sx, sy, 1.0f};
                // The callback holds a reference to the view instead of this, because the view may
                // be gone when the sprite arrives. Position and scale are captured by value, as
                // the loop has moved on by then.
                Framework::AssetsHelper::Instantiate<Platform::Render::SpriteRenderer>(
                    element->Template(),
                    *parent,
                    [self, origin, position, scale](Platform::Render::SpriteRenderer* sprite) {
                        DeepSeaView* view = self.Get();
                        if (sprite == nullptr || view == nullptr)
                        {
                            return;
                        }
                        sprite->SetColor(origin);
                        sprite->GetTransform().SetLocalScale(scale);
                        sprite->GetTransform().SetLocalPosition(position);
                        // Only sprites that have arrived are listed, so DecorationCount can lag
                        // behind the number requested. Until the next CameraMoved they keep the
                        // colour of depth 0.
                        view->_deepSeaElements.emplace_back(&sprite->GetGameObject());
                    });
                cursor += Framework::RandomHelper::Range(element->MinSpacing(), element->MaxSpacing()) * sy;
            }
        }
    }
}

// Moves the camera to a local height and then runs the next step. The previous tween is killed
// first, so that only one tween drives the camera and only one next step is pending. Without a
// camera the next step runs at once, so the trip still goes through its stages.
void DeepSeaView::MoveCamera(float y, double duration, Platform::Tween::EEase ease, void (DeepSeaView::*then)())
{
    Platform::Transform* camera = MainCameraTransform();
    if (camera == nullptr)
    {
        (this->*then)();
        return;
    }
    _cameraTween.Kill();
    _cameraTween = Platform::Tween::DoLocalMoveY(*camera, y, duration);
    _cameraTween.SetEase(ease).OnUpdate([this]() { CameraMoved(); }).OnComplete([this, then]() { (this->*then)(); });
}

void DeepSeaView::LaunchHook()
{
    const FishingGameModule* module = _fishingGame.Get();
    if (module == nullptr || module->Controller() == nullptr)
    {
        return;
    }
    // Down is negative y, and the time grows with the depth: a dive to 30 takes 30 / 15 = 2
    // seconds.
    const float depth = module->Controller()->FishingDepth();
    MoveCamera(-depth, depth / LAUNCH_SPEED, Platform::Tween::EEase::OutCirc, &DeepSeaView::Fishing);
}

void DeepSeaView::Fishing()
{
    const FishingGameModule* module = _fishingGame.Get();
    if (module == nullptr || module->Controller() == nullptr)
    {
        return;
    }
    module->Controller()->BeginFishing();
    // A catch limit of 0 or less is met before anything is caught: the hook comes straight up.
    if (module->Controller()->MaxRewardsReached())
    {
        Reel();
        return;
    }
    const float depth = module->Controller()->FishingDepth();
    // The rise is linear and lasts half a second more than the depth in units. From a depth of 20
    // it covers 19 units in 20.5 seconds, a little under one unit per second. Reaching y -1 reels
    // in, whatever has been caught.
    MoveCamera(FORCE_REEL_DEPTH, depth + 0.5, Platform::Tween::EEase::Linear, &DeepSeaView::Reel);
}

// Reached from the end of the rise, from a catch limit already met, or from ReleaseHook. The
// controller is told before the camera starts, and the way up takes the same time from any depth.
void DeepSeaView::Reel()
{
    const FishingGameModule* module = _fishingGame.Get();
    if (module == nullptr || module->Controller() == nullptr)
    {
        return;
    }
    module->Controller()->Reel();
    MoveCamera(0.0f, REEL_DURATION, Platform::Tween::EEase::InOutQuad, &DeepSeaView::Finish);
}

void DeepSeaView::Finish()
{
    if (const FishingGameModule* module = _fishingGame.Get(); module != nullptr && module->Controller() != nullptr)
    {
        module->Controller()->EndFishing();
    }
}

void DeepSeaView::ReleaseHook()
{
    // Stopping the rise here keeps its completion from reeling a second time, and stops the camera
    // even if Reel returns early for want of a controller.
    _cameraTween.Kill();
    Reel();
}

void DeepSeaView::CameraMoved()
{
    const float y = MainCameraY();
    // The height is negative under water, so dividing by the negated maximum gives a positive
    // share: y -15 with a maximum of 30 reads the gradient at 0.5.
    const Platform::Render::Color colour = _backgroundGradient.Evaluate(y / -_backgroundGradientMaxDepth);
    if (Platform::Render::Camera* depthCamera = _depthCamera ? _depthCamera.Get() : _mainCamera.Get())
    {
        depthCamera->SetBackgroundColor(colour);
    }
    for (const auto& element : _deepSeaElements)
    {
        if (Platform::GameObject* object = element.Get())
        {
            if (auto* sprite = object->GetComponent<Platform::Render::SpriteRenderer>())
            {
                sprite->SetColor(colour);
            }
        }
    }
    for (const DeepSeaLayer& layer : _backgroundLayers)
    {
        // A layer seen by its own camera at y × m is, under the main camera, its objects moved by
        // y × (1 - m).
        if (Platform::Transform* transform = layer.CameraTransform())
        {
            // With m = 0.25 and the camera at y -8, the layer goes to -6, so it appears to rise by
            // only 2 while the camera sinks by 8. With m = 1 it stays at 0 and passes at full
            // speed.
            const Platform::Vector3 p = transform->LocalPosition();
            transform->SetLocalPosition({p.x, y * (1.0f - layer._speedMultiplier), p.z});
        }
    }
    _onCameraMove.Raise();
}

} // namespace Fishing
