/*
 * Moves one walker about its floor and hands it back when its route ends. Init ties it to the
 * spawner and pool that sent it, draws a speed and passes control to the AI, which then calls the
 * two MoveTo overloads and Idle, and lastly Kill. Position belongs to the walker's own transform,
 * while size and facing go through the renderer; without a renderer the walker still moves.
 */
#include "game/scene/street/WalkerCharacter.h"

#include "framework/rewards/RandomHelper.h"
#include "game/scene/street/CharacterRenderer.h"
#include "game/scene/street/WalkerCharacterAI.h"
#include "game/scene/street/WalkerCharactersPool.h"
#include "game/scene/street/WalkerCharactersSpawner.h"
#include "platform/scene/IComponentHost.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"

#include <cmath>
#include <utility>

namespace Game {

using Platform::Vector3;

CharacterRenderer* WalkerCharacter::Renderer() const
{
    CharacterRenderer* renderer = _renderer.Get();
    // Filled on first use and again once the Ref reads null. A failed search stores null, so the
    // next call searches anew.
    if (renderer == nullptr)
    {
        renderer = GetGameObject().GetComponentInChildren<CharacterRenderer>();
        _renderer = renderer;
    }
    return renderer;
}

WalkerCharacterAI* WalkerCharacter::AI() const
{
    return GetGameObject().GetComponent<WalkerCharacterAI>();
}

void WalkerCharacter::Init(WalkerCharactersSpawner& spawner, WalkerCharactersPool& pool)
{
    _context = &spawner;
    _pool = &pool;
    _speed = Framework::RandomHelper::Range(kSpeedMin, kSpeedMax);
    if (CharacterRenderer* renderer = Renderer())
    {
        renderer->SetScale(spawner.StartScale());
        renderer->SetSpeed(_speed * spawner.StartScale().x);
        renderer->SetSortingLayer(spawner.SortingLayerId(), spawner.SortingOrderInLayer());
    }
    if (WalkerCharacterAI* ai = AI())
    {
        // Must come last: the AI starts its first move at once, and MoveTo reads the speed and the
        // renderer's scale set above.
        ai->Init(*this, spawner.Behaviour());
    }
}

void WalkerCharacter::FaceTowards(float x)
{
    if (CharacterRenderer* renderer = Renderer())
    {
        // A target equal to the current x counts as right.
        if (x < Transform().LocalPosition().x)
        {
            renderer->WalkToLeft();
        }
        else
        {
            renderer->WalkToRight();
        }
    }
}

Platform::Tween::Tween WalkerCharacter::MoveTo(float xPosition, std::function<void()> onComplete)
{
    FaceTowards(xPosition);
    CharacterRenderer* renderer = Renderer();
    const float scale = renderer != nullptr ? std::abs(renderer->GetTransform().LocalScale().x) : 1.0f;
    // Smaller figures walk slower: speed 0.3 at scale 0.5 gives a pace of 0.15, so the 3.2 from
    // -1.6 to 1.6 takes about 21 seconds. The abs above keeps the pace right for a negative x
    // scale, and the 0.001 floor prevents a division by zero.
    const float pace = std::max(_speed * scale, 0.001f);
    if (renderer != nullptr)
    {
        renderer->SetSpeed(pace);
    }
    const double duration = std::abs(xPosition - Transform().LocalPosition().x) / pace;
    Platform::Tween::Tween move = Platform::Tween::DoLocalMoveX(Transform(), xPosition, duration);
    move.SetEase(Platform::Tween::EEase::Linear);
    // Only drawing looks at a walker halfway.
    Transform().Host().GetTweens().SetValuesWhenDrawn(move);
    if (onComplete)
    {
        move.OnComplete(std::move(onComplete));
    }
    return move;
}

Platform::Tween::Tween WalkerCharacter::MoveTo(Vector3 position, float depthRescale, std::function<void()> onComplete)
{
    FaceTowards(position.x);
    const Vector3 start = Transform().LocalPosition();
    const float dx = position.x - start.x;
    const float dy = position.y - start.y;
    // Only x and y set the time; z covers its distance within it, and the figure's scale plays no
    // part. At speed 0.3 the rate is 0.18, so going from (0.25, 0.458) to (0.05, 0.575), about
    // 0.23 away, takes about 1.3 seconds.
    const double duration = std::sqrt(dx * dx + dy * dy) / std::max(_speed * kDepthMoveFactor, 0.001f);
    Platform::Tween::Sequence both = Platform::Tween::TweenEngine::Current().CreateSequence(this);
    both.Append(Platform::Tween::DoLocalMove(Transform(), position, duration).SetEase(Platform::Tween::EEase::Linear));
    if (CharacterRenderer* renderer = Renderer())
    {
        // Shares the move's duration, so the figure reaches its new size just as it arrives.
        both.Join(Platform::Tween::DoScale(renderer->GetTransform(), depthRescale, duration)
                      .SetEase(Platform::Tween::EEase::Linear));
    }
    if (onComplete)
    {
        both.OnComplete(std::move(onComplete));
    }
    return both;
}

void WalkerCharacter::Idle()
{
    if (CharacterRenderer* renderer = Renderer())
    {
        renderer->Idle();
    }
}

void WalkerCharacter::MoveDepth(float move)
{
    const Vector3 at = Transform().LocalPosition();
    Transform().SetLocalPosition({at.x, at.y, at.z + move});
}

void WalkerCharacter::Kill()
{
    // The pool is null until Init has run; such a walker is only switched off.
    if (_pool != nullptr)
    {
        _pool->ReturnToPool(*this);
        return;
    }
    GetGameObject().SetActive(false);
}

} // namespace Game
