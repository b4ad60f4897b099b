#pragma once

#include "platform/text/FontLibrary.h"
#include "platform/ui/Graphic.h"

#include <cstdint>
#include <string>

namespace Platform::UI {

enum class ETextAlignment : int
{
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

/// A text label: rich-text markup laid out in its rectangle. Fields: "text", "fontSize"
/// (reference pixels), "bold", "alignment" (0..8, top-left to bottom-right), "wrap",
/// "color", "richText" (off: tags show as written), "lineSpacing", "autoSize" with
/// "minFontSize" and "maxFontSize" (the largest size between them at which the text fits its
/// rectangle), "raycastTarget" (false by default: labels let touches through to their button).
/// The layout is kept: drawing an unchanged label lays out nothing.
class Label final : public Graphic
{
public:
    Label();
    ~Label() override;

    const std::string& Text() const { return _text; }

    /// Sets the markup; an unchanged text costs nothing.
    void SetText(std::string text);

    float FontSize() const { return _fontSize; }

    void SetFontSize(float size);

    bool Bold() const { return _bold; }

    void SetBold(bool bold);

    ETextAlignment Alignment() const { return _alignment; }

    void SetAlignment(ETextAlignment alignment);

    bool Wrap() const { return _wrap; }

    void SetWrap(bool wrap);

    /// How many characters show (-1: all), for type-writer effects.
    int MaxVisibleCharacters() const { return _maxVisible; }

    void SetMaxVisibleCharacters(int count);

    bool RichText() const { return _richText; }

    void SetRichText(bool richText);

    float LineSpacing() const { return _lineSpacing; }

    void SetLineSpacing(float spacing);

    /// Shrink to fit: the font size is the largest in [min, max] at which the text fits.
    bool AutoSize() const { return _autoSize; }

    float MinFontSize() const { return _minFontSize; }

    float MaxFontSize() const { return _maxFontSize; }

    void SetAutoSize(bool autoSize, float minSize, float maxSize);

    /// The size the text was last drawn at, in reference pixels (the font size, or the size
    /// auto-size chose).
    float ShownFontSize() const { return _shownSize; }

    /// The style of the text at `scale` window pixels per reference pixel and `size` reference
    /// pixels, wrapping at `width` window pixels when it wraps.
    Text::TextStyle StyleAt(float size, float scale, float width) const;

    /// The layout of the text in a rectangle of `width` x `height` window pixels at `scale`,
    /// made again only when the text, a field, the colour or the rectangle changed.
    const Text::TextLayout& LayoutFor(Text::FontLibrary& fonts, float scale, float width, float height);

    /// Bumped whenever something that changes the layout changes.
    uint64_t Version() const { return _version; }

    void Draw(UiDrawContext& context, const Render::RectF& rect, float alpha) override;

    bool DrawsInsideRect() const override { return false; }

    std::optional<Render::RectF> DrawnExtent(UiDrawContext& context, const Render::RectF& rect) override;

    bool PreferredSize(Vector2& out) const override;
    void Deserialize(const FieldReader& fields) override;

private:
    /// The text or its look changed: a new layout, and a new size for the layout around it.
    void Touch();

    std::string _text;
    float _fontSize = 40.0f;
    bool _bold = false;
    ETextAlignment _alignment = ETextAlignment::Center;
    bool _wrap = true;
    int _maxVisible = -1;
    bool _richText = true;
    float _lineSpacing = 1.0f;
    bool _autoSize = false;
    float _minFontSize = 10.0f;
    float _maxFontSize = 40.0f;
    uint64_t _version = 1;

    // What the last layout was made for; the run keeps the layout itself.
    struct FitKey
    {
        uint64_t version = 0;
        float scale = 0.0f;
        float width = -1.0f;
        float height = -1.0f;
        uint64_t generation = 0;
        float r = -1.0f;
        float g = -1.0f;
        float b = -1.0f;
        bool operator==(const FitKey&) const = default;
    };

    FitKey _fitKey;
    float _shownSize = 40.0f;
    Text::TextRun _run;
};

} // namespace Platform::UI
