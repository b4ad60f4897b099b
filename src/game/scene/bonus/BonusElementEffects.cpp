/*
 * Presents a bonus payout in two places: a burst towards the currency's counter and a text on the
 * element itself. `onEnd` is handed to the text effect when there is one and is called at once
 * otherwise, so the caller can rely on it to finish the element in either case.
 */
#include "game/scene/bonus/BonusElementEffects.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "engagement/interactiveelements/DynamicInteractiveElement.h"
#include "game/scene/effects/CurrencyTextEffect.h"
#include "game/scene/hud/CurrencyView.h"
#include "platform/scene/GameObject.h"

#include <memory>

namespace Game {

std::string BonusElementEffects::Show(
    Engagement::DynamicInteractiveElements::DynamicInteractiveElement& element, Platform::Vector3 from,
    std::function<void()> onEnd)
{
    Economy::CurrencyController* currency = element.RewardCurrency();
    if (currency == nullptr)
    {
        onEnd();
        return {};
    }
    const double value = element.RewardValue();
    if (currency->Model() != nullptr)
    {
        // The cast gives null for a missing view or one of another type; the burst is then left
        // out and the text still follows.
        if (auto* counter = dynamic_cast<CurrencyView*>(currency->Model()->View()))
        {
            counter->CurrencyExplossion(value, from);
        }
    }
    const std::string text = CurrencyView::FormatCurrency(*currency, value, false);
    CurrencyTextEffect* effect = element.GetGameObject().GetComponentInChildren<CurrencyTextEffect>();
    if (effect == nullptr)
    {
        onEnd();
        return text;
    }
    effect->GetGameObject().SetActive(true);
    effect->Play(text, {}, true, std::move(onEnd));
    return text;
}

} // namespace Game
