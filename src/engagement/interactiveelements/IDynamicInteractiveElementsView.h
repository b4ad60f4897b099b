#pragma once

#include <memory>

namespace Engagement::DynamicInteractiveElements {

/// The main scene's elements view, seen from the elements it creates: it places them and shows
/// their rewards on the HUD. The scene implements it; the engagement code only passes it on.
class IDynamicInteractiveElementsView
{
public:
    virtual ~IDynamicInteractiveElementsView() = default;
    /// Expires when the view is destroyed (a component answers its `LifeToken()`), so that an
    /// element created after that is not handed a dead view.
    virtual std::weak_ptr<const void> ViewLifeToken() const = 0;
};

} // namespace Engagement::DynamicInteractiveElements
