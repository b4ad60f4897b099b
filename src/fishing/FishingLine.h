#pragma once

#include "fishing/FishingGameController.h"
#include "platform/core/Object.h"
#include "platform/scene/ComponentRef.h"
#include "platform/tween/Tween.h"
#include "toolkit/behaviours/Behaviours.h"

namespace Platform::Render {
class LineRenderer;
}

namespace Fishing {

class Boat;
class DeepSeaView;
class FishingGameModule;
class FishingHook;

/// The line from the rod tip (or the top of the screen while the camera is deep) to the hook,
/// two points in the main camera's local coordinates. Fields: "_fishingGameModule" (the module
/// asset), "_deepSeaView", "_boat", "_hook", "_renderer" (objects by name). Main thread only.
class FishingLine final : public Toolkit::WorldBehaviour
{
public:
    static constexpr size_t TIPTOP_INDEX = 0;
    static constexpr size_t HOOK_INDEX = 1;
    static constexpr double TIPTOP_RELOCATION_SMOOTH_DURATION = 1.0;
    static constexpr float TIPTOP_POSITION_Y = 1.0f;
    static constexpr float SURFACE_POSITION_Y = -0.191f;

    /// Puts both points at the surface under the hook and follows the hook and the trip.
    void Init();

    Platform::Vector2 Point(size_t index) const;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    void StateChanged(FishingGameController::EState state);
    void ResetPoints();
    void SetPoint(size_t index, Platform::Vector2 point);
    void Dive();
    void FollowTip();
    float CameraY() const;

    Platform::Ref<FishingGameModule> _fishingGameModule;
    Platform::ComponentRef<DeepSeaView> _deepSeaView;
    Platform::ComponentRef<Boat> _boat;
    Platform::ComponentRef<FishingHook> _hook;
    Platform::ComponentRef<Platform::Render::LineRenderer> _renderer;
    Platform::Tween::Tween _tipTopTween;
    double _tipTopLerpBeginTime = 0.0;
    Platform::Vector2 _tipTopLerpBeginPos;
    Platform::Subscription _stateChange;
    Platform::Subscription _onMove;
    Platform::Subscription _onLaunchUpdate;
    Platform::Subscription _onReelUpdate;
    Platform::Subscription _cameraMove;
};

} // namespace Fishing
