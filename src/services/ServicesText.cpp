/*
 * Copies text byte by byte, masking control bytes.
 */
#include "services/ServicesText.h"

namespace Services {

std::string PrintableText(std::string_view text, size_t maxLength)
{
    std::string out;
    const bool cut = text.size() > maxLength;
    for (char c : text.substr(0, maxLength))
    {
        // Unsigned, because a negative char from 0x80 up would otherwise count as a control byte.
        const auto byte = static_cast<unsigned char>(c);
        out.push_back(byte < 0x20 || byte == 0x7f ? '?' : c);
    }
    if (cut)
    {
        // Added beyond the limit: "abcdef" at 3 gives "abc...".
        out += "...";
    }
    return out;
}

} // namespace Services
