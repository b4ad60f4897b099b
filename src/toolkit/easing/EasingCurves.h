#pragma once

namespace Toolkit {

/// The toolkit's easing curves in the (time, start, change, duration) form, in double precision
/// and without clamping the time. Curves are selected by number from assets.
class EasingCurves final
{
public:
    enum class Curve : int
    {
        Linear = 0,
        ExpoEaseOut = 1,
        ExpoEaseIn = 2,
        ExpoEaseInOut = 3,
        ExpoEaseOutIn = 4,
        CircEaseOut = 5,
        CircEaseIn = 6,
        CircEaseInOut = 7,
        CircEaseOutIn = 8,
        QuadEaseOut = 9,
        QuadEaseIn = 10,
        QuadEaseInOut = 11,
        QuadEaseOutIn = 12,
        SineEaseOut = 13,
        SineEaseIn = 14,
        SineEaseInOut = 15,
        SineEaseOutIn = 16,
        CubicEaseOut = 17,
        CubicEaseIn = 18,
        CubicEaseInOut = 19,
        CubicEaseOutIn = 20,
        QuartEaseOut = 21,
        QuartEaseIn = 22,
        QuartEaseInOut = 23,
        QuartEaseOutIn = 24,
        QuintEaseOut = 25,
        QuintEaseIn = 26,
        QuintEaseInOut = 27,
        QuintEaseOutIn = 28,
        ElasticEaseOut = 29,
        ElasticEaseIn = 30,
        ElasticEaseInOut = 31,
        ElasticEaseOutIn = 32,
        BounceEaseOut = 33,
        BounceEaseIn = 34,
        BounceEaseInOut = 35,
        BounceEaseOutIn = 36,
        BackEaseOut = 37,
        BackEaseIn = 38,
        BackEaseInOut = 39,
        BackEaseOutIn = 40,
    };

    EasingCurves() = delete;

    /// The value of `curve` at `time`: `startingValue` plus `change` times the curve's progress,
    /// read from the tween engine's table without clamping the time; the "out-in" curves run the
    /// out form over the first half of the change and the in form over the rest. A curve number
    /// outside 0 to 40 answers 0. The duration must be positive.
    static double Evaluate(Curve curve, double time, double startingValue, double change, double duration);
};

} // namespace Toolkit
