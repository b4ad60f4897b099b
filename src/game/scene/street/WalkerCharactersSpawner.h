#pragma once

#include "game/scene/street/WalkerCharacterAI.h"
#include "platform/scene/Transform.h"
#include "platform/time/Scheduler.h"
#include "toolkit/behaviours/Behaviours.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Framework {
class IEquation;
}

namespace Game {

class WalkerCharactersPool;

/// Sends walkers along one opened floor now and then, from either end of its street. Fields:
/// "_charactersPools", "_charactersMinDelayEquation" (an equation record), "_characterMaxDelayIncrement",
/// "_sortingLayerId", "_sortingOrderInLayer", "_startScale", "_startXPositions", "_baseY", "_baseZ",
/// "_maxDepth", "_behaviour" (0 street walkers, 1 aquarium visitors).
class WalkerCharactersSpawner final : public Toolkit::SerializedWorldBehaviour
{
public:
    WalkerCharactersSpawner();
    ~WalkerCharactersSpawner() override;

    /// Sorting of the walkers on the street now and of those to come.
    void SetSortingLayer(int32_t sortingLayerId, int sortingOrderInLayer);
    void SetSortingLayer(int32_t sortingLayerId);
    /// Sends one walker now (none when its pool is exhausted).
    void Spawn();
    /// Starts sending walkers.
    void Init();

    int32_t SortingLayerId() const { return _sortingLayerId; }

    int SortingOrderInLayer() const { return _sortingOrderInLayer; }

    Platform::Vector3 StartScale() const { return _startScale; }

    WalkerCharacterAI::EBehaviour Behaviour() const { return _behaviour; }

    void SetPools(std::vector<WalkerCharactersPool*> pools) { _charactersPools = std::move(pools); }

    void SetMinDelay(std::unique_ptr<Framework::IEquation> equation);

    void SetBehaviour(WalkerCharacterAI::EBehaviour behaviour) { _behaviour = behaviour; }

    void SetStartXPositions(std::vector<float> positions) { _startXPositions = std::move(positions); }

    /// The walkers this spawner has on the street now.
    std::vector<WalkerCharacter*> Walkers() const;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    double NextDelay() const;

    std::vector<WalkerCharactersPool*> _charactersPools;
    std::unique_ptr<Framework::IEquation> _charactersMinDelayEquation;
    float _characterMaxDelayIncrement = 3.0f;
    int32_t _sortingLayerId = 0;
    int _sortingOrderInLayer = 0;
    Platform::Vector3 _startScale{1.0f, 1.0f, 1.0f};
    std::vector<float> _startXPositions{-1.6f, 1.6f};
    float _baseY = 0.458f;
    float _baseZ = -5.0f;
    float _maxDepth = 0.034f;
    WalkerCharacterAI::EBehaviour _behaviour = WalkerCharacterAI::EBehaviour::StreetWalker;
    bool _started = false;
    Platform::ScheduleHandle _next;
};

} // namespace Game
