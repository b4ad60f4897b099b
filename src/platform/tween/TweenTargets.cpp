#include "platform/tween/TweenTargets.h"

#include "platform/scene/IComponentHost.h"
#include "platform/tween/TweenEngine.h"

#include <cmath>

namespace Platform::Tween {

namespace {

/// The tweens of the engine running the tweened object.
TweenEngine& Tweens(const Component& target)
{
    return target.Host().GetTweens();
}

template <typename T>
Tween Handle(const std::shared_ptr<Detail::Tweener<T>>& node)
{
    return Tween(std::weak_ptr<Detail::Node>(node));
}

} // namespace

float JumpHeight(float t, float power, int jumps)
{
    if (jumps < 1)
    {
        jumps = 1;
    }
    const float scaled = t * static_cast<float>(jumps);
    const float within = scaled - std::floor(scaled);
    if (t >= 1.0f)
    {
        return 0.0f;
    }
    return power * 4.0f * within * (1.0f - within);
}

Tween DoMove(Transform& transform, Vector3 end, double duration)
{
    Transform* target = &transform;
    return Tweens(transform).To<Vector3>(
        target,
        [target]() { return target->Position(); },
        [target](Vector3 v) { target->SetPosition(v); },
        end,
        duration);
}

Tween DoLocalMove(Transform& transform, Vector3 end, double duration)
{
    Transform* target = &transform;
    return Tweens(transform).To<Vector3>(
        target,
        [target]() { return target->LocalPosition(); },
        [target](Vector3 v) { target->SetLocalPosition(v); },
        end,
        duration);
}

Tween DoLocalMoveX(Transform& transform, float end, double duration)
{
    Transform* target = &transform;
    return Tweens(transform).To<float>(
        target,
        [target]() { return target->LocalPosition().x; },
        [target](float x) {
            Vector3 p = target->LocalPosition();
            p.x = x;
            target->SetLocalPosition(p);
        },
        end,
        duration);
}

Tween DoLocalMoveY(Transform& transform, float end, double duration)
{
    Transform* target = &transform;
    return Tweens(transform).To<float>(
        target,
        [target]() { return target->LocalPosition().y; },
        [target](float y) {
            Vector3 p = target->LocalPosition();
            p.y = y;
            target->SetLocalPosition(p);
        },
        end,
        duration);
}

Tween DoJump(Transform& transform, Vector3 end, float power, int jumps, double duration)
{
    Transform* target = &transform;
    auto node = Tweens(transform).MakeTweener<Vector3>(
        target,
        [target]() { return target->Position(); },
        [target](Vector3 v) { target->SetPosition(v); },
        end,
        duration);
    node->SetOffset([power, jumps](float t) { return Vector3{0.0f, JumpHeight(t, power, jumps), 0.0f}; });
    return Handle(node);
}

Tween DoLocalJump(Transform& transform, Vector3 end, float power, int jumps, double duration)
{
    Transform* target = &transform;
    auto node = Tweens(transform).MakeTweener<Vector3>(
        target,
        [target]() { return target->LocalPosition(); },
        [target](Vector3 v) { target->SetLocalPosition(v); },
        end,
        duration);
    node->SetOffset([power, jumps](float t) { return Vector3{0.0f, JumpHeight(t, power, jumps), 0.0f}; });
    return Handle(node);
}

Tween DoScale(Transform& transform, Vector3 end, double duration)
{
    Transform* target = &transform;
    return Tweens(transform).To<Vector3>(
        target,
        [target]() { return target->LocalScale(); },
        [target](Vector3 v) { target->SetLocalScale(v); },
        end,
        duration);
}

Tween DoScale(Transform& transform, float end, double duration)
{
    return DoScale(transform, Vector3{end, end, end}, duration);
}

Tween DoRotate(Transform& transform, float degrees, double duration, ERotateMode mode)
{
    Transform* target = &transform;
    auto node = Tweens(transform).MakeTweener<float>(
        target,
        [target]() { return target->LocalRotation(); },
        [target](float r) { target->SetLocalRotation(r); },
        degrees,
        duration);
    if (mode == ERotateMode::Shortest)
    {
        node->SetStartupHook([](float& start, float& finish) {
            float change = std::fmod(finish - start, 360.0f);
            if (change > 180.0f)
            {
                change -= 360.0f;
            }
            else if (change < -180.0f)
            {
                change += 360.0f;
            }
            finish = start + change;
        });
    }
    return Handle(node);
}

Tween DoAnchorPos(RectTransform& rect, Vector2 end, double duration)
{
    RectTransform* target = &rect;
    return Tweens(rect).To<Vector2>(
        target,
        [target]() { return target->AnchoredPosition(); },
        [target](Vector2 v) { target->SetAnchoredPosition(v); },
        end,
        duration);
}

Tween DoAnchorPosX(RectTransform& rect, float end, double duration)
{
    RectTransform* target = &rect;
    return Tweens(rect).To<float>(
        target,
        [target]() { return target->AnchoredPosition().x; },
        [target](float x) {
            target->SetAnchoredPosition({x, target->AnchoredPosition().y});
        },
        end,
        duration);
}

Tween DoAnchorPosY(RectTransform& rect, float end, double duration)
{
    RectTransform* target = &rect;
    return Tweens(rect).To<float>(
        target,
        [target]() { return target->AnchoredPosition().y; },
        [target](float y) {
            target->SetAnchoredPosition({target->AnchoredPosition().x, y});
        },
        end,
        duration);
}

Tween DoJumpAnchorPos(RectTransform& rect, Vector2 end, float power, int jumps, double duration)
{
    RectTransform* target = &rect;
    auto node = Tweens(rect).MakeTweener<Vector2>(
        target,
        [target]() { return target->AnchoredPosition(); },
        [target](Vector2 v) { target->SetAnchoredPosition(v); },
        end,
        duration);
    node->SetOffset([power, jumps](float t) { return Vector2{0.0f, JumpHeight(t, power, jumps)}; });
    return Handle(node);
}

Tween DoSizeDelta(RectTransform& rect, Vector2 end, double duration)
{
    RectTransform* target = &rect;
    return Tweens(rect).To<Vector2>(
        target,
        [target]() { return target->SizeDelta(); },
        [target](Vector2 v) { target->SetSizeDelta(v); },
        end,
        duration);
}

Tween DoFloat(
    const Object* owner, std::function<float()> getter, std::function<void(float)> setter, float end, double duration)
{
    return TweenEngine::Current().To<float>(owner, std::move(getter), std::move(setter), end, duration);
}

} // namespace Platform::Tween
