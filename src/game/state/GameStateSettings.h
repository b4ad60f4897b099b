#pragma once

#include "framework/persistence/PersistenceSettings.h"

#include <string>

namespace Game {

/// The game state's settings. Fields: "_noAdsProduct" (key of the non-consumable product that
/// removes adverts; empty for none), "_noAdsDealKey" (the deal that sells it, "NoAds"), then the
/// persistence fields (which give "GameState_2.gd").
class GameStateSettings : public Framework::PersistenceSettings
{
public:
    const std::string& NoAdsProduct() const { return _noAdsProduct; }

    const std::string& NoAdsDealKey() const { return _noAdsDealKey; }

    void Deserialize(const Platform::FieldReader& fields) override;

    void SetNoAdsProduct(std::string key) { _noAdsProduct = std::move(key); }

private:
    std::string _noAdsProduct;
    std::string _noAdsDealKey = "NoAds";
};

} // namespace Game
