#pragma once

#include "platform/render/IRenderDevice.h"

#include <span>
#include <vector>

namespace Platform::Render {

/// Clipping of drawn polygons (screen space) by the convex outlines of sprite masks. Vertices
/// carry colour and texture coordinates, which are interpolated along cut edges.
namespace PolygonClip {

/// Whether a closed outline is convex (either winding); fewer than three points is not.
bool IsConvex(std::span<const Vector2> outline);

/// The part of the convex polygon `subject` inside the convex `outline` (either winding).
std::vector<Vertex> Inside(std::span<const Vertex> subject, std::span<const Vector2> outline);

/// The part of `subject` outside the convex `outline`, as separate convex pieces that do not
/// overlap (so a translucent drawing is not darkened twice).
std::vector<std::vector<Vertex>> Outside(std::span<const Vertex> subject, std::span<const Vector2> outline);

/// Fan triangles of a convex polygon, appended as three vertices each.
void AppendFan(std::span<const Vertex> polygon, std::vector<Vertex>& triangles);

} // namespace PolygonClip

} // namespace Platform::Render
