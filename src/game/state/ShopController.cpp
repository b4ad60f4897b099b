/*
 * Carries out the shop's two purchases against the economy and then raises the matching event.
 * Both keep one order: apply the change, ask for a save where the currency has an economy with
 * persistence, and notify last, so listeners run after the balances have been dealt with.
 */
#include "game/state/ShopController.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyPrice.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomyPersistenceManager.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "framework/log/Log.h"
#include "game/state/CurrencyPack.h"
#include "game/state/ShopModule.h"
#include "game/state/TimeJump.h"

namespace Game {

namespace {
constexpr std::string_view kLogClass = "ShopController";
}

void ShopController::PurchaseCurrencyPack(CurrencyPack& currencyPack, float multiplier)
{
    Economy::CurrencyController* currency = currencyPack.Currency();
    // Returning here also skips the event, so listeners hear only of packs that had a currency to
    // pay into.
    if (currency == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0} has no currency; nothing is given", currencyPack.Key());
        return;
    }
    // The product is formed in float and widened afterwards: 500 at a multiplier of 1.5 adds
    // 750.0.
    const float amount = static_cast<float>(currencyPack.RewardValue()) * multiplier;
    currency->Add(static_cast<double>(amount));
    // The save is asked for after Add so that it can include the new amount.
    if (Economy::EconomyModule* economy = currency->Context())
    {
        if (Economy::EconomyPersistenceManager* persistence = economy->Persistence())
        {
            persistence->SaveAsync();
        }
    }
    _onPurchaseCurrencyPack.Raise(currencyPack, multiplier);
}

double ShopController::PurchaseTimeJump(TimeJump& timeJump, float multiplier)
{
    const float seconds = static_cast<float>(timeJump.Time()) * multiplier;
    double earned = 0.0;
    // Looked up at every purchase, so a generators module set after this controller was made is
    // still found.
    Economy::Generators::GeneratorsModule* generators = _context.GeneratorsModule();
    Economy::Generators::GeneratorsController* controller = generators != nullptr ? generators->Controller() : nullptr;
    if (controller != nullptr)
    {
        earned = controller->TimeJump(seconds);
    }
    else
    {
        Framework::Log::Error(kLogClass, "No tower to pay {0} s of income from", seconds);
    }
    // A jump without a price takes nothing. The save follows Pay so that the lowered balance is
    // what gets written.
    if (Economy::CurrencyPrice* price = timeJump.Price())
    {
        price->Pay();
        Economy::CurrencyController* currency = price->Currency();
        Economy::EconomyModule* economy = currency != nullptr ? currency->Context() : nullptr;
        if (economy != nullptr && economy->Persistence() != nullptr)
        {
            economy->Persistence()->Save();
        }
    }
    _onPurchaseTimeJump.Raise(timeJump, multiplier);
    return earned;
}

} // namespace Game
