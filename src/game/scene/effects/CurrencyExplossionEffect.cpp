/*
 * Flies one object on a single sequence of two stages: a hop that spins it and halves its scale,
 * then a fall to the target. Play takes position, angle and scale as they are when it is called,
 * so the object must be enabled and placed first.
 */
#include "game/scene/effects/CurrencyExplossionEffect.h"

#include "framework/rewards/RandomHelper.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/UiFields.h"

#include <cmath>

namespace Game {

Platform::Render::SpriteRenderer* CurrencyExplossionEffect::Renderer()
{
    // Looked up on first use, and again whenever the Ref is empty; the result is null when there
    // is no sprite.
    if (!_renderer)
    {
        _renderer = GetGameObject().GetComponentInChildren<Platform::Render::SpriteRenderer>();
    }
    return _renderer.Get();
}

void CurrencyExplossionEffect::OnEnable()
{
    // A flight ends at half scale, so a reused object needs a new scale here or it would shrink
    // with every flight.
    const float scale = Framework::RandomHelper::Range(_startMinScale, _startMaxScale);
    Transform().SetLocalScale({scale, scale, 1.0f});
    if (auto* renderer = Renderer())
    {
        renderer->SetColor(Platform::Render::Color::White());
    }
}

void CurrencyExplossionEffect::Play(Platform::Vector3 destiny, std::function<void()> onComplete)
{
    using Platform::Tween::DoLocalJump;
    using Platform::Tween::DoLocalMoveX;
    using Platform::Tween::DoLocalMoveY;
    using Platform::Tween::DoRotate;
    using Platform::Tween::DoScale;
    using Platform::Tween::EEase;
    using Platform::Tween::ERotateMode;

    auto& transform = Transform();
    const float offsetX = Framework::RandomHelper::Range(_minEndOffset.x, _maxEndOffset.x);
    const float drop = Framework::RandomHelper::Range(0.15f, 0.3f);
    const float jumpHeight = Framework::RandomHelper::Range(_minEndOffset.y, _maxEndOffset.y);
    const float turn = Framework::RandomHelper::Range(_minTotalRotation, _maxTotalRotation);

    const Platform::Vector3 start = transform.LocalPosition();
    const float worldDepth = transform.Position().z;
    // Wider hops end higher: a drop of 0.2 with an offset of 0.5 to either side ends 0.2 - 0.15 =
    // 0.05 below the start.
    const Platform::Vector3 jumpEnd{start.x + offsetX, start.y - drop + 0.3f * std::fabs(offsetX), worldDepth};
    float startAngle = std::fmod(transform.LocalRotation(), 360.0f);
    // fmod keeps the sign, so -30 becomes 330 and the angle lies between 0 and 360.
    if (startAngle < 0.0f)
    {
        startAngle += 360.0f;
    }
    const Platform::Vector3 scale = transform.LocalScale();

    auto& tweens = Platform::Engine::Current().GetTweens();
    // The game object owns the sequence: when it is destroyed the callback is dropped without a
    // call, which is how the pool's CoinFlight learns of it.
    auto sequence = tweens.CreateSequence(&GetGameObject());
    // Append opens a stage and Join runs beside it. The two eases bend the fall: halfway through,
    // x has covered 1/32 of its way and y half.
    sequence.Append(DoRotate(transform, turn, kJumpDuration, ERotateMode::Beyond360))
        .Join(DoScale(transform, Platform::Vector3{scale.x * 0.5f, scale.y * 0.5f, scale.z}, kJumpDuration)
                  .SetEase(EEase::InOutQuad))
        .Join(DoLocalJump(transform, jumpEnd, jumpHeight, 1, kJumpDuration))
        .Append(DoRotate(transform, startAngle - 90.0f, kFallDuration))
        .Join(DoLocalMoveX(transform, destiny.x, kFallDuration).SetEase(EEase::InQuint))
        .Join(DoLocalMoveY(transform, destiny.y, kFallDuration).SetEase(EEase::InOutQuad));
    sequence.OnComplete([onComplete = std::move(onComplete)]() {
        if (onComplete)
        {
            onComplete();
        }
    });
}

void CurrencyExplossionEffect::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_startMinScale", _startMinScale);
    fields.Read("_startMaxScale", _startMaxScale);
    Platform::UI::ReadVector(fields, "_minEndOffset", _minEndOffset);
    Platform::UI::ReadVector(fields, "_maxEndOffset", _maxEndOffset);
    fields.Read("_minTotalRotation", _minTotalRotation);
    fields.Read("_maxTotalRotation", _maxTotalRotation);
}

} // namespace Game
