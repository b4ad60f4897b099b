/*
 * Cuts convex polygons against convex outlines by handling one outline edge at a time. Inside
 * keeps narrowing the polygon to the inner side of each edge, while Outside also collects what
 * each edge cuts off. Both work out the outline's winding first, so callers may pass either
 * direction. They rely on convexity without checking it; IsConvex is the test for that, and
 * AppendFan turns the resulting pieces into triangles.
 */
#include "platform/render/PolygonClip.h"

namespace Platform::Render::PolygonClip {

namespace {
// The sign tells on which side of the line o->a the point b lies, and zero means on the line. For
// o (0, 0), a (1, 0), b (0, 1) it is 1.
float Cross(Vector2 o, Vector2 a, Vector2 b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Sums the cross products of consecutive corners, wrapping round to close the outline. The sign
// gives the winding, which is what the clipping needs.
float SignedArea(std::span<const Vector2> outline)
{
    float area = 0.0f;
    for (size_t i = 0; i < outline.size(); i++)
    {
        const Vector2 a = outline[i];
        const Vector2 b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

Vertex Mix(const Vertex& a, const Vertex& b, float t)
{
    return {
        {a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t},
        a.color.Lerp(b.color, t),
        {a.uv.x + (b.uv.x - a.uv.x) * t, a.uv.y + (b.uv.y - a.uv.y) * t}};
}

/// Keeps the part of `subject` on the side of the line a->b where `sign` * cross >= 0.
std::vector<Vertex> ClipHalfPlane(const std::vector<Vertex>& subject, Vector2 a, Vector2 b, float sign)
{
    std::vector<Vertex> out;
    if (subject.empty())
    {
        return out;
    }
    // Cutting a convex polygon by a line adds at most two new vertices.
    out.reserve(subject.size() + 2);
    for (size_t i = 0; i < subject.size(); i++)
    {
        const Vertex& current = subject[i];
        const Vertex& next = subject[(i + 1) % subject.size()];
        const float dc = sign * Cross(a, b, current.position);
        const float dn = sign * Cross(a, b, next.position);
        if (dc >= 0.0f)
        {
            out.push_back(current);
        }
        // The edge crosses the line, so a vertex is made at the crossing. The two distances lie on
        // different sides and cannot be equal, which keeps the divisor from being zero: 3 and -1
        // put the cut at 3 / 4 = 0.75 of the edge.
        if ((dc >= 0.0f) != (dn >= 0.0f))
        {
            out.push_back(Mix(current, next, dc / (dc - dn)));
        }
    }
    // Fewer than three vertices enclose no area; the empty result lets the callers' loops stop
    // early.
    return out.size() >= 3 ? out : std::vector<Vertex>{};
}
} // namespace

bool IsConvex(std::span<const Vector2> outline)
{
    if (outline.size() < 3)
    {
        return false;
    }
    float sign = 0.0f;
    for (size_t i = 0; i < outline.size(); i++)
    {
        const float turn = Cross(outline[i], outline[(i + 1) % outline.size()], outline[(i + 2) % outline.size()]);
        // Points in a straight line or repeated points say nothing about the direction of turning.
        // If no corner turns at all, `sign` stays zero and the outline is rejected.
        if (turn == 0.0f)
        {
            continue;
        }
        if (sign == 0.0f)
        {
            sign = turn;
        }
        else if ((turn > 0.0f) != (sign > 0.0f))
        {
            return false;
        }
    }
    return sign != 0.0f;
}

std::vector<Vertex> Inside(std::span<const Vertex> subject, std::span<const Vector2> outline)
{
    if (outline.size() < 3)
    {
        return {};
    }
    // Flips the half-plane test for the opposite winding, so that the kept side is the interior in
    // both cases.
    const float sign = SignedArea(outline) >= 0.0f ? 1.0f : -1.0f;
    std::vector<Vertex> result(subject.begin(), subject.end());
    for (size_t i = 0; i < outline.size() && !result.empty(); i++)
    {
        result = ClipHalfPlane(result, outline[i], outline[(i + 1) % outline.size()], sign);
    }
    return result;
}

std::vector<std::vector<Vertex>> Outside(std::span<const Vertex> subject, std::span<const Vector2> outline)
{
    std::vector<std::vector<Vertex>> pieces;
    if (outline.size() < 3)
    {
        // Such an outline encloses nothing, so the whole subject counts as outside, matching the
        // empty answer of Inside.
        pieces.emplace_back(subject.begin(), subject.end());
        return pieces;
    }
    const float sign = SignedArea(outline) >= 0.0f ? 1.0f : -1.0f;
    // Piece i lies inside edges 0..i-1 and outside edge i: together they cover the outside once.
    std::vector<Vertex> remaining(subject.begin(), subject.end());
    for (size_t i = 0; i < outline.size() && !remaining.empty(); i++)
    {
        const Vector2 a = outline[i];
        const Vector2 b = outline[(i + 1) % outline.size()];
        // Must be cut before `remaining` is narrowed below, or the part beyond this edge would be
        // lost. A square outline lying wholly within a larger square yields four pieces, one per
        // edge.
        std::vector<Vertex> outside = ClipHalfPlane(remaining, a, b, -sign);
        if (!outside.empty())
        {
            pieces.push_back(std::move(outside));
        }
        remaining = ClipHalfPlane(remaining, a, b, sign);
    }
    return pieces;
}

// A quad gives the triangles 0, 1, 2 and 0, 2, 3. A polygon with fewer than three vertices appends
// nothing.
void AppendFan(std::span<const Vertex> polygon, std::vector<Vertex>& triangles)
{
    for (size_t i = 1; i + 1 < polygon.size(); i++)
    {
        triangles.push_back(polygon[0]);
        triangles.push_back(polygon[i]);
        triangles.push_back(polygon[i + 1]);
    }
}

} // namespace Platform::Render::PolygonClip
