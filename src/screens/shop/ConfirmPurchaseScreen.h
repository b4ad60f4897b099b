#pragma once

#include "game/scene/ComponentLink.h"
#include "game/scene/screens/Popup.h"
#include "platform/core/Event.h"

#include <string>

namespace Platform::UI {
class Image;
}

namespace Framework {
using Image = Platform::UI::Image;
}

namespace Game {
class IVirtualPurchasable;
}

namespace Platform::UI {
class Label;
}

namespace Screens::Shop {

/// Asks the player to confirm buying something paid with in-game currency: its picture, name,
/// price (on the confirm button) and the caller's description. It pays nothing itself: the
/// caller listens to `OnConfirm`, pays, and closes it (or opens the out-of-pearls offer and
/// leaves it open). Closing empties its texts and picture before `OnHide`. Fields: those of
/// `Game::Popup`, "_nameText", "_purchaseImage", "_contentText", "_confirmButtonText".
/// Template: `assets/screens/shop/ConfirmPurchase.json`.
class ConfirmPurchaseScreen final : public Game::Popup
{
public:
    void Setup(const Game::IVirtualPurchasable& item, const std::string& description);

    /// The confirm button: the button sound, then `OnConfirm`.
    void Confirm();

    Platform::Sink<> OnConfirm() { return Platform::Sink<>(_onConfirm); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void PlayHideAnimation(std::function<void()> done) override;

private:
    Game::ComponentLink<Platform::UI::Label> _nameText;
    Game::ComponentLink<Framework::Image> _purchaseImage;
    Game::ComponentLink<Platform::UI::Label> _contentText;
    Game::ComponentLink<Platform::UI::Label> _confirmButtonText;
    Platform::Event<> _onConfirm;
};

} // namespace Screens::Shop
