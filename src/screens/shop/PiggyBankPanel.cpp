/*
 * Fills the shop's piggy-bank row from the bank's controller and sells the crack. Setup finds the
 * bank through the shop screen, binds the price button and subscribes to cracks, so the row is
 * re-read after each one wherever it was started. A successful purchase goes through CrackAndShow,
 * which cracks the bank and presents the payment in the reward popup. The badge text and
 * CrackAndShow are static and hold no row state, so the piggy-bank popup uses them too.
 */
#include "screens/shop/PiggyBankPanel.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyReward.h"
#include "engagement/piggybank/PiggyBankController.h"
#include "engagement/piggybank/PiggyBankLevelReward.h"
#include "engagement/piggybank/PiggyBankModule.h"
#include "engagement/piggybank/PiggyBankSettings.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/rewards/FrameworkRewards.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "screens/shop/InAppPurchaseView.h"
#include "screens/shop/PurchaseButton.h"
#include "screens/shop/ShopScreen.h"
#include "screens/store/RewardScreen.h"
#include "services/audio/GameAudioController.h"

#include <cmath>

namespace Screens::Shop {

std::optional<std::string> PiggyBankPanel::ValueText(double currencyReward, const BadgeStyle& style)
{
    const float r = static_cast<float>(currencyReward) / PIGGYBANK_HARDCURRENCY_VALUE;
    // The ratio is the reward over 200: 210 gives 1.05 and a badge, 209 gives none. NaN compares
    // false with everything, so it would pass the second test; the finite check stops it and
    // infinity.
    if (!std::isfinite(r) || r < 1.05f)
    {
        return std::nullopt;
    }
    // From 10 on the tenths are dropped: 2400 / 200 = 12 reads "x12".
    if (r >= 10.0f)
    {
        return style.restOpen + "x" + style.restClose + style.numberOpen
            + Framework::BigNumbersHelper::FormatWithSuffixDecimals(r, "F0", "F0") + style.numberClose;
    }
    if (r >= 2.0f)
    {
        // 700 / 200 = 3.5 splits into 3 and 5, giving "x3.5". In the default rounding mode
        // nearbyint takes halves to the even digit, so 650 / 200 = 3.25 reads "x3.2".
        int whole = static_cast<int>(std::floor(r));
        int tenth = static_cast<int>(std::nearbyint(static_cast<double>(r - static_cast<float>(whole)) * 10.0));
        // 2.96 rounds to a whole tenth of 10: it reads as the next whole number, not "x2.10".
        if (tenth >= 10)
        {
            whole += 1;
            tenth = 0;
        }
        std::string text =
            style.restOpen + "x" + style.restClose + style.numberOpen + std::to_string(whole) + style.numberClose;
        // A zero tenth is left out: 400 / 200 = 2 reads "x2", not "x2.0".
        if (tenth > 0)
        {
            text += style.restOpen + "." + std::to_string(tenth) + style.restClose;
        }
        return text;
    }
    // Below 2 the badge shows the gain over one unit: 250 / 200 = 1.25 reads "+25%".
    const int percent = static_cast<int>(std::nearbyint(static_cast<double>(r - 1.0f) * 100.0));
    return style.restOpen + "+" + style.restClose + style.numberOpen + std::to_string(percent) + style.numberClose
        + style.restOpen + "%" + style.restClose;
}

double PiggyBankPanel::CrackAndShow(Engagement::PiggyBank::PiggyBankModule& module)
{
    Engagement::PiggyBank::PiggyBankController* controller = module.Controller();
    if (controller == nullptr)
    {
        return 0.0;
    }
    // Read before the crack, which can move the bank to another level; afterwards it would no
    // longer tell whether a higher level was left.
    const int before = controller->CurrentLevelIndex();
    const int levels = static_cast<int>(module.Settings().Levels().size());
    const double paid = controller->Crack();
    Economy::CurrencyController* currency = module.Settings().IncomeCurrency();
    std::unique_ptr<Framework::IReward> amount = std::make_unique<Economy::CurrencyReward>(currency, paid);
    std::unique_ptr<Framework::IReward> shown;
    // With 5 levels, a crack at index 3 shows the amount and the level now reached, while one at
    // index 4, the last, shows the amount alone.
    if (before < levels - 1)
    {
        std::vector<std::unique_ptr<Framework::IReward>> parts;
        parts.push_back(std::move(amount));
        parts.push_back(
            std::make_unique<Engagement::PiggyBank::PiggyBankLevelReward>(module, controller->CurrentLevelIndex()));
        shown = std::make_unique<Framework::MultipleRewards>(std::move(parts));
    }
    else
    {
        shown = std::move(amount);
    }

    // The controller reads its reward: both go to the popup together.
    struct Kept
    {
        // Members are destroyed in reverse order, so the controller goes before the reward it
        // reads. Keep the reward declared first.
        std::unique_ptr<Framework::IReward> reward;
        std::unique_ptr<Framework::IRewardController> controller;
    };

    auto kept = std::make_shared<Kept>();
    // The controller must be taken before the move, which leaves "shown" null.
    kept->controller = shown->GetController();
    kept->reward = std::move(shown);
    if (kept->controller != nullptr)
    {
        if (Screens::Store::RewardView* rewards = Screens::Store::RewardView::Find())
        {
            // This shared pointer points at the controller but shares ownership of the whole Kept,
            // so the reward lives as long as the popup holds the controller.
            rewards->Show(std::shared_ptr<Framework::IRewardController>(kept, kept->controller.get()));
        }
    }
    // The amount is returned even when no reward popup could be shown, since the crack has already
    // happened.
    return paid;
}

void PiggyBankPanel::Setup(ShopScreen& screen)
{
    _screen = &screen;
    Engagement::PiggyBank::PiggyBankModule* module = screen.PiggyBankModule();
    // Without a bank there is nothing to sell, so the whole row is switched off and neither button
    // nor subscription is set up.
    if (module == nullptr || module->Controller() == nullptr)
    {
        GetGameObject().SetActive(false);
        return;
    }
    if (PurchaseButton* button = _purchaseButton.Get())
    {
        button->SetupFor(
            *this, module->Settings().IapProduct(), [this](bool success) { InAppPurchaseEndCallback(success); });
    }
    // Filled once by hand, because the subscription below reacts to later cracks and not to the
    // present state.
    SetStateInfo();
    _crack = module->Controller()->OnCrack().Subscribe([this](double) { SetStateInfo(); });
}

void PiggyBankPanel::SetStateInfo()
{
    const ShopScreen* screen = _screen.Get();
    Engagement::PiggyBank::PiggyBankModule* module = screen != nullptr ? screen->PiggyBankModule() : nullptr;
    const Engagement::PiggyBank::PiggyBankController* controller = module != nullptr ? module->Controller() : nullptr;
    if (controller == nullptr)
    {
        return;
    }
    const std::string level = std::to_string(controller->CurrentLevelNumber());
    if (Platform::UI::LocalizedText* text = _levelTextLocalization.Get())
    {
        text->SetParameter("LEVEL", level);
    }
    if (Platform::UI::LocalizedText* text = _levelBonusTextLocalization.Get())
    {
        // The bonus is the part of the multiplier above 1: 1.25 shows as 25.
        text->SetParameter(
            "REWARD_BONUS",
            Framework::BigNumbersHelper::FormatNumber(
                (static_cast<double>(controller->CurrentMultiplier()) - 1.0) * 100.0, "F0"));
    }
    // Both amounts are formatted with the bank's currency; without one the labels keep their
    // former text.
    if (const Economy::CurrencyController* currency = module->Settings().IncomeCurrency())
    {
        if (Platform::UI::Label* stored = _currencyStoredText.Get())
        {
            stored->SetText(Game::CurrencyView::FormatCurrency(*currency, controller->CurrencyValue(), false));
        }
        if (Platform::UI::Label* reward = _currencyRewardText.Get())
        {
            reward->SetText(Game::CurrencyView::FormatCurrency(*currency, controller->CurrencyReward(), false));
        }
    }
    // This style enlarges the number and leaves the rest plain: 700 gives
    // "x<size=1.8em>3</size>.5".
    const auto badge = ValueText(controller->CurrencyReward(), {"<size=1.8em>", "</size>", "", ""});
    if (Platform::Transform* panel = _valuePanel.Get())
    {
        panel->GetGameObject().SetActive(badge.has_value());
    }
    // With no badge the panel is hidden, so the old text can stay in place unseen.
    if (Platform::UI::LocalizedText* value = _valueTextLocalization.Get(); value != nullptr && badge)
    {
        value->SetParameter("VALUE", *badge);
    }
    if (PurchaseButton* button = _purchaseButton.Get())
    {
        // Every refresh sets this again, so the button follows the bank after a crack.
        button->SetEnabled(controller->CanCrack());
    }
}

void PiggyBankPanel::Purchase()
{
    ShopScreen* screen = _screen.Get();
    PurchaseButton* button = _purchaseButton.Get();
    if (screen == nullptr || !screen->CanBuy() || button == nullptr || !button->Enabled())
    {
        return;
    }
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayGenericButtonSound();
    }
    button->Purchase();
}

void PiggyBankPanel::InAppPurchaseEndCallback(bool success)
{
    ShopScreen* screen = _screen.Get();
    Engagement::PiggyBank::PiggyBankModule* module = screen != nullptr ? screen->PiggyBankModule() : nullptr;
    // A failed purchase leaves the bank and the row as they were.
    if (!success || module == nullptr)
    {
        return;
    }
    (void)CrackAndShow(*module);
    // No refresh is called here: the crack subscription made in Setup calls SetStateInfo.
    s_onPurchase.Raise();
}

void PiggyBankPanel::ShowInfo()
{
    // The popup opens under the same CanBuy condition that guards the price button.
    const ShopScreen* screen = _screen.Get();
    if (screen == nullptr || !screen->CanBuy())
    {
        return;
    }
    if (Game::ScreenView* view = Game::ScreenView::Find(_piggyBankView))
    {
        view->Show();
    }
}

void PiggyBankPanel::OnDestroy()
{
    // The subscribed lambda captures this panel, so it must be released before the panel is gone.
    _crack.Reset();
}

void PiggyBankPanel::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _levelTextLocalization.Read(fields, "_levelTextLocalization");
    _levelBonusTextLocalization.Read(fields, "_levelBonusTextLocalization");
    _valuePanel.Read(fields, "_valuePanel");
    _valueTextLocalization.Read(fields, "_valueTextLocalization");
    _currencyStoredText.Read(fields, "_currencyStoredText");
    _currencyRewardText.Read(fields, "_currencyRewardText");
    _purchaseButton.Read(fields, "_purchaseButton");
    fields.Read("_piggyBankView", _piggyBankView);
}

} // namespace Screens::Shop
