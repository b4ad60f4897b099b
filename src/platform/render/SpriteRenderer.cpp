/*
 * Draws one sprite per object as textured quads and reports the world rectangle it covers. The
 * sprite is looked up by key and remembered until the sprite caches move to another generation;
 * its pivot and the drawn size give a rectangle in local units, which a world transform turns into
 * corners. Drawing and bounds build that rectangle the same way, so a change to one has to be made
 * in the other. Drawing cuts it into one or nine slices, then lays them down in the tint and,
 * while a flash is set, again from a white texture.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/io/FieldReader.h"
#include "platform/render/Affine2D.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderFields.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/SpriteCache.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Platform::Render {

// Gives null for an empty key. The pointer is reused while the caches' generation stands still, so
// no one should keep it across a generation change.
const Sprite* SpriteRenderer::FindSprite() const
{
    if (_spriteKey.empty())
    {
        return nullptr;
    }
    // Looked up by name a few times a frame per renderer otherwise.
    const uint64_t generation = SpriteCache::Generation();
    if (_foundIn != generation)
    {
        // A failed search is kept as well: a null result is not searched for again until the
        // generation moves or the key is set anew.
        _found = RenderPipeline::FindSprite(_spriteKey);
        _foundIn = generation;
    }
    return _found;
}

Vector2 SpriteRenderer::Size() const
{
    // The set size counts only in sliced mode. In simple mode, or sliced with no size set, the
    // sprite's own size is used.
    if (_drawMode == ESpriteDrawMode::Sliced && _size)
    {
        return *_size;
    }
    const Sprite* sprite = FindSprite();
    return sprite != nullptr ? sprite->WorldSize() : Vector2{};
}

float SpriteRenderer::MaterialFloat(std::string_view name) const
{
    // The map compares with std::less<>, so a string_view is found without building a string;
    // setting a value does build one for the key.
    auto it = _materialFloats.find(name);
    return it == _materialFloats.end() ? 0.0f : it->second;
}

void SpriteRenderer::SetMaterialFloat(std::string_view name, float value)
{
    _materialFloats[std::string(name)] = value;
}

std::optional<RectF> SpriteRenderer::WorldBounds() const
{
    return WorldBounds(Affine2D::WorldOf(GetTransform()));
}

// Without a sprite this is an empty rectangle at the origin, not an empty optional.
std::optional<RectF> SpriteRenderer::WorldBounds(const Affine2D& world) const
{
    const Sprite* sprite = FindSprite();
    if (sprite == nullptr)
    {
        return RectF{};
    }
    const Vector2 size = Size();
    // The pivot is a fraction of the size, so a pivot of 0.5 on a width of 4 puts the left edge at
    // -2 and the right edge at 2.
    const float left = -sprite->pivot.x * size.x;
    const float bottom = -sprite->pivot.y * size.y;
    const std::array<Vector2, 4> corners = {
        world.Apply({left, bottom}),
        world.Apply({left + size.x, bottom}),
        world.Apply({left + size.x, bottom + size.y}),
        world.Apply({left, bottom + size.y})};
    // All four corners are compared, because under a rotation any of them can be the outermost;
    // the result is the upright box around the turned sprite.
    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minY = corners[0].y;
    float maxY = corners[0].y;
    for (const Vector2& corner : corners)
    {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return RectF{minX, minY, maxX - minX, maxY - minY};
}

void SpriteRenderer::Draw(RenderContext& context)
{
    const Sprite* sprite = FindSprite();
    if (sprite == nullptr || _color.a <= 0.0f)
    {
        return;
    }
    // A transform handed over by the context takes the place of the object's own.
    const Affine2D world = context.DrawnWorld() != nullptr ? *context.DrawnWorld() : Affine2D::WorldOf(GetTransform());
    // The root of the determinant's size is the mean scale whatever the rotation or mirroring:
    // scales of 2 and 8 give 4.
    const float worldScale = std::sqrt(std::abs(world.a * world.d - world.b * world.c));
    const Vector2 size = Size();
    // Screen pixels per sprite pixel: 100 pixels per unit, a world scale of 2 and a sprite of 50
    // pixels per unit give 4.
    float scale = context.PixelsPerUnit() * worldScale / sprite->pixelsPerUnit;
    if (_drawMode == ESpriteDrawMode::Sliced && sprite->border.IsZero())
    {
        // Stretched whole: rasterised at the drawn size, not the sprite's own, which can be
        // several times larger (more memory, and every drawn pixel sampling far-apart texels).
        const Vector2 own = sprite->WorldSize();
        if (own.x > 0.0f && own.y > 0.0f)
        {
            // The larger ratio wins, so the less shrunken axis keeps its detail: a 2 by 1 sprite
            // drawn at 1 by 0.25 has ratios 0.5 and 0.25 and is scaled by 0.5.
            scale *= std::max(std::abs(size.x) / own.x, std::abs(size.y) / own.y);
        }
    }
    const float flash = std::clamp(MaterialFloat(kFlashAmount), 0.0f, 1.0f);
    const float left = -sprite->pivot.x * size.x;
    const float bottom = -sprite->pivot.y * size.y;

    // Columns and rows of the slices in local units and texture fractions (one slice when simple):
    // the first `cuts` of each, kept off the heap, as every sprite is drawn every frame.
    size_t cuts = 2;
    std::array<float, 4> xs{left, left + size.x};
    std::array<float, 4> ys{bottom, bottom + size.y};
    std::array<float, 4> us{0.0f, 1.0f};
    // The v values run from 1 to 0 because local y grows upwards while v grows downwards from the
    // texture's top.
    std::array<float, 4> vs{1.0f, 0.0f};
    if (_drawMode == ESpriteDrawMode::Sliced && !sprite->border.IsZero())
    {
        const SpriteBorder& b = sprite->border;
        const float ppu = sprite->pixelsPerUnit;
        float bl = b.left / ppu;
        float br = b.right / ppu;
        float bb = b.bottom / ppu;
        float bt = b.top / ppu;
        // Borders wider than the size shrink together, as a button squeezed below its corners.
        if (bl + br > std::abs(size.x) && bl + br > 0.0f)
        {
            // Borders of 3 and 1 on a width of 2 give a factor of 0.5 and become 1.5 and 0.5,
            // which leaves a middle column of no width.
            const float k = std::abs(size.x) / (bl + br);
            bl *= k;
            br *= k;
        }
        if (bb + bt > std::abs(size.y) && bb + bt > 0.0f)
        {
            const float k = std::abs(size.y) / (bb + bt);
            bb *= k;
            bt *= k;
        }
        cuts = 4;
        xs = {left, left + bl, left + size.x - br, left + size.x};
        ys = {bottom, bottom + bb, bottom + size.y - bt, bottom + size.y};
        // The fractions come from the unshrunk borders, so a squeezed corner still shows its whole
        // picture, only smaller.
        us = {0.0f, b.left / sprite->size.x, 1.0f - b.right / sprite->size.x, 1.0f};
        vs = {1.0f, 1.0f - b.bottom / sprite->size.y, b.top / sprite->size.y, 0.0f};
    }
    if (_flipX)
    {
        // Only the cuts in use are reversed: turning round all four entries of a simple sprite
        // would bring the unused zeros to the front.
        std::reverse(us.begin(), us.begin() + static_cast<std::ptrdiff_t>(cuts));
    }
    if (_flipY)
    {
        std::reverse(vs.begin(), vs.begin() + static_cast<std::ptrdiff_t>(cuts));
    }

    const auto drawSlices = [&](const SpriteTexture& texture, Color color) {
        for (size_t row = 0; row + 1 < cuts; row++)
        {
            for (size_t column = 0; column + 1 < cuts; column++)
            {
                // Slices without area are left out, such as the middle once the borders have
                // shrunk to fill the size.
                if (xs[column + 1] == xs[column] || ys[row + 1] == ys[row])
                {
                    continue;
                }
                const std::array<Vector2, 4> corners = {
                    world.Apply({xs[column], ys[row]}),
                    world.Apply({xs[column + 1], ys[row]}),
                    world.Apply({xs[column + 1], ys[row + 1]}),
                    world.Apply({xs[column], ys[row + 1]})};
                // A flip makes the width or height of this rectangle negative, which is how the
                // mirroring reaches the quad: unflipped v is 0 with height 1, flipped it is 1 with
                // height -1.
                const RectF uv{us[column], vs[row + 1], us[column + 1] - us[column], vs[row] - vs[row + 1]};
                context.DrawWorldQuad(texture.id, texture.size, corners, uv, color);
            }
        }
    };

    // At full flash the white copy stands in for the tinted one, so the first pass is left out.
    if (flash < 1.0f)
    {
        const SpriteTexture texture = context.Sprites().Texture(context.Device(), _spriteKey, scale);
        if (texture)
        {
            drawSlices(texture, _color);
        }
    }
    if (flash > 0.0f)
    {
        const SpriteTexture white = context.Sprites().Texture(context.Device(), _spriteKey, scale, true);
        if (white)
        {
            // The flash fades with the sprite: a tint alpha of 0.5 and a flash of 0.5 give white
            // at 0.25.
            drawSlices(white, Color::White().WithAlpha(_color.a * flash));
        }
    }
}

void SpriteRenderer::Deserialize(const FieldReader& fields)
{
    Renderer::Deserialize(fields);
    if (fields.Read("sprite", _spriteKey))
    {
        // The remembered sprite belongs to the old key, so the next lookup has to search again.
        _foundIn = 0;
    }
    ReadColor(fields, "color", _color);
    fields.Read("flipX", _flipX);
    fields.Read("flipY", _flipY);
    int mode = static_cast<int>(_drawMode);
    // Any other number leaves the mode as it was, which keeps the enum to its two values.
    if (fields.Read("drawMode", mode) && (mode == 0 || mode == 1))
    {
        _drawMode = static_cast<ESpriteDrawMode>(mode);
    }
    std::vector<float> size;
    if (fields.Read("size", size) && size.size() == 2)
    {
        _size = Vector2{size[0], size[1]};
    }
    float flash = 0.0f;
    if (fields.Read("flashAmount", flash))
    {
        SetMaterialFloat(kFlashAmount, flash);
    }
}

} // namespace Platform::Render
