#pragma once

#include "platform/render/Color.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"

#include <vector>

namespace Platform::Render {

/// A flat-coloured polyline of some width through points in world units (or in its object's
/// local units), its width and colour running from the start values to the end values. Fields:
/// "points" ([x0, y0, x1, y1, ...]), "startWidth", "endWidth", "startColor", "endColor", "loop",
/// "useWorldSpace", and the renderer's fields.
class LineRenderer final : public Renderer
{
public:
    const std::vector<Vector2>& Points() const { return _points; }

    void SetPoints(std::vector<Vector2> points) { _points = std::move(points); }

    /// Sets one point; an index past the end is ignored.
    void SetPoint(size_t index, Vector2 point);

    void SetWidth(float start, float end)
    {
        _startWidth = start;
        _endWidth = end;
    }

    void SetColors(Color start, Color end)
    {
        _startColor = start;
        _endColor = end;
    }

    float StartWidth() const { return _startWidth; }

    float EndWidth() const { return _endWidth; }

    Color StartColor() const { return _startColor; }

    Color EndColor() const { return _endColor; }

    bool Loop() const { return _loop; }

    void SetLoop(bool loop) { _loop = loop; }

    bool UseWorldSpace() const { return _useWorldSpace; }

    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }

    /// The points in world units.
    std::vector<Vector2> WorldPoints() const;

    std::optional<RectF> WorldBounds() const override;
    void Draw(RenderContext& context) override;
    void Deserialize(const FieldReader& fields) override;

private:
    std::vector<Vector2> _points;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    Color _startColor = Color::White();
    Color _endColor = Color::White();
    bool _loop = false;
    bool _useWorldSpace = true;
};

} // namespace Platform::Render
