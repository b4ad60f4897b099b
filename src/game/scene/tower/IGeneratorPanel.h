#pragma once

#include <cstdint>

namespace Platform::UI {
class Canvas;
}

namespace Game {

class GeneratorPanel;

/// The panel a floor hosts: closed until its generator is bought, opened from then on. Sorting
/// layers are the engine's 32-bit layer ids. Main thread only.
class IGeneratorPanel
{
public:
    virtual ~IGeneratorPanel() = default;
    /// The panel's world canvas; null when the template has none.
    virtual Platform::UI::Canvas* Canvas() const = 0;
    /// Called when the panel becomes the floor's current one.
    virtual void Init(GeneratorPanel& floor) = 0;
    virtual void SetSortingLayer(int32_t layer) = 0;
    virtual void SetCanvasSortingLayer(int32_t layer) = 0;
    /// Destroys the panel's object.
    virtual void Destroy() = 0;
};

} // namespace Game
