#pragma once

#include "framework/blocks/ICondition.h"
#include "framework/blocks/IReward.h"
#include "platform/scene/DataAsset.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::UI {
class Image;
}

namespace Framework {
using Image = Platform::UI::Image;
}

namespace Engagement::DynamicInteractiveElements {

class DynamicInteractiveElementModelConfig;
class IDynamicInteractiveElementsView;

/// One kind of tappable bonus object (a balloon, a UFO): its weight in the pick, its reward (a
/// currency reward makes a hard-currency element, a time jump a soft-currency one), the advert
/// multiplier offer and the object templates it appears as. Fields: "_unlockCondition",
/// "_chances", "_reward", "_adMultiplierChance", "_adMultiplierValue", "_overrideViewKey",
/// "_viewKey", "_possibleDynamicInteractiveElementsPrefabs" (template names). Main thread only.
class DynamicInteractiveElementModel final : public Platform::DataAsset
{
public:
    DynamicInteractiveElementModel();
    ~DynamicInteractiveElementModel() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    std::string ViewKey() const { return _overrideViewKey ? _viewKey : Key(); }

    Framework::ICondition* UnlockCondition() const { return _unlockCondition.get(); }

    float Chances() const { return _chances; }

    Framework::IReward* Reward() const { return _reward.get(); }

    float AdMultiplierChance() const { return _adMultiplierChance; }

    float AdMultiplierValue() const { return _adMultiplierValue; }

    const std::vector<std::string>& PossibleDynamicInteractiveElementsPrefabs() const { return _prefabs; }

    /// "DynamicInteractiveElement_<view key>_Reward": the reward popup's text.
    std::string RewardTextTerm() const { return "DynamicInteractiveElement_" + ViewKey() + "_Reward"; }

    /// Puts the sprite "<view key>Character" into the image.
    void SetCharacterSprite(Framework::Image& image) const;

    /// Creates one of the templates, picked uniformly, at the scene root and sets the new
    /// element up with the view. Nothing (logged) without templates.
    void InvokePrefab(IDynamicInteractiveElementsView& view);

    /// Applies one remote entry (already checked): a reward when given, the weight and both
    /// advert values.
    void Setup(std::unique_ptr<Framework::IReward> reward, float chances, float adChance, float adValue);

    // For models made in code (tests, generated assets).
    void SetUnlockCondition(std::unique_ptr<Framework::ICondition> condition);
    void SetReward(std::unique_ptr<Framework::IReward> reward);

    void SetChances(float chances) { _chances = chances; }

    void SetAdMultiplier(float chance, float value);

    void SetPrefabs(std::vector<std::string> prefabs) { _prefabs = std::move(prefabs); }

private:
    std::unique_ptr<Framework::ICondition> _unlockCondition;
    float _chances = 0.0f;
    std::unique_ptr<Framework::IReward> _reward;
    float _adMultiplierChance = 0.0f;
    float _adMultiplierValue = 1.0f;
    bool _overrideViewKey = false;
    std::string _viewKey;
    std::vector<std::string> _prefabs;
};

} // namespace Engagement::DynamicInteractiveElements
