#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Platform {

/// Reads "#RRGGBB" or "#RRGGBBAA" (the '#' may be left out; digits in either case) into red,
/// green, blue and alpha bytes, alpha 255 when left out. Anything else: nothing. The one reader
/// behind the drawing's colours and the rich-text colour tags.
std::optional<std::array<uint8_t, 4>> ParseHexColor(std::string_view text);

} // namespace Platform
