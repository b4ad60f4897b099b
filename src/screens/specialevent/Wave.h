#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"

namespace Platform::UI {
class Image;
}

namespace Screens::SpecialEvent {

/// A decorative wave: each time its object comes on it waits a random 0 to 3 s, then drifts 20
/// units left over 1 s while fading in and out (0.5 s each way), snaps back and rests 1 to 3 s
/// (drawn once), for as long as the object stays on. Fields: "_waveTransform" (the moving object;
/// the wave's own when absent), "_waveImage" (the faded image's object). Main thread only.
class Wave final : public Platform::Component
{
public:
    static constexpr float kDrift = -20.0f;
    static constexpr double kDriftDuration = 1.0;
    static constexpr double kFadeDuration = 0.5;
    static constexpr float kMaxStartDelay = 3.0f;
    static constexpr float kMinRest = 1.0f;
    static constexpr float kMaxRest = 3.0f;

    bool IsMoving() const { return _tween.IsActive(); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnEnable() override;

    void OnDisable() override { Stop(); }

    void OnDestroy() override { Stop(); }

private:
    void Play();
    void Stop();

    Platform::ComponentRef<Platform::Transform> _waveTransform;
    Platform::ComponentRef<Platform::UI::Image> _waveImage;
    Platform::Tween::Sequence _tween;
    Platform::ScheduleHandle _delay;
};

} // namespace Screens::SpecialEvent
