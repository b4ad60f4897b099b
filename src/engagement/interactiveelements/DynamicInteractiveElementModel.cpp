/*
 * Describes one kind of bonus element: when it unlocks, how likely it is, what it pays and which
 * templates it can appear as. Deserialize and the setters pass weights and chances through the
 * small helpers above them, so that damaged numbers do not reach the code that draws with them.
 * InvokePrefab picks a template, has it instantiated and hands the new element this model and the
 * view through its Setup.
 */
#include "engagement/interactiveelements/DynamicInteractiveElementModel.h"

#include "engagement/interactiveelements/DynamicInteractiveElement.h"
#include "engagement/interactiveelements/IDynamicInteractiveElementsView.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/config/ConfigRecords.h"
#include "framework/log/Log.h"
#include "framework/rewards/RandomHelper.h"
#include "platform/io/FieldReader.h"

#include <algorithm>
#include <cmath>

namespace Engagement::DynamicInteractiveElements {

namespace {
constexpr std::string_view kLogClass = "DynamicInteractiveElementModel";

float Weight(float value)
{
    // Negative, infinite and NaN weights all become 0; 2.5 stays 2.5.
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

float Chance(float value)
{
    // The finite test comes first because clamping NaN would return NaN. So 1.5 becomes 1, -0.2
    // becomes 0, and NaN or infinity becomes 0.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

float Multiplier(float value)
{
    // 1 is the neutral multiplier: 0.5, NaN and infinity become 1, while 3 stays 3.
    return std::isfinite(value) && value >= 1.0f ? value : 1.0f;
}
} // namespace

DynamicInteractiveElementModel::DynamicInteractiveElementModel() = default;

DynamicInteractiveElementModel::~DynamicInteractiveElementModel() = default;

void DynamicInteractiveElementModel::Deserialize(const Platform::FieldReader& fields)
{
    Platform::DataAsset::Deserialize(fields);
    // A missing field leaves the present condition in place; the reward below is treated the same
    // way.
    if (fields.Has("_unlockCondition"))
    {
        _unlockCondition = Framework::ConfigRecords::ReadCondition(fields.Child("_unlockCondition"));
    }
    fields.Read("_chances", _chances);
    _chances = Weight(_chances);
    if (fields.Has("_reward"))
    {
        _reward = Framework::ConfigRecords::ReadReward(fields.Child("_reward"));
    }
    fields.Read("_adMultiplierChance", _adMultiplierChance);
    _adMultiplierChance = Chance(_adMultiplierChance);
    fields.Read("_adMultiplierValue", _adMultiplierValue);
    _adMultiplierValue = Multiplier(_adMultiplierValue);
    fields.Read("_overrideViewKey", _overrideViewKey);
    fields.Read("_viewKey", _viewKey);
    fields.Read("_possibleDynamicInteractiveElementsPrefabs", _prefabs);
}

void DynamicInteractiveElementModel::SetCharacterSprite(Framework::Image& image) const
{
    Framework::AssetsHelper::SetSprite(ViewKey() + "Character", image);
}

void DynamicInteractiveElementModel::InvokePrefab(IDynamicInteractiveElementsView& view)
{
    // Pick needs something to choose from, so an empty list ends here with an error in the log.
    if (_prefabs.empty())
    {
        Framework::Log::Error(kLogClass, "{0} has no element templates; nothing appears", Key());
        return;
    }
    const std::string prefab = Framework::RandomHelper::Pick(_prefabs);
    // The callback may run after this method has returned. It therefore holds a reference to the
    // model that can be tested, in place of a raw this.
    Platform::Ref<Platform::DataAsset> self(this);
    Framework::AssetsHelper::Instantiate<DynamicInteractiveElement>(
        prefab, [self, prefab, view = &view, viewLife = view.ViewLifeToken()](DynamicInteractiveElement* element) {
            auto* model = dynamic_cast<DynamicInteractiveElementModel*>(self.Get());
            // The view is captured as a raw pointer, so its life token decides whether it may be
            // used. If loading failed, or the model or the view is gone, Setup is not called.
            if (element == nullptr || model == nullptr || viewLife.expired())
            {
                return;
            }
            // The template name becomes the element's key, so two elements from one template share
            // it.
            element->Setup(*view, *model, prefab);
        });
}

void DynamicInteractiveElementModel::Setup(
    std::unique_ptr<Framework::IReward> reward, float chances, float adChance, float adValue)
{
    // A null reward keeps the present one here, whereas SetReward stores null and so removes it.
    if (reward)
    {
        _reward = std::move(reward);
    }
    _chances = Weight(chances);
    _adMultiplierChance = Chance(adChance);
    _adMultiplierValue = std::isfinite(adValue) ? std::max(adValue, 0.0f) : 0.0f;
}

void DynamicInteractiveElementModel::SetUnlockCondition(std::unique_ptr<Framework::ICondition> condition)
{
    _unlockCondition = std::move(condition);
}

void DynamicInteractiveElementModel::SetReward(std::unique_ptr<Framework::IReward> reward)
{
    _reward = std::move(reward);
}

void DynamicInteractiveElementModel::SetAdMultiplier(float chance, float value)
{
    _adMultiplierChance = Chance(chance);
    _adMultiplierValue = Multiplier(value);
}

} // namespace Engagement::DynamicInteractiveElements
