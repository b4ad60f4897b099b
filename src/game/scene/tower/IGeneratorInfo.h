#pragma once

namespace Economy::Generators {
class Generator;
}

namespace Game {

/// The generator information popup as the floor panel sees it: before the popup opens, the floor
/// hands over its generator.
class IGeneratorInfo
{
public:
    virtual ~IGeneratorInfo() = default;

    virtual void SetGenerator(Economy::Generators::Generator& generator) = 0;

protected:
    IGeneratorInfo() = default;
    IGeneratorInfo(const IGeneratorInfo&) = default;
    IGeneratorInfo& operator=(const IGeneratorInfo&) = default;
};

} // namespace Game
