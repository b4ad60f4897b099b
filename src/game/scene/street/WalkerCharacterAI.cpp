/*
 * Runs a walker's route as a chain of steps, where Walk and Wait each take the member function to
 * call once the move or pause ends. Init picks the first leg: straight across to Done, to the door
 * and then GoToOffice, BuyTickets, Leave and Done, or to the tank and then Watch, Leave and Done.
 * Stop ends whatever tween or delay is pending.
 */
#include "game/scene/street/WalkerCharacterAI.h"

#include "framework/rewards/RandomHelper.h"
#include "game/scene/street/CharacterRenderer.h"
#include "game/scene/street/WalkerCharacter.h"
#include "platform/app/Engine.h"

#include <cmath>

namespace Game {

using Framework::RandomHelper;

void WalkerCharacterAI::Init(WalkerCharacter& character, EBehaviour behaviour)
{
    // Walkers are reused, so a step left from an earlier route must not fire into this one.
    Stop();
    _character = &character;
    // The street's ends are in the floor's space, so the side is read there too.
    _moveLeft = character.Transform().LocalPosition().x > 0.0f;
    if (behaviour == EBehaviour::AquariumWalker)
    {
        _enterAquarium = false;
        Walk(RandomHelper::Range(kTankMinX, kTankMaxX), &WalkerCharacterAI::Watch);
        return;
    }
    // A draw of 0.7 goes in; 0.6 or less passes by.
    _enterAquarium = RandomHelper::Range(0.0f, 1.0f) > kEnterThreshold;
    if (_enterAquarium)
    {
        // The stop is on the walker's own side of the centre: one from 1.6 halts at 0.25, one from
        // -1.6 at -0.25.
        Walk(_moveLeft ? kDoorX : -kDoorX, &WalkerCharacterAI::GoToOffice);
    }
    else
    {
        Walk(_moveLeft ? -kStreetEnd : kStreetEnd, &WalkerCharacterAI::Done);
    }
}

void WalkerCharacterAI::Walk(float x, void (WalkerCharacterAI::*next)())
{
    WalkerCharacter* character = _character.Get();
    if (character == nullptr)
    {
        return;
    }
    _moveTween = character->MoveTo(x, [this, next]() {
        // Cleared before the next step, which may store a new tween here; clearing afterwards
        // would lose that handle and Stop could not end it.
        _moveTween = {};
        (this->*next)();
    });
}

void WalkerCharacterAI::Wait(double seconds, void (WalkerCharacterAI::*next)())
{
    WalkerCharacter* character = _character.Get();
    if (character == nullptr)
    {
        return;
    }
    character->Idle();
    Platform::Scheduler& scheduler = Platform::Engine::Current().GetScheduler();
    scheduler.Cancel(_idleCoroutine);
    _idleCoroutine = scheduler.Delay(
        seconds, [this, next]() { (this->*next)(); }, this);
}

void WalkerCharacterAI::GoToOffice()
{
    WalkerCharacter* character = _character.Get();
    if (character == nullptr)
    {
        return;
    }
    const CharacterRenderer* renderer = character->Renderer();
    const float scale = renderer != nullptr ? std::abs(renderer->GetTransform().LocalScale().x) : 1.0f;
    // Relative to the present size: a figure at scale 0.5 shrinks to 0.425.
    const float doorway = scale * kDoorwayScale;
    _moveTween = character->MoveTo({_moveLeft ? kOfficeX : -kOfficeX, kOfficeY, kOfficeDepth}, doorway, [this]() {
        _moveTween = {};
        BuyTickets();
    });
}

void WalkerCharacterAI::BuyTickets()
{
    Wait(kBuyingTime, &WalkerCharacterAI::Leave);
}

void WalkerCharacterAI::Watch()
{
    Wait(RandomHelper::Range(kWatchMin, kWatchMax), &WalkerCharacterAI::Leave);
}

void WalkerCharacterAI::Leave()
{
    // Walk changes only x, so a ticket buyer leaves at the height, depth and size reached at the
    // office.
    Walk(kExitX, &WalkerCharacterAI::Done);
}

void WalkerCharacterAI::Done()
{
    if (WalkerCharacter* character = _character.Get())
    {
        character->Kill();
    }
}

void WalkerCharacterAI::Stop()
{
    _moveTween.Kill();
    _moveTween = {};
    // Teardown can run after the engine has gone.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_idleCoroutine);
    }
}

void WalkerCharacterAI::OnDisable()
{
    Stop();
}

void WalkerCharacterAI::OnDestroy()
{
    Stop();
}

} // namespace Game
