/*
 * Runs a loop of sleeps and flashes on an interface image. Play enters it, Sleep sets a timer that
 * calls Flash, and the end of a flash calls Sleep again while `_playing` holds. Stop clears that
 * flag, which breaks the loop even if a flash is still running.
 */
#include "game/scene/effects/UiSpark.h"

#include "framework/rewards/RandomHelper.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/tween/TweenTargets.h"

namespace Game {

void UiSpark::Play()
{
    _playing = true;
    // One start in ten flashes at once, so that several sparkles enabled together do not all begin
    // with a sleep.
    if (Framework::RandomHelper::Range(0.0f, 1.0f) < 0.1f)
    {
        Flash();
    }
    else
    {
        Sleep();
    }
}

void UiSpark::Sleep()
{
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    // Cancelled first, so that repeated calls leave one pending timer and not several.
    scheduler.Cancel(_sleepCoroutine);
    _sleepCoroutine = scheduler.Delay(
        Framework::RandomHelper::Range(_minSleepDuration, _maxSleepDuration), [this]() { Flash(); }, &GetGameObject());
}

void UiSpark::Flash()
{
    using Platform::Tween::DoFloat;
    using Platform::Tween::DoRotate;
    using Platform::Tween::DoScale;
    using Platform::Tween::ELoopType;

    Platform::UI::Image* image = _image.Get();
    if (image == nullptr)
    {
        return;
    }
    const float angle = Framework::RandomHelper::Range(0.0f, 360.0f);
    auto& imageTransform = image->GetTransform();
    imageTransform.SetLocalRotation(angle);
    // The image starts at scale 0 and alpha 0, the values to which the yoyo tweens below return.
    imageTransform.SetLocalScale({0.0f, 0.0f, 1.0f});
    image->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    image->GetGameObject().SetActive(true);
    const float size = Framework::RandomHelper::Range(_minScale, _maxScale);
    Platform::Ref<Platform::UI::Image> imageRef(image);
    _sequenceTweener = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    // Scale and alpha go up in 0.15 s and back in another 0.15 s, so a flash takes 0.3 s; the
    // rotation uses the first half only.
    _sequenceTweener.Append(DoRotate(GetTransform(), angle + _rotation, kFlashStep))
        .Join(DoScale(imageTransform, Platform::Vector3{size, size, 1.0f}, kFlashStep).SetLoops(2, ELoopType::Yoyo))
        .Join(DoFloat(
                  image,
                  [imageRef]() { return imageRef ? imageRef->Alpha() : 0.0f; },
                  [imageRef](float alpha) {
                      if (imageRef)
                      {
                          imageRef->SetAlpha(alpha);
                      }
                  },
                  1.0f,
                  kFlashStep)
                  .SetLoops(2, ELoopType::Yoyo));
    _sequenceTweener.OnComplete([this]() {
        if (auto* shown = _image.Get())
        {
            shown->GetGameObject().SetActive(false);
        }
        if (_playing)
        {
            Sleep();
        }
    });
}

void UiSpark::Stop(bool forceHide)
{
    _playing = false;
    // OnDisable also leads here, possibly with no current engine and so no scheduler to cancel in.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_sleepCoroutine);
    }
    if (forceHide)
    {
        // Without `forceHide` the running flash plays out and its completion hides the image; here
        // both are done at once.
        _sequenceTweener.Kill();
        if (auto* image = _image.Get())
        {
            image->GetGameObject().SetActive(false);
        }
    }
}

void UiSpark::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_minScale", _minScale);
    fields.Read("_maxScale", _maxScale);
    fields.Read("_rotation", _rotation);
    fields.Read("_minSleepDuration", _minSleepDuration);
    fields.Read("_maxSleepDuration", _maxSleepDuration);
    _image.Read(fields, "_image");
}

} // namespace Game
