/*
 * Loads a weighted table of rewards and draws one controller from it. The slot owns the table
 * entries, while the caller of a draw gets a plain pointer from the entry picked.
 */
#include "game/fishes/SpecialFishesSlot.h"

#include "framework/log/Log.h"
#include "framework/rewards/RandomHelper.h"
#include "platform/io/FieldReader.h"

namespace Game {

void SpecialFishesSlot::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("_purchaseWithAds", _purchaseWithAds);
    // Cleared first, so that loading again replaces the table instead of adding to it.
    _rewardsChances.clear();
    for (const Platform::FieldReader& item : fields.Items("_rewardsChances"))
    {
        // The limit counts entries kept, so an unreadable one takes up no place.
        if (_rewardsChances.size() >= kMaxEntries)
        {
            fields.Error("a slot holds at most 64 entries; the rest are left out");
            break;
        }
        Framework::RandomRewardChancesConfig config;
        if (!config.Read(item))
        {
            item.Error("a slot entry could not be read; it is left out");
            continue;
        }
        _rewardsChances.push_back(std::make_unique<Framework::RandomRewardChances>(config));
    }
}

Framework::IRewardController* SpecialFishesSlot::DrawRewardController() const
{
    std::vector<Framework::IPickChances<Framework::IRewardController>*> entries;
    for (const auto& entry : _rewardsChances)
    {
        entries.push_back(entry.get());
    }
    // The cast back is valid because each pointer put in the list came from a RandomRewardChances.
    // An empty table skips the pick and joins the null case below.
    auto* picked = entries.empty()
        ? nullptr
        : static_cast<Framework::RandomRewardChances*>(Framework::RandomHelper::PickWithChances(
            std::span<Framework::IPickChances<Framework::IRewardController>* const>(entries)));
    if (picked == nullptr || picked->Reward() == nullptr)
    {
        Framework::Log::Error("SpecialFishesSlot", "Reward is null");
        return nullptr;
    }
    return picked->RewardController();
}

} // namespace Game
