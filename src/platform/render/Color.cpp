#include "platform/render/Color.h"

#include <algorithm>
#include <cmath>

namespace Platform::Render {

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

std::optional<Color> Color::ParseHex(std::string_view text)
{
    if (!text.empty() && text.front() == '#')
    {
        text.remove_prefix(1);
    }
    if (text.size() != 6 && text.size() != 8)
    {
        return std::nullopt;
    }
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < text.size(); i += 2)
    {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
        {
            return std::nullopt;
        }
        bytes[i / 2] = static_cast<uint8_t>(high * 16 + low);
    }
    return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

Color Color::Lerp(const Color& to, float t) const
{
    return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
}

uint8_t Color::ToByte(float channel)
{
    if (!(channel > 0.0f))
    {
        return 0;
    }
    return static_cast<uint8_t>(std::lround(std::min(channel, 1.0f) * 255.0f));
}

uint32_t Color::ToRgba8888() const
{
    return (static_cast<uint32_t>(ToByte(r)) << 24) | (static_cast<uint32_t>(ToByte(g)) << 16)
        | (static_cast<uint32_t>(ToByte(b)) << 8) | ToByte(a);
}

} // namespace Platform::Render
