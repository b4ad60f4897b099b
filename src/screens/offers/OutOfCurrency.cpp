/*
 * Answers a price the player can't pay: it first tries the shop's offer for the missing amount,
 * and only if that is refused does it log, play the warning sound and show a translated message.
 */
#include "screens/offers/OutOfCurrency.h"

#include "economy/currencies/CurrencyController.h"
#include "framework/log/Log.h"
#include "game/scene/screens/Warning.h"
#include "platform/app/Engine.h"
#include "platform/scene/Scenes.h"
#include "screens/shop/NoHardCurrencyScreen.h"
#include "services/audio/GameAudioController.h"

#include <cmath>

namespace Screens::Offers {

namespace {
// Returns the first warning on a living object, searching all loaded scenes in order, or null when
// there is none.
Game::Warning* SceneWarning()
{
    for (Platform::LoadedScene* scene : Platform::Engine::Current().AllScenes())
    {
        for (const auto& object : scene->Objects())
        {
            if (auto* warning = object->IsAlive() ? object->GetComponent<Game::Warning>() : nullptr)
            {
                return warning;
            }
        }
    }
    return nullptr;
}
} // namespace

void OfferOutOfCurrency(const Economy::CurrencyController& currency, double missing)
{
    // The amount is rounded up to a whole number of at least 1: 12.3 asks for 13, 0.75 for 1.
    // Zero, a negative number, NaN or infinity also become 1.
    const double shortfall = std::isfinite(missing) && missing > 0.0 ? std::ceil(missing) : 1.0;
    if (Shop::NoHardCurrencyScreen::Offer(shortfall))
    {
        return;
    }
    Framework::Log::Notice("OutOfCurrency", "{0} short of {1}; no pack to offer", shortfall, currency.Key());
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayWarningSound();
    }
    if (Game::Warning* warning = SceneWarning())
    {
        warning->Show(Platform::Engine::Current().GetLocalisation().Translate("OutOfCurrency_NotEnough"));
    }
}

} // namespace Screens::Offers
