/*
 * Keeps both ends of the fishing line in place during a trip and writes them to a LineRenderer.
 * The hook end copies the positions sent by the hook's events. The tip end has several drivers: it
 * rises with the surface while the camera dives, eases sideways after the hook, and blends to the
 * boat's rod tip at the reel. Dive and reel share the `_cameraMove` subscription, so starting one
 * ends the other. Init makes the hook and state subscriptions on which all of this depends.
 */
#include "fishing/FishingLine.h"

#include "fishing/Boat.h"
#include "fishing/DeepSeaView.h"
#include "fishing/FishingGameModule.h"
#include "fishing/FishingHook.h"
#include "framework/timers/TimeHelper.h"
#include "platform/io/FieldReader.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTargets.h"

#include <algorithm>

namespace Fishing {

namespace {
using EState = FishingGameController::EState;
} // namespace

void FishingLine::Deserialize(const Platform::FieldReader& fields)
{
    Toolkit::WorldBehaviour::Deserialize(fields);
    FishingGameModule* module = nullptr;
    if (fields.ReadAsset("_fishingGameModule", module))
    {
        _fishingGameModule = module;
    }
    _deepSeaView.Read(fields, "_deepSeaView");
    _boat.Read(fields, "_boat");
    _hook.Read(fields, "_hook");
    _renderer.Read(fields, "_renderer");
}

// Adding this to a local y gives the world y, and subtracting it goes back. Without a view it is
// zero, so the two heights coincide.
float FishingLine::CameraY() const
{
    const DeepSeaView* view = _deepSeaView.Get();
    return view != nullptr ? view->MainCameraY() : 0.0f;
}

// An index with no point yet gives a default point instead of reading past the end.
Platform::Vector2 FishingLine::Point(size_t index) const
{
    const Platform::Render::LineRenderer* line = _renderer.Get();
    if (line == nullptr || index >= line->Points().size())
    {
        return {};
    }
    return line->Points()[index];
}

void FishingLine::SetPoint(size_t index, Platform::Vector2 point)
{
    Platform::Render::LineRenderer* line = _renderer.Get();
    if (line == nullptr)
    {
        return;
    }
    // Both indices have to exist before one of them is written, so a shorter line first gets two
    // default points; a single point it already had is replaced.
    if (line->Points().size() < 2)
    {
        line->SetPoints({{}, {}});
    }
    line->SetPoint(index, point);
}

// Both ends meet at the hook's x, so the line starts with no length.
void FishingLine::ResetPoints()
{
    const FishingHook* hook = _hook.Get();
    const float x = hook != nullptr ? hook->Transform().LocalPosition().x : 0.0f;
    SetPoint(TIPTOP_INDEX, {x, SURFACE_POSITION_Y});
    SetPoint(HOOK_INDEX, {x, SURFACE_POSITION_Y});
}

void FishingLine::Init()
{
    ResetPoints();
    if (FishingHook* hook = _hook.Get())
    {
        _onMove = hook->OnMove().Subscribe([this](Platform::Vector2 p) {
            const FishingGameModule* module = _fishingGameModule.Get();
            // During the reel FollowTip sets the tip, and a tween started here would compete with
            // it for the x.
            const bool reeling =
                module != nullptr && module->Controller() != nullptr && module->Controller()->State() == EState::Reel;
            if (!reeling)
            {
                // Each move replaces the running tween with a new one-second tween from the tip's
                // present x, so the tip trails the hook and tweens do not pile up. The setter
                // rereads y every time because Dive may be changing it meanwhile.
                _tipTopTween.Kill();
                // The tween may outlast this component, so its getter and setter go through a Ref
                // and not `this`.
                Platform::Ref<FishingLine> self(this);
                _tipTopTween = Platform::Tween::DoFloat(
                    &GetGameObject(),
                    [self]() { return self ? self->Point(TIPTOP_INDEX).x : 0.0f; },
                    [self](float x) {
                        if (FishingLine* line = self.Get())
                        {
                            line->SetPoint(TIPTOP_INDEX, {x, line->Point(TIPTOP_INDEX).y});
                        }
                    },
                    p.x,
                    1.0);
                _tipTopTween.SetEase(Platform::Tween::EEase::OutFlash);
            }
            SetPoint(HOOK_INDEX, p);
        });
        _onLaunchUpdate = hook->OnLaunchUpdate().Subscribe([this](Platform::Vector2 p) {
            // Above the water the end of the line does not follow the hook.
            if (p.y + CameraY() < SURFACE_POSITION_Y)
            {
                // The hook's y is local, hence the camera's height in the test: with the camera at
                // -1, a local 0.5 is -0.5 in the world, below -0.191, and is followed. With the
                // camera at 0, a local 0.1 is ignored.
                SetPoint(HOOK_INDEX, p);
            }
        });
        _onReelUpdate = hook->OnReelUpdate().Subscribe([this](Platform::Vector2 p) { SetPoint(HOOK_INDEX, p); });
    }
    FishingGameModule* module = _fishingGameModule.Get();
    if (module != nullptr && module->Controller() != nullptr)
    {
        _stateChange = module->Controller()->OnStateChange().Subscribe([this](EState state) { StateChanged(state); });
    }
}

void FishingLine::StateChanged(EState state)
{
    DeepSeaView* view = _deepSeaView.Get();
    switch (state)
    {
        case EState::Idle:
            ResetPoints();
            break;
        case EState::Launch:
            if (view != nullptr)
            {
                _cameraMove = view->OnCameraMove().Subscribe([this]() { Dive(); });
            }
            break;
        case EState::Reel:
            // The steering tween has to stop before the starting point is saved, or it would go on
            // writing x against the blend.
            _tipTopTween.Kill();
            _tipTopLerpBeginTime = Framework::TimeHelper::GameTime();
            _tipTopLerpBeginPos = Point(TIPTOP_INDEX);
            if (view != nullptr)
            {
                _cameraMove = view->OnCameraMove().Subscribe([this]() { FollowTip(); });
            }
            break;
        case EState::End:
            // Ends the following of the camera, which may still move after the trip.
            _cameraMove = {};
            GetGameObject().SetActive(false);
            break;
        case EState::Fishing:
            break;
    }
}

// Keeps the tip at the water surface as the camera sees it: at camera height -1 the local y is
// -0.191 + 1 = 0.809. At -1.5 it would be 1.309, so it is capped at 1 and the subscription ends,
// leaving the tip at that height until the reel.
void FishingLine::Dive()
{
    float y = SURFACE_POSITION_Y - CameraY();
    if (y > TIPTOP_POSITION_Y)
    {
        y = TIPTOP_POSITION_Y;
        _cameraMove = {};
    }
    SetPoint(TIPTOP_INDEX, {Point(TIPTOP_INDEX).x, y});
}

// Blends from the point saved at the reel to the rod tip, by elapsed time and not by number of
// calls: after half a second t is 0.5. The target is computed anew at each camera move, so the
// blend follows a moving boat or camera, and once t reaches 1 the tip stays on the rod.
void FishingLine::FollowTip()
{
    Boat* boat = _boat.Get();
    if (boat == nullptr)
    {
        return;
    }
    const Platform::Vector3 tip = boat->GetTipTopPosition();
    const Platform::Vector2 target{tip.x, tip.y - CameraY()};
    const double elapsed = Framework::TimeHelper::GameTime() - _tipTopLerpBeginTime;
    const float t = static_cast<float>(std::clamp(elapsed / TIPTOP_RELOCATION_SMOOTH_DURATION, 0.0, 1.0));
    SetPoint(
        TIPTOP_INDEX,
        {_tipTopLerpBeginPos.x + (target.x - _tipTopLerpBeginPos.x) * t,
         _tipTopLerpBeginPos.y + (target.y - _tipTopLerpBeginPos.y) * t});
}

// The handlers of all five subscriptions capture `this`, so none may remain after destruction.
void FishingLine::OnDestroy()
{
    _stateChange = {};
    _onMove = {};
    _onLaunchUpdate = {};
    _onReelUpdate = {};
    _cameraMove = {};
}

} // namespace Fishing
