#pragma once

#include "platform/render/Color.h"
#include "platform/scene/DataAsset.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Ease.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform::Animation {

/// What a timeline animates on its part.
enum class EPartProperty : int
{
    X = 0,
    Y = 1,
    Rotation = 2,
    ScaleX = 3,
    ScaleY = 4,
    Alpha = 5,
    Color = 6,
    /// Steps from sprite to sprite (no blending).
    Sprite = 7,
};

/// One part of a figure in its setup pose: a sprite placed against its parent part.
struct PartData
{
    std::string name;
    /// -1 for a root part.
    int parent = -1;
    std::string sprite;
    Vector2 position;
    float rotation = 0.0f;
    Vector2 scale{1.0f, 1.0f};
    Render::Color color;
    /// Drawing order among the figure's parts (lower first).
    int order = 0;
};

struct Keyframe
{
    double time = 0.0;
    /// A number, a colour or a sprite key, by the timeline's property.
    float number = 0.0f;
    Render::Color color;
    std::string sprite;
    /// How the value eases from the previous key into this one.
    Tween::EEase ease = Tween::EEase::Linear;
};

struct Timeline
{
    int part = 0;
    EPartProperty property = EPartProperty::X;
    /// In time order.
    std::vector<Keyframe> keys;
};

struct AnimationEvent
{
    double time = 0.0;
    std::string name;
};

struct AnimationData
{
    std::string name;
    double duration = 0.0;
    std::vector<Timeline> timelines;
    /// In time order.
    std::vector<AnimationEvent> events;
};

/// A figure of parts and its named animations, from a data asset ("SkeletonData"). Fields:
/// "parts": [{"name", "parent", "sprite", "x", "y", "rotation", "scaleX", "scaleY", "color",
/// "order"}], parents listed before their children; "animations": [{"name", "duration",
/// "timelines": [{"part", "property" ("x", "y", "rotation", "scaleX", "scaleY", "alpha",
/// "color", "sprite"), "keys": [{"time", "value", "ease"}]}], "events": [{"time", "name"}]}].
/// Bad entries are logged with the asset's name and left out.
class SkeletonData final : public DataAsset
{
public:
    static constexpr size_t kMaxParts = 256;
    static constexpr size_t kMaxKeys = 4096;

    void Deserialize(const FieldReader& fields) override;

    const std::vector<PartData>& Parts() const { return _parts; }

    const std::vector<AnimationData>& Animations() const { return _animations; }

    const AnimationData* FindAnimation(std::string_view name) const;
    int FindPart(std::string_view name) const;

    /// For figures made in code (tests).
    void AddPart(PartData part) { _parts.push_back(std::move(part)); }

    void AddAnimation(AnimationData animation) { _animations.push_back(std::move(animation)); }

private:
    std::vector<PartData> _parts;
    std::vector<AnimationData> _animations;
};

} // namespace Platform::Animation
