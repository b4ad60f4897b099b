/*
 * Loads the lists of fishes and rarities and finds their members by key with a scan in list order.
 * Duplicates are removed by pointer, not by key: two different fishes with the same key both stay,
 * and the lookup gives the first.
 */
#include "game/fishes/SpecialFishesSettings.h"

#include "framework/formatting/BigNumbersHelper.h"
#include "game/fishes/FishNumberText.h"
#include "game/fishes/SpecialFishModel.h"
#include "platform/io/FieldReader.h"

#include <algorithm>
#include <map>
#include <set>

namespace Game {

void SpecialFishesSettings::Deserialize(const Platform::FieldReader& fields)
{
    PersistenceSettings::Deserialize(fields);
    fields.ReadAssetList("_fishes", _fishes);
    fields.ReadAssetList("_rarities", _rarities);
    // A fish listed twice would be set up twice and join its rarity twice.
    std::set<const SpecialFishModel*> seen;
    // The set is captured by reference, so copies of the predicate made inside remove_if share it.
    // The first occurrence stays and later ones go: A, B, A becomes A, B.
    const auto duplicate = [&seen](const SpecialFishModel* fish) {
        return !seen.insert(fish).second;
    };
    const size_t before = _fishes.size();
    _fishes.erase(std::remove_if(_fishes.begin(), _fishes.end(), duplicate), _fishes.end());
    if (_fishes.size() != before)
    {
        fields.Error("a fish is listed more than once; it is kept once");
    }
}

SpecialFishModel* SpecialFishesSettings::GetFishByKey(std::string_view key) const
{
    const auto it = std::find_if(
        _fishes.begin(), _fishes.end(), [key](const SpecialFishModel* fish) { return fish->Key() == key; });
    return it != _fishes.end() ? *it : nullptr;
}

SpecialFishRarity* SpecialFishesSettings::GetRarityByKey(std::string_view key) const
{
    const auto it = std::find_if(
        _rarities.begin(), _rarities.end(), [key](const SpecialFishRarity* rarity) { return rarity->Key() == key; });
    return it != _rarities.end() ? *it : nullptr;
}

std::string SpecialFishesSettings::EditorGetTotalValues() const
{
    // The map sorts by label, so the order of the lines does not depend on the order of the
    // fishes.
    std::map<std::string, double> totals;
    for (const SpecialFishModel* fish : _fishes)
    {
        fish->Mechanic().EditorAddValue(totals);
    }
    std::string text;
    for (const auto& [label, total] : totals)
    {
        text += label;
        // The limit itself stays plain: 1000 is written in full, while 1001 goes to the suffix
        // format.
        text += total > 1000.0 ? Framework::BigNumbersHelper::FormatWithSuffix(total) : FishNumberText::Plain(total);
        text += '\n';
    }
    return text;
}

} // namespace Game
