#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Render {

class SortingLayers;

/// Limits where the renderers of its sorting range show (see `EMaskInteraction`). Its shape is a
/// convex outline in local units: the "points" given ([x0, y0, x1, y1, ...]), else the rectangle of
/// its "sprite", else the unit square centred on the object. With a custom range ("customRange"
/// true) it acts on renderers above the back layer and order and up to the front layer and
/// order ("frontSortingLayer", "frontSortingOrder", "backSortingLayer", "backSortingOrder");
/// without one it acts on every renderer that asks for a mask.
class SpriteMask final : public Component
{
public:
    /// The outline in local units; a concave or short one is logged and ignored.
    void SetOutline(std::vector<Vector2> points);

    const std::vector<Vector2>& Outline() const { return _outline; }

    /// Takes its outline from a sprite's rectangle (its pivot and pixels per unit).
    void SetSprite(std::string key);

    const std::string& SpriteKey() const { return _spriteKey; }

    bool IsCustomRangeActive() const { return _customRange; }

    void SetCustomRangeActive(bool active) { _customRange = active; }

    int32_t FrontSortingLayerId() const { return _frontLayer; }

    int FrontSortingOrder() const { return _frontOrder; }

    int32_t BackSortingLayerId() const { return _backLayer; }

    int BackSortingOrder() const { return _backOrder; }

    void SetFrontRange(int32_t layer, int order)
    {
        _frontLayer = layer;
        _frontOrder = order;
    }

    void SetBackRange(int32_t layer, int order)
    {
        _backLayer = layer;
        _backOrder = order;
    }

    /// Whether a renderer on that layer and order is in its range.
    bool Affects(const SortingLayers& layers, int32_t layer, int order) const;
    /// The outline in world units.
    std::vector<Vector2> WorldOutline() const;

    void Deserialize(const FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vector2> LocalOutline() const;

    std::vector<Vector2> _outline;
    std::string _spriteKey;
    std::string _logName;
    bool _customRange = false;
    int32_t _frontLayer = 0;
    int _frontOrder = 0;
    int32_t _backLayer = 0;
    int _backOrder = 0;
};

} // namespace Platform::Render
