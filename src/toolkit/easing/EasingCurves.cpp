#include "toolkit/easing/EasingCurves.h"

#include "platform/tween/Ease.h"

#include <array>

namespace Toolkit {

namespace {

using Platform::Tween::EEase;

/// A curve of the toolkit: one ease of the table, or an out ease followed by an in ease.
struct Shape
{
    EEase first;
    EEase second = EEase::Unset;
};

/// Four curves a family, in the stored order: out, in, in-out, out-in.
constexpr std::array<Shape, 41> kShapes = {{
    {EEase::Linear},
    {EEase::OutExpo},
    {EEase::InExpo},
    {EEase::InOutExpo},
    {EEase::OutExpo, EEase::InExpo},
    {EEase::OutCirc},
    {EEase::InCirc},
    {EEase::InOutCirc},
    {EEase::OutCirc, EEase::InCirc},
    {EEase::OutQuad},
    {EEase::InQuad},
    {EEase::InOutQuad},
    {EEase::OutQuad, EEase::InQuad},
    {EEase::OutSine},
    {EEase::InSine},
    {EEase::InOutSine},
    {EEase::OutSine, EEase::InSine},
    {EEase::OutCubic},
    {EEase::InCubic},
    {EEase::InOutCubic},
    {EEase::OutCubic, EEase::InCubic},
    {EEase::OutQuart},
    {EEase::InQuart},
    {EEase::InOutQuart},
    {EEase::OutQuart, EEase::InQuart},
    {EEase::OutQuint},
    {EEase::InQuint},
    {EEase::InOutQuint},
    {EEase::OutQuint, EEase::InQuint},
    {EEase::OutElastic},
    {EEase::InElastic},
    {EEase::InOutElastic},
    {EEase::OutElastic, EEase::InElastic},
    {EEase::OutBounce},
    {EEase::InBounce},
    {EEase::InOutBounce},
    {EEase::OutBounce, EEase::InBounce},
    {EEase::OutBack},
    {EEase::InBack},
    {EEase::InOutBack},
    {EEase::OutBack, EEase::InBack},
}};

} // namespace

double EasingCurves::Evaluate(Curve curve, double time, double startingValue, double change, double duration)
{
    const auto index = static_cast<int>(curve);
    if (index < 0 || index >= static_cast<int>(kShapes.size()))
    {
        return 0.0;
    }
    const Shape& shape = kShapes[static_cast<size_t>(index)];
    const double t = time / duration;
    if (shape.second == EEase::Unset)
    {
        return startingValue + change * Platform::Tween::EaseProgress(shape.first, t, duration);
    }
    // Each half runs its curve over the whole duration, at twice the speed.
    if (t < 0.5)
    {
        return startingValue + change / 2.0 * Platform::Tween::EaseProgress(shape.first, t * 2.0, duration);
    }
    return startingValue + change / 2.0
        + change / 2.0 * Platform::Tween::EaseProgress(shape.second, t * 2.0 - 1.0, duration);
}

} // namespace Toolkit
