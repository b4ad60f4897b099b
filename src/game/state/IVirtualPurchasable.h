#pragma once

#include <string>

namespace Platform::UI {
class Image;
}

namespace Framework {
using Image = Platform::UI::Image;
}

namespace Game {

/// Something bought for in-game currency, as the purchase confirmation shows it.
class IVirtualPurchasable
{
public:
    virtual ~IVirtualPurchasable() = default;
    virtual std::string Name() const = 0;
    virtual std::string PriceString() const = 0;
    /// Loads the thing's picture into the image.
    virtual void SetPicture(Framework::Image& image) const = 0;
};

} // namespace Game
