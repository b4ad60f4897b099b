/*
 * Starts a skeleton's animations at random, each on a track of its own. Awake stores the animation
 * names, and a name's place in that list is also its track number. While the component is enabled,
 * a repeating timer calls CheckStartAnimations, which rolls once for every idle track.
 */
#include "game/scene/effects/HalloweenIslandAnimation.h"

#include "framework/log/Log.h"
#include "framework/rewards/RandomHelper.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"

#include <cmath>

namespace Game {

void HalloweenIslandAnimation::Awake()
{
    _animations.clear();
    auto* animator = GetGameObject().GetComponent<Platform::Animation::SkeletonAnimator>();
    if (animator == nullptr || animator->State().Data() == nullptr)
    {
        return;
    }
    // Clears whatever was set to play before, so the tracks start out idle.
    animator->State().ClearTracks();
    for (const auto& animation : animator->State().Data()->Animations())
    {
        _animations.push_back(animation.name);
    }
}

void HalloweenIslandAnimation::OnEnable()
{
    if (_checkStartAnimationTime > 0.0f)
    {
        _check = Platform::Engine::Current().GetScheduler().Every(
            _checkStartAnimationTime, [this]() { CheckStartAnimations(); }, &GetGameObject());
    }
}

void HalloweenIslandAnimation::OnDisable()
{
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_check);
    }
}

void HalloweenIslandAnimation::CheckStartAnimations()
{
    auto* animator = GetGameObject().GetComponent<Platform::Animation::SkeletonAnimator>();
    if (animator == nullptr)
    {
        return;
    }
    auto& state = animator->State();
    // Names past the track limit have no track and are not started here.
    const int tracks = std::min(static_cast<int>(_animations.size()), Platform::Animation::AnimationState::kMaxTracks);
    for (int i = 0; i < tracks; i++)
    {
        const auto* entry = state.Current(i);
        // Idle means an empty track or a finished animation that does not loop; a looping one
        // keeps its track busy.
        const bool idle = entry == nullptr || entry->animation == nullptr || (entry->complete && !entry->loop);
        // A busy track takes no roll. With a chance of 0.25, a roll of 0.1 starts the animation
        // and 0.6 leaves it for the next round.
        if (idle && Framework::RandomHelper::Range(0.0f, 1.0f) < _startAnimationChance
            && state.SetAnimation(i, _animations[static_cast<size_t>(i)], false))
        {
            Framework::Log::Notice("HalloweenIslandAnimation", _animations[static_cast<size_t>(i)] + " played");
        }
    }
}

void HalloweenIslandAnimation::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_startAnimationChance", _startAnimationChance);
    fields.Read("_checkStartAnimationTime", _checkStartAnimationTime);
    // NaN passes a plain `< 0` test, hence the isfinite check. The fallback of 0 keeps OnEnable
    // from setting a timer.
    if (!std::isfinite(_checkStartAnimationTime) || _checkStartAnimationTime < 0.0f)
    {
        fields.Error("_checkStartAnimationTime out of range");
        _checkStartAnimationTime = 0.0f;
    }
}

} // namespace Game
