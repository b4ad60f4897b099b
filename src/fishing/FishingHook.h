#pragma once

#include "fishing/FishingGameController.h"
#include "framework/update/UpdateManager.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/ComponentRef.h"
#include "platform/tween/Tween.h"
#include "toolkit/behaviours/Behaviours.h"

#include <vector>

namespace Fishing {

class DeepSeaView;
class Fishable;
class FishingGameModule;

/// The hook at the end of the line, carried by the main camera (its positions are the camera's
/// local coordinates). It drops in at the boat's plunge, is steered sideways by dragging once the
/// camera is deep enough, carries what it hooks, swings back to the rod tip at the reel-in and
/// is put away at the end. Fields: "_fishingGameModule" (the module asset), "_deepSeaView",
/// "_hookMask" (objects by name). Main thread only.
class FishingHook final : public Toolkit::WorldBehaviour, public Framework::IUpdatable
{
public:
    /// What the player's finger does to the hook.
    enum class EMovement : int
    {
        None = 0,
        Idle = 1,
        Left = 2,
        Right = 3,
    };

    static constexpr float X_ORIGIN = 0.331f;
    static constexpr float Y_ORIGIN = 0.13f;
    static constexpr float Y_LAUNCH = 0.1f;
    static constexpr float Y_POS = -0.3f;
    static constexpr double REEL_DURATION = 1.5;
    static constexpr float TOUCH_SENSIBILITY = 2.0f;
    static constexpr float TOUCH_ENABLE_Y_POS = -1.5f;
    /// The playfield's half width; the hook stops short of it where the camera shows less.
    static constexpr float X_LIMIT = 0.5f;
    static constexpr float HOOK_POS_X_MIN = -0.0325f;
    static constexpr float HOOK_POS_X_MAX = -0.01f;
    static constexpr float HOOK_POS_Y_MIN = -0.15f;
    static constexpr float HOOK_POS_Y_MAX = -0.125f;
    static constexpr float HOOK_MASK_SIZE_REEL = 0.1f;
    static constexpr float kTilt = 6.0f;

    bool CanMove() const { return _canMove; }

    EMovement Movement() const { return _movement; }

    /// Tilts the hook for the new movement, tells the listeners (who still read the previous one
    /// from `Movement()`), then keeps it.
    void SetMovement(EMovement movement);

    bool IsMoving() const { return _movement != EMovement::None; }

    const std::vector<Platform::Ref<Fishable>>& Hooked() const { return _hooked; }

    /// Listens to the trip and hides the hook until the plunge.
    void Init();
    /// The boat's plunge: the hook drops into the water and the camera dives.
    void Launch();
    /// Carries the fishable from now on; answers the local position it takes.
    Platform::Vector3 Hook(Fishable& fishable);
    /// A finger goes down at world x.
    void BeginMove(float x);
    /// The finger is at world x.
    void Move(float x);

    /// Once a frame from the plunge to the end: the steering.
    void OnUpdate() override;

    Platform::Sink<EMovement> OnMoveChange() { return Platform::Sink<EMovement>(_onMoveChange); }

    Platform::Sink<Platform::Vector2> OnMove() { return Platform::Sink<Platform::Vector2>(_onMove); }

    Platform::Sink<Platform::Vector2> OnLaunchUpdate() { return Platform::Sink<Platform::Vector2>(_onLaunchUpdate); }

    Platform::Sink<Platform::Vector2> OnReelUpdate() { return Platform::Sink<Platform::Vector2>(_onReelUpdate); }

    FishingGameModule* Module() const { return _fishingGameModule.Get(); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    void StateChanged(FishingGameController::EState state);
    void BeginLaunchHook();
    void BeginReel();
    void EndReel();
    void Tilt(EMovement movement);
    void LeaveUpdates();
    Platform::Vector2 Local() const;
    /// How far the hook's local x may go either side: the playfield's half width, less what the
    /// camera does not show and the hook's own half width (tilted as far as it tilts), so that
    /// the whole hook stays in sight.
    float XLimit() const;

    Platform::Ref<FishingGameModule> _fishingGameModule;
    Platform::ComponentRef<DeepSeaView> _deepSeaView;
    Platform::ObjectRef _hookMask;
    bool _canMove = false;
    EMovement _movement = EMovement::None;
    Platform::Tween::Tween _moveAnimTween;
    Platform::Tween::Tween _launchTween;
    Platform::Tween::Tween _reelTween;
    float _xOffset = 0.0f;
    float _lastPos = 0.0f;
    bool _updating = false;
    std::vector<Platform::Ref<Fishable>> _hooked;
    Platform::Subscription _stateChange;
    Platform::Event<EMovement> _onMoveChange;
    Platform::Event<Platform::Vector2> _onMove;
    Platform::Event<Platform::Vector2> _onLaunchUpdate;
    Platform::Event<Platform::Vector2> _onReelUpdate;
};

} // namespace Fishing
