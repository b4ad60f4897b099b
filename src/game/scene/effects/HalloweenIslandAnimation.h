#pragma once

#include "platform/scene/Component.h"
#include "platform/time/Scheduler.h"

#include <string>
#include <vector>

namespace Game {

/// The island decoration: every `_checkStartAnimationTime` seconds while it is on, each of its
/// figure's animations whose track is idle starts once with a chance of `_startAnimationChance`.
/// Fields: "_startAnimationChance", "_checkStartAnimationTime" (0: no random starts). Main thread
/// only.
class HalloweenIslandAnimation final : public Platform::Component
{
public:
    const std::vector<std::string>& Animations() const { return _animations; }

    /// One round of random starts.
    void CheckStartAnimations();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float _startAnimationChance = 0.0f;
    float _checkStartAnimationTime = 0.0f;
    std::vector<std::string> _animations;
    Platform::ScheduleHandle _check;
};

} // namespace Game
