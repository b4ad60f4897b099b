/*
 * Turns a label's text and look into a laid-out run and keeps that run until something it depends
 * on changes. Setters compare the new value with the stored one and call Touch on a real change,
 * which raises the version and marks the surrounding layout. LayoutFor builds a key from that
 * version, the rectangle, the scale, the atlas generation and the colour, and lays out again when
 * the key differs. Draw and DrawnExtent hand the label itself to the context.
 */
#include "platform/ui/Label.h"

#include "platform/io/FieldReader.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiFields.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {

namespace {
// A label longer than this is cut: hostile data cannot make layout run away.
constexpr size_t kMaxTextLength = size_t{64} * 1024;
} // namespace

Label::Label()
{
    SetRaycastTarget(false);
}

Label::~Label() = default;

void Label::Touch()
{
    // The version is part of the key in LayoutFor, so raising it makes the next call there lay out
    // again. It starts at 1 while a fresh key holds 0, so the first call cannot match.
    _version++;
    if (HasGameObject())
    {
        GetTransform().MarkLayoutDirty();
    }
}

void Label::SetText(std::string text)
{
    // The limit counts bytes. The cut comes before the comparison, so setting the same overlong
    // text twice changes nothing the second time.
    if (text.size() > kMaxTextLength)
    {
        text.resize(kMaxTextLength);
    }
    if (text == _text)
    {
        return;
    }
    _text = std::move(text);
    Touch();
}

void Label::SetFontSize(float size)
{
    // NaN and infinity keep the current size; 0 becomes 1 and 5000 becomes 1000.
    size = std::isfinite(size) ? std::clamp(size, 1.0f, 1000.0f) : _fontSize;
    if (size != _fontSize)
    {
        _fontSize = size;
        Touch();
    }
}

void Label::SetBold(bool bold)
{
    if (bold != _bold)
    {
        _bold = bold;
        Touch();
    }
}

void Label::SetAlignment(ETextAlignment alignment)
{
    if (alignment != _alignment)
    {
        _alignment = alignment;
        Touch();
    }
}

void Label::SetWrap(bool wrap)
{
    if (wrap != _wrap)
    {
        _wrap = wrap;
        Touch();
    }
}

void Label::SetMaxVisibleCharacters(int count)
{
    if (count != _maxVisible)
    {
        _maxVisible = count;
        Touch();
    }
}

void Label::SetRichText(bool richText)
{
    if (richText != _richText)
    {
        _richText = richText;
        Touch();
    }
}

void Label::SetLineSpacing(float spacing)
{
    spacing = std::isfinite(spacing) ? std::clamp(spacing, 0.1f, 10.0f) : _lineSpacing;
    if (spacing != _lineSpacing)
    {
        _lineSpacing = spacing;
        Touch();
    }
}

void Label::SetAutoSize(bool autoSize, float minSize, float maxSize)
{
    // A non-finite bound keeps its old value. The swap comes before the comparison: 40 and 10 are
    // stored as 10 and 40, and passing them reversed again counts as no change.
    minSize = std::isfinite(minSize) ? std::clamp(minSize, 1.0f, 1000.0f) : _minFontSize;
    maxSize = std::isfinite(maxSize) ? std::clamp(maxSize, 1.0f, 1000.0f) : _maxFontSize;
    if (minSize > maxSize)
    {
        std::swap(minSize, maxSize);
    }
    if (autoSize != _autoSize || minSize != _minFontSize || maxSize != _maxFontSize)
    {
        _autoSize = autoSize;
        _minFontSize = minSize;
        _maxFontSize = maxSize;
        Touch();
    }
}

Text::TextStyle Label::StyleAt(float size, float scale, float width) const
{
    Text::TextStyle style;
    style.bold = _bold;
    // Whole window pixels, at least 1: size 15 at scale 1.5 gives 22.5, which rounds to 23.
    style.size = std::max(1.0f, std::round(size * scale));
    const Render::Color color = Color();
    // Alpha is applied when drawing, so fades never lay the text out again.
    style.color = {color.r, color.g, color.b, 1.0f};
    switch (_alignment)
    {
        case ETextAlignment::TopLeft:
        case ETextAlignment::Left:
        case ETextAlignment::BottomLeft:
            style.align = Text::EHorizontalAlign::Left;
            break;
        case ETextAlignment::TopRight:
        case ETextAlignment::Right:
        case ETextAlignment::BottomRight:
            style.align = Text::EHorizontalAlign::Right;
            break;
        default:
            style.align = Text::EHorizontalAlign::Center;
            break;
    }
    style.wrapWidth = _wrap && width > 0.0f ? width : 0.0f;
    style.lineSpacing = _lineSpacing;
    style.richText = _richText;
    return style;
}

namespace {
bool Fits(const Text::TextLayout& layout, float width, float height)
{
    // Half a pixel of slack is allowed: in a width of 100 a line of 100.4 fits and one of 100.6
    // does not.
    float widest = 0.0f;
    for (const Text::LineInfo& line : layout.lines)
    {
        widest = std::max(widest, line.width);
    }
    return widest <= width + 0.5f && layout.height <= height + 0.5f;
}
} // namespace

const Text::TextLayout& Label::LayoutFor(Text::FontLibrary& fonts, float scale, float width, float height)
{
    // Bad input is replaced before the key is built. A NaN in the key would never equal itself, so
    // each call would lay the text out again.
    scale = std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
    width = std::isfinite(width) ? std::max(0.0f, width) : 0.0f;
    height = std::isfinite(height) ? std::max(0.0f, height) : 0.0f;
    const Render::Color color = Color();
    // The colour belongs to the key because the style carries it; alpha does not, as StyleAt fixes
    // it at 1.
    const FitKey key{_version, scale, width, height, fonts.Atlas().Generation(), color.r, color.g, color.b};
    if (key == _fitKey)
    {
        return _run.Get(fonts);
    }
    _fitKey = key;
    float size = _fontSize;
    if (_autoSize)
    {
        // The largest whole size that fits, searched between the bounds; the smallest when
        // nothing fits.
        int low = static_cast<int>(std::ceil(_minFontSize));
        // Bounds of 10.2 and 10.8 have no whole size between them: low is 11 and high is raised to
        // 11, so one size is still tried.
        int high = std::max(low, static_cast<int>(std::floor(_maxFontSize)));
        int best = low;
        while (low <= high)
        {
            // Halving relies on smaller sizes fitting whenever a larger one does. Bounds of 10 and
            // 40 try 25 first; if that fits, the search goes on from 26 to 40 with 33.
            const int middle = low + (high - low) / 2;
            const auto tried = fonts.Layout(StyleAt(static_cast<float>(middle), scale, width), _text);
            if (Fits(*tried, width, height))
            {
                best = middle;
                low = middle + 1;
            }
            else
            {
                high = middle - 1;
            }
        }
        size = static_cast<float>(best);
    }
    _shownSize = size;
    _run.SetText(_text);
    _run.SetStyle(StyleAt(size, scale, width));
    return _run.Get(fonts);
}

void Label::Draw(UiDrawContext& context, const Render::RectF& rect, float alpha)
{
    if (_text.empty() || Color().a * alpha <= 0.0f)
    {
        return;
    }
    context.DrawLabel(*this, rect, alpha);
}

std::optional<Render::RectF> Label::DrawnExtent(UiDrawContext& context, const Render::RectF& rect)
{
    if (context.Fonts() == nullptr)
    {
        // Without fonts no text is drawn at all.
        return rect;
    }
    return context.LabelReach(*this, rect);
}

bool Label::PreferredSize(Vector2& out) const
{
    return MeasureLabel(*this, out);
}

void Label::Deserialize(const FieldReader& fields)
{
    Graphic::Deserialize(fields);
    std::string text = _text;
    if (fields.Read("text", text))
    {
        SetText(std::move(text));
    }
    float size = _fontSize;
    if (ReadClamped(fields, "fontSize", size, 1.0f, 1000.0f))
    {
        SetFontSize(size);
    }
    // Written straight to the field, as are the alignment, wrap and rich-text values below; the
    // Touch at the end stands in for their setters.
    fields.Read("bold", _bold);
    int alignment = static_cast<int>(_alignment);
    if (ReadEnumRange(
            fields,
            "alignment",
            alignment,
            0,
            8,
            {"TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom", "BottomRight"}))
    {
        _alignment = static_cast<ETextAlignment>(alignment);
    }
    fields.Read("wrap", _wrap);
    fields.Read("richText", _richText);
    float spacing = _lineSpacing;
    if (ReadClamped(fields, "lineSpacing", spacing, 0.1f, 10.0f))
    {
        SetLineSpacing(spacing);
    }
    bool autoSize = _autoSize;
    float minSize = _minFontSize;
    float maxSize = _maxFontSize;
    fields.Read("autoSize", autoSize);
    ReadClamped(fields, "minFontSize", minSize, 1.0f, 1000.0f);
    ReadClamped(fields, "maxFontSize", maxSize, 1.0f, 1000.0f);
    SetAutoSize(autoSize, minSize, maxSize);
    Touch();
}

} // namespace Platform::UI
