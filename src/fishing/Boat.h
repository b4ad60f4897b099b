#pragma once

#include "fishing/FishingGameController.h"
#include "platform/core/Object.h"
#include "platform/scene/ComponentRef.h"
#include "toolkit/behaviours/Behaviours.h"

namespace Platform::Animation {
class SkeletonAnimator;
}

namespace Fishing {

class FishingGameModule;
class FishingHook;
class FishingLine;

/// The boat at the surface: it idles, casts the hook (the hook drops in at the cast's
/// "OnHookPlunge" event), hides while the camera is under water and comes back for the reel-in.
/// Its rod tip is the skeleton part "TipTopPoint". Fields: "_fishingGameModule" (the module
/// asset), "_animator" (an object with a skeleton animator), "_fishingHook", "_fishingLine".
/// Main thread only.
class Boat final : public Toolkit::WorldBehaviour
{
public:
    static constexpr int BOAT_ANIM_INDEX = 0;
    static constexpr const char* BOAT_ANIM_IDLE_NAME = "Idle";
    static constexpr const char* BOAT_ANIM_LAUNCHHOOK_NAME = "LaunchHook";
    static constexpr const char* BOAT_ANIM_REEL_NAME = "Reel";
    static constexpr const char* BOAT_ANIM_HOOKPLUNGE_EVENT = "OnHookPlunge";
    static constexpr const char* TIPTOP_POINT_NAME = "TipTopPoint";

    /// Sets up the hook and the line, listens to the trip and idles.
    void Init();
    /// The rod tip in the world.
    Platform::Vector3 GetTipTopPosition();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    void StateChanged(FishingGameController::EState state);
    void Play(const char* name, bool loop);

    Platform::Ref<FishingGameModule> _fishingGameModule;
    Platform::ComponentRef<Platform::Animation::SkeletonAnimator> _animator;
    Platform::ComponentRef<FishingHook> _fishingHook;
    Platform::ComponentRef<FishingLine> _fishingLine;
    Platform::Subscription _stateChange;
    Platform::Subscription _animationEvent;
    Platform::Subscription _animationComplete;
};

/// The scenery above the water: once the scene's modules have loaded it starts its looping
/// animations and sets up the boat. Fields: "_modulesManager" (the scene's modules asset),
/// "_animator" (optional), "_loopAnimations" ([{"_trackIndex", "_animationName"}]), "_boat".
class Landscape final : public Toolkit::WorldBehaviour
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    struct LoopAnimation
    {
        int _trackIndex = 0;
        std::string _animationName;
    };

    void Loaded();

    Platform::Ref<Platform::DataAsset> _modulesManager;
    Platform::ComponentRef<Platform::Animation::SkeletonAnimator> _animator;
    std::vector<LoopAnimation> _loopAnimations;
    Platform::ComponentRef<Boat> _boat;
    Platform::Subscription _loadComplete;
};

} // namespace Fishing
