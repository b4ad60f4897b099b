#pragma once

#include "game/scene/ComponentLink.h"
#include "game/scene/screens/Popup.h"
#include "services/purchases/InAppPurchaseResult.h"

#include <string>

namespace Platform::UI {
class LocalizedText;
}

namespace Screens::Shop {

/// Tells the player that a purchase failed (title "Purchase_Error_Title", text "Purchase_Error_"
/// and the error's name) or that its payment is pending ("Purchase_Deferred_Title",
/// "Purchase_Deferred_PendingTransaction"). Fields: those of `Game::Popup`, "_titleText" and
/// "_contentText" (localised labels). Template: `assets/screens/shop/InAppPurchaseResponse.json`.
class InAppPurchaseResponseScreen final : public Game::Popup
{
public:
    void Setup(const Services::Purchases::InAppPurchaseResult& result);

    /// The error's name as it appears in its text's term ("UserCancelled").
    static std::string_view ErrorName(Services::Purchases::EInAppPurchaseError error);

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Game::ComponentLink<Platform::UI::LocalizedText> _titleText;
    Game::ComponentLink<Platform::UI::LocalizedText> _contentText;
};

} // namespace Screens::Shop
