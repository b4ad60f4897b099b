/*
 * Fills the shop's discount banner with a percentage and a countdown. Setup gathers the discount
 * ratios of the covered products, turns them into one number and writes it to the "OFF" label. It
 * then either shows the last-chance text at once or starts a repeating tick that rewrites the
 * remaining time. The tick ends itself when the timer runs out, and OnDestroy cancels it if the
 * banner goes first. The discount is kept as a plain pointer that every tick reads, so it has to
 * outlive the ticking.
 */
#include "screens/shop/SpecialDiscountShopHeader.h"

#include "framework/formatting/BigNumbersHelper.h"
#include "framework/timers/Timer.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/localisation/Localisation.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/UiFields.h"
#include "screens/shop/PurchaseButton.h"
#include "screens/shop/SpecialDiscountsSkin.h"
#include "services/purchases/DiscountController.h"
#include "services/purchases/InAppPurchaseProduct.h"

#include <algorithm>

namespace Screens::Shop {

int SpecialDiscountShopHeader::OffPercent(
    EOffLabelPercentMode mode, const std::vector<float>& ratios, int custom, int step)
{
    // The custom number is returned as it is, without rounding to the step.
    if (mode == EOffLabelPercentMode::Custom)
    {
        return custom;
    }
    float ratio = 0.0f;
    // For ratios 0.2, 0.3 and 0.4 the average gives 0.3, the greater 0.4 and the smaller 0.2. An
    // empty list gives 0 in all three modes, and the average avoids dividing by zero.
    switch (mode)
    {
        case EOffLabelPercentMode::UseAverage:
            for (const float r : ratios)
            {
                ratio += r;
            }
            ratio = ratios.empty() ? 0.0f : ratio / static_cast<float>(ratios.size());
            break;
        case EOffLabelPercentMode::UseGreater:
            for (const float r : ratios)
            {
                ratio = std::max(ratio, r);
            }
            break;
        case EOffLabelPercentMode::UseSmaller:
            // The search for a minimum starts at 1, since starting at 0 would keep 0 for every
            // positive ratio.
            ratio = ratios.empty() ? 0.0f : 1.0f;
            for (const float r : ratios)
            {
                ratio = std::min(ratio, r);
            }
            break;
        // Already handled by the early return; the case keeps the switch complete over the enum.
        case EOffLabelPercentMode::Custom:
            break;
    }
    return PurchaseButton::GetRoundedPercent(ratio, step);
}

void SpecialDiscountShopHeader::Setup(
    const SpecialDiscountsSkin& skin, Services::Purchases::DiscountController* discount)
{
    _discount = discount;
    std::vector<float> ratios;
    if (discount != nullptr)
    {
        for (const auto* product : discount->GetCoveredProducts())
        {
            // Null products are left out rather than counted as 0, which would pull the average
            // and the minimum down.
            if (product != nullptr)
            {
                ratios.push_back(product->GetDiscountRatio());
            }
        }
    }
    if (Platform::UI::LocalizedText* off = _offLabelPercentParmsManager.Get())
    {
        off->SetParameter(
            "OFF", std::to_string(OffPercent(_offLabelPercentMode, ratios, _offLabelPercent, skin.Round())));
    }
    if (_timeLeftText.Get() == nullptr)
    {
        return;
    }
    const Framework::Timer* timer = discount != nullptr ? discount->EndTimer() : nullptr;
    if (timer == nullptr || timer->TimeLeft() <= 0.0)
    {
        SetLastChance();
        return;
    }
    // The first call fills the label right away; the schedule alone would leave it unset for 0.1
    // s.
    SetTimeLeft();
    _endTimeRoutine = Platform::Engine::Current().GetScheduler().Every(
        0.1, [this]() { SetTimeLeft(); }, this);
}

void SpecialDiscountShopHeader::SetTimeLeft()
{
    Platform::UI::Label* text = _timeLeftText.Get();
    const Framework::Timer* timer = _discount != nullptr ? _discount->EndTimer() : nullptr;
    if (text == nullptr)
    {
        return;
    }
    // The same test as in Setup, repeated because time runs out between ticks. The tick is
    // cancelled before the final text is set, so nothing overwrites that text.
    if (timer == nullptr || timer->TimeLeft() <= 0.0)
    {
        Platform::Engine::Current().GetScheduler().Cancel(_endTimeRoutine);
        SetLastChance();
        return;
    }
    std::string label = Platform::Engine::Current().GetLocalisation().Translate("Deal_TimeInfo");
    // Each tick starts from a fresh translation, so the placeholder is there to replace again. In
    // "Ends in {0}" it is found at 8 and its three characters give way to the time; a translation
    // without it is shown unchanged.
    if (const size_t at = label.find("{0}"); at != std::string::npos)
    {
        label.replace(at, 3, Framework::BigNumbersHelper::FormatAsTime(timer->TimeLeft(), false));
    }
    text->SetText(label);
}

void SpecialDiscountShopHeader::SetLastChance()
{
    if (Platform::UI::Label* text = _timeLeftText.Get())
    {
        text->SetColor(_lastChanceColor);
        text->SetText(Platform::Engine::Current().GetLocalisation().Translate("Deal_TimeInfo_End"));
    }
}

void SpecialDiscountShopHeader::OnDestroy()
{
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_endTimeRoutine);
    }
}

void SpecialDiscountShopHeader::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _timeLeftText.Read(fields, "_timeLeftText");
    Platform::UI::ReadColor(fields, "_lastChanceColor", _lastChanceColor);
    _offLabelPercentParmsManager.Read(fields, "_offLabelPercentParmsManager");
    int mode = static_cast<int>(_offLabelPercentMode);
    // Only 0 to 3 name a mode. Any other number keeps the current mode, as casting it would match
    // no case in OffPercent and leave the ratio at 0.
    if (fields.Read("_offLabelPercentMode", mode) && mode >= 0 && mode <= 3)
    {
        _offLabelPercentMode = static_cast<EOffLabelPercentMode>(mode);
    }
    fields.Read("_offLabelPercent", _offLabelPercent);
}

} // namespace Screens::Shop
