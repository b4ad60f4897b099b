#pragma once

#include "platform/render/Color.h"
#include "platform/render/Rect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace Platform::Render {

/// An orthographic camera looking down the world's z axis (larger z is farther away), centred on
/// its object's position; world y points up, screen y down. Every enabled camera draws the world
/// each frame, lower depths first. Fields: "orthographicSize" (half the visible height in world
/// units), "depth", "backgroundColor" ("#RRGGBB[AA]"), "clearBackground", "viewport" ([x, y, w,
/// h] as fractions of the output, y down).
class Camera final : public Component
{
public:
    /// Half the visible height in world units (never below a tiny positive size).
    float OrthographicSize() const { return _orthographicSize; }

    void SetOrthographicSize(float size);

    int Depth() const { return _depth; }

    void SetDepth(int depth) { _depth = depth; }

    Color BackgroundColor() const { return _backgroundColor; }

    void SetBackgroundColor(Color color) { _backgroundColor = color; }

    /// Whether the camera fills its viewport with its background colour before drawing.
    bool ClearsBackground() const { return _clearBackground; }

    void SetClearsBackground(bool clear) { _clearBackground = clear; }

    /// The part of the output it draws to, as fractions (0, 0 is the top-left corner).
    RectF Viewport() const { return _viewport; }

    void SetViewport(RectF viewport) { _viewport = viewport; }

    /// The viewport in window pixels for an output of that size.
    RectF PixelViewport(SizeI output) const;
    /// Window pixels per world unit.
    float PixelsPerUnit(SizeI output) const;
    /// A world position in window pixels.
    Vector2 WorldToScreen(Vector2 world, SizeI output) const;
    /// A window position in the world (z of the camera's plane is left to the caller).
    Vector2 ScreenToWorld(Vector2 screen, SizeI output) const;
    /// What the camera sees, in world units: x, y is the bottom-left corner, y up.
    RectF VisibleWorld(SizeI output) const;

    /// The same, for the output size the render pipeline last drew to (1080 x 1920 until then).
    Vector2 WorldToScreen(Vector2 world) const;
    Vector2 ScreenToWorld(Vector2 screen) const;
    RectF VisibleWorld() const;
    /// The output size the render pipeline last drew to (1080 x 1920 until then).
    SizeI CurrentOutput() const;

    void Deserialize(const FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _orthographicSize = 5.0f;
    int _depth = 0;
    Color _backgroundColor = Color::FromBytes(12, 46, 74);
    bool _clearBackground = true;
    RectF _viewport{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Platform::Render
