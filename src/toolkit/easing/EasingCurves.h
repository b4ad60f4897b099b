#pragma once

namespace Toolkit {

/// The toolkit's easing equations in the (time, start, change, duration) form, in double
/// precision and without clamping the time (the tween engine's eases are normalised floats, so
/// they are not shared here). Curves are selected by number from assets.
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

    /// The value of `curve` at `time`; a curve number outside 0 to 40 answers 0. The duration must
    /// be positive.
    static double Evaluate(Curve curve, double time, double startingValue, double change, double duration);

    static double Linear(double t, double b, double c, double d);
    static double ExpoEaseOut(double t, double b, double c, double d);
    static double ExpoEaseIn(double t, double b, double c, double d);
    static double ExpoEaseInOut(double t, double b, double c, double d);
    static double ExpoEaseOutIn(double t, double b, double c, double d);
    static double CircEaseOut(double t, double b, double c, double d);
    static double CircEaseIn(double t, double b, double c, double d);
    static double CircEaseInOut(double t, double b, double c, double d);
    static double CircEaseOutIn(double t, double b, double c, double d);
    static double QuadEaseOut(double t, double b, double c, double d);
    static double QuadEaseIn(double t, double b, double c, double d);
    static double QuadEaseInOut(double t, double b, double c, double d);
    static double QuadEaseOutIn(double t, double b, double c, double d);
    static double SineEaseOut(double t, double b, double c, double d);
    static double SineEaseIn(double t, double b, double c, double d);
    static double SineEaseInOut(double t, double b, double c, double d);
    static double SineEaseOutIn(double t, double b, double c, double d);
    static double CubicEaseOut(double t, double b, double c, double d);
    static double CubicEaseIn(double t, double b, double c, double d);
    static double CubicEaseInOut(double t, double b, double c, double d);
    static double CubicEaseOutIn(double t, double b, double c, double d);
    static double QuartEaseOut(double t, double b, double c, double d);
    static double QuartEaseIn(double t, double b, double c, double d);
    static double QuartEaseInOut(double t, double b, double c, double d);
    static double QuartEaseOutIn(double t, double b, double c, double d);
    static double QuintEaseOut(double t, double b, double c, double d);
    static double QuintEaseIn(double t, double b, double c, double d);
    static double QuintEaseInOut(double t, double b, double c, double d);
    static double QuintEaseOutIn(double t, double b, double c, double d);
    static double ElasticEaseOut(double t, double b, double c, double d);
    static double ElasticEaseIn(double t, double b, double c, double d);
    static double ElasticEaseInOut(double t, double b, double c, double d);
    static double ElasticEaseOutIn(double t, double b, double c, double d);
    static double BounceEaseOut(double t, double b, double c, double d);
    static double BounceEaseIn(double t, double b, double c, double d);
    static double BounceEaseInOut(double t, double b, double c, double d);
    static double BounceEaseOutIn(double t, double b, double c, double d);
    static double BackEaseOut(double t, double b, double c, double d);
    static double BackEaseIn(double t, double b, double c, double d);
    static double BackEaseInOut(double t, double b, double c, double d);
    static double BackEaseOutIn(double t, double b, double c, double d);
};

} // namespace Toolkit
