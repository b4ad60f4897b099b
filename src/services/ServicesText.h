#pragma once

#include <string>
#include <string_view>

namespace Services {

/// Outside text made safe for one log line: control characters become '?', and text longer
/// than `maxLength` is cut with "...".
std::string PrintableText(std::string_view text, size_t maxLength = 256);

} // namespace Services
