/*
 * Drives the boat's figure from the fishing trip's state and starts the scenery around it.
 * Landscape waits until the modules have loaded, starts its looping animations and then calls
 * Boat::Init, which subscribes to the game controller. From then on each state change picks an
 * animation, and the cast's own animation events decide when the hook drops and when the boat is
 * hidden. The pending waits are held as subscriptions, and clearing one ends its wait.
 */
#include "fishing/Boat.h"

#include "fishing/FishingGameModule.h"
#include "fishing/FishingHook.h"
#include "fishing/FishingLine.h"
#include "framework/modules/ModulesManager.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/animation/SkeletonData.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace Fishing {

namespace {
using EState = FishingGameController::EState;
} // namespace

void Boat::Deserialize(const Platform::FieldReader& fields)
{
    Toolkit::WorldBehaviour::Deserialize(fields);
    FishingGameModule* module = nullptr;
    if (fields.ReadAsset("_fishingGameModule", module))
    {
        _fishingGameModule = module;
    }
    _animator.Read(fields, "_animator");
    _fishingHook.Read(fields, "_fishingHook");
    _fishingLine.Read(fields, "_fishingLine");
}

void Boat::Init()
{
    // The hook and the line are set up before the boat listens for states, so a launch finds them
    // ready.
    if (FishingHook* hook = _fishingHook.Get())
    {
        hook->Init();
    }
    if (FishingLine* line = _fishingLine.Get())
    {
        line->Init();
    }
    FishingGameModule* module = _fishingGameModule.Get();
    // The controller has to exist by now, which is why Landscape waits for loading. Without one
    // the boat only idles and follows no states.
    if (module != nullptr && module->Controller() != nullptr)
    {
        _stateChange = module->Controller()->OnStateChange().Subscribe([this](EState state) { StateChanged(state); });
    }
    Play(BOAT_ANIM_IDLE_NAME, true);
}

void Boat::Play(const char* name, bool loop)
{
    if (Platform::Animation::SkeletonAnimator* animator = _animator.Get())
    {
        // The boat's animations all go to the one track that the cast's completion handler checks
        // for.
        animator->State().SetAnimation(BOAT_ANIM_INDEX, name, loop);
    }
}

void Boat::StateChanged(EState state)
{
    Platform::Animation::SkeletonAnimator* animator = _animator.Get();
    switch (state)
    {
        case EState::Idle:
        case EState::End:
            Play(BOAT_ANIM_IDLE_NAME, true);
            break;
        case EState::Launch:
            if (animator == nullptr)
            {
                // Without its figure the boat casts at once.
                if (FishingHook* hook = _fishingHook.Get())
                {
                    hook->Launch();
                }
                break;
            }
            // Both handlers are subscribed before Play, so nothing the cast raises is missed. This
            // one lets go at the first event whatever its name, so an animation that raised
            // another event before the plunge would not launch the hook.
            _animationEvent = animator->State().OnEvent().Subscribe([this](int, const std::string& name) {
                // The cast's first event is its plunge.
                _animationEvent = {};
                if (name == BOAT_ANIM_HOOKPLUNGE_EVENT)
                {
                    if (FishingHook* hook = _fishingHook.Get())
                    {
                        hook->Launch();
                    }
                }
            });
            _animationComplete = animator->State().OnComplete().Subscribe([this](int track, const std::string& name) {
                // Completions of other tracks or animations are ignored and the wait goes on; only
                // the end of the cast hides the boat.
                if (track != BOAT_ANIM_INDEX || name != BOAT_ANIM_LAUNCHHOOK_NAME)
                {
                    return;
                }
                _animationComplete = {};
                // The camera is under water by now.
                GetGameObject().SetActive(false);
            });
            Play(BOAT_ANIM_LAUNCHHOOK_NAME, false);
            break;
        case EState::Reel:
            // Undoes the hiding at the end of the cast, before the reel animation starts.
            GetGameObject().SetActive(true);
            Play(BOAT_ANIM_REEL_NAME, true);
            break;
        // No change here: the cast that is still playing finishes and hides the boat by itself.
        case EState::Fishing:
            break;
    }
}

// Adds the tip's place within the figure, scaled by the boat's local scale, to the animator's
// position, and takes z from the boat. With the animator at (2, 3), the part at (1.5, 4) and a
// scale of (2, 1), the tip is at (5, 7). Rotation is not applied.
Platform::Vector3 Boat::GetTipTopPosition()
{
    const Platform::Vector3 origin = Transform().Position();
    Platform::Animation::SkeletonAnimator* animator = _animator.Get();
    if (animator == nullptr || animator->State().Data() == nullptr)
    {
        return origin;
    }
    const int part = animator->State().Data()->FindPart(TIPTOP_POINT_NAME);
    const auto& pose = animator->State().Pose();
    // An unknown part, or a pose with too few entries for it, gives the boat's own position.
    if (part < 0 || static_cast<size_t>(part) >= pose.size())
    {
        return origin;
    }
    const Platform::Vector3 scale = Transform().LocalScale();
    const Platform::Vector3 figure = animator->GetTransform().Position();
    return {
        figure.x + pose[static_cast<size_t>(part)].figurePosition.x * scale.x,
        figure.y + pose[static_cast<size_t>(part)].figurePosition.y * scale.y,
        origin.z};
}

void Boat::OnDestroy()
{
    // The handlers capture this boat, so they must not outlive it.
    _stateChange = {};
    _animationEvent = {};
    _animationComplete = {};
}

// --- Landscape ---

void Landscape::Deserialize(const Platform::FieldReader& fields)
{
    Toolkit::WorldBehaviour::Deserialize(fields);
    Platform::DataAsset* manager = nullptr;
    if (fields.ReadAsset("_modulesManager", manager))
    {
        _modulesManager = manager;
    }
    _animator.Read(fields, "_animator");
    // Entries are added in file order; one without its fields keeps track 0 and an empty name.
    for (const Platform::FieldReader& item : fields.Items("_loopAnimations"))
    {
        LoopAnimation loop;
        item.Read("_trackIndex", loop._trackIndex);
        item.Read("_animationName", loop._animationName);
        _loopAnimations.push_back(std::move(loop));
    }
    _boat.Read(fields, "_boat");
}

void Landscape::Start()
{
    auto* manager = dynamic_cast<Framework::ModulesManager*>(_modulesManager.Get());
    // An unset asset, or one that is not a modules manager, counts as loaded so that the scene
    // still starts. Asking IsLoaded first covers loading that finished before this object started,
    // when waiting for the event could be in vain.
    if (manager == nullptr || manager->IsLoaded())
    {
        Loaded();
        return;
    }
    _loadComplete = manager->OnLoadComplete().Subscribe([this]() {
        // The wait is ended before Loaded runs, so a later load does not set up the boat a second
        // time.
        _loadComplete = {};
        Loaded();
    });
}

void Landscape::Loaded()
{
    if (Platform::Animation::SkeletonAnimator* animator = _animator.Get())
    {
        for (const LoopAnimation& loop : _loopAnimations)
        {
            animator->State().SetAnimation(loop._trackIndex, loop._animationName, true);
        }
    }
    if (Boat* boat = _boat.Get())
    {
        boat->Init();
    }
}

void Landscape::OnDestroy()
{
    // Ends the wait if the scenery is destroyed before loading completes, since the handler uses
    // this object.
    _loadComplete = {};
}

} // namespace Fishing
