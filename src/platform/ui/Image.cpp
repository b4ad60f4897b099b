/*
 * Draws a picture or a flat colour into a rectangle: whole, nine-sliced, partly filled, or
 * scrolled with wrap-around. Draw narrows the target step by step, first to the picture's aspect,
 * then to the filled part with a matching piece of the picture, and last splits it where a texture
 * offset crosses the picture's edge. The picture is named by a key, with an optional sprite asset
 * beside it. Both setters end in ShowPicture, which asks for a new layout when the key changes,
 * because PreferredSize depends on it.
 */
#include "platform/ui/Image.h"

#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiFields.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Platform::UI {

namespace {

/// One stretch of an axis: where it goes in the drawn rectangle and where it comes from in the
/// picture, both as fractions.
struct Span
{
    float dst = 0.0f;
    float dstLength = 0.0f;
    float src = 0.0f;
    float srcLength = 0.0f;
};

/// The picture stretch [start, start + length] moved by `shift` and wrapped around the picture's
/// edge: one span, or two where it crosses the edge. Destinations are fractions of `length`.
int WrappedSpans(float start, float length, float shift, std::array<Span, 2>& out)
{
    float from = start + shift;
    // Taking off the floor brings any shift into the picture, negative ones too: -0.25 becomes
    // 0.75.
    from -= std::floor(from);
    if (length <= 0.0f)
    {
        return 0;
    }
    // The first span runs to the picture's edge at most. For start 0, length 1 and shift 0.25 it
    // takes 0.75 from 0.25 on, and the second takes the remaining 0.25 from 0.
    const float first = std::min(length, 1.0f - from);
    out[0] = {0.0f, first / length, from, first};
    // A remainder of rounding size is dropped, and the one span is stretched over the whole
    // destination so that no gap shows.
    if (first >= length || length - first <= 1e-6f)
    {
        out[0].dstLength = 1.0f;
        return 1;
    }
    out[1] = {first / length, (length - first) / length, 0.0f, length - first};
    return 2;
}

} // namespace

void Image::SetFillAmount(float amount)
{
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetTextureOffset(Vector2 offset)
{
    _textureOffset = {std::isfinite(offset.x) ? offset.x : 0.0f, std::isfinite(offset.y) ? offset.y : 0.0f};
}

void Image::SetNativeSize()
{
    Vector2 size;
    // Without a known picture size the rectangle stays as it is.
    if (!PreferredSize(size))
    {
        return;
    }
    if (auto* rect = dynamic_cast<RectTransform*>(&GetTransform()))
    {
        rect->SetSizeWithCurrentAnchors(0, size.x);
        rect->SetSizeWithCurrentAnchors(1, size.y);
    }
}

// Cuts the rectangle to the fill amount along one axis. Origin 0 keeps the left or bottom edge and
// origin 1 the right or top one; other image types get the rectangle back unchanged.
Render::RectF Image::FilledRect(const Render::RectF& rect) const
{
    if (_type != EImageType::Filled)
    {
        return rect;
    }
    Render::RectF out = rect;
    if (_fillMethod == EFillMethod::Horizontal)
    {
        out.w = rect.w * _fillAmount;
        if (_fillOrigin == 1)
        {
            out.x = rect.Right() - out.w;
        }
    }
    else
    {
        // Window pixels run down: "from the bottom" keeps the lower edge.
        out.h = rect.h * _fillAmount;
        if (_fillOrigin == 0)
        {
            out.y = rect.Bottom() - out.h;
        }
    }
    return out;
}

void Image::Draw(UiDrawContext& context, const Render::RectF& rect, float alpha)
{
    const Render::Color color = Color().WithAlpha(Color().a * alpha);
    if (color.a <= 0.0f)
    {
        return;
    }
    if (_sprite.empty())
    {
        // The fill still applies without a picture, so a plain coloured bar can grow and shrink.
        context.FillRect(FilledRect(rect), color);
        return;
    }
    if (_type == EImageType::Sliced)
    {
        // Slices cover the whole rectangle; aspect, fill and texture offset play no part here.
        context.DrawSliced(_sprite, rect, color);
        return;
    }
    Render::RectF target = rect;
    Render::RectF uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (_preserveAspect)
    {
        Vector2 size;
        if (PreferredSize(size) && size.x > 0.0f && size.y > 0.0f && rect.w > 0.0f && rect.h > 0.0f)
        {
            // The smaller ratio fits the picture inside and the rest is split evenly: 100 x 50 in
            // 200 x 200 is drawn 200 x 100, moved down by 50.
            const float scale = std::min(rect.w / size.x, rect.h / size.y);
            target.w = size.x * scale;
            target.h = size.y * scale;
            target.x = rect.x + (rect.w - target.w) * 0.5f;
            target.y = rect.y + (rect.h - target.h) * 0.5f;
        }
    }
    if (_type == EImageType::Filled)
    {
        const Render::RectF filled = FilledRect(target);
        // A fill amount of 0 ends here, before the divisions by the target's size.
        if (filled.IsEmpty())
        {
            return;
        }
        // The picture is cut like the target, not squeezed into it: a vertical fill of 0.25 from
        // the bottom of a 200 high target keeps its last 50 pixels, so uv starts at 0.75 with
        // height 0.25.
        uv = {
            (filled.x - target.x) / target.w,
            (filled.y - target.y) / target.h,
            filled.w / target.w,
            filled.h / target.h};
        target = filled;
    }
    if (_textureOffset.x == 0.0f && _textureOffset.y == 0.0f)
    {
        context.DrawSprite(_sprite, target, color, uv);
        return;
    }
    // The picture's rows run down while the offset's y runs up.
    std::array<Span, 2> columns{};
    std::array<Span, 2> rows{};
    const int columnCount = WrappedSpans(uv.x, uv.w, _textureOffset.x, columns);
    const int rowCount = WrappedSpans(uv.y, uv.h, -_textureOffset.y, rows);
    // Each axis gives one or two spans, so the picture is drawn in up to four pieces.
    for (int c = 0; c < columnCount; c++)
    {
        for (int r = 0; r < rowCount; r++)
        {
            const Span& column = columns[static_cast<size_t>(c)];
            const Span& row = rows[static_cast<size_t>(r)];
            const Render::RectF piece{
                target.x + column.dst * target.w,
                target.y + row.dst * target.h,
                column.dstLength * target.w,
                row.dstLength * target.h};
            context.DrawSprite(_sprite, piece, color, {column.src, row.src, column.srcLength, row.srcLength});
        }
    }
}

void Image::SetSprite(std::string key)
{
    // The asset is dropped first, or PreferredSize and SpriteAddress would go on answering for it
    // instead of the new key.
    _spriteAsset.Reset();
    ShowPicture(std::move(key));
}

void Image::SetSprite(Render::Sprite* sprite)
{
    _spriteAsset = sprite;
    ShowPicture(sprite != nullptr ? sprite->PictureKey() : std::string());
}

std::string Image::SpriteAddress() const
{
    const Render::Sprite* asset = _spriteAsset.Get();
    return asset != nullptr ? asset->Key() : _sprite;
}

void Image::ShowPicture(std::string key)
{
    // Setting the same key again costs no layout, so it may be done every frame.
    if (key == _sprite)
    {
        return;
    }
    _sprite = std::move(key);
    // Its size is what a layout around it asks of it.
    if (HasGameObject())
    {
        GetTransform().MarkLayoutDirty();
    }
}

bool Image::PreferredSize(Vector2& out) const
{
    // The asset's own size comes before a lookup by key.
    if (const Render::Sprite* asset = _spriteAsset.Get())
    {
        out = asset->Size();
        return true;
    }
    if (_sprite.empty())
    {
        return false;
    }
    return SpriteSize(_sprite, out);
}

void Image::Deserialize(const FieldReader& fields)
{
    Graphic::Deserialize(fields);
    fields.Read("sprite", _sprite);
    // Read after "sprite", so it wins when both are present.
    if (fields.Has("_sprite"))
    {
        // An address that holds no sprite shows none (the reader said why).
        Render::Sprite* asset = nullptr;
        fields.ReadAsset("_sprite", asset);
        SetSprite(asset);
    }
    int type = static_cast<int>(_type);
    if (ReadEnumRange(fields, "type", type, 0, 3, {"Simple", "Sliced", "Tiled", "Filled"}))
    {
        // The range above lets 2 through so that it gets its own message and falls back to simple.
        if (type == 2)
        {
            fields.Error("field 'type' 2 (tiled) is not drawn; the image is simple");
            type = 0;
        }
        _type = static_cast<EImageType>(type);
    }
    int method = static_cast<int>(_fillMethod);
    if (ReadEnumRange(fields, "fillMethod", method, 0, 1, {"Horizontal", "Vertical"}))
    {
        _fillMethod = static_cast<EFillMethod>(method);
    }
    ReadEnumRange(fields, "fillOrigin", _fillOrigin, 0, 1);
    ReadClamped(fields, "fillAmount", _fillAmount, 0.0f, 1.0f);
    fields.Read("preserveAspect", _preserveAspect);
    Vector2 offset = _textureOffset;
    if (ReadVector(fields, "textureOffset", offset))
    {
        // The setter turns non-finite parts into 0, which keeps them out of the wrapping in Draw.
        SetTextureOffset(offset);
    }
}

} // namespace Platform::UI
