#pragma once

#include "platform/scene/DataAsset.h"
#include "platform/scene/Transform.h"

#include <string>

namespace Fishing {

/// A decoration scattered through the depth (weed, rocks, coral). Fields: "_template" (the sprite
/// template it instantiates; its own key when none), "_minScale", "_maxScale" ([x, y]), "_minDepth", "_maxDepth"
/// (a maximum of 0 or less reaches down to the dive depth), "_minSpacing", "_maxSpacing".
class DeepSeaElement final : public Platform::DataAsset
{
public:
    /// The address of the sprite template of one decoration.
    const std::string& Template() const { return _template.empty() ? Key() : _template; }

    Platform::Vector2 MinScale() const { return _minScale; }

    Platform::Vector2 MaxScale() const { return _maxScale; }

    float MinDepth() const { return _minDepth; }

    float MaxDepth() const { return _maxDepth; }

    float MinSpacing() const { return _minSpacing; }

    float MaxSpacing() const { return _maxSpacing; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    std::string _template;
    Platform::Vector2 _minScale{1.0f, 1.0f};
    Platform::Vector2 _maxScale{1.0f, 1.0f};
    float _minDepth = 0.0f;
    float _maxDepth = 0.0f;
    float _minSpacing = 1.0f;
    float _maxSpacing = 1.0f;
};

} // namespace Fishing
