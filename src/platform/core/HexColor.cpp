/*
 * Turns colour text into four bytes, one pair of digits at a time, and gives up on the whole text
 * at the first bad digit.
 */
#include "platform/core/HexColor.h"

namespace Platform {

namespace {
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}
} // namespace

std::optional<std::array<uint8_t, 4>> ParseHexColor(std::string_view text)
{
    if (!text.empty() && text.front() == '#')
    {
        text.remove_prefix(1);
    }
    // Both lengths are even, so text[i + 1] below stays in range.
    if (text.size() != 6 && text.size() != 8)
    {
        return std::nullopt;
    }
    std::array<uint8_t, 4> bytes = {0, 0, 0, 255};
    for (size_t i = 0; i < text.size(); i += 2)
    {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
        {
            return std::nullopt;
        }
        // For "FF8000", i = 2 reads '8' and '0': 8 * 16 + 0 = 128 goes to index 1, green.
        bytes[i / 2] = static_cast<uint8_t>(high * 16 + low);
    }
    return bytes;
}

} // namespace Platform
