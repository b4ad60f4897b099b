/*
 * Fills the piggy-bank popup and its level rows from the bank, and sells the crack. Setup runs at
 * every opening and again after a successful purchase, reading the bank afresh each time, so the
 * popup keeps no copy of its state. The purchase callback cracks the bank through the shop row's
 * shared helper, refills the popup, then waits for the reward view to hide before closing. Each
 * row works out its own look by comparing its index with the bank's current level.
 */
#include "screens/shop/PiggyBankScreen.h"

#include "engagement/piggybank/PiggyBankController.h"
#include "engagement/piggybank/PiggyBankModule.h"
#include "engagement/piggybank/PiggyBankSettings.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/modules/ModulesManager.h"
#include "platform/io/FieldReader.h"
#include "platform/render/Color.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "screens/shop/InAppPurchaseView.h"
#include "screens/shop/PiggyBankPanel.h"
#include "screens/shop/PurchaseButton.h"
#include "screens/store/RewardScreen.h"

#include <algorithm>
#include <cmath>

namespace Screens::Shop {

using Platform::Render::Color;

void PiggyBankLevelPanel::Setup(const Engagement::PiggyBank::PiggyBankModule& module, int levelIndex)
{
    const Engagement::PiggyBank::PiggyBankController* controller = module.Controller();
    if (controller == nullptr)
    {
        return;
    }
    if (Platform::UI::LocalizedText* text = _levelTextLocalizationParams.Get())
    {
        text->SetParameter("LEVEL", std::to_string(controller->GetLevelNumber(levelIndex)));
        // Shows the whole multiplier as a percentage, rounded down: 1.25 gives 125, while the
        // popup's own "BONUS_REWARD" shows the part above 1, here 25.
        text->SetParameter(
            "BONUS_REWARD",
            std::to_string(static_cast<int>(std::floor(controller->GetLevelMultiplier(levelIndex) * 100.0f))));
    }
    const int levels = static_cast<int>(module.Settings().Levels().size());
    // Keeps the current index within the list: with 5 levels an index of 5 counts as 4. The inner
    // max keeps the bound at 0 when there are no levels.
    const int current = std::min(controller->CurrentLevelIndex(), std::max(0, levels - 1));
    // A row past the last level is always one to come.
    _look = levelIndex >= levels || levelIndex > current ? ELook::ToCome
        : levelIndex == current                          ? ELook::Current
                                                         : ELook::Passed;
    Platform::UI::Image* background = _backgroundImage.Get();
    Platform::UI::Image* stroke = _strokeImage.Get();
    Platform::UI::Label* label = _levelText.Get();
    // Images are optional in the template, so tinting a missing one does nothing.
    const auto tint = [](Platform::UI::Image* image, Color color) {
        if (image != nullptr)
        {
            image->SetColor(color);
        }
    };
    if (background != nullptr)
    {
        // A passed row has its background switched off, which is why its case below tints the
        // stroke alone. Setting this on every call brings the background back if the row's look
        // changes.
        background->SetEnabled(_look != ELook::Passed);
    }
    switch (_look)
    {
        case ELook::Passed:
            tint(stroke, Color{1.0f, 1.0f, 1.0f, 1.0f});
            break;
        case ELook::Current:
            tint(background, Color{0.2061176f, 0.24f, 0.0f, 1.0f});
            tint(stroke, Color{0.8588235f, 1.0f, 0.0f, 1.0f});
            break;
        case ELook::ToCome:
            tint(background, Color{0.12f, 0.12f, 0.12f, 1.0f});
            tint(stroke, Color{0.5f, 0.5f, 0.5f, 1.0f});
            break;
    }
    if (label != nullptr)
    {
        // Starts from the label's present colour and changes the alpha alone, so the colour set
        // elsewhere is kept.
        Color color = label->Color();
        color.a = _look == ELook::ToCome ? 0.7f : 1.0f;
        label->SetColor(color);
    }
}

void PiggyBankLevelPanel::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _levelTextLocalizationParams.Read(fields, "_levelTextLocalizationParams");
    _levelText.Read(fields, "_levelText");
    _backgroundImage.Read(fields, "_backgroundImage");
    _strokeImage.Read(fields, "_strokeImage");
}

// Looks the bank up by name on each call instead of storing a pointer. Null when the lookup gives
// null or a module of another type, so callers must check.
Engagement::PiggyBank::PiggyBankModule* PiggyBankScreen::Module() const
{
    return dynamic_cast<Engagement::PiggyBank::PiggyBankModule*>(Framework::ModulesManager::Get(_piggyBankModule));
}

void PiggyBankScreen::OnOpen()
{
    Setup();
}

void PiggyBankScreen::Setup()
{
    Engagement::PiggyBank::PiggyBankModule* module = Module();
    const Engagement::PiggyBank::PiggyBankController* controller = module != nullptr ? module->Controller() : nullptr;
    // Without a bank the popup keeps whatever it showed before, and the button is left unbound.
    if (controller == nullptr)
    {
        return;
    }
    if (PurchaseButton* button = _purchaseButton.Get())
    {
        button->SetupFor(
            *this, module->Settings().IapProduct(), [this](bool success) { InAppPurchaseEndCallback(success); });
        // Set on every fill, so after a crack the button is enabled again only if the bank can be
        // cracked once more.
        button->SetEnabled(controller->CanCrack());
    }
    if (Platform::UI::LocalizedText* level = _levelTextLocalization.Get())
    {
        level->SetParameter("LEVEL", std::to_string(controller->CurrentLevelNumber()));
    }
    if (Platform::UI::LocalizedText* stored = _currencyStoredTextLocalization.Get())
    {
        stored->SetParameter(
            "STORED", Framework::BigNumbersHelper::FormatWithSuffix(controller->CurrencyValue(), false));
        // The part of the multiplier above 1, as a percentage: 1.25 shows as 25.
        stored->SetParameter(
            "BONUS_REWARD",
            Framework::BigNumbersHelper::FormatNumber(
                (static_cast<double>(controller->CurrentMultiplier()) - 1.0) * 100.0, "F0"));
    }
    if (Platform::UI::Label* reward = _currencyRewardText.Get())
    {
        reward->SetText(Framework::BigNumbersHelper::FormatWithSuffix(controller->CurrencyReward(), false));
    }
    // The reverse of the shop row's style: the number stays plain and the rest shrinks, so 700
    // gives "<size=0.6em>x</size>3<size=0.6em>.5</size>".
    const auto badge = PiggyBankPanel::ValueText(controller->CurrencyReward(), {"", "", "<size=0.6em>", "</size>"});
    if (Platform::Transform* panel = _valuePanel.Get())
    {
        panel->GetGameObject().SetActive(badge.has_value());
    }
    if (Platform::UI::LocalizedText* value = _valueTextLocalization.Get(); value != nullptr && badge)
    {
        value->SetParameter("VALUE", *badge);
    }
    // Row i shows level i, so the order of the list in the template decides which row stands for
    // which level. Spare rows past the last level appear as to come.
    for (size_t i = 0; i < _piggyBankLevelPanels.size(); i++)
    {
        if (PiggyBankLevelPanel* row = _piggyBankLevelPanels[i].Get())
        {
            row->Setup(*module, static_cast<int>(i));
        }
    }
}

void PiggyBankScreen::Purchase()
{
    PurchaseButton* button = _purchaseButton.Get();
    // Presses are ignored while the popup is hidden or the bank cannot be cracked, since Setup
    // disables the button then.
    if (!IsVisible() || button == nullptr || !button->Enabled())
    {
        return;
    }
    button->Purchase();
}

void PiggyBankScreen::InAppPurchaseEndCallback(bool success)
{
    Engagement::PiggyBank::PiggyBankModule* module = Module();
    if (!success || module == nullptr)
    {
        return;
    }
    (void)PiggyBankPanel::CrackAndShow(*module);
    // Runs after the crack, so the level, amounts, badge, rows and button show the bank's new
    // state behind the reward view.
    Setup();
    // Without a reward view there is no hide to wait for, so the popup stays open.
    if (Screens::Store::RewardView* rewards = Screens::Store::RewardView::Find())
    {
        // The popup closes once the player has claimed what the crack paid.
        _rewardHide = rewards->OnHide().Subscribe([this]() {
            // Works once: dropping the subscription keeps a later hide of the shared reward view,
            // after some other reward, from closing this popup.
            _rewardHide.Reset();
            Hide();
        });
    }
    // Raised after the crack and the refill, without waiting for the player to claim the reward.
    s_onPurchase.Raise();
}

void PiggyBankScreen::OnDestroy()
{
    // The lambda captures this popup, so it is released here in case the popup is destroyed while
    // the reward view is still open.
    _rewardHide.Reset();
    Popup::OnDestroy();
}

void PiggyBankScreen::Deserialize(const Platform::FieldReader& fields)
{
    Popup::Deserialize(fields);
    _levelTextLocalization.Read(fields, "_levelTextLocalization");
    _valuePanel.Read(fields, "_valuePanel");
    _valueTextLocalization.Read(fields, "_valueTextLocalization");
    _currencyRewardText.Read(fields, "_currencyRewardText");
    _currencyStoredTextLocalization.Read(fields, "_currencyStoredTextLocalization");
    Game::ReadComponentLinks(fields, "_piggyBankLevelPanels", _piggyBankLevelPanels);
    _purchaseButton.Read(fields, "_purchaseButton");
    fields.Read("_piggyBankModule", _piggyBankModule);
}

} // namespace Screens::Shop
