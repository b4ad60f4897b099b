#include "game/scene/effects/Spark.h"

#include "framework/rewards/RandomHelper.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenTargets.h"

namespace Game {

bool Spark::IsSleeping() const
{
    return Platform::Engine::Current().GetScheduler().IsPending(_sleepCoroutine);
}

void Spark::Play(Platform::Render::SpriteRenderer* parentRenderer)
{
    _parentRenderer = parentRenderer;
    _onComplete = nullptr;
    if (Framework::RandomHelper::Range(0.0f, 1.0f) < kFlashAtOnceChance)
    {
        Flash();
    }
    else
    {
        Sleep();
    }
}

void Spark::Sleep()
{
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    scheduler.Cancel(_sleepCoroutine);
    const float sleep = Framework::RandomHelper::Range(_minSleepDuration, _maxSleepDuration);
    _sleepCoroutine = scheduler.Delay(
        sleep, [this]() { Flash(); }, &GetGameObject());
}

void Spark::Flash()
{
    using Platform::Tween::DoFloat;
    using Platform::Tween::DoRotate;
    using Platform::Tween::DoScale;
    using Platform::Tween::ELoopType;

    Platform::Engine::Current().GetScheduler().Cancel(_sleepCoroutine);
    _flashing = true;
    const float angle = Framework::RandomHelper::Range(0.0f, 360.0f);
    Platform::Render::SpriteRenderer* parent = _parentRenderer.Get();
    if (parent != nullptr)
    {
        if (auto bounds = parent->WorldBounds())
        {
            Platform::Vector3 position = Transform().Position();
            position.x = Framework::RandomHelper::Range(bounds->x, bounds->x + bounds->w);
            position.y = Framework::RandomHelper::Range(bounds->y, bounds->y + bounds->h);
            Transform().SetPosition(position);
        }
    }
    Platform::Render::SpriteRenderer* sparkle = _renderer.Get();
    auto& tweens = Platform::Engine::Current().GetTweens();
    _sequenceTweener = tweens.CreateSequence(&GetGameObject());
    if (sparkle != nullptr)
    {
        auto& sparkleTransform = sparkle->GetTransform();
        sparkleTransform.SetLocalScale({0.0f, 0.0f, 1.0f});
        sparkleTransform.SetLocalRotation(angle);
        sparkle->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
        sparkle->GetGameObject().SetActive(true);
        Platform::Ref<Platform::Render::SpriteRenderer> sparkleRef(sparkle);
        const float size = Framework::RandomHelper::Range(_minScale, _maxScale);
        _sequenceTweener.Append(DoRotate(sparkleTransform, angle + _rotation, kFlashStep))
            .Join(
                DoScale(sparkleTransform, Platform::Vector3{size, size, 1.0f}, kFlashStep).SetLoops(2, ELoopType::Yoyo))
            .Join(DoFloat(
                      sparkle,
                      [sparkleRef]() { return sparkleRef ? sparkleRef->GetColor().a : 0.0f; },
                      [sparkleRef](float alpha) {
                          if (auto* target = sparkleRef.Get())
                          {
                              auto color = target->GetColor();
                              color.a = alpha;
                              target->SetColor(color);
                          }
                      },
                      1.0f,
                      kFlashStep)
                      .SetLoops(2, ELoopType::Yoyo));
    }
    else
    {
        _sequenceTweener.AppendInterval(2 * kFlashStep);
    }
    _sequenceTweener.OnComplete([this]() { OnFlashEnd(); });
}

void Spark::OnFlashEnd()
{
    _flashing = false;
    if (auto* sparkle = _renderer.Get())
    {
        sparkle->GetGameObject().SetActive(false);
    }
    if (_onComplete)
    {
        auto call = std::move(_onComplete);
        _onComplete = nullptr;
        call();
        return;
    }
    Sleep();
}

void Spark::Stop(std::function<void()> onComplete)
{
    if (_flashing)
    {
        _onComplete = std::move(onComplete);
        return;
    }
    Platform::Engine::Current().GetScheduler().Cancel(_sleepCoroutine);
    if (onComplete)
    {
        onComplete();
    }
}

void Spark::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_minScale", _minScale);
    fields.Read("_maxScale", _maxScale);
    fields.Read("_rotation", _rotation);
    fields.Read("_minSleepDuration", _minSleepDuration);
    fields.Read("_maxSleepDuration", _maxSleepDuration);
    _renderer.Read(fields, "_renderer");
}

} // namespace Game
