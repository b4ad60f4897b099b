#pragma once

#include "platform/render/Color.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"

#include <map>
#include <optional>
#include <string>

namespace Platform::Render {

class Sprite;

/// How a sprite fills its size.
enum class ESpriteDrawMode : int
{
    /// The sprite at its own size (times the object's scale).
    Simple = 0,
    /// Stretched to `Size()` keeping its nine-slice borders.
    Sliced = 1,
};

/// Draws one sprite in the world at its object's transform: its own size in world units (reference
/// pixels over its pixels per unit) about its pivot, tinted by a colour, optionally mirrored.
/// The material float "_FlashAmount" (0..1) lays a white copy of its shape over it. Fields:
/// "sprite" (key), "color", "flipX", "flipY", "drawMode" (0 simple, 1 sliced), "size" ([w, h] in
/// world units, for sliced), and the renderer's fields.
class SpriteRenderer final : public Renderer
{
public:
    static constexpr std::string_view kFlashAmount = "_FlashAmount";

    const std::string& SpriteKey() const { return _spriteKey; }

    /// An empty key draws nothing.
    void SetSprite(std::string key)
    {
        _spriteKey = std::move(key);
        _foundIn = 0;
    }

    Color GetColor() const { return _color; }

    void SetColor(Color color) { _color = color; }

    bool FlipX() const { return _flipX; }

    bool FlipY() const { return _flipY; }

    void SetFlipX(bool flip) { _flipX = flip; }

    void SetFlipY(bool flip) { _flipY = flip; }

    ESpriteDrawMode DrawMode() const { return _drawMode; }

    void SetDrawMode(ESpriteDrawMode mode) { _drawMode = mode; }

    /// The drawn size in world units (the sprite's own size unless set for sliced drawing).
    Vector2 Size() const;

    void SetSize(Vector2 size) { _size = size; }

    /// A float of its material (0 when never set).
    float MaterialFloat(std::string_view name) const;
    void SetMaterialFloat(std::string_view name, float value);

    std::optional<RectF> WorldBounds() const override;
    std::optional<RectF> WorldBounds(const Affine2D& world) const override;
    void Draw(RenderContext& context) override;
    void Deserialize(const FieldReader& fields) override;

private:
    const Sprite* FindSprite() const;

    std::string _spriteKey;
    /// The sprite of the key as last found, and the sprite caches' generation then (0: not yet).
    mutable const Sprite* _found = nullptr;
    mutable uint64_t _foundIn = 0;
    Color _color = Color::White();
    bool _flipX = false;
    bool _flipY = false;
    ESpriteDrawMode _drawMode = ESpriteDrawMode::Simple;
    std::optional<Vector2> _size;
    std::map<std::string, float, std::less<>> _materialFloats;
};

} // namespace Platform::Render
