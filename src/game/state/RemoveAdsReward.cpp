/*
 * Carries out the advert-removal reward and converts it to and from its config record. The
 * config's Get resolves the stored key to a binding and builds the reward; GetConfig goes back
 * from the binding to the key. The reward hands out a controller, whose Take sets the flag and
 * then saves through the module the binding gives.
 */
#include "game/state/RemoveAdsReward.h"

#include "framework/config/RecordReader.h"
#include "framework/log/Log.h"
#include "game/state/GameStateBinding.h"
#include "game/state/GameStateManager.h"
#include "game/state/GameStateModule.h"
#include "game/state/GameStatePersistenceManager.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

namespace Game {

RemoveAdsReward::RemoveAdsReward(std::shared_ptr<GameStateBinding> gameStateModule)
    : _gameStateModule(std::move(gameStateModule))
{ }

RemoveAdsReward::RemoveAdsReward(GameStateModule* gameStateModule)
    : _gameStateModule(GameStateBinding::Of(gameStateModule))
{ }

// Asks the binding at every call and keeps no module pointer; null when there is no binding.
GameStateModule* RemoveAdsReward::GameState() const
{
    return _gameStateModule ? _gameStateModule->Module() : nullptr;
}

std::unique_ptr<Framework::IRewardController> RemoveAdsReward::GetController()
{
    // The controller refers to this reward, so the reward must outlive it.
    return std::make_unique<RemoveAdsRewardController>(*this);
}

std::unique_ptr<Framework::IRewardConfig> RemoveAdsReward::GetConfig() const
{
    auto config = std::make_unique<RemoveAdsRewardConfig>();
    // A reward without a binding is recorded with an empty key.
    config->gameStateModule = _gameStateModule ? _gameStateModule->ModuleKey() : std::string();
    return config;
}

void RemoveAdsRewardController::Take()
{
    // Set before the module is looked up, so the flag takes effect even when there is nothing to
    // save to.
    GameStateManager::SetNoAds(true);
    GameStateModule* module = _action.GameState();
    GameStatePersistenceManager* persistence = module != nullptr ? module->Persistence() : nullptr;
    if (persistence == nullptr)
    {
        // The flag holds for this run; the owned product restores it at the next start.
        Framework::Log::Warn("RemoveAdsRewardController", "No game state to save the removal of adverts in");
        return;
    }
    persistence->Save();
}

bool RemoveAdsRewardConfig::Read(const Platform::FieldReader& data)
{
    Framework::RecordReader fields(data);
    fields("gameStateModule", gameStateModule);
    return fields.Ok();
}

void RemoveAdsRewardConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("gameStateModule", gameStateModule);
}

std::unique_ptr<Framework::IReward> RemoveAdsRewardConfig::Get() const
{
    return std::make_unique<RemoveAdsReward>(GameStateBinding::Resolve(gameStateModule));
}

} // namespace Game
