/*
 * Runs a sparkle through alternating flashes and random sleeps, with the scheduler timing the
 * sleeps and a tween sequence driving the flashes. Play enters the cycle at either step; Sleep
 * schedules Flash, and the end of a flash leads to the next Sleep while _playing holds. Stop
 * clears that flag, cancels the sleep and either kills the running flash or leaves its callback
 * for OnFlashEnd.
 */
#include "toolkit/effects/Twinkle.h"

#include "framework/rewards/RandomHelper.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Image.h"

namespace Toolkit {

template <typename TBehaviour>
bool Twinkle<TBehaviour>::IsSleeping() const
{
    return Platform::Engine::HasCurrent() && Platform::Engine::Current().GetScheduler().IsPending(_sleep);
}

template <typename TBehaviour>
void Twinkle<TBehaviour>::Play()
{
    _playing = true;
    // Play withdraws a stop that still waits for the flash to end, and its callback is dropped.
    _onStopped = nullptr;
    if (_flashing)
    {
        return; // the running flash goes on into the cycle
    }
    if (Framework::RandomHelper::Range(0.0f, 1.0f) < kFlashAtOnceChance)
    {
        Flash();
    }
    else
    {
        ShowSparkle(false);
        Sleep();
    }
}

template <typename TBehaviour>
void Twinkle<TBehaviour>::Stop(bool forceHide, std::function<void()> onStopped)
{
    _playing = false;
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_sleep);
    }
    if (_flashing && !forceHide)
    {
        _onStopped = std::move(onStopped);
        return;
    }
    if (_flashing)
    {
        _flashing = false;
        _flash.Kill();
        ShowSparkle(false);
    }
    _onStopped = nullptr;
    if (onStopped)
    {
        onStopped();
    }
}

template <typename TBehaviour>
void Twinkle<TBehaviour>::Sleep()
{
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    // Keeps at most one sleep pending: a second Play while asleep replaces the delay instead of
    // adding another.
    scheduler.Cancel(_sleep);
    const float seconds = Framework::RandomHelper::Range(_minSleepDuration, _maxSleepDuration);
    _sleep = scheduler.Delay(
        seconds, [this]() { Flash(); }, &this->GetGameObject());
}

template <typename TBehaviour>
void Twinkle<TBehaviour>::Flash()
{
    using Platform::Tween::DoFloat;
    using Platform::Tween::DoRotate;
    using Platform::Tween::DoScale;
    using Platform::Tween::ELoopType;

    auto& engine = Platform::Engine::Current();
    engine.GetScheduler().Cancel(_sleep);
    _flashing = true;
    const float angle = Framework::RandomHelper::Range(0.0f, 360.0f);
    BeforeFlash();
    _flash = engine.GetTweens().CreateSequence(&this->GetGameObject());
    if (Platform::Transform* sparkle = SparkleTransform())
    {
        // Size and alpha go to zero before the sparkle is shown, so it does not appear for a
        // moment with the values of the last flash.
        sparkle->SetLocalScale({0.0f, 0.0f, 1.0f});
        sparkle->SetLocalRotation(angle);
        SetSparkleAlpha(0.0f);
        ShowSparkle(true);
        const float size = Framework::RandomHelper::Range(_minScale, _maxScale);
        Platform::Ref<Twinkle<TBehaviour>> self(this);
        // The turn takes one step and stays, while scale and alpha run two yoyo loops, there and
        // back, 0.3 s in all. An angle of 100 with the default rotation ends at 10 after 0.15 s.
        _flash.Append(DoRotate(*sparkle, angle + _rotation, kFlashStep))
            .Join(DoScale(*sparkle, Platform::Vector3{size, size, 1.0f}, kFlashStep).SetLoops(2, ELoopType::Yoyo))
            .Join(DoFloat(
                      this,
                      [self]() { return self ? self->SparkleAlpha() : 0.0f; },
                      [self](float alpha) {
                          if (self)
                          {
                              self->SetSparkleAlpha(alpha);
                          }
                      },
                      1.0f,
                      kFlashStep)
                      .SetLoops(2, ELoopType::Yoyo));
    }
    else
    {
        // Lasts as long as a visible flash, 0.3 s, so the rhythm of the cycle stays the same.
        _flash.AppendInterval(2 * kFlashStep);
    }
    _flash.OnComplete([this]() { OnFlashEnd(); });
}

template <typename TBehaviour>
void Twinkle<TBehaviour>::OnFlashEnd()
{
    // Cleared before the callback, so that a Play called from it starts a fresh cycle instead of
    // taking the flash as still running.
    _flashing = false;
    ShowSparkle(false);
    if (_onStopped)
    {
        // Moved out first, since the callback may call Play or Stop, which write the member. The
        // return leaves a cycle begun there alone; a Sleep here would replace its delay.
        auto call = std::move(_onStopped);
        _onStopped = nullptr;
        call();
        return;
    }
    if (_playing)
    {
        Sleep();
    }
}

template <typename TBehaviour>
void Twinkle<TBehaviour>::ShowSparkle(bool shown)
{
    if (Platform::Transform* sparkle = SparkleTransform())
    {
        sparkle->GetGameObject().SetActive(shown);
    }
}

template <typename TBehaviour>
void Twinkle<TBehaviour>::OnDestroy()
{
    // A flash end that still arrives then neither calls back nor sleeps again.
    _onStopped = nullptr;
    _playing = false;
}

template <typename TBehaviour>
void Twinkle<TBehaviour>::Deserialize(const Platform::FieldReader& fields)
{
    TBehaviour::Deserialize(fields);
    fields.Read("_minScale", _minScale);
    fields.Read("_maxScale", _maxScale);
    fields.Read("_rotation", _rotation);
    fields.Read("_minSleepDuration", _minSleepDuration);
    fields.Read("_maxSleepDuration", _maxSleepDuration);
}

// The header declares these two extern and the bodies are here, so a further behaviour base needs
// its own instantiation in this place.
template class Twinkle<UiBehaviour>;
template class Twinkle<WorldBehaviour>;

void ShineEffect::Deserialize(const Platform::FieldReader& fields)
{
    Twinkle<UiBehaviour>::Deserialize(fields);
    _sparkle.Read(fields, "_image");
}

Platform::Transform* ShineEffect::SparkleTransform()
{
    Platform::GameObject* sparkle = _sparkle.Get();
    return sparkle != nullptr ? &sparkle->GetTransform() : nullptr;
}

float ShineEffect::SparkleAlpha()
{
    Platform::GameObject* sparkle = _sparkle.Get();
    const auto* image = sparkle != nullptr ? sparkle->GetComponent<Platform::UI::Image>() : nullptr;
    return image != nullptr ? image->Alpha() : 0.0f;
}

void ShineEffect::SetSparkleAlpha(float alpha)
{
    Platform::GameObject* sparkle = _sparkle.Get();
    if (auto* image = sparkle != nullptr ? sparkle->GetComponent<Platform::UI::Image>() : nullptr)
    {
        image->SetAlpha(alpha);
    }
}

} // namespace Toolkit
