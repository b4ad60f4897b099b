#pragma once

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"
#include "toolkit/behaviours/Behaviours.h"

#include <functional>

namespace Game {

/// One flying coin: it pops sideways out of where the money was earned and falls into a HUD
/// counter, 1.05 s in all. Fields: "_startMinScale" (0.5), "_startMaxScale" (1), "_minEndOffset"
/// and "_maxEndOffset" ([x, y]: x the range of the sideways jump, y of the jump height),
/// "_minTotalRotation" (90), "_maxTotalRotation" (720). Main thread only.
class CurrencyExplossionEffect final : public Toolkit::WorldBehaviour
{
public:
    static constexpr double kJumpDuration = 0.45;
    static constexpr double kFallDuration = 0.6;

    /// Flies to `destiny` (a local position under the coin's parent); `onComplete` runs once when
    /// the coin lands (never when the coin is destroyed first).
    void Play(Platform::Vector3 destiny, std::function<void()> onComplete);

    void Deserialize(const Platform::FieldReader& fields) override;

    void SetEndOffsets(Platform::Vector2 min, Platform::Vector2 max)
    {
        _minEndOffset = min;
        _maxEndOffset = max;
    }

protected:
    void OnEnable() override;

private:
    Platform::Render::SpriteRenderer* Renderer();

    float _startMinScale = 0.5f;
    float _startMaxScale = 1.0f;
    Platform::Vector2 _minEndOffset;
    Platform::Vector2 _maxEndOffset;
    float _minTotalRotation = 90.0f;
    float _maxTotalRotation = 720.0f;
    Platform::Ref<Platform::Render::SpriteRenderer> _renderer;
};

} // namespace Game
