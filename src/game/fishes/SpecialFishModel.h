#pragma once

#include "economy/generators/FishModel.h"
#include "framework/blocks/IAction.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Economy::Generators {
class GeneratorModel;
}

namespace Game {

class SpecialFishModel;

/// A rarity of special fishes: how long an offered fish stays out of the weekly offers, its
/// prices there, and the fishes of that rarity (filled when the special-fishes module sets up).
/// Fields: "_eligiblePeriod" (days), "_purchasePrice", "_adsPrice", "_isSpecial".
class SpecialFishRarity final : public Platform::DataAsset
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    int EligiblePeriod() const { return _eligiblePeriod; }

    double CurrencyPrice() const { return _purchasePrice; }

    int AdsPrice() const { return _adsPrice; }

    bool IsSpecial() const { return _isSpecial; }

    const std::vector<SpecialFishModel*>& Fishes() const { return _fishes; }

    void AddFish(SpecialFishModel& fish) { _fishes.push_back(&fish); }

    std::string NameTerm() const { return "Rarity_" + Key() + "_Name"; }

    /// The address of the rarity's button style preset.
    std::string StyleKey() const { return Key() + "Style"; }

    /// Empties `Fishes`.
    void Dispose() { _fishes.clear(); }

    void SetEligiblePeriod(int days) { _eligiblePeriod = days; }

    void SetPrices(double currency, int ads)
    {
        _purchasePrice = currency;
        _adsPrice = ads;
    }

private:
    int _eligiblePeriod = 0;
    double _purchasePrice = 0.0;
    int _adsPrice = 0;
    bool _isSpecial = false;
    std::vector<SpecialFishModel*> _fishes;
};

/// What the fish screens show of a mechanic: its icon, its description term and the value put in
/// the term's "IMPROVE_VALUE" parameter (empty when the kind shows none). `known` is false for a
/// kind the screens do not describe.
struct FishMechanicValues
{
    bool known = false;
    std::string icon;
    std::string term;
    std::string improveValue;
};

/// The improvement a special fish brings: an action run with no arguments when the fish becomes
/// owned and at every start while it stays owned. Field: "_action".
class FishMechanic final
{
public:
    void Read(const Platform::FieldReader& fields);

    Framework::IAction* Action() const { return _action.get(); }

    void SetAction(std::unique_ptr<Framework::IAction> action) { _action = std::move(action); }

    /// The icon, term and value text of the mechanic for the fish screens.
    FishMechanicValues GetMechanicValues() const;

    /// Adds the mechanic's value to the authoring summary (label to running total).
    void EditorAddValue(std::map<std::string, double>& totals) const;

private:
    std::unique_ptr<Framework::IAction> _action;
};

/// A collectible fish of one floor, with a rarity and a mechanic. Fields (besides the fish
/// ones): "_generator", "_mechanic" ({"_action": record}), "_rarity", "_pickableAsReward".
/// `Owned` is run-time state restored by the special-fishes module.
class SpecialFishModel final : public Economy::Generators::FishModel
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    Economy::Generators::GeneratorModel* Generator() const { return _generator; }

    FishMechanic& Mechanic() { return _mechanic; }

    const FishMechanic& Mechanic() const { return _mechanic; }

    SpecialFishRarity* Rarity() const { return _rarity; }

    bool PickableAsReward() const { return _pickableAsReward; }

    bool Owned() const { return _owned; }

    /// Sets the owned flag and joins the rarity's list of fishes.
    void Setup(bool owned);

    /// Sets the owned flag only.
    void Own() { _owned = true; }

    void SetRarity(SpecialFishRarity* rarity) { _rarity = rarity; }

    void SetPickableAsReward(bool pickable) { _pickableAsReward = pickable; }

    /// Clears the owned flag (a test's fresh start; a module that stops keeps the flags).
    void ResetOwned() { _owned = false; }

private:
    Economy::Generators::GeneratorModel* _generator = nullptr;
    FishMechanic _mechanic;
    SpecialFishRarity* _rarity = nullptr;
    bool _pickableAsReward = true;
    bool _owned = false;
};

} // namespace Game
