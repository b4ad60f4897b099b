#pragma once

#include "engagement/interactiveelements/DynamicInteractiveElement.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

#include <string>

namespace Game {

/// The bonus balloon: it rises from the foot of the scene, swaying from side to side, and pays
/// when tapped; one that nobody taps is gone once above height 12. Fields (besides the element's):
/// "_zigZagDuration" (1 s), "_zigZagCurve" (an ease name, InOutSine), "_graphicWidth" (world units).
class Balloon final : public Engagement::DynamicInteractiveElements::DynamicInteractiveElement
{
public:
    static constexpr float kRiseSpeed = 0.2f;
    static constexpr float kRemovalHeight = 12.0f;
    static constexpr float kTilt = 10.0f;
    static constexpr double kSwingDelay = 0.2;
    static constexpr float kDepth = -5.0f;

    void SetMovement() override;
    void Explode(bool popup) override;
    void Dispose() override;
    void ShowRewardEffectAndKill() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    bool IsRising() const;

    /// The reward text last shown (tests, analytics).
    const std::string& ShownReward() const { return _shownReward; }

    void SetGraphicWidth(float width) { _graphicWidth = width; }

private:
    float _zigZagDuration = 1.0f;
    Platform::Tween::EEase _zigZagCurve = Platform::Tween::EEase::InOutSine;
    float _graphicWidth = 0.3f;
    Platform::ScheduleHandle _movement;
    Platform::Tween::Tween _zigzagCoroutine;
    Platform::Vector3 _tapped{};
    std::string _shownReward;
};

} // namespace Game
