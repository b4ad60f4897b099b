#include "platform/ui/Image.h"

#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiFields.h"

#include <algorithm>

namespace Platform::UI {

void Image::SetFillAmount(float amount)
{
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize()
{
    Vector2 size;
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
        context.FillRect(FilledRect(rect), color);
        return;
    }
    if (_type == EImageType::Sliced)
    {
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
        if (filled.IsEmpty())
        {
            return;
        }
        uv = {
            (filled.x - target.x) / target.w,
            (filled.y - target.y) / target.h,
            filled.w / target.w,
            filled.h / target.h};
        target = filled;
    }
    context.DrawSprite(_sprite, target, color, uv);
}

bool Image::PreferredSize(Vector2& out) const
{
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
    int type = static_cast<int>(_type);
    if (ReadEnumRange(fields, "type", type, 0, 3))
    {
        if (type == 2)
        {
            fields.Error("field 'type' 2 (tiled) is not drawn; the image is simple");
            type = 0;
        }
        _type = static_cast<EImageType>(type);
    }
    int method = static_cast<int>(_fillMethod);
    if (ReadEnumRange(fields, "fillMethod", method, 0, 1))
    {
        _fillMethod = static_cast<EFillMethod>(method);
    }
    ReadEnumRange(fields, "fillOrigin", _fillOrigin, 0, 1);
    ReadClamped(fields, "fillAmount", _fillAmount, 0.0f, 1.0f);
    fields.Read("preserveAspect", _preserveAspect);
}

} // namespace Platform::UI
