/*
 * Turns a list of points into a ribbon of flat-coloured triangles. Drawing and bounds both start
 * from WorldPoints, so they agree on the space the points are in. Draw measures the distance along
 * the line first, then uses each point's share of it to pick width and colour, and hands over the
 * triangles in one batch. The points are converted again on each call; nothing is cached between
 * draws.
 */
#include "platform/render/LineRenderer.h"

#include "platform/io/FieldReader.h"
#include "platform/render/Affine2D.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderFields.h"

#include <algorithm>
#include <cmath>

namespace Platform::Render {

void LineRenderer::SetPoint(size_t index, Vector2 point)
{
    if (index < _points.size())
    {
        _points[index] = point;
    }
}

std::vector<Vector2> LineRenderer::WorldPoints() const
{
    std::vector<Vector2> points = _points;
    if (!_useWorldSpace)
    {
        const Affine2D world = Affine2D::WorldOf(GetTransform());
        for (Vector2& point : points)
        {
            point = world.Apply(point);
        }
    }
    return points;
}

std::optional<RectF> LineRenderer::WorldBounds() const
{
    const std::vector<Vector2> points = WorldPoints();
    if (points.empty())
    {
        return RectF{};
    }
    // Half the wider end, so the box covers the ribbon on either side: widths 0.2 and 0.6 pad by
    // 0.3. The absolute values keep a negative width from shrinking the box.
    const float pad = std::max(std::abs(_startWidth), std::abs(_endWidth)) * 0.5f;
    float minX = points[0].x;
    float maxX = points[0].x;
    float minY = points[0].y;
    float maxY = points[0].y;
    for (const Vector2& point : points)
    {
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y);
        maxY = std::max(maxY, point.y);
    }
    return RectF{minX - pad, minY - pad, maxX - minX + 2.0f * pad, maxY - minY + 2.0f * pad};
}

void LineRenderer::Draw(RenderContext& context)
{
    std::vector<Vector2> points = WorldPoints();
    // Closing needs three points; with two, the extra segment would only retrace the first.
    if (_loop && points.size() > 2)
    {
        points.push_back(points.front());
    }
    if (points.size() < 2)
    {
        return;
    }
    // Width and colour follow the length along the line.
    std::vector<float> along(points.size(), 0.0f);
    // Running distance from the first point: segments of 3 and 1 give 0, 3, 4, so the middle point
    // sits at 0.75 of the way from start to end values. In a loop the closing segment counts too,
    // so the end values are reached back at the first point.
    for (size_t i = 1; i < points.size(); i++)
    {
        along[i] = along[i - 1] + std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    }
    const float total = along.back() > 0.0f ? along.back() : 1.0f;
    std::vector<Vertex> triangles;
    triangles.reserve((points.size() - 1) * 6);
    for (size_t i = 0; i + 1 < points.size(); i++)
    {
        const Vector2 a = points[i];
        const Vector2 b = points[i + 1];
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        // A segment between equal points has no direction, and the normal below divides by its
        // length. The negated test skips not-a-number lengths as well.
        if (!(length > 0.0f))
        {
            continue;
        }
        // The segment's direction turned by a quarter and scaled to length 1. From (0, 0) to (2,
        // 0) it is (0, 1), so a width of 0.2 puts the corners at y = 0.1 and y = -0.1.
        const Vector2 normal{-(b.y - a.y) / length, (b.x - a.x) / length};
        const float ta = along[i] / total;
        const float tb = along[i + 1] / total;
        const float wa = (_startWidth + (_endWidth - _startWidth) * ta) * 0.5f;
        const float wb = (_startWidth + (_endWidth - _startWidth) * tb) * 0.5f;
        const Color ca = _startColor.Lerp(_endColor, ta);
        const Color cb = _startColor.Lerp(_endColor, tb);
        const Vertex a0{{a.x + normal.x * wa, a.y + normal.y * wa}, ca, {}};
        const Vertex a1{{a.x - normal.x * wa, a.y - normal.y * wa}, ca, {}};
        const Vertex b0{{b.x + normal.x * wb, b.y + normal.y * wb}, cb, {}};
        const Vertex b1{{b.x - normal.x * wb, b.y - normal.y * wb}, cb, {}};
        // Two triangles sharing the diagonal a0-b1. Neighbouring segments agree on width and
        // colour at their common point, but each has corners along its own normal.
        triangles.insert(triangles.end(), {a0, a1, b1, a0, b1, b0});
    }
    if (!triangles.empty())
    {
        context.DrawWorldTriangles(0, triangles);
    }
}

void LineRenderer::Deserialize(const FieldReader& fields)
{
    Renderer::Deserialize(fields);
    std::vector<float> values;
    // The stored list replaces the old points only when it was read. Values are taken in pairs and
    // an unpaired last one is dropped: five numbers give two points.
    if (fields.Read("points", values))
    {
        _points.clear();
        for (size_t i = 0; i + 1 < values.size(); i += 2)
        {
            _points.push_back({values[i], values[i + 1]});
        }
    }
    fields.Read("startWidth", _startWidth);
    fields.Read("endWidth", _endWidth);
    ReadColor(fields, "startColor", _startColor);
    ReadColor(fields, "endColor", _endColor);
    fields.Read("loop", _loop);
    fields.Read("useWorldSpace", _useWorldSpace);
}

} // namespace Platform::Render
