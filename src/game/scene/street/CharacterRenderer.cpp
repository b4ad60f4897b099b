/*
 * Turns the pose of a skeleton animator into child sprites. `Awake` builds one object per part;
 * while the component is enabled, the render pipeline calls `Pose` before drawing, which copies
 * each part's place, rotation, scale and colour to its sprite. A figure out of sight is skipped,
 * judged by a reach that `Pose` itself measures from time to time. Facing is just a flag, so a
 * turn shows at the next pose.
 */
#include "game/scene/street/CharacterRenderer.h"

#include "platform/animation/AnimationComponents.h"
#include "platform/animation/SkeletonData.h"
#include "platform/app/Engine.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace Game {

using Platform::Animation::SkeletonAnimator;
using Platform::Render::SpriteRenderer;

namespace {
/// Parts of one figure stand this far apart in depth, by drawing order.
constexpr float kPartDepthStep = 0.001f;
/// Posed frames between two measures of how far the parts reach (a walk swings them a little).
constexpr uint64_t kMeasureEvery = 30;
} // namespace

CharacterRenderer::CharacterRenderer() = default;

void CharacterRenderer::OnEnable()
{
    // Posed only for a drawn frame: a frame nobody draws (a headless run) poses nobody.
    if (Platform::Render::RenderPipeline* pipeline = Platform::Render::RenderPipeline::Current())
    {
        _prepare = pipeline->AddPrepare([this]() { Pose(false); });
    }
}

void CharacterRenderer::OnDisable()
{
    // The callback holds a plain `this`, so the subscription must not outlast the enabled state.
    _prepare.Reset();
}

void CharacterRenderer::Awake()
{
    _animation = GetGameObject().GetComponent<SkeletonAnimator>();
    BuildParts();
}

// Fills `_parts` in the order of the skeleton's part list, the order in which `Pose` pairs them
// with the pose by index. Without an animator or its data the figure stays without parts.
void CharacterRenderer::BuildParts()
{
    SkeletonAnimator* animation = _animation.Get();
    if (animation == nullptr || animation->State().Data() == nullptr)
    {
        return;
    }
    Platform::Engine& engine = Platform::Engine::Current();
    for (const auto& part : animation->State().Data()->Parts())
    {
        Platform::GameObject& object = engine.CreateGameObject(part.name, GetGameObject().Scene());
        object.GetTransform().SetParent(&Transform(), false);
        auto& sprite = object.AddComponent<SpriteRenderer>();
        sprite.SetSprite(part.sprite);
        _parts.emplace_back(&sprite);
    }
    for (const auto& animationData : animation->State().Data()->Animations())
    {
        for (const auto& timeline : animationData.timelines)
        {
            // One sprite timeline in any animation is enough to turn this on for good; otherwise
            // `Pose` skips comparing sprites.
            _swapsSprites = _swapsSprites || timeline.property == Platform::Animation::EPartProperty::Sprite;
        }
    }
    // Forced, so the parts are placed and a first measure is tried before any frame is drawn.
    Pose(true);
}

void CharacterRenderer::Pose(bool always)
{
    SkeletonAnimator* animation = _animation.Get();
    if (animation == nullptr)
    {
        return;
    }
    // Once a frame however many cameras draw it.
    const uint64_t frame = Platform::Engine::Current().GetTime().FrameCount();
    if (!always && frame == _posedFrame)
    {
        return;
    }
    // Stored before the sight test, so a hidden figure is also tested just once a frame when
    // several cameras draw.
    _posedFrame = frame;
    // A walker on a floor scrolled out of view waits: its animation catches up when it is posed.
    if (!always && !InSight())
    {
        return;
    }
    const auto& pose = animation->State().Pose();
    // The art faces left, so facing right mirrors x, rotation and the sprite itself: a part at x
    // 0.3 turned by 10 degrees goes to -0.3 and -10.
    const float side = _facingRight ? -1.0f : 1.0f;
    for (size_t i = 0; i < _parts.size() && i < pose.size(); i++)
    {
        SpriteRenderer* sprite = _parts[i].Get();
        if (sprite == nullptr)
        {
            // A lost sprite keeps its slot; removing it would shift later parts onto the wrong
            // pose entries.
            continue;
        }
        const auto& part = pose[i];
        Platform::Transform& transform = sprite->GetTransform();
        transform.SetLocalPosition(
            {side * part.figurePosition.x, part.figurePosition.y, -kPartDepthStep * static_cast<float>(part.order)});
        transform.SetLocalRotation(side * part.figureRotation);
        transform.SetLocalScale({part.figureScale.x, part.figureScale.y, 1.0f});
        sprite->SetFlipX(_facingRight);
        sprite->SetColor(part.figureColor);
        // An empty key in the pose leaves the sprite as it is, and an equal one is not set again.
        if (_swapsSprites && !part.sprite.empty() && part.sprite != sprite->SpriteKey())
        {
            sprite->SetSprite(part.sprite);
        }
    }
    // After a measure on frame 100 the next comes with the first pose from frame 130 on. While the
    // reach is still 0, every pose tries again.
    if (always || _reach <= 0.0f || frame - _measuredFrame >= kMeasureEvery)
    {
        _measuredFrame = frame;
        MeasureReach();
    }
}

// Without a pipeline or a measured reach the answer is true: a figure not yet measured has to be
// posed, since `Pose` is what measures it.
bool CharacterRenderer::InSight() const
{
    const Platform::Render::RenderPipeline* pipeline = Platform::Render::RenderPipeline::Current();
    if (pipeline == nullptr || _reach <= 0.0f)
    {
        return true;
    }
    const Platform::Vector3 feet = Transform().Position();
    // Twice the reach leaves room for limbs that swing further than at the last measure. With feet
    // at (10, 0) and a reach of 1.5 the tested square starts at (7, -3) and is 6 wide and high.
    const float around = 2.0f * _reach;
    return pipeline->InSight({feet.x - around, feet.y - around, 2.0f * around, 2.0f * around});
}

// Takes the largest distance from the feet to any edge of any part's box, along x or y. A single
// box from -0.4 to 0.9 across and 0 to 1.6 in height, relative to the feet, gives 1.6. Parts
// without bounds are passed over; if none has bounds, the result is 0.
void CharacterRenderer::MeasureReach()
{
    const Platform::Vector3 feet = Transform().Position();
    float reach = 0.0f;
    for (const auto& part : _parts)
    {
        const SpriteRenderer* sprite = part.Get();
        if (sprite == nullptr)
        {
            continue;
        }
        if (const auto bounds = sprite->WorldBounds())
        {
            reach = std::max(
                {reach,
                 std::abs(bounds->x - feet.x),
                 std::abs(bounds->Right() - feet.x),
                 std::abs(bounds->y - feet.y),
                 std::abs(bounds->Bottom() - feet.y)});
        }
    }
    _reach = reach;
}

void CharacterRenderer::SetSpeed(float speed)
{
    if (SkeletonAnimator* animation = _animation.Get())
    {
        // A walking speed of 0.1 gives a time scale of 1.
        animation->State().SetTimeScale(speed * 10.0f);
    }
}

float CharacterRenderer::TimeScale() const
{
    SkeletonAnimator* animation = _animation.Get();
    return animation != nullptr ? animation->State().TimeScale() : 0.0f;
}

// The returned pointer refers to the name inside the animation's own data, so a caller that keeps
// it must copy the text.
const char* CharacterRenderer::Playing() const
{
    SkeletonAnimator* animation = _animation.Get();
    if (animation == nullptr)
    {
        return "";
    }
    const auto* entry = animation->State().Current(0);
    return entry != nullptr && entry->animation != nullptr ? entry->animation->name.c_str() : "";
}

void CharacterRenderer::SetScale(Platform::Vector3 scale)
{
    Transform().SetLocalScale(scale);
}

// All parts get the same order; within the figure they differ only by the small z steps set in
// `Pose`.
void CharacterRenderer::SetSortingLayer(int32_t sortingLayerId, int sortingOrderInLayer)
{
    for (const auto& part : _parts)
    {
        if (SpriteRenderer* sprite = part.Get())
        {
            sprite->SetSortingLayerId(sortingLayerId);
            sprite->SetSortingOrder(sortingOrderInLayer);
        }
    }
}

void CharacterRenderer::SetSortingLayer(int32_t sortingLayerId)
{
    for (const auto& part : _parts)
    {
        if (SpriteRenderer* sprite = part.Get())
        {
            sprite->SetSortingLayerId(sortingLayerId);
        }
    }
}

void CharacterRenderer::Idle()
{
    if (SkeletonAnimator* animation = _animation.Get())
    {
        animation->State().SetAnimation(0, "idle", true);
    }
}

void CharacterRenderer::WalkToLeft()
{
    LookAtLeft();
    if (SkeletonAnimator* animation = _animation.Get())
    {
        animation->State().SetAnimation(0, "walking", true);
    }
}

void CharacterRenderer::WalkToRight()
{
    LookAtRight();
    if (SkeletonAnimator* animation = _animation.Get())
    {
        animation->State().SetAnimation(0, "walking", true);
    }
}

} // namespace Game
