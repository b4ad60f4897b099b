#pragma once

#include "platform/scene/Component.h"

#include <vector>

namespace Toolkit {

/// A curve through keys with flat tangents, holding its end values outside its keys.
class FlatCurve final
{
public:
    struct Key
    {
        float time = 0.0f;
        float value = 0.0f;
    };

    FlatCurve() = default;

    explicit FlatCurve(std::vector<Key> keys);

    float Evaluate(float time) const;

private:
    std::vector<Key> _keys;
};

/// Bends a text along a curve: each character is lifted by the curve at its place across the
/// text and turned along the curve's slope there. The default curve, keys (0, 0), (0.25, 2),
/// (0.5, 0), (0.75, 2), (1, 0), makes a gentle double wave. Fields: "CurveScale" (1).
class TextWarper final : public Platform::Component
{
public:
    /// How one character sits on the curve.
    struct CharacterWarp
    {
        /// Lift in text units.
        float y = 0.0f;
        /// Turn about the screen's normal, degrees in [0, 360).
        float angle = 0.0f;
    };

    /// The warp of a character whose middle is at `midX`, in a text rectangle from `xMin`,
    /// `width` wide.
    CharacterWarp Warp(float midX, float xMin, float width) const;

    const FlatCurve& VertexCurve() const { return _vertexCurve; }

    void SetVertexCurve(FlatCurve curve) { _vertexCurve = std::move(curve); }

    float CurveScale() const { return _curveScale; }

    void SetCurveScale(float scale) { _curveScale = scale; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    FlatCurve _vertexCurve{{{0.0f, 0.0f}, {0.25f, 2.0f}, {0.5f, 0.0f}, {0.75f, 2.0f}, {1.0f, 0.0f}}};
    float _curveScale = 1.0f;
};

} // namespace Toolkit
