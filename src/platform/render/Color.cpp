/*
 * Converts colours between hex text, float channels and packed 32-bit integers, and blends them;
 * values outside 0..1 pass through until ToByte limits them.
 */
#include "platform/render/Color.h"

#include "platform/core/HexColor.h"

#include <algorithm>
#include <cmath>

namespace Platform::Render {

std::optional<Color> Color::ParseHex(std::string_view text)
{
    const auto bytes = ParseHexColor(text);
    if (!bytes)
    {
        return std::nullopt;
    }
    return FromBytes((*bytes)[0], (*bytes)[1], (*bytes)[2], (*bytes)[3]);
}

Color Color::Lerp(const Color& to, float t) const
{
    return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
}

uint8_t Color::ToByte(float channel)
{
    // The negated test also catches not-a-number, which would fail any comparison. Above zero, 0.5
    // becomes 127.5 and rounds to 128.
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
