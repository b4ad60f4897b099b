#pragma once

#include "framework/blocks/ICondition.h"
#include "framework/blocks/IReward.h"
#include "framework/blocks/ITimerConfig.h"
#include "platform/core/Object.h"
#include "platform/scene/DataAsset.h"

#include <memory>
#include <string>

namespace Services::Purchases {
class InAppPurchaseProduct;
}

namespace Engagement::Deals {

/// An offer sold through a store product: when it unlocks, how long it stays on sale, how long
/// it waits before coming back, how often it may be bought per active period and how often it
/// opens by itself. Fields: "_unlockCondition", "_reward", "_hasActiveTimer", "_activeTimer",
/// "_activeEndInstantly", "_hasCooldownTimer", "_startsInCooldown", "_cooldownTimer",
/// "_iapProduct" (product asset name), "_purchasesLimited", "_purchasesAmmount",
/// "_useAutoImpression", "_autoImpressionCondition", "_sessionAutoImpressionsLimited",
/// "_sessionMaxAutoImpressions", "_estimatedValue", "_useTermCategory", "_termCategory".
/// Timers are records: each running deal builds its own timers from them. Main thread only.
class Deal final : public Platform::DataAsset
{
public:
    /// The key of the deal that sells the removal of adverts.
    static constexpr std::string_view kNoAdsKey = "NoAds";
    /// Bounds a purchase limit and an auto-impression cap read from data.
    static constexpr int kMaxCount = 1'000'000;

    Deal();
    ~Deal() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    Framework::ICondition* UnlockCondition() const { return _unlockCondition.get(); }

    Framework::IReward* Reward() const { return _reward.get(); }

    bool HasActiveTimer() const { return _hasActiveTimer; }

    const Framework::ITimerConfig* ActiveTimer() const { return _activeTimer.get(); }

    bool ActiveEndInstantly() const { return _activeEndInstantly; }

    bool HasCooldownTimer() const { return _hasCooldownTimer; }

    const Framework::ITimerConfig* CooldownTimer() const { return _cooldownTimer.get(); }

    bool StartsInCooldown() const { return _startsInCooldown; }

    Services::Purchases::InAppPurchaseProduct* IapProduct() const;

    bool PurchasesLimited() const { return _purchasesLimited; }

    int PurchasesAmmount() const { return _purchasesAmmount; }

    bool UseAutoImpression() const { return _useAutoImpression; }

    Framework::ICondition* AutoImpressionCondition() const { return _autoImpressionCondition.get(); }

    bool SessionAutoImpressionsLimited() const { return _sessionAutoImpressionsLimited; }

    int SessionMaxAutoImpressions() const { return _sessionMaxAutoImpressions; }

    int Index() const { return _index; }

    int EstimatedValue() const { return _estimatedValue; }

    /// "Deal_<key>_Name", prefixed by "<category>/" when the deal uses a term category.
    std::string TitleTerm() const { return Term("_Name"); }

    std::string TimeBoostDescriptionTerm() const { return Term("_TimeBoostDescription"); }

    std::string TimeJumpDescriptionTerm() const { return Term("_TimeJumpDescription"); }

    std::string Title() const;
    std::string TimeBoostDescription() const;
    std::string TimeJumpDescription() const;

    /// The deal's position in the settings list.
    void Setup(int index) { _index = index; }

    // For deals made in code (tests, generated assets).
    void SetUnlockCondition(std::unique_ptr<Framework::ICondition> condition);
    void SetReward(std::unique_ptr<Framework::IReward> reward);
    void SetActiveTimer(std::unique_ptr<Framework::ITimerConfig> timer);

    void SetActiveEndInstantly(bool value) { _activeEndInstantly = value; }

    void SetCooldownTimer(std::unique_ptr<Framework::ITimerConfig> timer, bool startsInCooldown);
    void SetIapProduct(Services::Purchases::InAppPurchaseProduct* product);
    void SetPurchases(bool limited, int ammount);
    void
    SetAutoImpression(bool use, std::unique_ptr<Framework::ICondition> condition, bool sessionLimited, int sessionMax);

private:
    std::string Term(std::string_view suffix) const;

    std::unique_ptr<Framework::ICondition> _unlockCondition;
    std::unique_ptr<Framework::IReward> _reward;
    bool _hasActiveTimer = false;
    std::unique_ptr<Framework::ITimerConfig> _activeTimer;
    bool _activeEndInstantly = false;
    bool _hasCooldownTimer = false;
    bool _startsInCooldown = false;
    std::unique_ptr<Framework::ITimerConfig> _cooldownTimer;
    Platform::Ref<Platform::DataAsset> _iapProduct;
    bool _purchasesLimited = true;
    int _purchasesAmmount = 1;
    bool _useAutoImpression = false;
    std::unique_ptr<Framework::ICondition> _autoImpressionCondition;
    bool _sessionAutoImpressionsLimited = true;
    int _sessionMaxAutoImpressions = 1;
    int _index = 0;
    int _estimatedValue = 0;
    bool _useTermCategory = false;
    std::string _termCategory;
};

} // namespace Engagement::Deals
