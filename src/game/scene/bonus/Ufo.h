#pragma once

#include "engagement/interactiveelements/DynamicInteractiveElement.h"
#include "platform/render/Color.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

#include <string>
#include <vector>

namespace Platform::Render {
class SpriteRenderer;
}

namespace Game {

/// The bonus UFO: it flies across the sky bobbing up and down with its lights chasing, and pays
/// when tapped; one that nobody taps leaves at the far side. Fields (besides the element's):
/// "_originPosition" ([lowest, highest] start height), "_flyDuration" (10 s), "_flyCurve" (Linear),
/// "_flyLoops" (1), "_zigZagDuration" (1 s), "_zigZagAmplitude" (0.2), "_zigZagCurve" (InOutSine),
/// "_graphicWidth", "_lightsColor" (#RRGGBB[AA]); its lights are the sprites under its renderer
/// whose object names start with "Light".
class Ufo final : public Engagement::DynamicInteractiveElements::DynamicInteractiveElement
{
public:
    static constexpr float kDepth = -5.0f;

    void SetMovement() override;
    void Explode(bool popup) override;
    void Dispose() override;
    void ShowRewardEffectAndKill() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    bool IsFlying() const { return _moveTweener.IsActive(); }

    bool FacesRight() const { return _facingRight; }

    const std::string& ShownReward() const { return _shownReward; }

    void SetFlight(float duration, int loops)
    {
        _flyDuration = duration;
        _flyLoops = loops;
    }

protected:
    void Awake() override;

private:
    void Turn();
    void StartLights();

    Platform::Vector2 _originPosition{1.0f, 6.0f};
    float _flyDuration = 10.0f;
    Platform::Tween::EEase _flyCurve = Platform::Tween::EEase::Linear;
    int _flyLoops = 1;
    float _zigZagDuration = 1.0f;
    float _zigZagAmplitude = 0.2f;
    Platform::Tween::EEase _zigZagCurve = Platform::Tween::EEase::InOutSine;
    float _graphicWidth = 0.45f;
    std::vector<Platform::Ref<Platform::Render::SpriteRenderer>> _lights;
    Platform::Render::Color _lightsColor = Platform::Render::Color::White();
    Platform::Tween::Tween _moveTweener;
    Platform::Tween::Tween _bobTweener;
    Platform::Tween::Sequence _lightsTweener;
    float _xOffset = 0.0f;
    bool _facingRight = false;
    Platform::Vector3 _tapped{};
    std::string _shownReward;
};

} // namespace Game
