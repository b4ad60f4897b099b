#pragma once

#include "platform/render/Color.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"

#include <functional>
#include <string>
#include <vector>

namespace Platform::Render {

/// One particle as drawn: centre in its emitter's local units, size (the sprite's larger side) in
/// the same units, tint, and turn in degrees (counter-clockwise).
struct ParticleSprite
{
    Vector2 position;
    float size = 1.0f;
    Color color = Color::White();
    float rotation = 0.0f;
};

/// Draws the live particles of an emitter as sprites, in its object's space, through the same
/// sorting, culling and masks as every renderer. The particles come from a source the owner
/// sets (the particle system on the object). Fields: "sprite" (key; none draws flat squares),
/// "blend" (0 alpha, 1 additive), and the renderer's fields.
class ParticleRenderer final : public Renderer
{
public:
    using Source = std::function<void(std::vector<ParticleSprite>& out)>;

    /// Where the particles come from; called once per camera that draws them.
    void SetSource(Source source) { _source = std::move(source); }

    const std::string& SpriteKey() const { return _spriteKey; }

    void SetSprite(std::string key) { _spriteKey = std::move(key); }

    void SetAdditive(bool additive) { _additive = additive; }

    bool IsAdditive() const { return _additive; }

    void Draw(RenderContext& context) override;
    void Deserialize(const FieldReader& fields) override;

private:
    Source _source;
    std::string _spriteKey;
    bool _additive = false;
    std::vector<ParticleSprite> _scratch;
};

} // namespace Platform::Render
