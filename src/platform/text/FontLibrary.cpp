/*
 * Lays out styled text with inline tags into positioned glyphs, sprites and strike bars, and
 * caches the results. Layout runs in fixed stages over one list of items: it parses the markup,
 * chooses faces and advances, breaks lines, measures them, then places everything while rendering
 * missing glyphs into the shared atlas. Each stage relies on fields filled by the one before, so
 * their order matters. Glyph entries and cached layouts refer to places in the atlas, so both are
 * dropped whenever it is reset. TextRun sits on top and asks for a new layout only when its text,
 * its style or the atlas has changed.
 */
#include "platform/text/FontLibrary.h"

#include "platform/core/LogSink.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform::Text {

namespace {

constexpr std::string_view kLogClass = "FontLibrary";
/// A tag longer than this is text, not a tag.
constexpr size_t kMaxTagLength = 160;
/// Nested tags deeper than this are ignored (their closing tags too).
constexpr size_t kMaxDepth = 64;

/// Decodes one UTF-8 character at `at`, moving past it; malformed bytes give U+FFFD.
char32_t DecodeUtf8(std::string_view text, size_t& at)
{
    const auto byte = [&](size_t i) {
        return static_cast<uint8_t>(text[i]);
    };
    const uint8_t first = byte(at);
    if (first < 0x80)
    {
        at++;
        return first;
    }
    int length = 0;
    char32_t cp = 0;
    if ((first & 0xE0) == 0xC0)
    {
        length = 2;
        cp = first & 0x1F;
    }
    else if ((first & 0xF0) == 0xE0)
    {
        length = 3;
        cp = first & 0x0F;
    }
    else if ((first & 0xF8) == 0xF0)
    {
        length = 4;
        cp = first & 0x07;
    }
    else
    {
        at++;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text takes the rest with it as one U+FFFD, so no byte
    // past the end is read.
    if (at + static_cast<size_t>(length) > text.size())
    {
        at = text.size();
        return 0xFFFD;
    }
    for (int i = 1; i < length; i++)
    {
        const uint8_t next = byte(at + static_cast<size_t>(i));
        if ((next & 0xC0) != 0x80)
        {
            // Stops at the byte that broke the sequence without consuming it, so that byte is
            // decoded as the start of the next character.
            at += static_cast<size_t>(i);
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    at += static_cast<size_t>(length);
    // A value that would fit a shorter sequence is refused, so each character has one accepted
    // spelling: C0 80 decodes to 0, which is below 0x80, and gives U+FFFD. The next test also
    // refuses surrogates.
    const bool overlong = (length == 2 && cp < 0x80) || (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    {
        return 0xFFFD;
    }
    return cp;
}

// Changes ASCII letters only and ignores the locale; the bytes of longer UTF-8 characters lie
// outside 'A' to 'Z' and pass unchanged.
std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// Strips any mix of spaces and quotes from both ends without pairing them, and returns a view into
// the caller's text.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '"' || text.front() == '\''))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '"' || text.back() == '\''))
    {
        text.remove_suffix(1);
    }
    return text;
}

// The whole text must be one finite number. "12abc", an empty text, a leading space or '+', "inf"
// and "nan" all give nullopt.
std::optional<float> ParseNumber(std::string_view text)
{
    float value = 0.0f;
    const auto* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || !std::isfinite(value))
    {
        return std::nullopt;
    }
    return value;
}

std::optional<Rgba> ParseColor(std::string_view text)
{
    text = Trim(text);
    // The '#' is demanded here, whatever ParseHex itself accepts, so a text without it can only
    // match a colour name.
    if (auto hex = Rgba::ParseHex(text); hex && !text.empty() && text.front() == '#')
    {
        return hex;
    }
    const std::string name = Lower(text);

    struct Named
    {
        std::string_view name;
        Rgba color;
    };

    static constexpr Named kNamed[] = {
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}},
        {"purple", {0.63f, 0.13f, 0.94f, 1}},
    };
    for (const auto& named : kNamed)
    {
        if (named.name == name)
        {
            return named.color;
        }
    }
    return std::nullopt;
}

/// A length in em (of `em`), percent (of `em`) or pixels.
std::optional<float> ParseLength(std::string_view text, float em)
{
    // With an `em` of 40, "1.5em" gives 60, "50%" gives 20, and both "12px" and "12" give 12.
    // Negative lengths pass, so a caller that cannot use them has to test for them.
    text = Trim(text);
    if (text.ends_with("em"))
    {
        auto n = ParseNumber(text.substr(0, text.size() - 2));
        return n ? std::optional<float>(*n * em) : std::nullopt;
    }
    if (text.ends_with("%"))
    {
        auto n = ParseNumber(text.substr(0, text.size() - 1));
        return n ? std::optional<float>(*n / 100.0f * em) : std::nullopt;
    }
    if (text.ends_with("px"))
    {
        text.remove_suffix(2);
    }
    return ParseNumber(text);
}

/// `key=value` pairs of a tag after its name; values may be quoted.
std::optional<std::string_view> Attribute(std::string_view body, std::string_view key)
{
    size_t at = 0;
    while (at < body.size())
    {
        while (at < body.size() && body[at] == ' ')
        {
            at++;
        }
        const size_t keyStart = at;
        while (at < body.size() && body[at] != '=' && body[at] != ' ')
        {
            at++;
        }
        const std::string_view name = body.substr(keyStart, at - keyStart);
        std::string_view value;
        if (at < body.size() && body[at] == '=')
        {
            at++;
            if (at < body.size() && (body[at] == '"' || body[at] == '\''))
            {
                const char quote = body[at];
                const size_t valueStart = ++at;
                while (at < body.size() && body[at] != quote)
                {
                    at++;
                }
                value = body.substr(valueStart, at - valueStart);
                if (at < body.size())
                {
                    at++;
                }
            }
            else
            {
                const size_t valueStart = at;
                while (at < body.size() && body[at] != ' ')
                {
                    at++;
                }
                value = body.substr(valueStart, at - valueStart);
            }
        }
        if (Lower(name) == key)
        {
            return value;
        }
        if (name.empty())
        {
            at++;
        }
    }
    return std::nullopt;
}

/// One shown character with everything the tags said about it.
struct Item
{
    char32_t cp = 0;
    // Holds two things in turn: while parsing, 1 for bold and 0 for regular, with -1 kept by
    // sprites and `<br>`; after the face stage, the real face id, or -1 when no face was found.
    int face = -1;
    int size = 0;
    Rgba color;
    bool strike = false;
    Rgba strikeColor;
    // Positive values raise the character above the baseline and negative ones lower it.
    float voffset = 0.0f;
    bool newline = false;
    bool sprite = false;
    std::string spriteKey;
    float advance = 0.0f;
};

// Spaces never force a line to wrap, and at a line's end they add neither width nor strike bar.
// 0x3000 is the full-width space of East Asian text. A newline is not a space here; the stages
// test for it separately.
bool IsSpace(const Item& item)
{
    return !item.sprite && (item.cp == U' ' || item.cp == U'\t' || item.cp == 0x3000);
}

struct GlyphEntry
{
    // False records that the source could not render this glyph, so later layouts skip it without
    // asking again.
    bool drawable = false;
    GlyphAtlas::Slot slot;
    int left = 0;
    int top = 0;
};

} // namespace

// The caches behind Layout. Faces and metrics stay for the library's lifetime, while glyphs and
// layouts point into the atlas and must be cleared together with it.
struct FontLibrary::Impl
{
    struct CacheEntry
    {
        std::shared_ptr<const TextLayout> layout;
    };

    // Missing faces are stored too, under the negative id the source gave, so each name is looked
    // up once.
    std::unordered_map<std::string, int> faces;
    std::unordered_map<uint64_t, FaceMetrics> metrics;
    std::unordered_map<uint64_t, GlyphEntry> glyphs;
    std::unordered_map<std::string, CacheEntry> layouts;
    bool warnedCut = false;
};

FontLibrary::FontLibrary(std::unique_ptr<IGlyphSource> source)
    : _source(std::move(source))
    , _impl(std::make_unique<Impl>())
{ }

// Defined where Impl is a complete type, which std::unique_ptr needs in order to delete what it
// holds.
FontLibrary::~FontLibrary() = default;

namespace {

// The DejaVuSans names must stay equal to the fallback names that Layout asks for. Other families
// follow one pattern: "Body" gives "Body-Bold" or "Body-Regular".
std::string FaceName(const std::string& family, bool bold)
{
    if (family == "DejaVuSans")
    {
        return bold ? "DejaVuSans-Bold" : "DejaVuSans";
    }
    return family + (bold ? "-Bold" : "-Regular");
}

uint64_t SizeKey(int face, int size)
{
    // The casts through uint32_t keep a face of -1 within the upper half; widened directly, its
    // sign bits would survive a change of layout less plainly than this form does.
    return (static_cast<uint64_t>(static_cast<uint32_t>(face)) << 32) | static_cast<uint32_t>(size);
}

// Packs the face into the top 8 bits, the size into the next 16 and the character into the low 40.
// Face 2, size 36 and 'A' give 0x0200240000000041. Layout uses this only for faces of 0 and above.
uint64_t GlyphKey(int face, int size, char32_t cp)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(face) & 0xFF) << 56)
        | (static_cast<uint64_t>(static_cast<uint32_t>(size) & 0xFFFF) << 40) | static_cast<uint64_t>(cp);
}

// Holds each style value that Layout reads. A new style field that changes the result has to be
// added here, or texts that differ only in that field would share one layout.
std::string CacheKey(const TextStyle& style, std::string_view markup)
{
    std::string key = style.font;
    key += style.bold ? "|b|" : "|r|";
    const float numbers[] = {
        style.size,
        style.color.r,
        style.color.g,
        style.color.b,
        style.color.a,
        style.wrapWidth,
        style.lineSpacing,
        static_cast<float>(style.align),
        style.richText ? 1.0f : 0.0f};
    for (float n : numbers)
    {
        key += std::to_string(n);
        key += '|';
    }
    key += markup;
    return key;
}

} // namespace

// The result is shared and immutable, so a caller may keep it after the cache has dropped it;
// whether its glyph places still hold is what IsCurrent answers.
std::shared_ptr<const TextLayout> FontLibrary::Layout(const TextStyle& style, std::string_view markup)
{
    Impl& impl = *_impl;
    std::string cacheKey = CacheKey(style, markup);
    if (auto it = impl.layouts.find(cacheKey); it != impl.layouts.end() && IsCurrent(*it->second.layout))
    {
        return it->second.layout;
    }
    // The key was made from the full text above, so a shortened text is still found again. Four
    // bytes is the longest UTF-8 character, so this cut alone cannot bring plain text below
    // kMaxCharacters.
    if (markup.size() > kMaxCharacters * 4)
    {
        markup = markup.substr(0, kMaxCharacters * 4);
    }

    const auto faceId = [&](const std::string& name) {
        if (auto it = impl.faces.find(name); it != impl.faces.end())
        {
            return it->second;
        }
        const int id = _source->FindFace(name);
        impl.faces[name] = id;
        return id;
    };
    const auto metricsOf = [&](int face, int size) {
        const uint64_t k = SizeKey(face, size);
        if (auto it = impl.metrics.find(k); it != impl.metrics.end())
        {
            return it->second;
        }
        FaceMetrics m = face >= 0 ? _source->Metrics(face, size) : FaceMetrics{};
        // Stands in for a missing face or unusable metrics, so lines keep a height: size 40 gives
        // ascent 32, descent 8 and line height 50.
        if (m.lineHeight <= 0.0f)
        {
            const auto s = static_cast<float>(size);
            m = {s * 0.8f, s * 0.2f, s * 1.25f};
        }
        impl.metrics[k] = m;
        return m;
    };

    // A size that is not finite becomes 36, and the rest is clamped, because NaN would pass
    // through clamp and spoil each measure after it.
    const float baseSize = std::clamp(std::isfinite(style.size) ? style.size : 36.0f, 1.0f, kMaxSize);
    const auto pixelSize = [&](float size) {
        return static_cast<int>(std::lround(std::clamp(size, 1.0f, kMaxSize)));
    };

    // Parse: one item per shown character.
    std::vector<Item> items;
    // Each stack starts with the style's own value at the bottom, and the top is what applies to
    // the next character.
    std::vector<Rgba> colors{style.color};
    std::vector<float> sizes{baseSize};
    std::vector<float> voffsets{0.0f};
    std::vector<std::optional<Rgba>> strikes{std::nullopt};
    // One value rather than a stack: a new alpha tag replaces the last, and the closing tag
    // restores the alpha of the colour in force.
    std::optional<float> alpha;
    // Counts open bold tags, with a bold style as the first, so nested tags need as many closing
    // ones.
    int bold = style.bold ? 1 : 0;
    const auto current = [&](char32_t cp) {
        Item item;
        item.cp = cp;
        item.size = pixelSize(sizes.back());
        item.color = colors.back();
        if (alpha)
        {
            item.color.a = *alpha;
        }
        item.voffset = voffsets.back();
        item.strike = strikes.back().has_value();
        if (item.strike)
        {
            item.strikeColor = *strikes.back();
        }
        return item;
    };
    const auto push = [](auto& stack, auto value) {
        if (stack.size() < kMaxDepth)
        {
            stack.push_back(value);
        }
    };
    // Never removes the bottom entry, so a surplus closing tag does no harm and back() stays
    // valid.
    const auto pop = [](auto& stack) {
        if (stack.size() > 1)
        {
            stack.pop_back();
        }
    };
    // Applies one tag, given without its angle brackets, and returns whether it was understood. On
    // false nothing has been changed, and the caller shows the '<' as ordinary text.
    const auto tryTag = [&](std::string_view body) {
        const bool closing = !body.empty() && body.front() == '/';
        if (closing)
        {
            body.remove_prefix(1);
        }
        size_t nameEnd = 0;
        while (nameEnd < body.size() && body[nameEnd] != '=' && body[nameEnd] != ' ')
        {
            nameEnd++;
        }
        const std::string name = Lower(body.substr(0, nameEnd));
        const std::string_view rest = body.substr(nameEnd);
        const std::string_view value = !rest.empty() && rest.front() == '=' ? rest.substr(1) : std::string_view();
        if (closing)
        {
            if (!rest.empty())
            {
                return false;
            }
            if (name == "color")
            {
                pop(colors);
            }
            else if (name == "size")
            {
                pop(sizes);
            }
            else if (name == "voffset")
            {
                pop(voffsets);
            }
            else if (name == "s")
            {
                pop(strikes);
            }
            else if (name == "alpha")
            {
                alpha.reset();
            }
            else if (name == "b")
            {
                bold = std::max(0, bold - 1);
            }
            else if (name != "i")
            {
                return false;
            }
            return true;
        }
        // Behaves as a typed newline: it takes a place in the items and so counts as a character
        // of its line.
        if (name == "br" && rest.empty())
        {
            Item item = current(U'\n');
            item.newline = true;
            items.push_back(item);
            return true;
        }
        if (name == "b" && rest.empty())
        {
            bold++;
            return true;
        }
        // Accepted so that the tag is not shown, though it has no effect on the layout.
        if (name == "i" && rest.empty())
        {
            return true;
        }
        if (name == "color")
        {
            auto color = ParseColor(value);
            if (!color)
            {
                return false;
            }
            push(colors, *color);
            return true;
        }
        if (name == "alpha")
        {
            auto color = Rgba::ParseHex(std::string("#FFFFFF") + std::string(Trim(value)).substr(1));
            if (Trim(value).size() != 3 || Trim(value).front() != '#' || !color)
            {
                return false;
            }
            alpha = color->a;
            return true;
        }
        if (name == "size")
        {
            // Relative sizes refer to the style's size, not the enclosing tag's: with a base of
            // 40, 50% inside 200% gives 20, not 40.
            auto size = ParseLength(value, baseSize);
            if (!size || *size <= 0.0f)
            {
                return false;
            }
            push(sizes, std::clamp(*size, 1.0f, kMaxSize));
            return true;
        }
        if (name == "voffset")
        {
            // Unlike a size, this is relative to the size in force here, so 0.5em inside a size of
            // 20 raises the text by 10.
            auto offset = ParseLength(value, sizes.back());
            if (!offset)
            {
                return false;
            }
            push(voffsets, std::clamp(*offset, -kMaxSize, kMaxSize));
            return true;
        }
        if (name == "s")
        {
            // Without a colour of its own the bar takes the text colour in force at the opening
            // tag; colour tags inside the struck text do not change it.
            std::optional<Rgba> color = colors.back();
            if (!rest.empty())
            {
                auto given = Attribute(rest, "color");
                if (!given && !value.empty())
                {
                    given = value;
                }
                color = given ? ParseColor(*given) : std::nullopt;
                if (!color)
                {
                    return false;
                }
            }
            push(strikes, color);
            return true;
        }
        if (name == "sprite")
        {
            auto key = Attribute(rest, "name");
            if (!key && !value.empty())
            {
                key = Trim(value);
            }
            if (!key || key->empty())
            {
                return false;
            }
            // U+FFFC, the object replacement character, stands for the sprite in the character
            // list.
            Item item = current(0xFFFC);
            item.sprite = true;
            item.spriteKey = std::string(*key);
            const auto tint = Attribute(rest, "tint");
            const bool tinted = tint && Trim(*tint) == "1";
            // An explicit, valid colour wins. Otherwise tint=1 keeps the text colour, and without
            // it the sprite is white, so its own colours show, with only the text's alpha applied.
            if (auto color = Attribute(rest, "color"); color && ParseColor(*color))
            {
                item.color = *ParseColor(*color);
            }
            else if (!tinted)
            {
                item.color = Rgba{1.0f, 1.0f, 1.0f, item.color.a};
            }
            items.push_back(item);
            return true;
        }
        return false;
    };

    size_t at = 0;
    // The limit counts items, so tags other than `<br>` and sprites use up none of it.
    while (at < markup.size() && items.size() < kMaxCharacters)
    {
        if (style.richText && markup[at] == '<')
        {
            const size_t close = markup.find('>', at + 1);
            // A span with another '<' inside is not a tag. In "a < b <b>c" the first '<' is
            // therefore shown as text, and the `<b>` after it still works.
            if (close != std::string_view::npos && close - at <= kMaxTagLength
                && markup.substr(at + 1, close - at - 1).find('<') == std::string_view::npos
                && tryTag(markup.substr(at + 1, close - at - 1)))
            {
                at = close + 1;
                continue;
            }
        }
        const char32_t cp = DecodeUtf8(markup, at);
        // Carriage returns are dropped, so a CR LF pair makes one line break.
        if (cp == U'\r')
        {
            continue;
        }
        Item item = current(cp);
        item.newline = cp == U'\n';
        items.push_back(item);
        items.back().face = bold > 0 ? 1 : 0; // resolved below
    }
    if (at < markup.size() && !impl.warnedCut)
    {
        impl.warnedCut = true;
        LogLine(ELogLevel::Warning, kLogClass, "a text longer than the layout limit was cut");
    }

    // Faces: the family's, else the fallback's where the family lacks the glyph.
    const int regular = faceId(FaceName(style.font, false));
    const int boldFace = faceId(FaceName(style.font, true));
    const int fallback = faceId("DejaVuSans");
    const int fallbackBold = faceId("DejaVuSans-Bold");
    for (Item& item : items)
    {
        const bool isBold = item.face == 1;
        // A family without a bold face shows its own regular face before the fallback's bold one
        // is considered.
        int primary = isBold ? (boldFace >= 0 ? boldFace : regular) : regular;
        int second = isBold && fallbackBold >= 0 ? fallbackBold : fallback;
        if (primary < 0)
        {
            primary = second;
        }
        item.face = primary;
        // The fallback is taken only if it really has the character. When neither face has it, the
        // family's face stays and its metrics apply.
        if (!item.sprite && !item.newline && primary >= 0 && second >= 0 && second != primary
            && !_source->HasGlyph(primary, item.cp) && _source->HasGlyph(second, item.cp))
        {
            item.face = second;
        }
        const FaceMetrics m = metricsOf(item.face, item.size);
        if (item.sprite)
        {
            // Sprites are square, as tall as the text around them: ascent 32 and descent 8 give a
            // side of 40.
            item.advance = m.ascent + m.descent;
        }
        else if (item.newline)
        {
            item.advance = 0.0f;
        }
        else if (item.face >= 0)
        {
            item.advance = _source->Advance(item.face, item.size, item.cp);
        }
        else
        {
            item.advance = static_cast<float>(item.size) * 0.5f;
        }
    }
    // Gives the adjustment between an item and the one before it. Pairs count only within one face
    // and size, since kerning belongs to a single font.
    const auto kern = [&](size_t i) {
        if (i == 0)
        {
            return 0.0f;
        }
        const Item& a = items[i - 1];
        const Item& b = items[i];
        if (a.sprite || b.sprite || a.newline || b.newline || a.face != b.face || a.size != b.size || a.face < 0)
        {
            return 0.0f;
        }
        return _source->Kerning(a.face, a.size, a.cp, b.cp);
    };
    std::vector<float> kerning(items.size());
    for (size_t i = 0; i < items.size(); i++)
    {
        kerning[i] = kern(i);
    }

    // Line breaks: hard breaks, then greedy wrapping at spaces (inside a word when one word is
    // wider than the line).
    const float wrap = std::isfinite(style.wrapWidth) ? style.wrapWidth : 0.0f;
    // Starts with one line, so an empty text still gets a line and a height.
    std::vector<size_t> starts{0};
    {
        float x = 0.0f;
        std::optional<size_t> lastSpace;
        for (size_t i = 0; i < items.size(); i++)
        {
            const Item& item = items[i];
            if (item.newline)
            {
                starts.push_back(i + 1);
                x = 0.0f;
                lastSpace.reset();
                continue;
            }
            const size_t lineStart = starts.back();
            float w = item.advance + (i > lineStart ? kerning[i] : 0.0f);
            // An advance of 10 each and a wrap of 35 show the break in "ab cd": x is 30 after the
            // space, 'c' would reach 40, so the new line starts at item 3. Spaces may run past the
            // edge, and a line's first item is never moved, so each line keeps at least one.
            if (wrap > 0.0f && !IsSpace(item) && x + w > wrap && i > lineStart)
            {
                const size_t next = lastSpace ? *lastSpace + 1 : i;
                starts.push_back(next);
                lastSpace.reset();
                x = 0.0f;
                // The part of the word already passed moves to the new line, so its width is added
                // up again. The kerning of its first item is left out, because that item now has
                // no neighbour before it.
                for (size_t j = next; j < i; j++)
                {
                    x += items[j].advance + (j > next ? kerning[j] : 0.0f);
                }
                w = item.advance + (i > next ? kerning[i] : 0.0f);
            }
            if (IsSpace(item))
            {
                lastSpace = i;
            }
            x += w;
        }
    }

    auto layout = std::make_shared<TextLayout>();
    layout->characters.resize(items.size());
    const FaceMetrics baseMetrics = metricsOf(regular >= 0 ? regular : fallback, pixelSize(baseSize));
    const float spacing = std::isfinite(style.lineSpacing) ? std::clamp(style.lineSpacing, 0.0f, 10.0f) : 1.0f;
    std::vector<float> pens(items.size());
    float top = 0.0f;
    float widest = 0.0f;
    for (size_t line = 0; line < starts.size(); line++)
    {
        const size_t begin = starts[line];
        // Each line ends where the next begins, so the lines cover all the items without gaps,
        // with newlines and trailing spaces counted in the line they end.
        const size_t end = line + 1 < starts.size() ? starts[line + 1] : items.size();
        LineInfo info;
        info.firstCharacter = static_cast<int>(begin);
        info.characterCount = static_cast<int>(end - begin);
        float ascent = 0.0f;
        float descent = 0.0f;
        float lineHeight = 0.0f;
        float x = 0.0f;
        bool any = false;
        for (size_t i = begin; i < end; i++)
        {
            const Item& item = items[i];
            if (item.newline)
            {
                continue;
            }
            any = true;
            const FaceMetrics m = metricsOf(item.face, item.size);
            // A raised character needs more room above and a lowered one more below: ascent 30
            // with an offset of 5 claims 35, while an offset of -5 adds 5 to the descent instead.
            ascent = std::max(ascent, m.ascent + std::max(0.0f, item.voffset));
            descent = std::max(descent, m.descent - std::min(0.0f, item.voffset));
            lineHeight = std::max(lineHeight, m.lineHeight);
            x += i > begin ? kerning[i] : 0.0f;
            pens[i] = x;
            x += item.advance;
            if (!IsSpace(item))
            {
                // Set only at visible items, so trailing spaces stay out of the width and do not
                // push centred or right-aligned text aside.
                info.width = x;
            }
        }
        // An empty line takes the height of the style's base font, whatever size tags are open.
        if (!any)
        {
            ascent = baseMetrics.ascent;
            descent = baseMetrics.descent;
            lineHeight = baseMetrics.lineHeight;
        }
        info.top = top;
        // With ascent 32, descent 8, line height 50 and a spacing of 1.2 the line is 60 high. The
        // baseline ignores the spacing, so the extra room falls below the text.
        info.height = std::max(lineHeight, ascent + descent) * spacing;
        info.baseline = top + ascent;
        top += info.height;
        widest = std::max(widest, info.width);
        layout->lines.push_back(info);
    }
    // With wrapping on, the width is that of the box, so lines align within it; otherwise they
    // align to the widest line.
    layout->width = wrap > 0.0f ? wrap : widest;
    layout->height = top;

    // Glyphs: the atlas may fill up part way; then it starts again and so does this pass.
    for (int attempt = 0; attempt < 2; attempt++)
    {
        bool full = false;
        // Emptied at the start of each pass, because a pass cut short by a full atlas has left
        // entries whose places no longer hold.
        layout->glyphs.clear();
        layout->sprites.clear();
        layout->bars.clear();
        for (size_t line = 0; line < layout->lines.size() && !full; line++)
        {
            const LineInfo& info = layout->lines[line];
            const float slack = layout->width - info.width;
            // In a box of 200, a line of 140 leaves a slack of 60: it starts at 30 when centred
            // and at 60 when right-aligned.
            const float offset = style.align == EHorizontalAlign::Center ? slack * 0.5f
                : style.align == EHorizontalAlign::Right                 ? slack
                                                                         : 0.0f;
            const size_t begin = static_cast<size_t>(info.firstCharacter);
            const size_t end = begin + static_cast<size_t>(info.characterCount);
            // The last visible item of the line, so that a strike bar ends there rather than under
            // trailing spaces.
            size_t lastInk = begin;
            for (size_t i = begin; i < end; i++)
            {
                if (!IsSpace(items[i]) && !items[i].newline)
                {
                    lastInk = i;
                }
            }
            for (size_t i = begin; i < end && !full; i++)
            {
                const Item& item = items[i];
                const float x = offset + pens[i];
                const float baseline = info.baseline - item.voffset;
                CharacterInfo& c = layout->characters[i];
                c.codepoint = item.cp;
                c.line = static_cast<int>(line);
                c.rect = {x, info.top, item.advance, info.height};
                c.isSprite = item.sprite;
                if (item.newline)
                {
                    continue;
                }
                const FaceMetrics m = metricsOf(item.face, item.size);
                if (item.strike && i <= lastInk)
                {
                    // About a fourteenth of the text size in whole pixels, at least one: size 36
                    // gives 3 and size 7 gives 1.
                    const float thickness = std::max(1.0f, std::round(static_cast<float>(item.size) / 14.0f));
                    const RectF bar{x, baseline - m.ascent * 0.32f - thickness * 0.5f, item.advance, thickness};
                    BarQuad* last = layout->bars.empty() ? nullptr : &layout->bars.back();
                    // Neighbouring characters with the same colour and height extend one bar,
                    // which avoids seams between them. A gap in the characters, another colour or
                    // a shifted baseline starts a new one.
                    if (last != nullptr && last->lastCharacter == static_cast<int>(i) - 1
                        && last->color == item.strikeColor && std::abs(last->rect.y - bar.y) < 0.01f)
                    {
                        last->rect.w = bar.x + bar.w - last->rect.x;
                        last->lastCharacter = static_cast<int>(i);
                    }
                    else
                    {
                        layout->bars.push_back({bar, item.strikeColor, static_cast<int>(i), static_cast<int>(i)});
                    }
                }
                if (item.sprite)
                {
                    layout->sprites.push_back(
                        {item.spriteKey,
                         {x, baseline - m.ascent, item.advance, item.advance},
                         item.color,
                         static_cast<int>(i)});
                    continue;
                }
                if (IsSpace(item) || item.face < 0)
                {
                    continue;
                }
                const uint64_t key = GlyphKey(item.face, item.size, item.cp);
                auto found = impl.glyphs.find(key);
                if (found == impl.glyphs.end())
                {
                    GlyphEntry entry;
                    GlyphBitmap bitmap;
                    if (_source->Render(item.face, item.size, item.cp, bitmap))
                    {
                        auto slot = _atlas.Add(bitmap);
                        if (!slot)
                        {
                            // Leaves before the glyph is stored, so the cache holds no entry
                            // without a place in the atlas and the next pass renders this glyph
                            // again.
                            full = true;
                            break;
                        }
                        entry.drawable = true;
                        entry.slot = *slot;
                        entry.left = bitmap.left;
                        entry.top = bitmap.top;
                    }
                    found = impl.glyphs.emplace(key, entry).first;
                }
                const GlyphEntry& glyph = found->second;
                if (!glyph.drawable)
                {
                    continue;
                }
                layout->glyphs.push_back(
                    {glyph.slot.page,
                     glyph.slot.rect,
                     {x + static_cast<float>(glyph.left),
                      baseline + static_cast<float>(glyph.top),
                      static_cast<float>(glyph.slot.rect.w),
                      static_cast<float>(glyph.slot.rect.h)},
                     item.color,
                     static_cast<int>(i)});
            }
        }
        if (!full)
        {
            break;
        }
        // Every page is full: start the atlas again; older layouts are laid out again on use.
        _atlas.Reset();
        // The stored slots describe the atlas as it was before the reset; kept, they would make
        // the next pass draw whatever now occupies those places.
        impl.glyphs.clear();
        impl.layouts.clear();
    }
    // Read after the passes because a reset may have happened during them.
    layout->atlasGeneration = _atlas.Generation();
    _layoutsMade++;
    // The whole cache is emptied instead of picking entries to evict. Layouts still held by
    // callers live on through their shared pointers.
    if (impl.layouts.size() >= kMaxCachedLayouts)
    {
        impl.layouts.clear();
    }
    std::shared_ptr<const TextLayout> result = layout;
    impl.layouts[std::move(cacheKey)] = Impl::CacheEntry{result};
    return result;
}

// Measured without wrapping, so the style's own wrap width has no effect and the widest
// hard-broken line decides.
float FontLibrary::PreferredWidth(const TextStyle& style, std::string_view markup)
{
    TextStyle unwrapped = style;
    unwrapped.wrapWidth = 0.0f;
    return Layout(unwrapped, markup)->width;
}

float FontLibrary::PreferredHeight(const TextStyle& style, std::string_view markup)
{
    TextStyle unwrapped = style;
    unwrapped.wrapWidth = 0.0f;
    return Layout(unwrapped, markup)->height;
}

// Keeps its own copy, since the view may not outlive the call. An unchanged text does not mark the
// run dirty, so setting it each frame costs only a comparison.
void TextRun::SetText(std::string_view markup)
{
    if (markup != _markup)
    {
        _markup = std::string(markup);
        _dirty = true;
    }
}

void TextRun::SetStyle(const TextStyle& style)
{
    if (!(style == _style))
    {
        _style = style;
        _dirty = true;
    }
}

// The layout is made on demand, so several changes between two calls cost one layout. The
// reference should not be kept across calls, as a later one may replace the layout behind it.
const TextLayout& TextRun::Get(FontLibrary& fonts)
{
    if (_dirty || !_layout || !fonts.IsCurrent(*_layout))
    {
        _layout = fonts.Layout(_style, _markup);
        _dirty = false;
    }
    return *_layout;
}

} // namespace Platform::Text
