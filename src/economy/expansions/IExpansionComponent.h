#pragma once

namespace Economy::Expansions {

/// A world object of a floor that appears with one of the floor's expansions. The floor's
/// expansions controller drives it: shown or hidden at once, or prepared and then played in with
/// its appearing animation. Implementations are scene components. Main thread only.
class IExpansionComponent
{
public:
    virtual ~IExpansionComponent() = default;
    /// Shows or hides the component at once.
    virtual void SetVisible(bool visible) = 0;
    /// Makes the component ready for its appearing animation: shown, in its starting look.
    virtual void PrepareExpand() = 0;
    /// Plays the appearing animation of a prepared component.
    virtual void Expand() = 0;
};

} // namespace Economy::Expansions
