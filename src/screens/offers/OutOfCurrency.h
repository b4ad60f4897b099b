#pragma once

namespace Economy {
class CurrencyController;
}

namespace Screens::Offers {

/// A screen refused a hard-currency price: opens the out-of-pearls offer for the missing amount;
/// when no pack covers it (or the scene has no offer) the warning plays and the HUD's toast tells
/// the player. Main thread only.
void OfferOutOfCurrency(const Economy::CurrencyController& currency, double missing);

} // namespace Screens::Offers
