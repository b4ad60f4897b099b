#pragma once

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"

namespace Game {

class WalkerCharacter;

/// A walker's route along its floor: passing by, visiting the ticket office, or stopping in front
/// of the fish tank.
class WalkerCharacterAI final : public Platform::Component
{
public:
    enum class EBehaviour : int
    {
        StreetWalker = 0,
        AquariumWalker = 1,
    };

    /// The two ends of the street.
    static constexpr float kStreetEnd = 1.6f;
    /// Street walkers that go in: a draw above this.
    static constexpr float kEnterThreshold = 0.6f;
    static constexpr float kDoorX = 0.25f;
    static constexpr float kOfficeX = 0.05f;
    static constexpr float kOfficeY = 0.575f;
    static constexpr float kOfficeDepth = 7.0f;
    /// Going in through the door is going away from the street: the visitor shrinks to this share
    /// of its size on the way.
    static constexpr float kDoorwayScale = 0.85f;
    static constexpr double kBuyingTime = 1.0;
    /// Where visitors leave the street once done.
    static constexpr float kExitX = -0.9f;
    static constexpr float kTankMinX = -0.5f;
    static constexpr float kTankMaxX = -0.425f;
    static constexpr float kWatchMin = 2.0f;
    static constexpr float kWatchMax = 5.0f;

    void Init(WalkerCharacter& character, EBehaviour behaviour);

    bool MovesLeft() const { return _moveLeft; }

    bool EntersAquarium() const { return _enterAquarium; }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Walk(float x, void (WalkerCharacterAI::*next)());
    void Wait(double seconds, void (WalkerCharacterAI::*next)());
    void Stop();

    void GoToOffice();
    void BuyTickets();
    void Leave();
    void Watch();
    void Done();

    Platform::Ref<WalkerCharacter> _character;
    Platform::Tween::Tween _moveTween;
    Platform::ScheduleHandle _idleCoroutine;
    bool _enterAquarium = false;
    bool _moveLeft = false;
};

} // namespace Game
