#include "platform/ui/Label.h"

#include "platform/io/FieldReader.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiFields.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {

namespace {
// A label longer than this is cut: hostile data cannot make layout run away.
constexpr size_t kMaxTextLength = 64 * 1024;
} // namespace

Label::Label()
{
    SetRaycastTarget(false);
}

Label::~Label() = default;

void Label::SetText(std::string text)
{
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

void Label::Draw(UiDrawContext& context, const Render::RectF& rect, float alpha)
{
    if (_text.empty() || Color().a * alpha <= 0.0f)
    {
        return;
    }
    context.DrawLabel(*this, rect, alpha);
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
    fields.Read("bold", _bold);
    int alignment = static_cast<int>(_alignment);
    if (ReadEnumRange(fields, "alignment", alignment, 0, 8))
    {
        _alignment = static_cast<ETextAlignment>(alignment);
    }
    fields.Read("wrap", _wrap);
    Touch();
}

} // namespace Platform::UI
