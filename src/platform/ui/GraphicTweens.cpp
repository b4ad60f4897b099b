/*
 * Builds colour and alpha tweens on the engine of the graphic's host, each reading and writing the
 * graphic through a pair of callbacks.
 */
#include "platform/ui/GraphicTweens.h"

#include "platform/scene/IComponentHost.h"
#include "platform/ui/Graphic.h"

namespace Platform::UI {

Tween::Tween DoColor(Graphic& graphic, Render::Color end, double duration)
{
    // The callbacks outlive this call, so they hold a Ref and test it at each use; once the
    // graphic is gone, reads give white and writes do nothing.
    Ref<Graphic> target(&graphic);
    return graphic.Host().GetTweens().To<Render::Color>(
        &graphic,
        [target]() { return target ? target->Color() : Render::Color::White(); },
        [target](Render::Color value) {
            if (Graphic* alive = target.Get())
            {
                alive->SetColor(value);
            }
        },
        end,
        duration);
}

Tween::Tween DoFade(Graphic& graphic, float end, double duration)
{
    Ref<Graphic> target(&graphic);
    return graphic.Host().GetTweens().To<float>(
        &graphic,
        [target]() { return target ? target->Alpha() : 1.0f; },
        [target](float value) {
            if (Graphic* alive = target.Get())
            {
                alive->SetAlpha(value);
            }
        },
        end,
        duration);
}

} // namespace Platform::UI
