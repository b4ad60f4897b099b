#pragma once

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
/// "color", "raycastTarget" (false by default: labels let touches through to their button).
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

    /// Bumped whenever something that changes the layout changes.
    uint64_t Version() const { return _version; }

    void Draw(UiDrawContext& context, const Render::RectF& rect, float alpha) override;
    bool PreferredSize(Vector2& out) const override;
    void Deserialize(const FieldReader& fields) override;

private:
    void Touch() { _version++; }

    std::string _text;
    float _fontSize = 40.0f;
    bool _bold = false;
    ETextAlignment _alignment = ETextAlignment::Center;
    bool _wrap = true;
    int _maxVisible = -1;
    uint64_t _version = 1;
};

} // namespace Platform::UI
