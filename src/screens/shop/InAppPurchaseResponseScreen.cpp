/*
 * Turns the outcome of a purchase into the two localised texts of a popup. `Setup` picks the terms
 * from the result's state, and for an error it builds the content term from the name that
 * `ErrorName` returns. `Deserialize` has to link both labels first, because `Setup` changes
 * nothing unless both are found.
 */
#include "screens/shop/InAppPurchaseResponseScreen.h"

#include "platform/io/FieldReader.h"
#include "platform/ui/LocalizedText.h"

namespace Screens::Shop {

using Services::Purchases::EInAppPurchaseError;
using Services::Purchases::EInAppPurchaseState;

std::string_view InAppPurchaseResponseScreen::ErrorName(EInAppPurchaseError error)
{
    // The strings end up in localisation terms, so changing one also changes the key its text is
    // looked up by.
    switch (error)
    {
        case EInAppPurchaseError::None:
            return "None";
        case EInAppPurchaseError::InternetNotReachable:
            return "InternetNotReachable";
        case EInAppPurchaseError::StoreNotInitialized:
            return "StoreNotInitialized";
        case EInAppPurchaseError::PurchaseOnCourse:
            return "PurchaseOnCourse";
        case EInAppPurchaseError::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case EInAppPurchaseError::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case EInAppPurchaseError::ProductUnavailable:
            return "ProductUnavailable";
        case EInAppPurchaseError::SignatureInvalid:
            return "SignatureInvalid";
        case EInAppPurchaseError::UserCancelled:
            return "UserCancelled";
        // A declined payment and an unknown reason share a number: the player is told it was declined.
        case EInAppPurchaseError::PaymentDeclined:
            return "PaymentDeclined";
        case EInAppPurchaseError::DuplicateTransaction:
            return "DuplicateTransaction";
    }
    // Reached for a value that no case matches; the content term is then "Purchase_Error_Unknown".
    return "Unknown";
}

void InAppPurchaseResponseScreen::Setup(const Services::Purchases::InAppPurchaseResult& result)
{
    Platform::UI::LocalizedText* title = _titleText.Get();
    Platform::UI::LocalizedText* content = _contentText.Get();
    if (title == nullptr || content == nullptr)
    {
        return;
    }
    // A completed result matches neither branch and leaves both labels as they were.
    if (result.State() == EInAppPurchaseState::Error)
    {
        title->SetTerm("Purchase_Error_Title");
        // A cancelled purchase gives "Purchase_Error_" + "UserCancelled" =
        // "Purchase_Error_UserCancelled".
        content->SetTerm("Purchase_Error_" + std::string(ErrorName(result.Error())));
    }
    else if (result.State() == EInAppPurchaseState::Deferred)
    {
        title->SetTerm("Purchase_Deferred_Title");
        content->SetTerm("Purchase_Deferred_PendingTransaction");
    }
}

void InAppPurchaseResponseScreen::Deserialize(const Platform::FieldReader& fields)
{
    Popup::Deserialize(fields);
    _titleText.Read(fields, "_titleText");
    _contentText.Read(fields, "_contentText");
}

} // namespace Screens::Shop
