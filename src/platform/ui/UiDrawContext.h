#pragma once

#include "platform/render/Color.h"
#include "platform/render/Rect.h"
#include "platform/scene/Transform.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace Platform::Render {
class IRenderDevice;
class SpriteCache;
} // namespace Platform::Render

namespace Platform::Text {
class FontLibrary;
struct AtlasPage;
struct TextLayout;
} // namespace Platform::Text

namespace Platform::UI {

class ComposedTextures;
class Label;

/// The glyph atlas pages as textures of one device: a page is uploaded again only when its
/// version moved since it was last uploaded. Textures belong to the device and go with it.
class GlyphPageTextures final
{
public:
    /// The texture of atlas page `index` on `device` (0 when it cannot be made).
    uint32_t Texture(Render::IRenderDevice& device, int index, const Text::AtlasPage& page);

    /// Pages uploaded (made or updated) so far.
    int Uploads() const { return _uploads; }

private:
    struct Entry
    {
        uint32_t texture = 0;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
    };

    Render::IRenderDevice* _device = nullptr;
    std::vector<Entry> _entries;
    int _uploads = 0;
};

/// What interface graphics draw with: the device (none headless: nothing is drawn, draws are
/// still counted), the sprites, the scale from canvas units to window pixels and the clip
/// rectangles of the masks being drawn. Main thread only.
class UiDrawContext final
{
public:
    UiDrawContext(Render::IRenderDevice* device, Render::SpriteCache* sprites);

    Render::IRenderDevice* Device() const { return _device; }

    Render::SpriteCache* Sprites() const { return _sprites; }

    /// Window pixels per canvas unit of the canvas being drawn.
    float Scale() const { return _scale; }

    void SetScale(float scale) { _scale = scale; }

    /// Where labels take their layouts and glyph textures from; without fonts labels draw nothing.
    void SetText(Text::FontLibrary* fonts, GlyphPageTextures* pages)
    {
        _fonts = fonts;
        _pages = pages;
    }

    Text::FontLibrary* Fonts() const { return _fonts; }

    /// Where nine slices and labels drawn alike frame after frame are composed into one texture
    /// each, on a device that prefers that; none draws every quad.
    void SetComposed(ComposedTextures* composed) { _composed = composed; }

    void FillRect(const Render::RectF& rect, Render::Color color);
    /// A sprite stretched over `rect`; `uv` is the part of the sprite as fractions (y down).
    void DrawSprite(
        std::string_view key, const Render::RectF& rect, Render::Color color,
        Render::RectF uv = {0.0f, 0.0f, 1.0f, 1.0f});
    /// A sprite in nine slices: its borders keep their size (scaled), the middle stretches.
    void DrawSliced(std::string_view key, const Render::RectF& rect, Render::Color color);
    /// A label's text laid out in `rect` (window pixels), placed by its alignment.
    void DrawLabel(Label& label, const Render::RectF& rect, float alpha);
    /// Where a label's text drawn in `rect` may reach, in window pixels: its laid-out box with a
    /// line's height around it for glyphs and inline sprites reaching past it. Needs fonts.
    Render::RectF LabelReach(Label& label, const Render::RectF& rect);

    /// The drawing's whole output, in window pixels: what lies outside it is not drawn at all.
    void SetOutput(Render::SizeI output) { _output = {0, 0, output.w, output.h}; }

    void PushClip(const Render::RectF& rect);
    void PopClip();
    /// Whether the masks being drawn leave nothing of `rect` to show.
    bool IsClippedOut(const Render::RectF& rect) const;
    /// Whether nothing of `rect` would show: clipped out, or off the output (when it is known).
    bool IsHidden(const Render::RectF& rect) const;

    /// Draw calls made (with or without a device).
    int DrawCount() const { return _draws; }

private:
    /// Places a laid-out label in `rect` by its alignment: the origin of its glyphs (`ox`, `oy`)
    /// and the reach of what it draws.
    static Render::RectF
    PlaceLabel(const Label& label, const Text::TextLayout& layout, const Render::RectF& rect, float& ox, float& oy);
    bool Composes() const;
    /// Nine slices from `texture` (texel edges `sx`, `sy`; window edges `dx`, `dy`) as one
    /// composed quad; false when they are to be drawn one by one.
    bool DrawSlicesComposed(
        std::string_view key, uint32_t texture, Render::SizeI textureSize, const float (&sx)[4], const float (&sy)[4],
        const float (&dx)[4], const float (&dy)[4], Render::Color color);
    /// A label's glyphs (the first `visible` characters' at `ox`, `oy`) as one composed quad, when
    /// they share one colour; false when they are to be drawn one by one.
    bool DrawGlyphsComposed(const Text::TextLayout& layout, int visible, float ox, float oy, float tint);
    /// A composed texture of `box`'s size drawn at `box` moved by `ox`, `oy`; false for none.
    bool DrawComposed(uint32_t texture, const Render::RectI& box, float ox, float oy, Render::Color color);

    Render::IRenderDevice* _device;
    Render::SpriteCache* _sprites;
    Text::FontLibrary* _fonts = nullptr;
    GlyphPageTextures* _pages = nullptr;
    ComposedTextures* _composed = nullptr;
    float _scale = 1.0f;
    std::vector<Render::RectI> _clips;
    /// Empty while unknown.
    Render::RectI _output;
    int _draws = 0;
};

/// The size of a sprite at the reference resolution; false for an unknown key. Answered by the
/// provider the drawing installs (the sprite cache); without one every sprite is unknown.
bool SpriteSize(std::string_view key, Vector2& out);
/// The size a label's text takes (its preferred size) in canvas units, measured with the fonts of
/// the engine running the label; false without one.
bool MeasureLabel(const Label& label, Vector2& out);
/// Replaces the measuring (tests that want fixed sizes); an empty one measures with the fonts again.
void SetLabelMeasurer(std::function<bool(const Label& label, Vector2& out)> measurer);
void SetSpriteSizeProvider(std::function<bool(std::string_view key, Vector2& out)> provider);

} // namespace Platform::UI
