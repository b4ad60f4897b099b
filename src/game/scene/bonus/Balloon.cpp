/*
 * Combines two motions: a yoyo tween rocks the drawn part, and a frame routine moves the root
 * along the direction in which that part points up, so the rocking bends the path. A balloon that
 * climbs too high disposes of itself and is killed. For a tapped one, Explode records where it was
 * drawn, and ShowRewardEffectAndKill starts the reward from that point, so Explode has to run
 * first.
 */
#include "game/scene/bonus/Balloon.h"

#include "framework/rewards/RandomHelper.h"
#include "game/scene/bonus/BonusElementEffects.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTargets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Game {

namespace {
/// Half the main camera's visible width, in world units; 2 without a camera.
float CameraHalfWidth()
{
    const auto* camera = Platform::Engine::Current().FindObjectOfType<Platform::Render::Camera>();
    return camera != nullptr ? camera->VisibleWorld().w * 0.5f : 2.0f;
}
} // namespace

void Balloon::Deserialize(const Platform::FieldReader& fields)
{
    DynamicInteractiveElement::Deserialize(fields);
    fields.Read("_zigZagDuration", _zigZagDuration);
    fields.Read("_graphicWidth", _graphicWidth);
    std::string curve;
    if (fields.Read("_zigZagCurve", curve))
    {
        if (auto ease = Platform::Tween::ParseEase(curve))
        {
            _zigZagCurve = *ease;
        }
        else
        {
            // An unknown name is reported and the previous ease stays in use.
            fields.Error("_zigZagCurve is not an ease name");
        }
    }
    // A tween needs a positive, finite duration, so anything else becomes 1 s.
    if (!std::isfinite(_zigZagDuration) || _zigZagDuration <= 0.0f)
    {
        _zigZagDuration = 1.0f;
    }
    if (!std::isfinite(_graphicWidth) || _graphicWidth < 0.0f)
    {
        _graphicWidth = 0.0f;
    }
}

bool Balloon::IsRising() const
{
    return Platform::Engine::Current().GetScheduler().IsPending(_movement);
}

void Balloon::SetMovement()
{
    // Keeps the graphic within the view on both sides of x = 0: a half width of 2 and a graphic
    // width of 0.3 give a start between -1.7 and 1.7. The clamp to 0 avoids a reversed range when
    // the graphic is wider than that.
    const float w = std::max(0.0f, CameraHalfWidth() - _graphicWidth);
    Transform().SetPosition({Framework::RandomHelper::Range(-w, w), 0.0f, kDepth});
    Platform::Transform* renderer = RendererTransform();
    if (renderer != nullptr)
    {
        // Starting at one extreme makes the tween swing evenly between -10 and 10 degrees.
        renderer->SetLocalRotation(-kTilt);
        _zigzagCoroutine = Platform::Tween::DoRotate(*renderer, kTilt, _zigZagDuration);
        _zigzagCoroutine.SetEase(_zigZagCurve).SetLoops(-1, Platform::Tween::ELoopType::Yoyo).SetDelay(kSwingDelay);
    }
    Platform::Engine& engine = Platform::Engine::Current();
    _movement = engine.GetScheduler().EveryFrame(
        [this]() {
            const float step = static_cast<float>(Platform::Engine::Current().GetTime().DeltaTime()) * kRiseSpeed;
            const Platform::Transform* drawn = RendererTransform();
            float degrees = drawn != nullptr ? drawn->LocalRotation() : 0.0f;
            // Adds the rotations of the root and its parents to the drawn part's own, which gives
            // its angle in the world.
            for (const Platform::Transform* p = &Transform(); p != nullptr; p = p->Parent())
            {
                degrees += p->LocalRotation();
            }
            // Along the renderer's up direction, which the swing tilts.
            const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
            Platform::Vector3 at = Transform().Position();
            // A positive angle leans to the left, hence the minus: at 10 degrees a step of 1 moves
            // about 0.17 left and 0.98 up.
            at.x -= std::sin(radians) * step;
            at.y += std::cos(radians) * step;
            Transform().SetPosition(at);
            // Starting from height 0 at 0.2 units a second, this takes at least 60 s, and a little
            // longer because of the sway.
            if (at.y > kRemovalHeight)
            {
                Dispose();
                Kill();
                return false;
            }
            return true;
        },
        this);
}

void Balloon::Explode(bool popup)
{
    if (Platform::Transform* renderer = RendererTransform())
    {
        // Only the drawn part is hidden, and its position is kept for the reward effect that
        // follows.
        _tapped = renderer->Position();
        renderer->GetGameObject().SetActive(false);
    }
    DynamicInteractiveElement::Explode(popup);
}

void Balloon::Dispose()
{
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_movement);
    }
    _zigzagCoroutine.Kill();
}

void Balloon::ShowRewardEffectAndKill()
{
    // The effect may end after the balloon is gone, so the callback holds a reference it can test
    // instead of a bare pointer.
    Platform::Ref<Balloon> self(this);
    _shownReward = BonusElementEffects::Show(*this, _tapped, [self]() {
        if (Balloon* balloon = self.Get())
        {
            balloon->FinishReward();
        }
    });
}

} // namespace Game
