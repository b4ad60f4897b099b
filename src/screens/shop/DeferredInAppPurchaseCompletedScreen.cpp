/*
 * Puts the name of the product whose earlier payment has arrived into the popup's text, finding it
 * by product id in the purchases module of the scene's purchase view.
 */
#include "screens/shop/DeferredInAppPurchaseCompletedScreen.h"

#include "platform/io/FieldReader.h"
#include "platform/ui/LocalizedText.h"
#include "screens/shop/InAppPurchaseView.h"
#include "services/purchases/InAppPurchaseProduct.h"
#include "services/purchases/InAppPurchasesModule.h"
#include "services/purchases/InAppPurchasesSettings.h"

namespace Screens::Shop {

void DeferredInAppPurchaseCompletedScreen::Setup(const Services::Purchases::InAppPurchaseResult& result)
{
    Platform::UI::LocalizedText* content = _contentText.Get();
    InAppPurchaseView* view = InAppPurchaseView::Find();
    Services::Purchases::InAppPurchasesModule* module = view != nullptr ? view->InAppPurchasesModule() : nullptr;
    // The product id is optional and must be tested before it is dereferenced below. When anything
    // is missing, or the id matches no product, the text keeps its template wording.
    if (content == nullptr || module == nullptr || !result.ProductId())
    {
        return;
    }
    if (const auto* product = module->Settings().GetProductByProductId(*result.ProductId()))
    {
        content->SetParameter("PRODUCT", product->MainProductData().LocalizedName());
    }
}

void DeferredInAppPurchaseCompletedScreen::Deserialize(const Platform::FieldReader& fields)
{
    Popup::Deserialize(fields);
    _contentText.Read(fields, "_contentText");
}

} // namespace Screens::Shop
