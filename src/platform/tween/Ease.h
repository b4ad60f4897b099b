#pragma once

#include <optional>
#include <string_view>

namespace Platform::Tween {

/// The easing curves of the tween engine. Stored values (animation data) use the names, not the
/// numbers; `ParseEase` reads them.
enum class EEase : int
{
    Unset = 0,
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
    /// The flashes go back and forth between start and end: the overshoot parameter is the
    /// number of passes (at least 1, whole passes only), so an odd count ends at the end value
    /// and an even one back at the start. Each pass is linear (Flash), or eased in, out, or in
    /// and out quadratically.
    Flash = 32,
    InFlash = 33,
    OutFlash = 34,
    InOutFlash = 35,
};

/// The ease a tween gets when none is set.
inline constexpr EEase kDefaultEase = EEase::OutQuad;
/// The overshoot of the back eases (and the amplitude of the elastic ones) when none is set.
inline constexpr float kDefaultOvershoot = 1.70158f;

/// Eased progress at `time` of `duration`: 0 at the start and 1 at the end (back and elastic
/// eases overshoot in between). `overshootOrAmplitude` is the back eases' overshoot, the elastic
/// eases' amplitude (the default overshoot gives the classic amplitude 1) and the flash eases' pass count; `period` is
/// the elastic period in seconds (0 picks 0.3 of the duration, 0.45 for in-out). A duration of 0 or less answers 1;
/// `Unset` evaluates as the default ease.
float Evaluate(
    EEase ease, float time, float duration, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);

/// The curves themselves: eased progress at the fraction `t` of `duration` (seconds, for the
/// elastic period), in double precision and without clamping `t`, so a periodic curve such as
/// the sines keeps going past 1. Exact at 0 and 1. The tween engine and the toolkit's curves both
/// read this one table.
double EaseProgress(
    EEase ease, double t, double duration = 1.0, double overshootOrAmplitude = kDefaultOvershoot, double period = 0.0);

/// "OutBack" -> EEase::OutBack; nothing for an unknown name.
std::optional<EEase> ParseEase(std::string_view name);
std::string_view EaseName(EEase ease);

} // namespace Platform::Tween
