#pragma once

#include "platform/render/Rect.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"

#include <functional>
#include <optional>
#include <string>

namespace Platform::UI {

class Canvas;

/// A canvas's way from its root space to window pixels, worked out once for a walk over its tree:
/// it maps every point exactly as `Canvas::RootToScreen` does, without finding the root canvas
/// and its world position again for each one. It holds on to the canvas, so it lives no longer
/// than one drawing.
class RootMapping final
{
public:
    explicit RootMapping(const Canvas& canvas);

    Vector2 ToScreen(Vector2 point) const
    {
        if (_worldToScreen == nullptr)
        {
            return {point.x * _scale, _height - point.y * _scale};
        }
        const Vector2 world{_origin.x + point.x * _rootScale.x, _origin.y + point.y * _rootScale.y};
        return *_worldToScreen ? (*_worldToScreen)(world) : world;
    }

    /// A rectangle of the root space in window pixels (y down), as `Canvas::RootRectToScreen`.
    Render::RectF RectToScreen(const Rect& rect) const;
    /// Window pixels back in the root space; false when the mapping flattens an axis.
    bool RectToRoot(const Render::RectF& screen, Rect& out) const;

private:
    /// Set for a world canvas: its camera's mapping (empty: world units are pixels).
    const std::function<Vector2(Vector2)>* _worldToScreen = nullptr;
    Vector3 _origin;
    Vector3 _rootScale;
    float _scale = 1.0f;
    float _height = 0.0f;
};

/// How a canvas meets the screen.
enum class ECanvasRenderMode : int
{
    /// Drawn over the world, scaled so that the reference size fits the window.
    ScreenSpace = 0,
    /// A rectangle in the world (its root's position and scale), seen through a camera and drawn
    /// in the world's sorting order.
    WorldSpace = 2,
};

/// The root of an interface tree. A screen-space canvas covers the window: its rectangle is the
/// window in canvas units, the reference size (1080 x 1920) fitted inside the window. Fields:
/// "renderMode" (0 screen, 2 world), "referenceResolution" [w, h], "sortingOrder" (screen
/// canvases draw and take touches from the highest order down), "sortingLayer" (name, world
/// canvases), "overrideSorting" (a canvas inside another canvas draws by its own order).
/// A world canvas is one of the world's renderers: each camera draws it among the sprites at its
/// sorting layer and order. Main thread only.
class Canvas : public Render::Renderer
{
public:
    Canvas();

    ECanvasRenderMode RenderMode() const { return _renderMode; }

    void SetRenderMode(ECanvasRenderMode mode);

    Vector2 ReferenceResolution() const { return _referenceResolution; }

    int SortingOrder() const { return Renderer::SortingOrder(); }

    void SetSortingOrder(int order);

    const std::string& SortingLayerName() const { return _sortingLayer; }

    /// A layer of the render pipeline's sorting layers (the default layer for an unknown name).
    void SetSortingLayerName(std::string layer);

    bool OverrideSorting() const { return _overrideSorting; }

    /// Whether it lies inside another canvas's tree and draws with it.
    bool IsNested() const;

    /// Whether it is drawn on its own (a root canvas, or a nested one with its own sorting).
    bool IsRootCanvas() const { return !IsNested() || _overrideSorting; }

    /// Window pixels per canvas unit: screen space for the current output size, world space
    /// through its camera (1 before it has one).
    float ScaleFactor() const;
    /// The canvas's size in canvas units (screen space: the window in canvas units).
    Vector2 Size() const;

    /// Fits a screen canvas's root rectangle to an output of that size. Called by the interface
    /// before each pass; tests call it to lay a canvas out without a window.
    void FitTo(Render::SizeI output);

    /// A point in the root rectangle's space (origin at the root's pivot, y up) in window pixels.
    Vector2 RootToScreen(Vector2 point) const;
    /// A window point in the root rectangle's space; false when it cannot be mapped (no camera).
    bool ScreenToRoot(Vector2 screen, Vector2& out) const;
    /// A rectangle of the root space in window pixels (y down).
    Render::RectF RootRectToScreen(const Rect& rect) const;

    /// How a world canvas reaches the screen: world point to window pixels and back (set from
    /// its camera by the drawing; tests set their own).
    void SetWorldMapping(std::function<Vector2(Vector2)> worldToScreen, std::function<Vector2(Vector2)> screenToWorld);

    void Deserialize(const FieldReader& fields) override;

    /// Draws a world canvas through the camera drawing the world (screen canvases draw in the
    /// interface's pass).
    void Draw(Render::RenderContext& context) override;

    /// A world canvas that draws on its own: the world area its last drawing covered, while
    /// nothing under it (or above it, up to its root canvas) has moved, grown or woken since
    /// (nothing otherwise), so that a camera leaves it out while it lies off the view.
    std::optional<Render::RectF> WorldBounds() const override;

    /// Set by the drawing of its tree: what it covered in its root space (null when that could
    /// not be told).
    void SetDrawnBounds(std::optional<Rect> bounds) { _drawnBounds = bounds; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RootMapping;

    /// Joins or leaves the world's renderers as its mode and state ask.
    void UpdateWorldRegistration();

    Vector2 WorldRootToScreen(Vector2 point) const;
    bool WorldScreenToRoot(Vector2 screen, Vector2& out) const;

    std::function<Vector2(Vector2)> _worldToScreen;
    std::function<Vector2(Vector2)> _screenToWorld;
    ECanvasRenderMode _renderMode = ECanvasRenderMode::ScreenSpace;
    Vector2 _referenceResolution{1080.0f, 1920.0f};
    std::string _sortingLayer;
    bool _overrideSorting = false;
    bool _enabled = false;
    bool _inWorld = false;
    Render::SizeI _output{1080, 1920};
    std::optional<Rect> _drawnBounds;
};

/// The nearest canvas at or above an object, or null.
Canvas* NearestCanvas(const Transform& transform);
/// The canvas that draws an object: the nearest canvas that draws on its own.
Canvas* DrawingCanvas(const Transform& transform);

} // namespace Platform::UI
