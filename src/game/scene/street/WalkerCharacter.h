#pragma once

#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "toolkit/behaviours/Behaviours.h"

#include <functional>

namespace Game {

class CharacterRenderer;
class WalkerCharacterAI;
class WalkerCharactersPool;
class WalkerCharactersSpawner;

/// A little visitor walking past a floor: its speed, its moves and its way back to its pool.
class WalkerCharacter final : public Toolkit::WorldBehaviour
{
public:
    static constexpr float kSpeedMin = 0.25f;
    static constexpr float kSpeedMax = 0.35f;
    /// Moves in depth (to and from the ticket office) go at this share of the walking speed.
    static constexpr float kDepthMoveFactor = 0.6f;

    /// Takes the spawner's scale and sorting, draws a speed and starts the walker's route.
    void Init(WalkerCharactersSpawner& spawner, WalkerCharactersPool& pool);
    /// Walks along the street to local x.
    Platform::Tween::Tween MoveTo(float xPosition, std::function<void()> onComplete);
    /// Walks to a local position, growing or shrinking uniformly to `depthRescale` on the way.
    Platform::Tween::Tween MoveTo(Platform::Vector3 position, float depthRescale, std::function<void()> onComplete);
    void Idle();
    void MoveDepth(float move);
    /// Back to its pool (or switched off when it has none).
    void Kill();

    WalkerCharactersSpawner* Context() const { return _context.Get(); }

    float Speed() const { return _speed; }

    CharacterRenderer* Renderer() const;
    WalkerCharacterAI* AI() const;

private:
    void FaceTowards(float x);

    Platform::Ref<WalkerCharactersSpawner> _context;
    /// Found once: every move asks for it, and the figure stays the same.
    mutable Platform::Ref<CharacterRenderer> _renderer;
    WalkerCharactersPool* _pool = nullptr;
    float _speed = kSpeedMin;
};

} // namespace Game
