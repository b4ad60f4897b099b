/*
 * Loads a catchable's reward and sprite order from its fields, and tells chests from fish by the
 * reward's dynamic type.
 */
#include "fishing/FishableModel.h"

#include "framework/config/ConfigRecords.h"
#include "framework/log/Log.h"
#include "framework/rewards/FrameworkRewards.h"
#include "platform/io/FieldReader.h"

namespace Fishing {

FishableModel::FishableModel() = default;

FishableModel::~FishableModel() = default;

bool FishableModel::IsChest() const
{
    // Casting a null reward yields null, so a model without a reward counts as a fish, not a
    // chest.
    return dynamic_cast<const Framework::RandomReward*>(_reward.get()) != nullptr;
}

void FishableModel::Deserialize(const Platform::FieldReader& fields)
{
    Platform::DataAsset::Deserialize(fields);
    if (fields.Has("_reward"))
    {
        _reward = Framework::ConfigRecords::ReadReward(fields.Child("_reward"));
    }
    if (!_reward)
    {
        Framework::Log::Error("FishableModel", "{0} has no reward; catching it pays nothing", Key());
    }
    fields.Read("_orderInLayer", _orderInLayer);
}

} // namespace Fishing
