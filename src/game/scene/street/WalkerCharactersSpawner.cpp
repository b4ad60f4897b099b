/*
 * Keeps one floor supplied with walkers through a timer that renews itself. Start leads to Init,
 * which sends the first walker at once; each Spawn draws a depth, a pool and a starting x, lets
 * the walker set itself up from this spawner, and schedules the next Spawn. No list of walkers is
 * kept: Walkers reads the active children, so a walker drops out when its pool detaches it.
 */
#include "game/scene/street/WalkerCharactersSpawner.h"

#include "framework/blocks/IEquation.h"
#include "framework/config/ConfigRecords.h"
#include "framework/rewards/RandomHelper.h"
#include "game/scene/street/CharacterRenderer.h"
#include "game/scene/street/WalkerCharacter.h"
#include "game/scene/street/WalkerCharactersPool.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

#include <algorithm>
#include <cmath>

namespace Game {

using Framework::RandomHelper;

namespace {
/// The shortest wait between two walkers, whatever the data says.
constexpr double kMinimumDelay = 0.1;
constexpr double kMaximumDelay = 3600.0;
} // namespace

// Constructor and destructor are defined here because the header only declares IEquation, and the
// unique_ptr needs the full type to delete it.
WalkerCharactersSpawner::WalkerCharactersSpawner() = default;
WalkerCharactersSpawner::~WalkerCharactersSpawner() = default;

void WalkerCharactersSpawner::Deserialize(const Platform::FieldReader& fields)
{
    SerializedWorldBehaviour::Deserialize(fields);
    fields.ReadAssetList("_charactersPools", _charactersPools);
    // Spawn calls the pool it picks without a null check.
    std::erase(_charactersPools, nullptr);
    if (fields.Has("_charactersMinDelayEquation"))
    {
        _charactersMinDelayEquation =
            Framework::ConfigRecords::ReadEquation(fields.Child("_charactersMinDelayEquation"));
    }
    fields.Read("_characterMaxDelayIncrement", _characterMaxDelayIncrement);
    int layer = _sortingLayerId;
    fields.Read("_sortingLayerId", layer);
    _sortingLayerId = layer;
    fields.Read("_sortingOrderInLayer", _sortingOrderInLayer);
    std::vector<float> scale;
    if (fields.Read("_startScale", scale) && scale.size() >= 2)
    {
        // Two numbers are enough: 0.5 and 0.5 give (0.5, 0.5, 1). A shorter list leaves the scale
        // unchanged.
        _startScale = {scale[0], scale[1], scale.size() > 2 ? scale[2] : 1.0f};
    }
    std::vector<float> starts;
    // An empty list is ignored, so the earlier positions stay, by default -1.6 and 1.6.
    if (fields.Read("_startXPositions", starts) && !starts.empty())
    {
        _startXPositions = starts;
    }
    fields.Read("_baseY", _baseY);
    fields.Read("_baseZ", _baseZ);
    fields.Read("_maxDepth", _maxDepth);
    fields.ReadEnum("_behaviour", _behaviour);
    if (_behaviour != WalkerCharacterAI::EBehaviour::StreetWalker
        && _behaviour != WalkerCharacterAI::EBehaviour::AquariumWalker)
    {
        fields.Error("_behaviour out of range");
        _behaviour = WalkerCharacterAI::EBehaviour::StreetWalker;
    }
    // This value and _maxDepth are upper ends of random ranges that start at 0, so neither may be
    // negative, infinite or NaN.
    if (!std::isfinite(_characterMaxDelayIncrement) || _characterMaxDelayIncrement < 0.0f)
    {
        _characterMaxDelayIncrement = 0.0f;
    }
    if (!std::isfinite(_maxDepth) || _maxDepth < 0.0f)
    {
        _maxDepth = 0.0f;
    }
}

// Takes ownership; a null equation makes NextDelay fall back to 5 seconds.
void WalkerCharactersSpawner::SetMinDelay(std::unique_ptr<Framework::IEquation> equation)
{
    _charactersMinDelayEquation = std::move(equation);
}

std::vector<WalkerCharacter*> WalkerCharactersSpawner::Walkers() const
{
    std::vector<WalkerCharacter*> walkers;
    for (Platform::Transform* child : GetGameObject().GetTransform().Children())
    {
        if (auto* walker = child->GetGameObject().GetComponent<WalkerCharacter>();
            walker != nullptr && child->GetGameObject().ActiveSelf())
        {
            walkers.push_back(walker);
        }
    }
    return walkers;
}

void WalkerCharactersSpawner::SetSortingLayer(int32_t sortingLayerId, int sortingOrderInLayer)
{
    // Stored as well as applied, because walkers to come read these values in their own Init.
    _sortingLayerId = sortingLayerId;
    _sortingOrderInLayer = sortingOrderInLayer;
    for (WalkerCharacter* walker : Walkers())
    {
        if (CharacterRenderer* renderer = walker->Renderer())
        {
            renderer->SetSortingLayer(sortingLayerId, sortingOrderInLayer);
        }
    }
}

// Leaves the order within the layer as it was.
void WalkerCharactersSpawner::SetSortingLayer(int32_t sortingLayerId)
{
    _sortingLayerId = sortingLayerId;
    for (WalkerCharacter* walker : Walkers())
    {
        if (CharacterRenderer* renderer = walker->Renderer())
        {
            renderer->SetSortingLayer(sortingLayerId);
        }
    }
}

void WalkerCharactersSpawner::Start()
{
    Init();
}

void WalkerCharactersSpawner::Init()
{
    // Init is public and Start calls it too; without this check the second call would send an
    // extra walker.
    if (_started)
    {
        return;
    }
    _started = true;
    Spawn();
}

// The equation gives the least wait and a random share of the increment is added: 5 with an
// increment of 3 gives 5 to 8 seconds. A result that is not finite counts as 5. The sum is then
// clamped, so -2 plus 1 becomes 0.1, which stops a bad equation from flooding the street.
double WalkerCharactersSpawner::NextDelay() const
{
    double least = _charactersMinDelayEquation ? _charactersMinDelayEquation->Calc({}) : 5.0;
    if (!std::isfinite(least))
    {
        least = 5.0;
    }
    const double delay = least + RandomHelper::Range(0.0f, _characterMaxDelayIncrement);
    return std::clamp(delay, kMinimumDelay, kMaximumDelay);
}

void WalkerCharactersSpawner::Spawn()
{
    // With no pools or positions, or an exhausted pool, this turn sends nobody, but the timer
    // below is still renewed.
    if (!_charactersPools.empty() && !_startXPositions.empty())
    {
        const float depth = RandomHelper::Range(0.0f, _maxDepth);
        WalkerCharactersPool* pool = RandomHelper::Pick(_charactersPools);
        const float x = RandomHelper::Pick(_startXPositions);
        // One depth shifts both y and z: a draw of 0.02 with the default bases gives y 0.478 and z
        // -4.98, so walkers set further in z also stand higher.
        if (WalkerCharacter* walker = pool->PickFromPoolAndSetInWorld(Transform(), {x, _baseY + depth, _baseZ + depth}))
        {
            walker->Init(*this, *pool);
        }
    }
    Platform::Scheduler& scheduler = Platform::Engine::Current().GetScheduler();
    // Spawn may also be called from outside; cancelling first keeps a single timer running and
    // restarts the wait.
    scheduler.Cancel(_next);
    _next = scheduler.Delay(
        NextDelay(), [this]() { Spawn(); }, this);
}

void WalkerCharactersSpawner::OnDestroy()
{
    // The engine may already be gone at shutdown.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_next);
    }
}

} // namespace Game
