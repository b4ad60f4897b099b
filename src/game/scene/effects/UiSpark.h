#pragma once

#include "platform/scene/ComponentRef.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "toolkit/behaviours/Behaviours.h"

namespace Game {

/// A sparkle on an interface image: flashes while the object is on, sleeping 0.5 to 3 s between
/// flashes. Fields: "_minScale" (0.5), "_maxScale" (1), "_rotation" (-90), "_minSleepDuration"
/// (0.5), "_maxSleepDuration" (3), "_image" (the sparkle image's object). Main thread only.
class UiSpark final : public Toolkit::UiBehaviour
{
public:
    static constexpr double kFlashStep = 0.15;

    void Play();
    /// No further flash; with `forceHide` a running flash ends at once and the image hides.
    void Stop(bool forceHide);

    bool IsPlaying() const { return _playing; }

    bool IsFlashing() const { return _sequenceTweener.IsActive(); }

    void SetImage(Platform::UI::Image* image) { _image = image; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnEnable() override { Play(); }

    void OnDisable() override { Stop(true); }

private:
    void Sleep();
    void Flash();

    float _minScale = 0.5f;
    float _maxScale = 1.0f;
    float _rotation = -90.0f;
    float _minSleepDuration = 0.5f;
    float _maxSleepDuration = 3.0f;
    Platform::ComponentRef<Platform::UI::Image> _image;
    Platform::Tween::Sequence _sequenceTweener;
    Platform::ScheduleHandle _sleepCoroutine;
    bool _playing = false;
};

} // namespace Game
