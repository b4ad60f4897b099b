#pragma once

#include <string>

namespace Game::FishNumberText {

/// Up to one decimal, without a trailing zero: 2 -> "2", 1.25 -> "1.3" (rounded half away).
std::string UpToOneDecimal(double value);
/// Rounded to a whole number: 12.5 -> "13".
std::string Fixed0(double value);
/// The shortest text that reads back as the same number: 1.5 -> "1.5", 3 -> "3".
std::string Plain(double value);

} // namespace Game::FishNumberText
