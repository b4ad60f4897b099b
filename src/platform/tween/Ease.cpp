#include "platform/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Platform::Tween {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2.0f;

float BounceOut(float t)
{
    if (t < 1.0f / 2.75f)
    {
        return 7.5625f * t * t;
    }
    if (t < 2.0f / 2.75f)
    {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f)
    {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float Quad(EEase shape, float t)
{
    switch (shape)
    {
        case EEase::InFlash:
            return t * t;
        case EEase::OutFlash:
            return -t * (t - 2.0f);
        case EEase::InOutFlash:
            return t < 0.5f ? 2.0f * t * t : -2.0f * t * t + 4.0f * t - 1.0f;
        default:
            return t;
    }
}

float FlashEase(EEase ease, float t, float passes)
{
    const int count = std::max(1, static_cast<int>(passes));
    const float scaled = t * static_cast<float>(count);
    int pass = static_cast<int>(std::floor(scaled));
    if (pass >= count)
    {
        pass = count - 1;
    }
    const float within = scaled - static_cast<float>(pass);
    const float shaped = Quad(ease, within);
    // Even passes (0-based) go towards the end value, odd ones come back.
    return pass % 2 == 0 ? shaped : 1.0f - shaped;
}

float ElasticIn(float t, float duration, float amplitude, float period)
{
    if (t <= 0.0f)
    {
        return 0.0f;
    }
    if (t >= 1.0f)
    {
        return 1.0f;
    }
    if (period <= 0.0f)
    {
        period = duration * 0.3f;
    }
    float s = 0.0f;
    if (amplitude < 1.0f)
    {
        amplitude = 1.0f;
        s = period / 4.0f;
    }
    else
    {
        s = period / (2.0f * kPi) * std::asin(1.0f / amplitude);
    }
    const float shifted = t - 1.0f;
    return -(amplitude * std::pow(2.0f, 10.0f * shifted) * std::sin((shifted * duration - s) * (2.0f * kPi) / period));
}

float ElasticOut(float t, float duration, float amplitude, float period)
{
    if (t <= 0.0f)
    {
        return 0.0f;
    }
    if (t >= 1.0f)
    {
        return 1.0f;
    }
    if (period <= 0.0f)
    {
        period = duration * 0.3f;
    }
    float s = 0.0f;
    if (amplitude < 1.0f)
    {
        amplitude = 1.0f;
        s = period / 4.0f;
    }
    else
    {
        s = period / (2.0f * kPi) * std::asin(1.0f / amplitude);
    }
    return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t * duration - s) * (2.0f * kPi) / period) + 1.0f;
}

float ElasticInOut(float t, float duration, float amplitude, float period)
{
    if (t <= 0.0f)
    {
        return 0.0f;
    }
    if (t >= 1.0f)
    {
        return 1.0f;
    }
    if (period <= 0.0f)
    {
        period = duration * (0.3f * 1.5f);
    }
    float s = 0.0f;
    if (amplitude < 1.0f)
    {
        amplitude = 1.0f;
        s = period / 4.0f;
    }
    else
    {
        s = period / (2.0f * kPi) * std::asin(1.0f / amplitude);
    }
    const float doubled = t * 2.0f - 1.0f;
    const float wave = std::sin((doubled * duration - s) * (2.0f * kPi) / period);
    if (doubled < 0.0f)
    {
        return -0.5f * (amplitude * std::pow(2.0f, 10.0f * doubled) * wave);
    }
    return amplitude * std::pow(2.0f, -10.0f * doubled) * wave * 0.5f + 1.0f;
}

constexpr std::array<std::string_view, 36> kNames = {
    "Unset",      "Linear",       "InSine",     "OutSine",   "InOutSine", "InQuad",     "OutQuad",   "InOutQuad",
    "InCubic",    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",
    "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc", "InElastic",
    "OutElastic", "InOutElastic", "InBack",     "OutBack",   "InOutBack", "InBounce",   "OutBounce", "InOutBounce",
    "Flash",      "InFlash",      "OutFlash",   "InOutFlash"};

} // namespace

float Evaluate(EEase ease, float time, float duration, float overshootOrAmplitude, float period)
{
    if (duration <= 0.0f)
    {
        return 1.0f;
    }
    const float t = std::clamp(time / duration, 0.0f, 1.0f);
    const float s = overshootOrAmplitude;
    // Left at the back eases' default, the elastic eases ring with the classic amplitude of 1.
    const float amplitude = s == kDefaultOvershoot ? 1.0f : s;
    switch (ease == EEase::Unset ? kDefaultEase : ease)
    {
        case EEase::Linear:
            return t;
        case EEase::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case EEase::OutSine:
            return std::sin(t * kHalfPi);
        case EEase::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case EEase::InQuad:
            return t * t;
        case EEase::OutQuad:
            return -t * (t - 2.0f);
        case EEase::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : -2.0f * t * t + 4.0f * t - 1.0f;
        case EEase::InCubic:
            return t * t * t;
        case EEase::OutCubic:
        {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case EEase::InOutCubic:
        {
            if (t < 0.5f)
            {
                return 4.0f * t * t * t;
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case EEase::InQuart:
            return t * t * t * t;
        case EEase::OutQuart:
        {
            const float u = t - 1.0f;
            return -(u * u * u * u - 1.0f);
        }
        case EEase::InOutQuart:
        {
            if (t < 0.5f)
            {
                return 8.0f * t * t * t * t;
            }
            const float u = 2.0f * t - 2.0f;
            return -0.5f * (u * u * u * u - 2.0f);
        }
        case EEase::InQuint:
            return t * t * t * t * t;
        case EEase::OutQuint:
        {
            const float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case EEase::InOutQuint:
        {
            if (t < 0.5f)
            {
                return 16.0f * t * t * t * t * t;
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * u * u * u + 2.0f);
        }
        case EEase::InExpo:
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case EEase::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case EEase::InOutExpo:
        {
            if (t <= 0.0f || t >= 1.0f)
            {
                return t <= 0.0f ? 0.0f : 1.0f;
            }
            if (t < 0.5f)
            {
                return 0.5f * std::pow(2.0f, 10.0f * (2.0f * t - 1.0f));
            }
            return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (2.0f * t - 1.0f)));
        }
        case EEase::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case EEase::OutCirc:
        {
            const float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case EEase::InOutCirc:
        {
            if (t < 0.5f)
            {
                return -0.5f * (std::sqrt(1.0f - 4.0f * t * t) - 1.0f);
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case EEase::InElastic:
            return ElasticIn(t, duration, amplitude, period);
        case EEase::OutElastic:
            return ElasticOut(t, duration, amplitude, period);
        case EEase::InOutElastic:
            return ElasticInOut(t, duration, amplitude, period);
        case EEase::InBack:
            return t * t * ((s + 1.0f) * t - s);
        case EEase::OutBack:
        {
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case EEase::InOutBack:
        {
            const float k = s * 1.525f;
            if (t < 0.5f)
            {
                const float u = 2.0f * t;
                return 0.5f * (u * u * ((k + 1.0f) * u - k));
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
        }
        case EEase::InBounce:
            return 1.0f - BounceOut(1.0f - t);
        case EEase::OutBounce:
            return BounceOut(t);
        case EEase::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - BounceOut(1.0f - 2.0f * t)) : 0.5f * BounceOut(2.0f * t - 1.0f) + 0.5f;
        case EEase::Flash:
        case EEase::InFlash:
        case EEase::OutFlash:
        case EEase::InOutFlash:
            return FlashEase(ease, t, s);
        case EEase::Unset:
            break;
    }
    return t;
}

std::optional<EEase> ParseEase(std::string_view name)
{
    for (size_t i = 0; i < kNames.size(); i++)
    {
        if (kNames[i] == name)
        {
            return static_cast<EEase>(i);
        }
    }
    return std::nullopt;
}

std::string_view EaseName(EEase ease)
{
    const auto index = static_cast<size_t>(ease);
    return index < kNames.size() ? kNames[index] : std::string_view("Unset");
}

} // namespace Platform::Tween
