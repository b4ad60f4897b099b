/*
 * Pulls the current particles from a callback and draws each one as a quad in world space. The
 * callback fills a scratch list that is kept between draws to reuse its memory. The list is walked
 * twice: first to find the largest particle, which decides the resolution of the one texture they
 * share, then to place and draw each particle.
 */
#include "platform/render/ParticleRenderer.h"

#include "platform/io/FieldReader.h"
#include "platform/render/Affine2D.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/SpriteCache.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Platform::Render {

void ParticleRenderer::Draw(RenderContext& context)
{
    if (!_source)
    {
        return;
    }
    _scratch.clear();
    _source(_scratch);
    if (_scratch.empty())
    {
        return;
    }
    const Affine2D world = context.DrawnWorld() != nullptr ? *context.DrawnWorld() : Affine2D::WorldOf(GetTransform());
    // The square root of the area scale gives a single factor for uneven scaling: 2 by 8 counts as
    // 4. The absolute value allows for mirrored transforms, whose determinant is negative.
    const float worldScale = std::sqrt(std::abs(world.a * world.d - world.b * world.c));
    const Sprite* sprite = _spriteKey.empty() ? nullptr : context.Sprites().Find(_spriteKey);
    // Width and height of a particle of size 1: the sprite's shape, its larger side 1.
    Vector2 shape{1.0f, 1.0f};
    if (sprite != nullptr && sprite->size.x > 0.0f && sprite->size.y > 0.0f)
    {
        // A sprite of 4 by 2 gives a shape of 1 by 0.5.
        const float side = std::max(sprite->size.x, sprite->size.y);
        shape = {sprite->size.x / side, sprite->size.y / side};
    }
    float largest = 0.0f;
    for (const ParticleSprite& particle : _scratch)
    {
        largest = std::max(largest, std::abs(particle.size));
    }
    SpriteTexture texture;
    if (sprite != nullptr)
    {
        // One raster for the largest particle on screen; smaller ones scale it down.
        const float pixels = largest * worldScale * context.PixelsPerUnit();
        const float side = std::max(sprite->size.x, sprite->size.y);
        // Passes pixels per sprite unit: a largest particle covering 100 pixels with a sprite side
        // of 4 asks for 25.
        texture = context.Sprites().Texture(context.Device(), _spriteKey, side > 0.0f ? pixels / side : 1.0f);
        if (!texture)
        {
            return;
        }
    }
    const EBlendMode blend = _additive ? EBlendMode::Additive : EBlendMode::Alpha;
    for (const ParticleSprite& particle : _scratch)
    {
        // Invisible particles are dropped here, but a negative size goes on and turns the quad by
        // half a turn.
        if (particle.color.a <= 0.0f || particle.size == 0.0f)
        {
            continue;
        }
        const Affine2D local = world
            * Affine2D::FromTrs(particle.position,
                                particle.rotation,
                                {particle.size * shape.x, particle.size * shape.y});
        // A unit square centred on the particle, in the order DrawWorldQuad expects: bottom-left,
        // bottom-right, top-right, top-left.
        const std::array<Vector2, 4> corners = {
            local.Apply({-0.5f, -0.5f}),
            local.Apply({0.5f, -0.5f}),
            local.Apply({0.5f, 0.5f}),
            local.Apply({-0.5f, 0.5f})};
        context.DrawWorldQuad(texture.id, texture.size, corners, {0.0f, 0.0f, 1.0f, 1.0f}, particle.color, blend);
    }
}

void ParticleRenderer::Deserialize(const FieldReader& fields)
{
    Renderer::Deserialize(fields);
    fields.Read("sprite", _spriteKey);
    int blend = _additive ? 1 : 0;
    if (fields.Read("blend", blend))
    {
        // Any stored value other than 1 selects alpha blending.
        _additive = blend == 1;
    }
}

} // namespace Platform::Render
