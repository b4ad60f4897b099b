/*
 * Shows one special improvement as a row and lets the player buy its next level. Setup binds the
 * improvement and writes what stays fixed, then SetLevelValues redraws what depends on the level,
 * handing the price to SetCostText and the effect texts to SetMechanicValues. Upgrade makes the
 * purchase, redraws through the same SetLevelValues and then raises the purchase event. The static
 * text functions depend only on the mechanic and level passed in, and an empty result from them
 * means the mechanic has no text here. Widget references are checked before use, so a layout may
 * leave some of them out.
 */
#include "screens/progress/SpecialImprovementPanel.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/EPurchaseResult.h"
#include "economy/generators/GeneratorActions.h"
#include "economy/prestige/PrestigeActions.h"
#include "economy/specialimprovements/SpecialImprovement.h"
#include "economy/specialimprovements/SpecialImprovementActions.h"
#include "economy/specialimprovements/SpecialImprovementModel.h"
#include "economy/specialimprovements/SpecialImprovementsModule.h"
#include "economy/specialimprovements/SpecialImprovementsSettings.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "game/scene/hud/CurrencyView.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Slider.h"
#include "screens/offers/NumberTexts.h"
#include "screens/shop/NoHardCurrencyScreen.h"
#include "services/audio/GameAudioController.h"

#include <cmath>

namespace Screens::Progress {

namespace {
using Economy::Generators::ImproveGeneratorsIncomeActionController;
using Economy::Generators::ImproveGeneratorsRateActionController;
using Economy::Generators::ImproveGeneratorsUpgradeCostActionController;
using Economy::Generators::ImproveOfflineRewardActionController;
using Economy::Prestige::ImprovePrestigeCurrencyRewardActionController;
using Economy::SpecialImprovements::ImproveSpecialImprovementUpgradeCostActionController;

/// A share as a whole percentage, rounded half to even (12.5 reads 12).
std::string Percent(double share)
{
    // nearbyint follows the current rounding mode, by default to nearest with ties to even, so
    // 13.5 reads 14.
    return std::to_string(static_cast<long long>(std::nearbyint(share))) + "%";
}

std::string Truncated(double value)
{
    // Converting infinity or NaN to an integer is undefined behaviour, hence the "0". Finite
    // values lose their fraction towards zero: 12.9 reads 12.
    return std::isfinite(value) ? std::to_string(static_cast<long long>(std::trunc(value))) : std::string("0");
}

/// A growing multiplier's value once the next level's share is added to what the levels bought
/// so far hold (nothing before the first level).
std::string Following(double current, double share)
{
    // With 3 held and a share of 0.5 for the next level, the text is made from 3.5. A sum that is
    // not finite is shown as 0.
    const double next = current == 0.0 ? share : current + share;
    return Offers::GeneralNumber(std::isfinite(next) ? next : 0.0);
}
} // namespace

// The level decides before the value does: at level 0 or below the accumulated value is ignored,
// whatever the mechanic reports. A Faster value of 0.9375 gives (1 - 0.9375) * 200 = 12.5 and
// reads "+12%", while a Cheaper value of 0.9 gives 10 and reads "-10%". The empty string at the
// end is reached only by a value outside the enum.
std::string SpecialImprovementPanel::FormatEffect(EEffect effect, double current, int level)
{
    switch (effect)
    {
        case EEffect::Factor:
            return level <= 0 ? "x0" : "x" + Offers::GeneralNumber(current);
        case EEffect::Faster:
            return level <= 0 ? "0%" : "+" + Percent((1.0 - current) * 200.0);
        case EEffect::Cheaper:
            return level <= 0 ? "0%" : "-" + Percent((1.0 - current) * 100.0);
    }
    return {};
}

// Finds the mechanic's concrete type by trying one cast after another, then picks the matching
// style for its accumulated value. A null mechanic fails every cast and gives the empty string,
// just like an unknown type, and SetMechanicValues relies on that. A new kind of mechanic needs a
// branch both here and in NextLevelMultiplier.
std::string SpecialImprovementPanel::EffectText(Framework::IActionController* mechanic, int level)
{
    if (auto* income = dynamic_cast<ImproveGeneratorsIncomeActionController*>(mechanic))
    {
        return FormatEffect(EEffect::Factor, income->CurrentMultiplier(), level);
    }
    if (auto* rate = dynamic_cast<ImproveGeneratorsRateActionController*>(mechanic))
    {
        return FormatEffect(EEffect::Faster, static_cast<double>(rate->CurrentMultiplier()), level);
    }
    if (auto* cost = dynamic_cast<ImproveGeneratorsUpgradeCostActionController*>(mechanic))
    {
        return FormatEffect(EEffect::Cheaper, static_cast<double>(cost->CurrentMultiplier()), level);
    }
    if (auto* special = dynamic_cast<ImproveSpecialImprovementUpgradeCostActionController*>(mechanic))
    {
        return FormatEffect(EEffect::Cheaper, static_cast<double>(special->CurrentMultiplier()), level);
    }
    if (auto* offline = dynamic_cast<ImproveOfflineRewardActionController*>(mechanic))
    {
        return FormatEffect(EEffect::Factor, static_cast<double>(offline->CurrentMultiplier()), level);
    }
    if (auto* prestige = dynamic_cast<ImprovePrestigeCurrencyRewardActionController*>(mechanic))
    {
        return FormatEffect(EEffect::Factor, prestige->CurrentMultiplier(), level);
    }
    return {};
}

// Two kinds of number come out of this. Income, offline and prestige mechanics give the total
// after the purchase, the current multiplier plus the next level's share. Rate and cost mechanics
// give only the next level's own share, without what is already held. No "x", sign or percent mark
// is added, so the localised description has to supply it.
std::string SpecialImprovementPanel::NextLevelMultiplier(Framework::IActionController* mechanic, int level)
{
    const int next = level + 1;
    if (auto* income = dynamic_cast<ImproveGeneratorsIncomeActionController*>(mechanic))
    {
        return Following(income->CurrentMultiplier(), income->GetMultiplier(next));
    }
    if (auto* rate = dynamic_cast<ImproveGeneratorsRateActionController*>(mechanic))
    {
        // The factor of 200 matches the Faster style in FormatEffect, so both texts use one scale.
        // This one truncates instead of rounding: an improve factor of 0.0625 gives 12.5 and reads
        // 12.
        return Truncated(static_cast<double>(rate->GetImproveFactor(next)) * 200.0);
    }
    if (auto* cost = dynamic_cast<ImproveGeneratorsUpgradeCostActionController*>(mechanic))
    {
        return Truncated(static_cast<double>(cost->GetImproveFactor(next)) * 100.0);
    }
    if (auto* special = dynamic_cast<ImproveSpecialImprovementUpgradeCostActionController*>(mechanic))
    {
        return Truncated(static_cast<double>(special->GetImproveFactor(next)) * 100.0);
    }
    if (auto* offline = dynamic_cast<ImproveOfflineRewardActionController*>(mechanic))
    {
        return Following(
            static_cast<double>(offline->CurrentMultiplier()), static_cast<double>(offline->GetMultiplier(next)));
    }
    if (auto* prestige = dynamic_cast<ImprovePrestigeCurrencyRewardActionController*>(mechanic))
    {
        return Following(prestige->CurrentMultiplier(), prestige->GetMultiplier(next));
    }
    return {};
}

// Keeps a plain pointer to the improvement and does not own it, so the improvement must outlive
// the row or be replaced by another Setup. The model's key selects the name term, the description
// term and the icon sprite: a key "Foo" needs "SpecialImprovement_Foo_Name",
// "SpecialImprovement_Foo_Description" and "FooIcon".
void SpecialImprovementPanel::Setup(Economy::SpecialImprovements::SpecialImprovement& improvement)
{
    _specialImprovement = &improvement;
    const auto& model = improvement.Model();
    if (Platform::UI::LocalizedText* name = _nameText.Get())
    {
        name->SetTerm("SpecialImprovement_" + model.Key() + "_Name");
    }
    if (Platform::UI::LocalizedText* description = _descriptionText.Get())
    {
        description->SetTerm("SpecialImprovement_" + model.Key() + "_Description");
    }
    if (Platform::UI::Image* icon = _iconImage.Get())
    {
        icon->SetSprite(model.Key() + "Icon");
    }
    if (Platform::UI::Slider* slider = _progressSlider.Get())
    {
        slider->SetMinValue(0.0f);
        // At least 1, so the slider's range is not empty when the maximum level is 0. The range is
        // set before SetLevelValues writes the level into the slider.
        slider->SetMaxValue(static_cast<float>(std::max(1, model.MaxLevel())));
    }
    SetLevelValues();
}

void SpecialImprovementPanel::SetLevelValues()
{
    if (_specialImprovement == nullptr)
    {
        return;
    }
    const int level = _specialImprovement->Level();
    const int maxLevel = _specialImprovement->Model().MaxLevel();
    const bool maxed = level >= maxLevel;
    // The stroke image is the source of the row's accent colour. It is only read here, and white
    // stands in when there is no stroke.
    const Platform::Render::Color accent =
        _strokeImage.Get() != nullptr ? _strokeImage->Color() : Platform::Render::Color::White();
    Platform::UI::LocalizedText* levelText = _levelText.Get();
    auto* levelLabel = levelText != nullptr ? levelText->GetGameObject().GetComponent<Platform::UI::Label>() : nullptr;
    auto* nameLabel =
        _nameText.Get() != nullptr ? _nameText->GetGameObject().GetComponent<Platform::UI::Label>() : nullptr;
    if (levelText != nullptr)
    {
        // Level 0 is tested before the maximum, so an improvement whose maximum is 0 still gets
        // the level-zero term, although the rest of the row is drawn as maxed.
        levelText->SetTerm(
            level <= 0 ? "SpecialImprovement_Level_0"
                       : (maxed ? "SpecialImprovement_Level_Max" : "SpecialImprovement_Level"));
        levelText->SetParameter("LEVEL", std::to_string(level));
    }
    if (!maxed)
    {
        // At level 0 the colours stay as they are; the accent appears with the first level bought.
        if (level > 0)
        {
            if (levelLabel != nullptr)
            {
                levelLabel->SetColor(Platform::Render::Color::White());
            }
            if (nameLabel != nullptr)
            {
                nameLabel->SetColor(accent);
            }
            if (Platform::UI::Label* reward = _rewardText.Get())
            {
                reward->SetColor(accent);
            }
            if (Platform::UI::Image* stroke = _progressSliderStrokeImage.Get())
            {
                stroke->SetColor(accent);
            }
        }
        SetCostText();
    }
    else
    {
        // This has to come before the loop below. The level text takes the header's colour while
        // the header still has it; once the loop has painted the header in the accent, the text
        // would get that same accent and vanish against it.
        if (levelLabel != nullptr && _headerPanel.Get() != nullptr)
        {
            levelLabel->SetColor(_headerPanel->Color());
        }
        if (Platform::UI::Image* stroke = _strokeImage.Get())
        {
            stroke->GetGameObject().SetActive(true);
        }
        // The casts give the braced list a single element type, the common base Graphic. Null
        // entries are allowed and skipped in the loop.
        for (Platform::UI::Graphic* graphic :
             {static_cast<Platform::UI::Graphic*>(_headerPanel.Get()),
              static_cast<Platform::UI::Graphic*>(nameLabel),
              static_cast<Platform::UI::Graphic*>(_rewardText.Get()),
              static_cast<Platform::UI::Graphic*>(_progressSliderStrokeImage.Get())})
        {
            if (graphic != nullptr)
            {
                graphic->SetColor(accent);
            }
        }
        if (Platform::UI::Image* fill = _progressSliderFill.Get())
        {
            fill->GetGameObject().SetActive(false);
        }
        if (Platform::UI::Image* full = _progressSliderFullFill.Get())
        {
            full->GetGameObject().SetActive(true);
        }
        if (Platform::UI::Button* button = _upgradeButton.Get())
        {
            button->GetGameObject().SetActive(false);
        }
        if (Platform::UI::Image* mark = _maxLevelIcon.Get())
        {
            mark->GetGameObject().SetActive(true);
        }
    }
    if (Platform::UI::Slider* slider = _progressSlider.Get())
    {
        // Set without notifying, so that this redraw does not set off the slider's change
        // handlers.
        slider->SetValueWithoutNotify(static_cast<float>(level));
    }
    SetMechanicValues();
}

// Writes the currency's icon tag followed by the shortened price of the next level. SetLevelValues
// calls it only below the maximum level, where there is a next level to price. If the label, the
// currency or its model is missing, the label keeps its old text.
void SpecialImprovementPanel::SetCostText()
{
    Platform::UI::Label* cost = _upgradeCostText.Get();
    const Economy::CurrencyController* currency =
        _specialImprovement != nullptr ? _specialImprovement->Context().Settings().UpgradeCurrency() : nullptr;
    if (cost == nullptr || currency == nullptr || currency->Model() == nullptr)
    {
        return;
    }
    cost->SetText(
        Game::CurrencyView::IconTag(*currency)
        + Framework::BigNumbersHelper::FormatWithSuffix(_specialImprovement->NextLevelUpgradeCost(), false));
}

void SpecialImprovementPanel::SetMechanicValues()
{
    Framework::IActionController* mechanic =
        _specialImprovement != nullptr ? _specialImprovement->MechanicController() : nullptr;
    const int level = _specialImprovement != nullptr ? _specialImprovement->Level() : 0;
    const std::string effect = EffectText(mechanic, level);
    // For a mechanic without a text, both the reward label and the description parameter are left
    // untouched instead of being blanked.
    if (effect.empty())
    {
        return;
    }
    if (Platform::UI::Label* reward = _rewardText.Get())
    {
        reward->SetText(effect);
    }
    if (Platform::UI::LocalizedText* description = _descriptionText.Get())
    {
        description->SetParameter("MULTIPLIER", NextLevelMultiplier(mechanic, level));
    }
}

// Does nothing on an unbound row or at the maximum level. Otherwise the improvement itself decides
// whether the purchase succeeds, and the sound, counter, redraw and event follow only on success.
void SpecialImprovementPanel::Upgrade()
{
    if (_specialImprovement == nullptr || _specialImprovement->Level() >= _specialImprovement->Model().MaxLevel())
    {
        return;
    }
    // Read before buying, because afterwards NextLevelUpgradeCost refers to the level after the
    // one just bought. The counter and the event below both need the price actually paid.
    const double cost = _specialImprovement->NextLevelUpgradeCost();
    Economy::CurrencyController* currency = _specialImprovement->Context().Settings().UpgradeCurrency();
    // Any result other than Bought leads to the offer, which receives the shortfall: a price of 50
    // with 30 held asks for 20. Without a currency the balance counts as 0 and the full price is
    // passed.
    if (_specialImprovement->Upgrade() != Economy::EPurchaseResult::Bought)
    {
        (void)Shop::NoHardCurrencyScreen::Offer(cost - (currency != nullptr ? currency->Value() : 0.0));
        return;
    }
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        // The level has already risen here, so going from 9 to 10 with a maximum of 10 plays the
        // last-level sound.
        if (_specialImprovement->Level() >= _specialImprovement->Model().MaxLevel())
        {
            audio->PlayUpgradeLastSpecialImprovementSound();
        }
        else
        {
            audio->PlayUpgradeSpecialImprovementSound();
        }
    }
    if (Game::CurrencyView* counter = Game::CurrencyView::Of(currency))
    {
        counter->Substract(cost);
    }
    // Redrawn before the event is raised, so listeners find the row already showing the new level.
    SetLevelValues();
    s_onPurchase.Raise(*_specialImprovement, cost);
}

// Each key must match the field name in the layout data, so renaming one means changing both
// sides.
void SpecialImprovementPanel::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _headerPanel.Read(fields, "_headerPanel");
    _levelText.Read(fields, "_levelText");
    _nameText.Read(fields, "_nameText");
    _iconImage.Read(fields, "_iconImage");
    _rewardText.Read(fields, "_rewardText");
    _descriptionText.Read(fields, "_descriptionText");
    _progressSlider.Read(fields, "_progressSlider");
    _progressSliderFill.Read(fields, "_progressSliderFill");
    _progressSliderFullFill.Read(fields, "_progressSliderFullFill");
    _progressSliderStrokeImage.Read(fields, "_progressSliderStrokeImage");
    _upgradeButton.Read(fields, "_upgradeButton");
    _upgradeCostText.Read(fields, "_upgradeCostText");
    _maxLevelIcon.Read(fields, "_maxLevelIcon");
    _strokeImage.Read(fields, "_strokeImage");
}

} // namespace Screens::Progress
