#pragma once

#include "platform/render/Rect.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <optional>

namespace Platform::Render {

class RenderContext;
struct Affine2D;
class RenderPipeline;

/// How a renderer meets the sprite masks whose sorting range holds it.
enum class EMaskInteraction : int
{
    None = 0,
    /// Only the parts inside a mask show; with no mask in range nothing shows.
    VisibleInsideMask = 1,
    /// Only the parts outside the mask show.
    VisibleOutsideMask = 2,
};

/// Base of everything the cameras draw in the world: sprites, lines, particles and world-space
/// canvases. Drawn back to front by sorting layer, then sorting order, then depth (larger z
/// first), then the order they were enabled in. Fields: "sortingLayer" (name or id),
/// "sortingOrder", "maskInteraction" (0 none, 1 inside, 2 outside).
class Renderer : public Component
{
public:
    int32_t SortingLayerId() const { return _sortingLayerId; }

    void SetSortingLayerId(int32_t id) { _sortingLayerId = id; }

    int SortingOrder() const { return _sortingOrder; }

    void SetSortingOrder(int order) { _sortingOrder = order; }

    EMaskInteraction MaskInteraction() const { return _maskInteraction; }

    void SetMaskInteraction(EMaskInteraction interaction) { _maskInteraction = interaction; }

    /// The world area it covers (y up), used to skip what no camera sees; none: always drawn.
    virtual std::optional<RectF> WorldBounds() const { return std::nullopt; }

    /// The same, given its local-to-world map (the drawing works it out once for both).
    virtual std::optional<RectF> WorldBounds(const Affine2D& world) const
    {
        (void)world;
        return WorldBounds();
    }

    /// Draws through the context (in world units; the context maps, clips and culls).
    virtual void Draw(RenderContext& context) = 0;

    void Deserialize(const FieldReader& fields) override;

protected:
    /// Subclasses that override these call the base.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderPipeline;

    int32_t _sortingLayerId = 0;
    int _sortingOrder = 0;
    EMaskInteraction _maskInteraction = EMaskInteraction::None;
    /// The pipeline that lists it and the number of its entry there (0: not listed).
    const RenderPipeline* _pipeline = nullptr;
    uint64_t _pipelineSerial = 0;
};

} // namespace Platform::Render
