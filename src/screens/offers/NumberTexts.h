#pragma once

#include <string>

namespace Screens::Offers {

/// A number as the general format writes it: no fixed decimals and no group separators (2, 1.5,
/// 0.25). Values are written to two decimals at most.
std::string GeneralNumber(double value);

} // namespace Screens::Offers
