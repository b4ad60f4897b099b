/*
 * Turns hex strings into colours and code points into UTF-8, and reads a layout's characters back
 * singly or as one string. PlainText sends each character through AppendUtf8, so its output
 * follows the same replacement rule for invalid code points.
 */
#include "platform/text/TextLayout.h"

#include "platform/core/HexColor.h"

#include <cctype>

namespace Platform::Text {

std::optional<Rgba> Rgba::ParseHex(std::string_view text)
{
    const auto bytes = ParseHexColor(text);
    if (!bytes)
    {
        return std::nullopt;
    }
    return Rgba{
        static_cast<float>((*bytes)[0]) / 255.0f,
        static_cast<float>((*bytes)[1]) / 255.0f,
        static_cast<float>((*bytes)[2]) / 255.0f,
        static_cast<float>((*bytes)[3]) / 255.0f};
}

void AppendUtf8(std::string& out, char32_t cp)
{
    // Surrogates and values past U+10FFFF have no UTF-8 form; U+FFFD in their place keeps the
    // output valid.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    {
        cp = 0xFFFD;
    }
    if (cp < 0x80)
    {
        out.push_back(static_cast<char>(cp));
    }
    else if (cp < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
        // The lead byte holds the top 4 bits and the next two hold 6 each: U+20AC becomes E2 82
        // AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

char32_t TextLayout::CharacterAt(int index) const
{
    // CharacterCount is one past the last index, so an empty text gives 0 for every index.
    if (index < 0 || index >= CharacterCount())
    {
        return 0;
    }
    return characters[static_cast<size_t>(index)].codepoint;
}

std::string TextLayout::PlainText() const
{
    std::string out;
    for (const auto& c : characters)
    {
        AppendUtf8(out, c.isSprite ? U'\uFFFC' : c.codepoint);
    }
    return out;
}

} // namespace Platform::Text
