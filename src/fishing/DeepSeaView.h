#pragma once

#include "fishing/FishablesManager.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/render/Gradient.h"
#include "platform/scene/ComponentRef.h"
#include "platform/tween/Tween.h"
#include "toolkit/behaviours/Behaviours.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform::Render {
class Camera;
}

namespace Fishing {

class DeepSeaElement;
class FishingGameModule;

/// One parallax layer of the sea: an object whose decorations seem to move at `_speedMultiplier`
/// times the main camera's speed.
struct DeepSeaLayer
{
    Platform::ObjectRef _layer;
    float _speedMultiplier = 1.0f;
    std::vector<Platform::Ref<DeepSeaElement>> _deepSeaElements;

    Platform::Transform* CameraTransform() const;

    float SpeedMultiplier() const { return _speedMultiplier; }
};

/// The column of sea under the boat: the main camera's journey (the dive to the trip's depth,
/// the slow rise while the hook catches, the reel-in to the surface), the water's colour by depth,
/// the parallax layers and their decorations, and the fishables. Fields: "_fishingGame" (the
/// module asset), "_mainCamera", "_depthCamera" (objects with a camera; the depth camera paints
/// the water, the main one when none), "_fishablesSortingLayerId", "_backgroundGradient",
/// "_backgroundGradientMaxDepth", "_backgroundLayers" ([{"_layer": object, "_speedMultiplier",
/// "_deepSeaElements": [element keys]}]). Main thread only.
class DeepSeaView final : public Toolkit::WorldBehaviour
{
public:
    static constexpr float LAUNCH_SPEED = 15.0f;
    static constexpr double REEL_DURATION = 2.0;
    static constexpr float FORCE_REEL_DEPTH = -1.0f;
    static constexpr float X_LIMIT = 0.5f;
    /// The most decorations one element may scatter, whatever its spacing.
    static constexpr int kMaxElementsPerLayer = 400;

    DeepSeaView();
    ~DeepSeaView() override;

    Platform::Render::Camera* MainCamera() const { return _mainCamera.Get(); }

    Platform::Transform* MainCameraTransform() const;

    float MainCameraY() const;

    /// The world x of a window point, through the main camera.
    float ScreenToWorldX(Platform::Vector2 screen) const;

    FishingGameModule* FishingGame() const { return _fishingGame.Get(); }

    /// Null until the module has initialised.
    FishablesManager* GetFishablesManager() const { return _fishablesManager.get(); }

    int32_t FishablesSortingLayerId() const { return _fishablesSortingLayerId; }

    /// The dive: the camera goes down to the trip's depth, then the rise begins.
    void LaunchHook();
    /// The catch limit is reached: the rise stops where it is and the line is reeled in.
    void ReleaseHook();
    void Fishing();
    void Reel();
    void Finish();

    /// Raised after the sea has followed a camera move.
    Platform::Sink<> OnCameraMove() { return Platform::Sink<>(_onCameraMove); }

    size_t DecorationCount() const { return _deepSeaElements.size(); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Initialize();
    void GenerateSeaElements();
    void CameraMoved();
    void MoveCamera(float y, double duration, Platform::Tween::EEase ease, void (DeepSeaView::*then)());

    Platform::Ref<FishingGameModule> _fishingGame;
    Platform::ComponentRef<Platform::Render::Camera> _mainCamera;
    Platform::ComponentRef<Platform::Render::Camera> _depthCamera;
    int32_t _fishablesSortingLayerId = 0;
    Platform::Render::Gradient _backgroundGradient;
    float _backgroundGradientMaxDepth = 30.0f;
    std::vector<DeepSeaLayer> _backgroundLayers;
    Platform::Tween::Tween _cameraTween;
    std::unique_ptr<FishablesManager> _fishablesManager;
    std::vector<Platform::Ref<Platform::GameObject>> _deepSeaElements;
    Platform::Subscription _initialize;
    Platform::Event<> _onCameraMove;
};

} // namespace Fishing
