#pragma once

#include "platform/scene/DataAsset.h"

#include <string>

namespace Economy::Generators {

/// A fish of the game rules, shown for a floor's general improvements and in the aquarium.
/// Fields: "_jointAngle", "_minSpeed", "_maxSpeed" (how it swims). The generators only hand
/// fishes out by index; they read no field of one.
class FishModel : public Platform::DataAsset
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    float JointAngle() const { return _jointAngle; }

    float MinSpeed() const { return _minSpeed; }

    float MaxSpeed() const { return _maxSpeed; }

    std::string NameTerm() const { return "Fish_" + Key() + "_Name"; }

    std::string SentenceTerm() const { return "Fish_" + Key() + "_Sentence"; }

    /// Sprite keys of the fish's icons.
    std::string IconKey() const { return Key() + "Icon"; }

    std::string LargeIconKey() const { return Key() + "Icon_Large"; }

private:
    float _jointAngle = -90.0f;
    float _minSpeed = 0.15f;
    float _maxSpeed = 0.25f;
};

} // namespace Economy::Generators
