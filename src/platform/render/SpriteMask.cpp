/*
 * Holds a mask's shape and the range of renderers it acts on, and registers the mask with the
 * current render pipeline when it is enabled. LocalOutline picks the shape on each call, from the
 * given points, the sprite or a unit square, and WorldOutline puts it through the object's
 * transform, so the result follows later changes. Affects decides whether a renderer's layer and
 * order fall in the range.
 */
#include "platform/render/SpriteMask.h"

#include "platform/core/LogSink.h"
#include "platform/io/FieldReader.h"
#include "platform/render/Affine2D.h"
#include "platform/render/PolygonClip.h"
#include "platform/render/RenderFields.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/SortingLayers.h"

#include <tuple>

namespace Platform::Render {

namespace {
constexpr std::string_view kLogClass = "SpriteMask";
}

void SpriteMask::SetOutline(std::vector<Vector2> points)
{
    // An empty list passes and clears the outline, which hands the shape back to the sprite or the
    // unit square.
    if (!points.empty() && !PolygonClip::IsConvex(points))
    {
        LogLine(
            ELogLevel::Error,
            kLogClass,
            "The outline of mask '" + (_logName.empty() ? std::string("?") : _logName)
                + "' is not convex; keeping its previous shape");
        return;
    }
    _outline = std::move(points);
}

void SpriteMask::SetSprite(std::string key)
{
    _spriteKey = std::move(key);
}

bool SpriteMask::Affects(const SortingLayers& layers, int32_t layer, int order) const
{
    if (!_customRange)
    {
        return true;
    }
    // Pairs compare by layer place first, then by order; the back end is left out and the front
    // end is in. With the built-in layers, back Default 5 and front UI 0: Default 5 is out,
    // Default 6 and Layout -3 are in, UI 1 is out.
    const auto key = std::make_tuple(layers.IndexOf(layer), order);
    const auto back = std::make_tuple(layers.IndexOf(_backLayer), _backOrder);
    const auto front = std::make_tuple(layers.IndexOf(_frontLayer), _frontOrder);
    return back < key && key <= front;
}

std::vector<Vector2> SpriteMask::LocalOutline() const
{
    if (!_outline.empty())
    {
        return _outline;
    }
    Vector2 size{1.0f, 1.0f};
    Vector2 pivot{0.5f, 0.5f};
    if (!_spriteKey.empty())
    {
        if (const Sprite* sprite = RenderPipeline::FindSprite(_spriteKey))
        {
            size = sprite->WorldSize();
            pivot = sprite->pivot;
        }
    }
    // The pivot is the local origin: size 4 x 2 with pivot 0.25, 0.5 runs from -1, -1 to 3, 1.
    const float left = -pivot.x * size.x;
    const float bottom = -pivot.y * size.y;
    return {{left, bottom}, {left + size.x, bottom}, {left + size.x, bottom + size.y}, {left, bottom + size.y}};
}

std::vector<Vector2> SpriteMask::WorldOutline() const
{
    std::vector<Vector2> outline = LocalOutline();
    const Affine2D world = Affine2D::WorldOf(GetTransform());
    for (Vector2& point : outline)
    {
        point = world.Apply(point);
    }
    return outline;
}

void SpriteMask::Deserialize(const FieldReader& fields)
{
    Component::Deserialize(fields);
    // Set before the points are read, since SetOutline names the mask by it when it refuses them.
    _logName = fields.Context();
    fields.Read("sprite", _spriteKey);
    std::vector<float> points;
    if (fields.Read("points", points))
    {
        if (points.size() % 2 != 0 || points.size() < 6)
        {
            LogLine(ELogLevel::Error, kLogClass, fields.Context() + ".points: needs at least three x, y pairs");
        }
        else
        {
            std::vector<Vector2> outline;
            for (size_t i = 0; i + 1 < points.size(); i += 2)
            {
                outline.push_back({points[i], points[i + 1]});
            }
            SetOutline(std::move(outline));
        }
    }
    fields.Read("customRange", _customRange);
    const SortingLayers& layers = RenderPipeline::CurrentLayers();
    ReadSortingLayer(fields, "frontSortingLayer", layers, _frontLayer);
    fields.Read("frontSortingOrder", _frontOrder);
    ReadSortingLayer(fields, "backSortingLayer", layers, _backLayer);
    fields.Read("backSortingOrder", _backOrder);
}

void SpriteMask::OnEnable()
{
    if (RenderPipeline* pipeline = RenderPipeline::Current())
    {
        pipeline->Add(*this);
    }
}

void SpriteMask::OnDisable()
{
    if (RenderPipeline* pipeline = RenderPipeline::Current())
    {
        pipeline->Remove(*this);
    }
}

} // namespace Platform::Render
