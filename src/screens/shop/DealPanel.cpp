/*
 * Runs a deal's row in the shop: its texts, countdown, purchase and removal. `Setup` comes first,
 * storing the screen and the deal's key, through which later calls look the deal up. A purchase
 * returns through `InAppPurchaseEndCallback` into `GrantPurchase`, which buys the deal and shows
 * its reward. The row leaves through `Hide`, reached when the deal goes inactive, when the reward
 * has been claimed, or when the deal's popup closes on a deal that is no longer active.
 */
#include "screens/shop/DealPanel.h"

#include "engagement/deals/Deal.h"
#include "engagement/deals/DealController.h"
#include "engagement/deals/DealsController.h"
#include "engagement/deals/DealsModule.h"
#include "framework/blocks/IReward.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/localisation/Localisation.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "screens/shop/CurrencyPackPanel.h"
#include "screens/shop/DealScreen.h"
#include "screens/shop/InAppPurchaseView.h"
#include "screens/shop/PurchaseButton.h"
#include "screens/shop/ShopScreen.h"
#include "screens/store/RewardScreen.h"
#include "services/audio/GameAudioController.h"
#include "services/purchases/InAppPurchaseProduct.h"

namespace Screens::Shop {

// `deal` serves the log text alone and may be null; the record is made from the product.
std::optional<Services::Purchases::DeferredPurchase> DealPanel::DeferredPurchaseOf(
    Engagement::Deals::DealController* deal, Services::Purchases::InAppPurchaseProduct& product)
{
    // The product's own reward buys the deal when the payment arrives: it is counted towards the
    // deal's limit, which the bare bundle would not be. A product without one leaves no record
    // (the deal's bundle belongs to the deal, which may be gone by then), and is logged.
    if (product.PurchaseReward())
    {
        return MakeDeferredPurchase(product, product.PurchaseReward());
    }
    Framework::Log::Error(
        "DealPanel",
        "{0} has no reward of its own: a pending payment for {1} cannot be granted",
        product.Key(),
        deal != nullptr ? deal->Key() : std::string("a deal"));
    return std::nullopt;
}

// Goes through the screen's module, so null can mean a missing screen, module, controller or deal.
// Callers treat these alike.
Engagement::Deals::DealController* DealPanel::Deal() const
{
    const ShopScreen* screen = _screen.Get();
    Engagement::Deals::DealsModule* module = screen != nullptr ? screen->DealsModule() : nullptr;
    return module != nullptr && module->Controller() != nullptr ? module->Controller()->GetDealByKey(_dealKey)
                                                                : nullptr;
}

void DealPanel::Setup(ShopScreen& screen, Engagement::Deals::DealController& deal)
{
    _screen = &screen;
    _dealKey = deal.Key();
    const Engagement::Deals::Deal& model = deal.Model();
    if (Platform::UI::LocalizedText* title = _titleTextLocalize.Get())
    {
        title->SetTerm(model.TitleTerm());
    }
    // A value of 1 or less passes no parameter and leaves the label as it is; a value of 5 passes
    // "5" as VALUE.
    if (Platform::UI::LocalizedText* value = _valueTextLocalization.Get();
        value != nullptr && model.EstimatedValue() > 1)
    {
        value->SetParameter("VALUE", std::to_string(model.EstimatedValue()));
    }
    if (PurchaseButton* button = _purchaseButton.Get())
    {
        // The callbacks capture the row and not `deal`, because the payment may end much later;
        // they look the deal up again at that moment.
        button->SetupFor(
            *this,
            model.IapProduct(),
            [this](bool success) { InAppPurchaseEndCallback(success); },
            [this](Services::Purchases::InAppPurchaseProduct& product) { return DeferredPurchaseOf(Deal(), product); });
    }
    if (Platform::Transform* container = _timeLeftContainer.Get())
    {
        container->GetGameObject().SetActive(model.HasActiveTimer());
        if (model.HasActiveTimer())
        {
            SetTimeLeft();
            auto& scheduler = Platform::Engine::Current().GetScheduler();
            // Cancelling the earlier routine first keeps a single refresh running when `Setup` is
            // called again on the same row.
            scheduler.Cancel(_timeLeftRoutine);
            _timeLeftRoutine = scheduler.Every(
                0.1, [this]() { SetTimeLeft(); }, this);
        }
    }
    _inactive = deal.OnInactive().Subscribe([this](Engagement::Deals::DealController&) { Hide(); });
}

void DealPanel::SetTimeLeft()
{
    if (Platform::UI::Label* text = _timeLeftText.Get())
    {
        text->SetText(TimeLeftText(Deal()));
    }
}

// Reads nothing from the row but its argument. The state alone decides here: an active deal shows
// its time even when none is left, while a null or inactive deal gives the end text.
std::string DealPanel::TimeLeftText(const Engagement::Deals::DealController* deal)
{
    if (deal != nullptr && deal->State() == Engagement::Deals::EDealState::Active)
    {
        return "<sprite name=\"Time\"> " + Framework::BigNumbersHelper::FormatAsTime(deal->ActiveTimeLeft(), false);
    }
    return Platform::Engine::Current().GetLocalisation().Translate("Deal_TimeInfo_End");
}

void DealPanel::Purchase()
{
    ShopScreen* screen = _screen.Get();
    PurchaseButton* button = _purchaseButton.Get();
    // `_isHiding` closes the gap between the moment the row starts to leave and its destruction,
    // in which a tap could still start a payment.
    if (screen == nullptr || !screen->CanBuy() || button == nullptr || !button->Enabled() || _isHiding)
    {
        return;
    }
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayGenericButtonSound();
    }
    button->Purchase();
}

void DealPanel::InAppPurchaseEndCallback(bool success)
{
    Engagement::Deals::DealController* deal = Deal();
    if (!success || deal == nullptr)
    {
        return;
    }
    // The row leaves once the player has claimed.
    GrantPurchase(*deal, _purchaseButton.Get(), _rewardHide, [this]() { Hide(); });
}

// Buys the deal, then runs `hide` after the reward popup has closed, or at once when there is no
// popup or no reward to show. The handler keeps a reference to `claimed`, so the caller must pass
// a subscription that outlives the wait, such as a field, and not a local. The reward is returned
// to the caller as well and may be null.
std::shared_ptr<Framework::IRewardController> DealPanel::GrantPurchase(
    Engagement::Deals::DealController& deal, PurchaseButton* button, Platform::Subscription& claimed,
    std::function<void()> hide)
{
    std::shared_ptr<Framework::IRewardController> reward = deal.Purchase();
    if (button != nullptr)
    {
        // Disabled as soon as the deal is bought: `Purchase` tests `Enabled`, so the row cannot be
        // bought again while the reward is open.
        button->SetEnabled(false);
    }
    Screens::Store::RewardView* rewards = Screens::Store::RewardView::Find();
    if (rewards != nullptr && reward != nullptr)
    {
        rewards->Show(reward);
        claimed = rewards->OnHide().Subscribe([&claimed, hide = std::move(hide)]() {
            // Reset drops this very handler: keep what it runs first.
            const std::function<void()> then = hide;
            claimed.Reset();
            if (then)
            {
                then();
            }
        });
    }
    else if (hide)
    {
        hide();
    }
    return reward;
}

void DealPanel::ShowDeal()
{
    const ShopScreen* screen = _screen.Get();
    Engagement::Deals::DealController* deal = Deal();
    DealView* view = DealView::Find();
    if (screen == nullptr || !screen->CanBuy() || deal == nullptr || view == nullptr)
    {
        return;
    }
    view->Show(*deal, false);
    // The popup can sell the deal, or its time can run out while it is open. The deal is therefore
    // looked up anew on closing, and the row stays only if it is still active.
    _dealHide = view->OnHide().Subscribe([this]() {
        _dealHide.Reset();
        const Engagement::Deals::DealController* live = Deal();
        if (live == nullptr || live->State() != Engagement::Deals::EDealState::Active)
        {
            Hide();
        }
    });
}

void DealPanel::Hide()
{
    // Several events can ask for the same removal, for instance the deal going inactive and the
    // reward closing after one purchase. The flag is set before `RemoveDeal` is called, so only
    // the first request reaches the screen.
    if (_isHiding)
    {
        return;
    }
    _isHiding = true;
    _inactive.Reset();
    if (ShopScreen* screen = _screen.Get())
    {
        screen->RemoveDeal(*this);
    }
}

void DealPanel::OnDestroy()
{
    // The three handlers and the refresh routine all call into this row, so none may stay
    // registered after it is destroyed.
    _inactive.Reset();
    _rewardHide.Reset();
    _dealHide.Reset();
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_timeLeftRoutine);
    }
}

void DealPanel::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _titleTextLocalize.Read(fields, "_titleTextLocalize");
    _valueTextLocalization.Read(fields, "_valueTextLocalization");
    _purchaseButton.Read(fields, "_purchaseButton");
    _timeLeftContainer.Read(fields, "_timeLeftContainer");
    _timeLeftText.Read(fields, "_timeLeftText");
    fields.Read("_dealView", _dealView);
}

} // namespace Screens::Shop
