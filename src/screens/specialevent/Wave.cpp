/*
 * Runs a looping drift and fade on a UI rectangle. Enabling resets the visuals and schedules a
 * random delay, whose callback builds an endless tween sequence; disabling or destroying cancels
 * both. At most one of the delay and the sequence is pending at a time, since the delay's handle
 * is cleared just before the sequence is built.
 */
#include "screens/specialevent/Wave.h"

#include "framework/rewards/RandomHelper.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Image.h"

namespace Screens::SpecialEvent {

namespace {
// Falls back to the component's own object when no transform is linked. The result is null when
// the chosen transform is not a rectangle, so callers check it.
Platform::RectTransform* Moving(const Platform::ComponentRef<Platform::Transform>& ref, Platform::GameObject& own)
{
    Platform::Transform* transform = ref.Get() != nullptr ? ref.Get() : &own.GetTransform();
    return transform->AsRect();
}
} // namespace

void Wave::OnEnable()
{
    Stop();
    Platform::RectTransform* rect = Moving(_waveTransform, GetGameObject());
    if (rect != nullptr)
    {
        rect->SetAnchoredPosition({0.0f, 0.0f});
    }
    if (Platform::UI::Image* image = _waveImage.Get())
    {
        image->SetAlpha(0.0f);
    }
    // The object is passed along as the delay's owner.
    _delay = Platform::Engine::Current().GetScheduler().Delay(
        Framework::RandomHelper::Range(0.0f, kMaxStartDelay),
        [this]() {
            _delay = {};
            Play();
        },
        &GetGameObject());
}

void Wave::Play()
{
    Platform::RectTransform* rect = Moving(_waveTransform, GetGameObject());
    Platform::UI::Image* image = _waveImage.Get();
    if (rect == nullptr)
    {
        return;
    }
    _tween = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _tween.Append(Platform::Tween::DoAnchorPosX(*rect, kDrift, kDriftDuration).SetEase(Platform::Tween::EEase::Linear));
    if (image != nullptr)
    {
        // Join starts the fade together with the drift. Two yoyo loops of 0.5 s take alpha from 0
        // to 1 and back in 1 s, exactly the drift's length, so the snap back happens while the
        // image is invisible.
        _tween.Join(Platform::UI::DoFade(*image, 1.0f, kFadeDuration).SetLoops(2, Platform::Tween::ELoopType::Yoyo));
    }
    _tween.AppendCallback([rect]() { rect->SetAnchoredPosition({0.0f, 0.0f}); });
    _tween.AppendInterval(Framework::RandomHelper::Range(kMinRest, kMaxRest));
    _tween.SetLoops(-1);
}

void Wave::Stop()
{
    _tween.Kill();
    // Teardown can run after the engine has gone, and then there is no scheduler to ask.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_delay);
    }
}

void Wave::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _waveTransform.Read(fields, "_waveTransform");
    _waveImage.Read(fields, "_waveImage");
}

} // namespace Screens::SpecialEvent
