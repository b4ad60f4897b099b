#include "platform/ui/UiDrawContext.h"

#include "platform/render/IRenderDevice.h"
#include "platform/render/SpriteCache.h"
#include "platform/scene/GameObject.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/IUiHost.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {

namespace {
std::function<bool(std::string_view, Vector2&)>& SpriteSizeSlot()
{
    static std::function<bool(std::string_view, Vector2&)> s_provider;
    return s_provider;
}

std::function<bool(const Label&, Vector2&)>& MeasurerSlot()
{
    static std::function<bool(const Label&, Vector2&)> s_measurer;
    return s_measurer;
}

Render::RectI ToPixels(const Render::RectF& rect)
{
    const int x0 = static_cast<int>(std::floor(rect.x));
    const int y0 = static_cast<int>(std::floor(rect.y));
    const int x1 = static_cast<int>(std::ceil(rect.Right()));
    const int y1 = static_cast<int>(std::ceil(rect.Bottom()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

} // namespace

bool SpriteSize(std::string_view key, Vector2& out)
{
    const auto& provider = SpriteSizeSlot();
    return provider && provider(key, out);
}

void SetSpriteSizeProvider(std::function<bool(std::string_view key, Vector2& out)> provider)
{
    SpriteSizeSlot() = std::move(provider);
}

bool MeasureLabel(const Label& label, Vector2& out)
{
    if (const auto& measurer = MeasurerSlot())
    {
        return measurer(label, out);
    }
    // Reference pixels: one line per hard break, or wrapped at the label's own width when it
    // wraps and has one; through the fonts of the engine that runs the label.
    IUiHost* host = UiHostOf(label);
    Text::FontLibrary* fonts = host != nullptr ? host->GetUi().Fonts() : nullptr;
    if (fonts == nullptr)
    {
        return false;
    }
    const float size = label.AutoSize() ? label.MaxFontSize() : label.FontSize();
    const Text::TextStyle style = label.StyleAt(size, 1.0f, 0.0f);
    out.x = fonts->PreferredWidth(style, label.Text());
    out.y = fonts->PreferredHeight(style, label.Text());
    const auto* rect = dynamic_cast<const RectTransform*>(&label.GetGameObject().GetTransform());
    if (label.Wrap() && rect != nullptr && rect->GetRect().width > 0.0f && out.x > rect->GetRect().width)
    {
        out.y = fonts->Layout(label.StyleAt(size, 1.0f, rect->GetRect().width), label.Text())->height;
    }
    return true;
}

void SetLabelMeasurer(std::function<bool(const Label& label, Vector2& out)> measurer)
{
    MeasurerSlot() = std::move(measurer);
}

UiDrawContext::UiDrawContext(Render::IRenderDevice* device, Render::SpriteCache* sprites)
    : _device(device)
    , _sprites(sprites)
{ }

void UiDrawContext::FillRect(const Render::RectF& rect, Render::Color color)
{
    _draws++;
    if (_device == nullptr || rect.IsEmpty())
    {
        return;
    }
    Render::Quad quad;
    quad.dst = rect;
    quad.color = color;
    _device->DrawQuad(quad);
}

void UiDrawContext::DrawSprite(std::string_view key, const Render::RectF& rect, Render::Color color, Render::RectF uv)
{
    _draws++;
    if (_device == nullptr || _sprites == nullptr || rect.IsEmpty())
    {
        return;
    }
    const Render::Sprite* sprite = _sprites->Find(key);
    if (sprite == nullptr || sprite->size.x <= 0.0f || sprite->size.y <= 0.0f)
    {
        return;
    }
    // Rasterised at the size it is drawn, so that it stays sharp.
    const float full =
        std::max(rect.w / std::max(uv.w, 1e-4f) / sprite->size.x, rect.h / std::max(uv.h, 1e-4f) / sprite->size.y);
    const Render::SpriteTexture texture = _sprites->Texture(*_device, key, full);
    if (!texture)
    {
        return;
    }
    Render::Quad quad;
    quad.texture = texture.id;
    quad.src = {
        uv.x * static_cast<float>(texture.size.w),
        uv.y * static_cast<float>(texture.size.h),
        uv.w * static_cast<float>(texture.size.w),
        uv.h * static_cast<float>(texture.size.h)};
    quad.dst = rect;
    quad.color = color;
    _device->DrawQuad(quad);
}

void UiDrawContext::DrawSliced(std::string_view key, const Render::RectF& rect, Render::Color color)
{
    if (_device == nullptr || _sprites == nullptr || rect.IsEmpty())
    {
        _draws++;
        return;
    }
    const Render::Sprite* sprite = _sprites->Find(key);
    if (sprite == nullptr || sprite->border.IsZero())
    {
        DrawSprite(key, rect, color);
        return;
    }
    _draws++;
    const Render::SpriteTexture texture = _sprites->Texture(*_device, key, _scale);
    if (!texture)
    {
        return;
    }
    // Borders in reference pixels: on screen they take the canvas scale, in the texture its own.
    const float tx = static_cast<float>(texture.size.w) / sprite->size.x;
    const float ty = static_cast<float>(texture.size.h) / sprite->size.y;
    const Render::SpriteBorder& b = sprite->border;
    float left = b.left * _scale;
    float right = b.right * _scale;
    float top = b.top * _scale;
    float bottom = b.bottom * _scale;
    // A rectangle narrower than its borders shrinks them alike.
    if (left + right > rect.w && left + right > 0.0f)
    {
        const float k = rect.w / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > rect.h && top + bottom > 0.0f)
    {
        const float k = rect.h / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const float sx[4] = {
        0.0f, b.left * tx, static_cast<float>(texture.size.w) - b.right * tx, static_cast<float>(texture.size.w)};
    const float sy[4] = {
        0.0f, b.top * ty, static_cast<float>(texture.size.h) - b.bottom * ty, static_cast<float>(texture.size.h)};
    const float dx[4] = {rect.x, rect.x + left, rect.Right() - right, rect.Right()};
    const float dy[4] = {rect.y, rect.y + top, rect.Bottom() - bottom, rect.Bottom()};
    for (int row = 0; row < 3; row++)
    {
        for (int column = 0; column < 3; column++)
        {
            Render::Quad quad;
            quad.texture = texture.id;
            quad.src = {sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row]};
            quad.dst = {dx[column], dy[row], dx[column + 1] - dx[column], dy[row + 1] - dy[row]};
            quad.color = color;
            if (!quad.src.IsEmpty() && !quad.dst.IsEmpty())
            {
                _device->DrawQuad(quad);
            }
        }
    }
}

uint32_t GlyphPageTextures::Texture(Render::IRenderDevice& device, int index, const Text::AtlasPage& page)
{
    if (&device != _device)
    {
        // Another device: the old textures are its own and go with it.
        _device = &device;
        _entries.clear();
    }
    if (index < 0 || page.width <= 0 || page.height <= 0
        || page.coverage.size() != static_cast<size_t>(page.width) * static_cast<size_t>(page.height))
    {
        return 0;
    }
    if (static_cast<size_t>(index) >= _entries.size())
    {
        _entries.resize(static_cast<size_t>(index) + 1);
    }
    Entry& entry = _entries[static_cast<size_t>(index)];
    if (entry.texture != 0 && entry.version == page.version)
    {
        return entry.texture;
    }
    // The page's pixels live only for the upload: the atlas keeps coverage alone.
    const std::vector<uint32_t> rgba = page.Rgba();
    if (entry.texture != 0 && entry.width == page.width && entry.height == page.height)
    {
        device.UpdateTexture(entry.texture, rgba.data());
    }
    else
    {
        if (entry.texture != 0)
        {
            device.DestroyTexture(entry.texture);
        }
        entry.texture = device.CreateTexture(page.width, page.height, rgba.data());
        entry.width = page.width;
        entry.height = page.height;
    }
    entry.version = page.version;
    _uploads++;
    return entry.texture;
}

namespace {
Render::Color ToColor(const Text::Rgba& c, float alpha)
{
    return {c.r, c.g, c.b, c.a * alpha};
}
} // namespace

Render::RectF UiDrawContext::PlaceLabel(
    const Label& label, const Text::TextLayout& layout, const Render::RectF& rect, float& ox, float& oy)
{
    // Columns and rows of the nine alignments, top-left first.
    const int alignment = static_cast<int>(label.Alignment());
    const float across = static_cast<float>(alignment % 3) * 0.5f;
    const int row = alignment / 3;
    const float down = static_cast<float>(row) * 0.5f;
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    ox = std::round(rect.x + (rect.w - layout.width) * across);
    oy = std::round(rect.y + (rect.h - layout.height) * down);
    // Glyphs and inline sprites may reach a little past the laid-out box: a line's height
    // around it keeps them all.
    const float reach = std::max(layout.height, 1.0f);
    return {ox - reach, oy - reach, layout.width + 2.0f * reach, layout.height + 2.0f * reach};
}

Render::RectF UiDrawContext::LabelReach(Label& label, const Render::RectF& rect)
{
    if (_fonts == nullptr)
    {
        return rect;
    }
    const Text::TextLayout& layout = label.LayoutFor(*_fonts, _scale, rect.w, rect.h);
    float ox = 0.0f;
    float oy = 0.0f;
    return PlaceLabel(label, layout, rect, ox, oy);
}

void UiDrawContext::DrawLabel(Label& label, const Render::RectF& rect, float alpha)
{
    _draws++;
    if (_device == nullptr || _fonts == nullptr)
    {
        return;
    }
    const Text::TextLayout& layout = label.LayoutFor(*_fonts, _scale, rect.w, rect.h);
    if (layout.characters.empty())
    {
        return;
    }
    float ox = 0.0f;
    float oy = 0.0f;
    if (IsHidden(PlaceLabel(label, layout, rect, ox, oy)))
    {
        return;
    }
    const float tint = label.Color().a * alpha;
    const int visible = label.MaxVisibleCharacters() < 0 ? layout.CharacterCount() : label.MaxVisibleCharacters();
    const auto& pages = _fonts->Atlas().Pages();
    GlyphPageTextures fallback;
    GlyphPageTextures& textures = _pages != nullptr ? *_pages : fallback;
    for (const Text::GlyphQuad& glyph : layout.glyphs)
    {
        if (glyph.character >= visible || glyph.page < 0 || static_cast<size_t>(glyph.page) >= pages.size())
        {
            continue;
        }
        const uint32_t texture = textures.Texture(*_device, glyph.page, pages[static_cast<size_t>(glyph.page)]);
        if (texture == 0 || glyph.src.w <= 0 || glyph.src.h <= 0)
        {
            continue;
        }
        Render::Quad quad;
        quad.texture = texture;
        quad.src = {
            static_cast<float>(glyph.src.x),
            static_cast<float>(glyph.src.y),
            static_cast<float>(glyph.src.w),
            static_cast<float>(glyph.src.h)};
        quad.dst = {ox + glyph.dst.x, oy + glyph.dst.y, glyph.dst.w, glyph.dst.h};
        quad.color = ToColor(glyph.color, tint);
        _device->DrawQuad(quad);
    }
    for (const Text::BarQuad& bar : layout.bars)
    {
        if (bar.firstCharacter >= visible)
        {
            continue;
        }
        Render::RectF dst{ox + bar.rect.x, oy + bar.rect.y, bar.rect.w, bar.rect.h};
        if (bar.lastCharacter >= visible && visible > 0)
        {
            // A strike shows as far as the text does.
            const Text::RectF& last = layout.characters[static_cast<size_t>(visible - 1)].rect;
            dst.w = std::max(0.0f, ox + last.x + last.w - dst.x);
        }
        Render::Quad quad;
        quad.dst = dst;
        quad.color = ToColor(bar.color, tint);
        if (!quad.dst.IsEmpty())
        {
            _device->DrawQuad(quad);
        }
    }
    for (const Text::SpriteQuad& sprite : layout.sprites)
    {
        if (sprite.character >= visible)
        {
            continue;
        }
        const Render::RectF dst{ox + sprite.rect.x, oy + sprite.rect.y, sprite.rect.w, sprite.rect.h};
        DrawSprite(sprite.spriteKey, dst, ToColor(sprite.tint, tint));
    }
}

void UiDrawContext::PushClip(const Render::RectF& rect)
{
    Render::RectI clip = ToPixels(rect);
    if (!_clips.empty())
    {
        clip = clip.Intersect(_clips.back());
    }
    _clips.push_back(clip);
    if (_device != nullptr)
    {
        _device->PushClipRect(ToPixels(rect));
    }
}

void UiDrawContext::PopClip()
{
    if (!_clips.empty())
    {
        _clips.pop_back();
        if (_device != nullptr)
        {
            _device->PopClipRect();
        }
    }
}

bool UiDrawContext::IsClippedOut(const Render::RectF& rect) const
{
    if (_clips.empty())
    {
        return false;
    }
    return ToPixels(rect).Intersect(_clips.back()).IsEmpty();
}

bool UiDrawContext::IsHidden(const Render::RectF& rect) const
{
    if (IsClippedOut(rect))
    {
        return true;
    }
    return !_output.IsEmpty() && ToPixels(rect).Intersect(_output).IsEmpty();
}

} // namespace Platform::UI
