/*
 * Carries the hook through a trip, driven by the controller's state changes and by a call to
 * Launch. The Launch state places the hidden hook at its start; Launch then shows it, tweens it
 * down and joins the update loop, where the first touch drags it sideways once the camera is deep
 * enough. Fishables caught on the way become its children through Hook. Reel stops the dragging
 * and tweens the hook home, and End throws the catch away, leaves the loop and hides the hook.
 */
#include "fishing/FishingHook.h"

#include "fishing/DeepSeaView.h"
#include "fishing/Fishable.h"
#include "fishing/FishingGameModule.h"
#include "framework/rewards/RandomHelper.h"
#include "platform/app/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/io/FieldReader.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTargets.h"
#include "services/audio/GameAudioController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Fishing {

namespace {
using EState = FishingGameController::EState;
using Audio = Services::Audio::FishingGameAudioController;

// Null when there is no audio controller; callers test for it, so a trip also runs without sound.
Audio* Sounds()
{
    return Audio::HasInstance() ? Audio::Instance() : nullptr;
}
} // namespace

void FishingHook::Deserialize(const Platform::FieldReader& fields)
{
    Toolkit::WorldBehaviour::Deserialize(fields);
    FishingGameModule* module = nullptr;
    if (fields.ReadAsset("_fishingGameModule", module))
    {
        _fishingGameModule = module;
    }
    _deepSeaView.Read(fields, "_deepSeaView");
    _hookMask.Read(fields, "_hookMask");
}

Platform::Vector2 FishingHook::Local() const
{
    const Platform::Vector3 p = Transform().LocalPosition();
    return {p.x, p.y};
}

// The farthest the hook's centre may move from x 0: the smaller of X_LIMIT and half the visible
// width, less the room the tilted sprite needs. The camera is looked for on the parent, and
// without a camera or sprite that part of the sum is left out.
float FishingHook::XLimit() const
{
    float limit = X_LIMIT;
    const Platform::Transform* parent = Transform().Parent();
    const auto* camera = parent != nullptr ? parent->GetGameObject().GetComponent<Platform::Render::Camera>() : nullptr;
    if (camera != nullptr)
    {
        limit = std::min(limit, camera->VisibleWorld().w * 0.5f);
    }
    if (const auto* sprite = GetGameObject().GetComponent<Platform::Render::SpriteRenderer>())
    {
        const Platform::Vector2 size = sprite->Size();
        const Platform::Vector3 scale = Transform().LocalScale();
        const float width = std::abs(size.x * scale.x);
        const float height = std::abs(size.y * scale.y);
        // Tilted, the hook swings out by at most its height times the sine of the tilt, whatever
        // point it turns about.
        const float tilt = kTilt * std::numbers::pi_v<float> / 180.0f;
        limit -= width * 0.5f * std::cos(tilt) + height * std::sin(tilt);
    }
    // A hook wider than the view would give a negative limit, which would turn the clamp in Move
    // inside out; 0 pins it to the middle instead.
    return std::max(0.0f, limit);
}

void FishingHook::Init()
{
    FishingGameModule* module = _fishingGameModule.Get();
    if (module != nullptr && module->Controller() != nullptr)
    {
        _stateChange = module->Controller()->OnStateChange().Subscribe([this](EState state) { StateChanged(state); });
    }
    // Hidden until Launch. The subscription still works meanwhile, so the Launch state can
    // position the hook before it is seen.
    GetGameObject().SetActive(false);
}

void FishingHook::StateChanged(EState state)
{
    switch (state)
    {
        case EState::Launch:
            BeginLaunchHook();
            break;
        case EState::Reel:
            BeginReel();
            break;
        case EState::End:
            EndReel();
            break;
        default:
            break;
    }
}

void FishingHook::BeginLaunchHook()
{
    const Platform::Vector3 p = Transform().LocalPosition();
    Transform().SetLocalPosition({X_ORIGIN, Y_LAUNCH, p.z});
    // The list starts empty each trip, so EndReel throws away only what this trip caught.
    _hooked.clear();
    if (Audio* sounds = Sounds())
    {
        sounds->PlayLaunchHookSound();
    }
}

void FishingHook::Launch()
{
    if (Audio* sounds = Sounds())
    {
        sounds->PlayHookEntersSeaSound();
    }
    GetGameObject().SetActive(true);
    if (DeepSeaView* view = _deepSeaView.Get())
    {
        view->LaunchHook();
    }
    _launchTween.Kill();
    // Only y is tweened, which leaves x free for Move to set while the hook is still sinking.
    _launchTween = Platform::Tween::DoLocalMoveY(Transform(), Y_POS, 1.0);
    _launchTween.SetEase(Platform::Tween::EEase::OutFlash).OnUpdate([this]() { _onLaunchUpdate.Raise(Local()); });
    // The flag keeps a repeated launch from registering twice. It stays false when there is no
    // manager, so a later launch tries again.
    if (!_updating)
    {
        if (auto* updates = Framework::UpdateManager::Instance())
        {
            updates->Add(*this);
            _updating = true;
        }
    }
}

void FishingHook::OnUpdate()
{
    DeepSeaView* view = _deepSeaView.Get();
    FishingGameModule* module = _fishingGameModule.Get();
    if (view == nullptr || module == nullptr || module->Controller() == nullptr)
    {
        return;
    }
    // Dragging opens only in the Launch state with the camera below TOUCH_ENABLE_Y_POS. Once
    // BeginReel closes it, the state test keeps it closed for the way up.
    if (!_canMove)
    {
        if (module->Controller()->State() == EState::Launch && view->MainCameraY() < TOUCH_ENABLE_Y_POS)
        {
            _canMove = true;
        }
        return;
    }
    const auto& touches = Platform::Engine::Current().GetInput().Touches();
    if (touches.empty())
    {
        if (_movement != EMovement::None)
        {
            SetMovement(EMovement::None);
        }
        return;
    }
    // Only the first touch steers; further fingers are ignored.
    const Platform::Input::Touch& touch = touches.front();
    const float x = view->ScreenToWorldX(touch.position);
    switch (touch.phase)
    {
        case Platform::Input::ETouchPhase::Ended:
        case Platform::Input::ETouchPhase::Canceled:
            SetMovement(EMovement::None);
            break;
        case Platform::Input::ETouchPhase::Moved:
            Move(x);
            break;
        case Platform::Input::ETouchPhase::Began:
            BeginMove(x);
            break;
        case Platform::Input::ETouchPhase::Stationary:
            break;
    }
}

void FishingHook::BeginMove(float x)
{
    SetMovement(EMovement::Idle);
    // Remembers where the hook was gripped so that it doesn't jump to the finger. With the finger
    // at 1.5 and the hook at 0.5 the offset is 1.0, and a finger at 1.8 then asks for 0.8, before
    // TOUCH_SENSIBILITY scales it.
    _xOffset = x - Transform().LocalPosition().x;
    _lastPos = x;
}

void FishingHook::Move(float x)
{
    if (x == _lastPos)
    {
        SetMovement(EMovement::Idle);
        return;
    }
    float v = (x - _xOffset) * TOUCH_SENSIBILITY;
    // Past the edge the hook stays there and the drag's offset follows the finger, so a
    // reversal moves the hook at once.
    const float limit = XLimit();
    if (v < -limit)
    {
        // Taking TOUCH_SENSIBILITY as 1 and a limit of 2, a wanted x of -2.5 lowers the offset by
        // 0.5. The same finger position then gives exactly -2, and any move back to the right
        // shows at once.
        _xOffset -= -limit - v;
        v = -limit;
    }
    else if (v > limit)
    {
        _xOffset -= limit - v;
        v = limit;
    }
    _lastPos = x;
    Platform::Vector3 p = Transform().LocalPosition();
    if (v == p.x)
    {
        SetMovement(EMovement::Idle);
        return;
    }
    SetMovement(v > p.x ? EMovement::Right : EMovement::Left);
    p.x = v;
    Transform().SetLocalPosition(p);
    _onMove.Raise(Local());
}

void FishingHook::SetMovement(EMovement movement)
{
    if (movement == _movement)
    {
        return;
    }
    // Tilt compares against the old `_movement`, so the field is assigned last. Listeners get the
    // new value as the argument, while the field still holds the previous one.
    Tilt(movement);
    _onMoveChange.Raise(movement);
    _movement = movement;
}

void FishingHook::Tilt(EMovement movement)
{
    float target = 0.0f;
    double duration = 0.2;
    switch (movement)
    {
        case EMovement::Right:
            target = -kTilt;
            break;
        case EMovement::Left:
            target = kTilt;
            break;
        case EMovement::None:
        case EMovement::Idle:
            // Going between None and Idle needs no tween, as the hook is already upright or on its
            // way there. Only a lean to the left or right has to be undone, a little slower than
            // it was made.
            if (_movement != EMovement::Left && _movement != EMovement::Right)
            {
                return;
            }
            duration = 0.3;
            break;
    }
    _moveAnimTween.Kill();
    _moveAnimTween = Platform::Tween::DoRotate(Transform(), target, duration);
}

// Takes the fishable as a child, so it travels with the hook, and answers a random spot for it.
// Moving it there is left to the caller; the small z spread keeps catches from sharing one depth.
Platform::Vector3 FishingHook::Hook(Fishable& fishable)
{
    fishable.Transform().SetParent(&Transform(), true);
    _hooked.emplace_back(&fishable);
    return {
        Framework::RandomHelper::Range(HOOK_POS_X_MIN, HOOK_POS_X_MAX),
        Framework::RandomHelper::Range(HOOK_POS_Y_MIN, HOOK_POS_Y_MAX),
        Framework::RandomHelper::Range(-0.01f, 0.01f)};
}

void FishingHook::BeginReel()
{
    // Straightens the hook and tells listeners that the drag is over; with `_canMove` off, no
    // later touch can set x against the reel tween, which drives both x and y.
    SetMovement(EMovement::None);
    _canMove = false;
    if (Platform::GameObject* mask = _hookMask.Get())
    {
        const Platform::Vector3 scale = mask->GetTransform().LocalScale();
        mask->GetTransform().SetLocalScale({scale.x, HOOK_MASK_SIZE_REEL, 1.0f});
    }
    // Both tweens drive the local position, so the dive has to stop before the reel starts, even
    // when the hook is still sinking.
    _launchTween.Kill();
    const Platform::Vector3 p = Transform().LocalPosition();
    _reelTween.Kill();
    _reelTween = Platform::Tween::DoLocalMove(Transform(), {X_ORIGIN, Y_ORIGIN, p.z}, REEL_DURATION);
    _reelTween.SetEase(Platform::Tween::EEase::OutBack).OnUpdate([this]() { _onReelUpdate.Raise(Local()); });
    if (Audio* sounds = Sounds())
    {
        sounds->PlayReelHookButtonSound();
    }
}

void FishingHook::EndReel()
{
    LeaveUpdates();
    if (Audio* sounds = Sounds())
    {
        sounds->StopReelHookButtonSound();
        sounds->PlayMissionCompleteSound();
    }
    // Walks a copy, so the loop holds even if throwing a fishable away leads to a change of
    // `_hooked`. Fishables destroyed in the meantime are skipped.
    const auto hooked = _hooked;
    for (const auto& fishable : hooked)
    {
        if (Fishable* alive = fishable.Get())
        {
            alive->ThrowAway();
        }
    }
    _hooked.clear();
    if (Platform::GameObject* mask = _hookMask.Get())
    {
        mask->SetActive(false);
    }
    GetGameObject().SetActive(false);
}

// Can be called repeatedly: EndReel and OnDestroy both use it, and the flag makes the second call
// do nothing. The manager may already be gone at shutdown, hence the instance test.
void FishingHook::LeaveUpdates()
{
    if (_updating && Framework::UpdateManager::HasInstance())
    {
        Framework::UpdateManager::Instance()->Remove(this);
    }
    _updating = false;
}

void FishingHook::OnDestroy()
{
    LeaveUpdates();
    // The handler captures `this`, so the subscription is dropped before the hook goes away.
    _stateChange = {};
}

} // namespace Fishing
