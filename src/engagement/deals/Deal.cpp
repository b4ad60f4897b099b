/*
 * Holds the rules of one offer, filled either from its asset or through the setters, and builds
 * the translation terms for its texts. It keeps no running state: DealController reads these rules
 * and makes its own timers and condition controllers from them. Both ways of filling clamp the
 * counts to the same range, so the controller can compare against them directly.
 */
#include "engagement/deals/Deal.h"

#include "economy/currencies/TermsTable.h"
#include "framework/config/ConfigRecords.h"
#include "platform/io/FieldReader.h"
#include "services/purchases/InAppPurchaseProduct.h"

#include <algorithm>

namespace Engagement::Deals {

Deal::Deal() = default;

Deal::~Deal() = default;

void Deal::Deserialize(const Platform::FieldReader& fields)
{
    Platform::DataAsset::Deserialize(fields);
    if (fields.Has("_unlockCondition"))
    {
        _unlockCondition = Framework::ConfigRecords::ReadCondition(fields.Child("_unlockCondition"));
    }
    if (fields.Has("_reward"))
    {
        _reward = Framework::ConfigRecords::ReadReward(fields.Child("_reward"));
    }
    // The flag and the timer record are read independently, so the flag can be set with no timer
    // behind it. DealController logs that case.
    fields.Read("_hasActiveTimer", _hasActiveTimer);
    if (fields.Has("_activeTimer"))
    {
        _activeTimer = Framework::ConfigRecords::ReadTimer(fields.Child("_activeTimer"));
    }
    fields.Read("_activeEndInstantly", _activeEndInstantly);
    fields.Read("_hasCooldownTimer", _hasCooldownTimer);
    fields.Read("_startsInCooldown", _startsInCooldown);
    if (fields.Has("_cooldownTimer"))
    {
        _cooldownTimer = Framework::ConfigRecords::ReadTimer(fields.Child("_cooldownTimer"));
    }
    Services::Purchases::InAppPurchaseProduct* product = nullptr;
    if (fields.ReadAsset("_iapProduct", product))
    {
        _iapProduct = product;
    }
    fields.Read("_purchasesLimited", _purchasesLimited);
    fields.Read("_purchasesAmmount", _purchasesAmmount);
    // Keeps the limit within 0 to kMaxCount: -3 becomes 0 and 2,000,000 becomes 1,000,000.
    _purchasesAmmount = std::clamp(_purchasesAmmount, 0, kMaxCount);
    fields.Read("_useAutoImpression", _useAutoImpression);
    if (fields.Has("_autoImpressionCondition"))
    {
        _autoImpressionCondition = Framework::ConfigRecords::ReadCondition(fields.Child("_autoImpressionCondition"));
    }
    fields.Read("_sessionAutoImpressionsLimited", _sessionAutoImpressionsLimited);
    fields.Read("_sessionMaxAutoImpressions", _sessionMaxAutoImpressions);
    _sessionMaxAutoImpressions = std::clamp(_sessionMaxAutoImpressions, 0, kMaxCount);
    fields.Read("_estimatedValue", _estimatedValue);
    fields.Read("_useTermCategory", _useTermCategory);
    fields.Read("_termCategory", _termCategory);
}

Services::Purchases::InAppPurchaseProduct* Deal::IapProduct() const
{
    // The reference is stored as a plain DataAsset, so the header can do with a forward
    // declaration. The cast gives null when the reference is empty.
    return dynamic_cast<Services::Purchases::InAppPurchaseProduct*>(_iapProduct.Get());
}

std::string Deal::Term(std::string_view suffix) const
{
    // Key "NoAds" with suffix "_Name" gives "Deal_NoAds_Name", and a category "Offers" makes it
    // "Offers/Deal_NoAds_Name". An enabled but empty category adds no slash.
    std::string term = "Deal_" + Key() + std::string(suffix);
    if (_useTermCategory && !_termCategory.empty())
    {
        term = _termCategory + "/" + term;
    }
    return term;
}

std::string Deal::Title() const
{
    return Economy::TermsTable::Translate(TitleTerm());
}

std::string Deal::TimeBoostDescription() const
{
    return Economy::TermsTable::Translate(TimeBoostDescriptionTerm());
}

std::string Deal::TimeJumpDescription() const
{
    return Economy::TermsTable::Translate(TimeJumpDescriptionTerm());
}

void Deal::SetUnlockCondition(std::unique_ptr<Framework::ICondition> condition)
{
    _unlockCondition = std::move(condition);
}

void Deal::SetReward(std::unique_ptr<Framework::IReward> reward)
{
    _reward = std::move(reward);
}

void Deal::SetActiveTimer(std::unique_ptr<Framework::ITimerConfig> timer)
{
    // The flag has to be taken before the move, which leaves `timer` null. Passing null thus
    // switches the active timer off.
    _hasActiveTimer = timer != nullptr;
    _activeTimer = std::move(timer);
}

void Deal::SetCooldownTimer(std::unique_ptr<Framework::ITimerConfig> timer, bool startsInCooldown)
{
    // Same order as for the active timer. With a null timer `startsInCooldown` has no effect,
    // since DealController tests both flags together.
    _hasCooldownTimer = timer != nullptr;
    _cooldownTimer = std::move(timer);
    _startsInCooldown = startsInCooldown;
}

void Deal::SetIapProduct(Services::Purchases::InAppPurchaseProduct* product)
{
    _iapProduct = product;
}

void Deal::SetPurchases(bool limited, int ammount)
{
    _purchasesLimited = limited;
    _purchasesAmmount = std::clamp(ammount, 0, kMaxCount);
}

void Deal::SetAutoImpression(
    bool use, std::unique_ptr<Framework::ICondition> condition, bool sessionLimited, int sessionMax)
{
    _useAutoImpression = use;
    // A null condition is meaningful: the deal then asks to open as soon as it becomes active, if
    // its session cap allows.
    _autoImpressionCondition = std::move(condition);
    _sessionAutoImpressionsLimited = sessionLimited;
    _sessionMaxAutoImpressions = std::clamp(sessionMax, 0, kMaxCount);
}

} // namespace Engagement::Deals
