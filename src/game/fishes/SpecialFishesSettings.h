#pragma once

#include "framework/persistence/PersistenceSettings.h"

#include <string>
#include <string_view>
#include <vector>

namespace Game {

class SpecialFishModel;
class SpecialFishRarity;

/// The special fishes of one module, in save order, and their rarities. Fields (besides the
/// persistence ones): "_fishes", "_rarities" (asset names).
class SpecialFishesSettings final : public Framework::PersistenceSettings
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    const std::vector<SpecialFishModel*>& Fishes() const { return _fishes; }

    const std::vector<SpecialFishRarity*>& Rarities() const { return _rarities; }

    SpecialFishModel* GetFishByKey(std::string_view key) const;
    SpecialFishRarity* GetRarityByKey(std::string_view key) const;

    /// The authoring summary: one line per mechanic label with its total over every fish.
    std::string EditorGetTotalValues() const;

    void SetFishes(std::vector<SpecialFishModel*> fishes) { _fishes = std::move(fishes); }

    void SetRarities(std::vector<SpecialFishRarity*> rarities) { _rarities = std::move(rarities); }

private:
    std::vector<SpecialFishModel*> _fishes;
    std::vector<SpecialFishRarity*> _rarities;
};

} // namespace Game
