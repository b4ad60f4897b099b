#pragma once

#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"
#include "toolkit/behaviours/Behaviours.h"

namespace Game {

/// The pulsing chest of the fishing game: placed on a sorting layer, mirrored at random, and
/// breathing (scale to 1.2 x 0.9 and back every 0.6 s) until stopped. Main thread only.
class ChestRenderer final : public Toolkit::WorldBehaviour
{
public:
    static constexpr double kPulseDuration = 0.6;

    void Init(int32_t sortingLayerId, int orderInLayer, Platform::Render::EMaskInteraction maskInteraction);
    /// Ends the pulse and puts the chest back at its place (the scale stays as the pulse left it).
    void Stop();

    bool IsMirrored() const { return _mirrored; }

private:
    Platform::Tween::Tween _animTween;
    bool _mirrored = false;
};

} // namespace Game
