/*
 * Turns requests for rectangles, sprites, nine-slice frames and labels into quads on a render
 * device. Slices and glyphs are first offered for merging into one cached texture, keyed by a hash
 * of what shapes it, and are drawn quad by quad when that is refused. A label is laid out, placed,
 * tested for visibility and then drawn as glyphs, bars and inline sprites. Clip rectangles are
 * kept here as well as on the device, so that hidden content can be skipped early. Without a
 * device, requests are counted but nothing is drawn.
 */
#include "platform/ui/UiDrawContext.h"

#include "platform/render/IRenderDevice.h"
#include "platform/render/SpriteCache.h"
#include "platform/scene/GameObject.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/ComposedTextures.h"
#include "platform/ui/IUiHost.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <span>

namespace Platform::UI {

namespace {
// One slot for the whole process, built on first use so that it can be filled even during static
// initialisation; it is empty until a provider is set.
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

// Rounds outwards to cover each touched pixel: x 10.4 with width 5.2 ends at 15.6 and becomes 10
// to 16, width 6. A negative extent becomes 0.
Render::RectI ToPixels(const Render::RectF& rect)
{
    const int x0 = static_cast<int>(std::floor(rect.x));
    const int y0 = static_cast<int>(std::floor(rect.y));
    const int x1 = static_cast<int>(std::ceil(rect.Right()));
    const int y1 = static_cast<int>(std::ceil(rect.Bottom()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

/// Composed groups larger than this many texels are drawn quad by quad: the pages they would take
/// cost more than their quads.
constexpr int64_t kMaxComposedTexels = int64_t{256} * 256;

// The exact bit pattern, for hashing. The upper 32 bits stay zero, which lets two such values be
// packed into one word.
uint64_t Bits(float value)
{
    return std::bit_cast<uint32_t>(value);
}

/// Which of the spans between `edges` holds a pixel centre at `at`, as the rasteriser decides
/// (a centre on a span's first edge is in it); -1 for none.
int SpanAt(const float (&edges)[4], float at)
{
    for (int i = 0; i < 3; i++)
    {
        // Empty spans are passed over: with edges 0, 4, 4, 10 a centre at 4.5 falls in span 2.
        if (edges[i] < edges[i + 1] && at >= edges[i] && at < edges[i + 1])
        {
            return i;
        }
    }
    return -1;
}

/// The texel that a quad drawing texels `s0` to `s1` over window pixels `d0` to `d1` shows at
/// `at`, nearest sampled and clamped to `[low, high)` as the texture's edge clamps it.
int TexelAt(float s0, float s1, float d0, float d1, float at, int low, int high)
{
    // A linear map from pixels to texels: texels 0 to 8 over pixels 10 to 14 give 3 at centre
    // 11.5. The callers have already found `at` between the two edges, so the divisor is above
    // zero.
    const float s = s0 + (at - d0) * (s1 - s0) / (d1 - d0);
    return std::clamp(static_cast<int>(std::floor(s)), low, high - 1);
}

/// The texel that nine slices (window edges `d`, texel edges `s` along one axis, `size` texels
/// in all) show at a pixel centre `at`; -1 where no slice with texels covers it.
int SliceTexelAt(const float (&d)[4], const float (&s)[4], float at, int size)
{
    const int span = SpanAt(d, at);
    // A slice may cover pixels and yet have no texels, as when its border is zero in the texture.
    if (span < 0 || s[span] >= s[span + 1])
    {
        return -1;
    }
    return TexelAt(s[span], s[span + 1], d[span], d[span + 1], at, 0, size);
}

/// The texel of a glyph's quad (texels `first` on, `count` of them, over window pixels `d0` to
/// `d1`) at a pixel centre `at`; -1 outside the quad.
int GlyphTexelAt(int first, int count, float d0, float d1, float at)
{
    // The far edge is excluded, so two quads that touch do not both claim a centre lying on their
    // shared edge.
    if (at < d0 || at >= d1)
    {
        return -1;
    }
    // Clamped to the glyph's own texels, not to the page, so that neighbours in the atlas do not
    // bleed in.
    return TexelAt(static_cast<float>(first), static_cast<float>(first + count), d0, d1, at, first, first + count);
}

} // namespace

bool SpriteSize(std::string_view key, Vector2& out)
{
    const auto& provider = SpriteSizeSlot();
    // With no provider the answer is false and `out` keeps its value.
    return provider && provider(key, out);
}

void SetSpriteSizeProvider(std::function<bool(std::string_view key, Vector2& out)> provider)
{
    SpriteSizeSlot() = std::move(provider);
}

bool MeasureLabel(const Label& label, Vector2& out)
{
    // An installed measurer takes over entirely; when it fails, the fonts are not tried.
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
    // A label that sizes itself is measured at its largest font size, so the answer is the room it
    // would like to have.
    const float size = label.AutoSize() ? label.MaxFontSize() : label.FontSize();
    const Text::TextStyle style = label.StyleAt(size, 1.0f, 0.0f);
    out.x = fonts->PreferredWidth(style, label.Text());
    out.y = fonts->PreferredHeight(style, label.Text());
    const auto* rect = dynamic_cast<const RectTransform*>(&label.GetGameObject().GetTransform());
    // Only the height is corrected for wrapping: text 300 wide in a label 200 wide still reports
    // 300, with the height of its wrapped lines.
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
    // Counted before the checks, so the count tells what was asked for, not what reached the
    // device.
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
    // The sizes are divisors below, so an empty sprite has to leave here.
    if (sprite == nullptr || sprite->size.x <= 0.0f || sprite->size.y <= 0.0f)
    {
        return;
    }
    // Rasterised at the size it is drawn, so that it stays sharp.
    const float full =
        std::max(rect.w / std::max(uv.w, 1e-4f) / sprite->size.x, rect.h / std::max(uv.h, 1e-4f) / sprite->size.y);
    // `full` is the scale at which the whole sprite would be drawn, taken from the more demanding
    // axis: half of a sprite 50 wide (uv.w 0.5) shown 100 wide needs 100 / 0.5 / 50 = 4. The small
    // floor under the uv extents prevents division by zero.
    const Render::SpriteTexture texture = _sprites->Texture(*_device, key, full);
    if (!texture)
    {
        return;
    }
    Render::Quad quad;
    quad.texture = texture.id;
    // The fractions are applied to the size of the texture actually returned, which need not match
    // the requested scale exactly.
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
        // The count is raised here and after the border test, but not before DrawSprite, which
        // raises it itself; each request thus counts once.
        _draws++;
        return;
    }
    const Render::Sprite* sprite = _sprites->Find(key);
    // A missing sprite takes this way too and ends in DrawSprite without a quad.
    if (sprite == nullptr || sprite->border.IsZero())
    {
        DrawSprite(key, rect, color);
        return;
    }
    _draws++;
    // Rasterised at the canvas scale rather than the rectangle's: the corners keep their size, and
    // only the parts between them stretch.
    const Render::SpriteTexture texture = _sprites->Texture(*_device, key, _scale);
    if (!texture)
    {
        return;
    }
    // Borders in reference pixels: on screen they take the canvas scale, in the texture its own.
    const float tx = static_cast<float>(texture.size.w) / sprite->size.x;
    // Texels per reference pixel: a sprite 40 high in a texture 80 high gives 2, so a top border
    // of 6 takes 12 texels.
    const float ty = static_cast<float>(texture.size.h) / sprite->size.y;
    const Render::SpriteBorder& b = sprite->border;
    float left = b.left * _scale;
    float right = b.right * _scale;
    float top = b.top * _scale;
    float bottom = b.bottom * _scale;
    // A rectangle narrower than its borders shrinks them alike.
    if (left + right > rect.w && left + right > 0.0f)
    {
        // Borders of 30 and 30 in a width of 40 shrink by 2/3 to 20 each, leaving no middle. Only
        // the window edges shrink; the texture edges below still use the full borders.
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
    // Four edges bound three spans on each axis; `sx` and `sy` are in texels, `dx` and `dy` in
    // window pixels, with matching indices.
    const float sx[4] = {
        0.0f, b.left * tx, static_cast<float>(texture.size.w) - b.right * tx, static_cast<float>(texture.size.w)};
    const float sy[4] = {
        0.0f, b.top * ty, static_cast<float>(texture.size.h) - b.bottom * ty, static_cast<float>(texture.size.h)};
    const float dx[4] = {rect.x, rect.x + left, rect.Right() - right, rect.Right()};
    const float dy[4] = {rect.y, rect.y + top, rect.Bottom() - bottom, rect.Bottom()};
    if (DrawSlicesComposed(key, texture.id, texture.size, sx, sy, dx, dy, color))
    {
        return;
    }
    for (int row = 0; row < 3; row++)
    {
        for (int column = 0; column < 3; column++)
        {
            Render::Quad quad;
            quad.texture = texture.id;
            quad.src = {sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row]};
            quad.dst = {dx[column], dy[row], dx[column + 1] - dx[column], dy[row + 1] - dy[row]};
            quad.color = color;
            // A zero border or a middle squeezed away leaves slices with no area, which are left
            // out.
            if (!quad.src.IsEmpty() && !quad.dst.IsEmpty())
            {
                _device->DrawQuad(quad);
            }
        }
    }
}

bool UiDrawContext::Composes() const
{
    // Merging needs a cache to keep the results and a device that says it gains from fewer quads.
    return _composed != nullptr && _device != nullptr && _device->PrefersComposedQuads();
}

// Draws all nine slices as one quad from a texture composed at their final pixel size. False means
// that nothing was drawn and the caller must draw the slices itself.
bool UiDrawContext::DrawSlicesComposed(
    std::string_view key, uint32_t texture, Render::SizeI textureSize, const float (&sx)[4], const float (&sy)[4],
    const float (&dx)[4], const float (&dy)[4], Render::Color color)
{
    if (!Composes())
    {
        return false;
    }
    // The whole pixels the slices touch; inside, each slice keeps its place to the fraction, so
    // that the composed texture drawn at a whole pixel shows what the slices would.
    const Render::RectI box = ToPixels({dx[0], dy[0], dx[3] - dx[0], dy[3] - dy[0]});
    // Widened to 64 bits before multiplying, so a huge box cannot overflow. A frame of 400 by 200
    // has 80000 texels, above the limit of 65536, and goes slice by slice.
    if (static_cast<int64_t>(box.w) * box.h > kMaxComposedTexels)
    {
        return false;
    }
    // The colour stays out of the hash because the final quad applies it; frames that differ only
    // in tint share one texture.
    uint64_t hash = MixHash(0, texture);
    for (int i = 0; i < 4; i++)
    {
        // Measured from the box, so a frame moved by whole pixels keeps its hash, while a new
        // fraction, which changes the sampling, does not.
        hash = MixHash(hash, Bits(dx[i] - static_cast<float>(box.x)));
        hash = MixHash(hash, Bits(dy[i] - static_cast<float>(box.y)));
        hash = MixHash(hash, Bits(sx[i]));
        hash = MixHash(hash, Bits(sy[i]));
    }
    const uint32_t composed = _composed->Find(*_device, hash, box.w, box.h, [&](std::vector<uint32_t>& out) {
        Render::SizeI size;
        std::vector<uint32_t> texels;
        // The edges in `sx` and `sy` were worked out for the texture's size; texels of another
        // size would be read at the wrong places.
        if (!_sprites->Texels(key, _scale, size, texels) || size.w != textureSize.w || size.h != textureSize.h)
        {
            return false;
        }
        for (int y = 0; y < box.h; y++)
        {
            // The half moves to the pixel's centre, where a rasteriser samples. A row that no
            // slice covers gives -1 and skips the inner loop.
            const int ty = SliceTexelAt(dy, sy, static_cast<float>(box.y + y) + 0.5f, size.h);
            for (int x = 0; x < box.w && ty >= 0; x++)
            {
                const int tx = SliceTexelAt(dx, sx, static_cast<float>(box.x + x) + 0.5f, size.w);
                if (tx < 0)
                {
                    continue;
                }
                out[static_cast<size_t>(y) * static_cast<size_t>(box.w) + static_cast<size_t>(x)] =
                    texels[static_cast<size_t>(ty) * static_cast<size_t>(size.w) + static_cast<size_t>(tx)];
            }
        }
        return true;
    });
    // The box is already in window pixels, so no offset is added; for glyphs the offset is the
    // label's origin.
    return DrawComposed(composed, box, 0.0f, 0.0f, color);
}

bool UiDrawContext::DrawComposed(uint32_t texture, const Render::RectI& box, float ox, float oy, Render::Color color)
{
    // No texture, so the caller is told to draw the parts one by one.
    if (texture == 0)
    {
        return false;
    }
    Render::Quad quad;
    quad.texture = texture;
    quad.src = {0.0f, 0.0f, static_cast<float>(box.w), static_cast<float>(box.h)};
    // Source and target have the same size, one texel to a pixel, so nothing is resampled as long
    // as the offset is whole.
    quad.dst = {ox + static_cast<float>(box.x), oy + static_cast<float>(box.y), quad.src.w, quad.src.h};
    quad.color = color;
    _device->DrawQuad(quad);
    return true;
}

// Keeps one device texture for each atlas page and uploads again only when the page's version has
// moved on. Returns 0 when there is nothing to draw from.
uint32_t GlyphPageTextures::Texture(Render::IRenderDevice& device, int index, const Text::AtlasPage& page)
{
    if (&device != _device)
    {
        // Another device: the old textures are its own and go with it.
        _device = &device;
        _entries.clear();
    }
    // Coverage must hold exactly one entry per pixel, or the upload would not match the stated
    // size.
    if (index < 0 || page.width <= 0 || page.height <= 0
        || page.coverage.size() != static_cast<size_t>(page.width) * static_cast<size_t>(page.height))
    {
        return 0;
    }
    if (static_cast<size_t>(index) >= _entries.size())
    {
        // Slots appear on demand: asking for page 3 first makes slots 0 to 3.
        _entries.resize(static_cast<size_t>(index) + 1);
    }
    Entry& entry = _entries[static_cast<size_t>(index)];
    if (entry.texture != 0 && entry.version == page.version)
    {
        return entry.texture;
    }
    // The page's pixels live only for the upload: the atlas keeps coverage alone.
    const std::vector<uint32_t> rgba = page.Rgba();
    // UpdateTexture is given no size, so it serves only a page that kept its own; a resized page
    // gets a new texture after the old one is destroyed.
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
    // Recorded after the upload. If creation returned 0, the check above fails on the next call
    // and the upload is tried again.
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
    // Alignment 5 is column 2 of row 1, so `across` is 1 and `down` is 0.5: right-aligned and
    // centred vertically. Text wider than its rectangle has negative room to share, so a centred
    // line spills evenly on both sides.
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
    // No fonts means no layout to measure, so the rectangle itself is the best answer.
    if (_fonts == nullptr)
    {
        return rect;
    }
    const Text::TextLayout& layout = label.LayoutFor(*_fonts, _scale, rect.w, rect.h);
    float ox = 0.0f;
    float oy = 0.0f;
    // Shares its placement with DrawLabel, so the area reported here is the one tested there; the
    // origin is not needed.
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
    // Tested on the laid-out text, which may reach beyond `rect`. The call also sets `ox` and
    // `oy`, which everything below depends on.
    if (IsHidden(PlaceLabel(label, layout, rect, ox, oy)))
    {
        return;
    }
    const float tint = label.Color().a * alpha;
    // A negative limit shows all characters.
    const int visible = label.MaxVisibleCharacters() < 0 ? layout.CharacterCount() : label.MaxVisibleCharacters();
    const auto& pages = _fonts->Atlas().Pages();
    // Serves only when no shared page textures were given; it lasts for this call, so each such
    // label uploads its pages anew.
    GlyphPageTextures fallback;
    GlyphPageTextures& textures = _pages != nullptr ? *_pages : fallback;
    const bool composed = DrawGlyphsComposed(layout, visible, ox, oy, tint);
    // Once the glyphs are composed this loop runs over an empty span, while bars and inline
    // sprites are still drawn on their own.
    for (const Text::GlyphQuad& glyph : composed ? std::span<const Text::GlyphQuad>{} : layout.glyphs)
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
            // A bar over characters 2 to 9 with 5 visible is cut at the right edge of character 4.
            // The floor of 0 stops a bar that would begin past that edge from getting a negative
            // width.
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
        // DrawSprite counts too, so a label with inline sprites adds more than one to the draws.
        DrawSprite(sprite.spriteKey, dst, ToColor(sprite.tint, tint));
    }
}

// Merges a label's glyphs into one texture and draws it as a single quad. The first pass gathers
// bounds, colour and hash; the second, handed to the cache as a callback, paints the texels. False
// means that nothing was drawn.
bool UiDrawContext::DrawGlyphsComposed(const Text::TextLayout& layout, int visible, float ox, float oy, float tint)
{
    // A single glyph is one quad either way, so composing it would gain nothing.
    if (!Composes() || layout.glyphs.size() < 2)
    {
        return false;
    }
    const auto& pages = _fonts->Atlas().Pages();
    // Both passes use this test, so the painted glyphs are exactly those that went into the hash
    // and the bounds.
    const auto drawn = [&](const Text::GlyphQuad& glyph) {
        return glyph.character < visible && glyph.page >= 0 && static_cast<size_t>(glyph.page) < pages.size()
            && glyph.src.w > 0 && glyph.src.h > 0 && glyph.dst.w > 0.0f && glyph.dst.h > 0.0f;
    };
    // One colour for every glyph: the texture keeps their coverage in white, the quad the colour.
    const Text::GlyphQuad* first = nullptr;
    float x0 = std::numeric_limits<float>::max();
    float y0 = x0;
    float x1 = std::numeric_limits<float>::lowest();
    float y1 = x1;
    uint64_t hash = 0;
    for (const Text::GlyphQuad& glyph : layout.glyphs)
    {
        if (!drawn(glyph))
        {
            continue;
        }
        if (first == nullptr)
        {
            first = &glyph;
        }
        else if (!(glyph.color == first->color))
        {
            // The final quad can carry just one colour, so mixed text is left to the glyph loop.
            return false;
        }
        x0 = std::min(x0, glyph.dst.x);
        y0 = std::min(y0, glyph.dst.y);
        x1 = std::max(x1, glyph.dst.x + glyph.dst.w);
        y1 = std::max(y1, glyph.dst.y + glyph.dst.h);
        const Text::AtlasPage& page = pages[static_cast<size_t>(glyph.page)];
        // Four words a glyph: its page and the page's version, its texels, and where it goes.
        const auto pair = [](uint64_t high, uint64_t low) {
            return (high << 32) ^ low;
        };
        // Cut to 16 bits so that four fields fill one 64-bit word without spilling into each
        // other.
        const auto texel = [](int value) {
            return static_cast<uint64_t>(static_cast<uint16_t>(value));
        };
        for (uint64_t value :
             {pair(page.version, static_cast<uint64_t>(glyph.page)),
              (texel(glyph.src.x) << 48) | (texel(glyph.src.y) << 32) | (texel(glyph.src.w) << 16) | texel(glyph.src.h),
              pair(Bits(glyph.dst.x), Bits(glyph.dst.y)),
              pair(Bits(glyph.dst.w), Bits(glyph.dst.h))})
        {
            // Hidden glyphs were skipped above, so text revealed step by step gets a different
            // hash as more glyphs show. The label's tint is left out, and fading therefore reuses
            // the texture.
            hash = MixHash(hash, value);
        }
    }
    if (first == nullptr)
    {
        return false;
    }
    // Glyphs sit at whole pixels from the label's origin, so the box's own fractions carry over.
    const Render::RectI box = ToPixels({x0, y0, x1 - x0, y1 - y0});
    if (static_cast<int64_t>(box.w) * box.h > kMaxComposedTexels)
    {
        return false;
    }
    const uint32_t composed = _composed->Find(*_device, hash, box.w, box.h, [&](std::vector<uint32_t>& out) {
        // Coverage over coverage, as the glyphs' alpha meets the frame one after the other.
        std::vector<float> cover(out.size(), 0.0f);
        for (const Text::GlyphQuad& glyph : layout.glyphs)
        {
            if (!drawn(glyph))
            {
                continue;
            }
            const Text::AtlasPage& page = pages[static_cast<size_t>(glyph.page)];
            // A glyph reaching outside its page would read beyond the coverage data, so the whole
            // composition is given up.
            if (page.coverage.size() != static_cast<size_t>(page.width) * static_cast<size_t>(page.height)
                || glyph.src.x < 0 || glyph.src.y < 0 || glyph.src.x + glyph.src.w > page.width
                || glyph.src.y + glyph.src.h > page.height)
            {
                return false;
            }
            const float right = glyph.dst.x + glyph.dst.w;
            const float bottom = glyph.dst.y + glyph.dst.h;
            // Rows and columns are counted from the box's corner and limited to it, which keeps
            // every write inside `cover`.
            const int firstRow = std::max(0, static_cast<int>(std::floor(glyph.dst.y)) - box.y);
            const int endRow = std::min(box.h, static_cast<int>(std::ceil(bottom)) - box.y);
            const int firstColumn = std::max(0, static_cast<int>(std::floor(glyph.dst.x)) - box.x);
            const int endColumn = std::min(box.w, static_cast<int>(std::ceil(right)) - box.x);
            for (int y = firstRow; y < endRow; y++)
            {
                const int ty =
                    GlyphTexelAt(glyph.src.y, glyph.src.h, glyph.dst.y, bottom, static_cast<float>(box.y + y) + 0.5f);
                for (int x = firstColumn; x < endColumn && ty >= 0; x++)
                {
                    const int tx = GlyphTexelAt(
                        glyph.src.x, glyph.src.w, glyph.dst.x, right, static_cast<float>(box.x + x) + 0.5f);
                    if (tx < 0)
                    {
                        continue;
                    }
                    const float a =
                        static_cast<float>(
                            page.coverage
                                [static_cast<size_t>(ty) * static_cast<size_t>(page.width) + static_cast<size_t>(tx)])
                        / 255.0f;
                    float& at = cover[static_cast<size_t>(y) * static_cast<size_t>(box.w) + static_cast<size_t>(x)];
                    // What is already there shows through the uncovered part: 0.5 over 0.5 gives
                    // 0.5 + 0.5 * 0.5 = 0.75, so overlapping glyphs never exceed 1.
                    at = a + at * (1.0f - a);
                }
            }
        }
        for (size_t i = 0; i < out.size(); i++)
        {
            // White in the upper three bytes, coverage in the lowest: 0.75 becomes 191, or
            // 0xFFFFFFBF.
            out[i] = 0xFFFFFF00u | static_cast<uint32_t>(std::lround(std::clamp(cover[i], 0.0f, 1.0f) * 255.0f));
        }
        return true;
    });
    // Glyph positions, and so the box, are relative to the label's origin, which is added here
    // along with the shared colour.
    return DrawComposed(composed, box, ox, oy, ToColor(first->color, tint));
}

void UiDrawContext::PushClip(const Render::RectF& rect)
{
    Render::RectI clip = ToPixels(rect);
    if (!_clips.empty())
    {
        // Each entry is already narrowed by those beneath it, so visibility tests need to look at
        // the last one alone.
        clip = clip.Intersect(_clips.back());
    }
    _clips.push_back(clip);
    if (_device != nullptr)
    {
        // The device gets the rectangle before narrowing, one push for each entry here, so both
        // stacks stay equally deep.
        _device->PushClipRect(ToPixels(rect));
    }
}

void UiDrawContext::PopClip()
{
    // A pop without a matching push is ignored, and the device is not popped either.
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
    // Rounded outwards like the clip itself, so a rectangle that touches a visible pixel by a
    // fraction still counts as seen.
    return ToPixels(rect).Intersect(_clips.back()).IsEmpty();
}

bool UiDrawContext::IsHidden(const Render::RectF& rect) const
{
    if (IsClippedOut(rect))
    {
        return true;
    }
    // An empty output area sets no limit; only the clips can hide something then.
    return !_output.IsEmpty() && ToPixels(rect).Intersect(_output).IsEmpty();
}

} // namespace Platform::UI
