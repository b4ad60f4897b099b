#pragma once

#include "platform/render/Color.h"
#include "platform/tween/TweenEngine.h"

namespace Platform::Tween {

/// Colours tween channel by channel, alpha included.
template <>
struct TweenValue<Render::Color>
{
    static Render::Color Add(const Render::Color& a, const Render::Color& b)
    {
        return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
    }

    static Render::Color Sub(const Render::Color& a, const Render::Color& b)
    {
        return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
    }

    static Render::Color Scale(const Render::Color& a, float k) { return {a.r * k, a.g * k, a.b * k, a.a * k}; }
};

} // namespace Platform::Tween

namespace Platform::UI {

class Graphic;

/// Tweens a graphic's colour (alpha included) from its colour when the tween starts; tied to
/// the graphic, on the current tween engine.
Tween::Tween DoColor(Graphic& graphic, Render::Color end, double duration);
/// Tweens only the alpha of a graphic's colour.
Tween::Tween DoFade(Graphic& graphic, float end, double duration);

} // namespace Platform::UI
