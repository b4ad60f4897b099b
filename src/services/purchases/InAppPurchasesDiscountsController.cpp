/*
 * Builds one controller per configured discount, restores its end time from the save record, and
 * keeps each catalogue product pointed at the discount that applies to it. Begin and end events
 * from the controllers lead to a fresh check of the products they cover, and are then passed on to
 * this object's own listeners. The controllers stay in settings order, and that order alone
 * decides which discount wins. `Init` can be called again because it first disposes of the
 * previous run.
 */
#include "services/purchases/InAppPurchasesDiscountsController.h"

#include "framework/timers/TimeHelper.h"
#include "services/purchases/Discount.h"
#include "services/purchases/DiscountController.h"
#include "services/purchases/InAppPurchaseProduct.h"
#include "services/purchases/InAppPurchasesModule.h"
#include "services/purchases/InAppPurchasesPersistenceManager.h"
#include "services/purchases/InAppPurchasesSettings.h"

#include <algorithm>

namespace Services::Purchases {

InAppPurchasesDiscountsController::InAppPurchasesDiscountsController(InAppPurchasesModule& context)
    : _context(context)
{ }

InAppPurchasesDiscountsController::~InAppPurchasesDiscountsController()
{
    // The assets may be going too (the engine shuts down): only what this object owns.
    _subscriptions.clear();
    _discountsControllers.clear();
}

void InAppPurchasesDiscountsController::Init()
{
    Dispose();
    InAppPurchasesPersistenceManager* persistence = _context.Persistence();
    if (persistence == nullptr)
    {
        return;
    }
    const InAppPurchasesSaveData& data = persistence->Data();
    const std::vector<Discount*>& discounts = _context.Settings().Discounts();
    if (discounts.empty())
    {
        persistence->Clear();
        return;
    }
    for (Discount* discount : discounts)
    {
        if (discount != nullptr)
        {
            _discountsControllers.push_back(std::make_unique<DiscountController>(_context, *discount));
        }
    }
    bool needsSave = false;
    const double now = Framework::TimeHelper::RealtimeSinceStartup();
    for (const auto& controller : _discountsControllers)
    {
        const DiscountData* saved = data.GetDiscountByKey(controller->Model().Key());
        const double endTime = saved != nullptr ? Framework::TimeHelper::TimestampToRealTime(saved->endTimestamp) : 0.0;
        // A saved end time counts only while it lies ahead. With now at 200, a saved end of 500
        // resumes through `Init(500)`, while one of 150, or no record, takes the plain `Init()`.
        const bool saveThis = saved != nullptr && endTime > now ? controller->Init(endTime) : controller->Init();
        // The answers are gathered so that several changed discounts cost one save after the loop.
        needsSave = needsSave || saveThis;
        DiscountController* raw = controller.get();
        // Subscribed after the controller's own `Init`, so a begin raised inside it is not heard
        // here; the check of the whole catalogue below covers discounts that are already active.
        _subscriptions.push_back(raw->OnDiscountBegin().Subscribe([this](DiscountController& c) { AddDiscount(c); }));
        _subscriptions.push_back(raw->OnDiscountEnd().Subscribe([this](DiscountController& c) { RemoveDiscount(c); }));
    }
    if (needsSave)
    {
        persistence->Save();
    }
    CheckProductsDiscounts(_context.Settings().ProductsCatalog());
    persistence->Clear();
}

std::vector<DiscountController*> InAppPurchasesDiscountsController::GetCurrentDiscounts() const
{
    std::vector<DiscountController*> current;
    for (const auto& controller : _discountsControllers)
    {
        if (controller->IsActive())
        {
            // The pointers are borrowed: the next `Init` or `Dispose` destroys the controllers
            // behind them.
            current.push_back(controller.get());
        }
    }
    return current;
}

std::vector<DiscountController*> InAppPurchasesDiscountsController::GetCurrentDiscountsWithPersistence() const
{
    std::vector<DiscountController*> current;
    for (const auto& controller : _discountsControllers)
    {
        if (controller->IsActive() && controller->Model().ActivationMode() == EActivationMode::BeginsWithCondition)
        {
            current.push_back(controller.get());
        }
    }
    return current;
}

// Hands out discounts greedily: each running discount, in order, takes the products it covers from
// those left over. With p1, p2 and p3, a first discount covering p1 and a second covering
// everything, p1 gets the first and p2 and p3 the second. Pass each product once, since a match
// removes a single entry.
void InAppPurchasesDiscountsController::CheckProductsDiscounts(const std::vector<InAppPurchaseProduct*>& products)
{
    std::vector<InAppPurchaseProduct*> uncovered;
    for (InAppPurchaseProduct* product : products)
    {
        if (product != nullptr)
        {
            uncovered.push_back(product);
        }
    }
    for (DiscountController* discount : GetCurrentDiscounts())
    {
        if (uncovered.empty())
        {
            break;
        }
        if (discount->Model().DefineCoveredProducts())
        {
            for (InAppPurchaseProduct* product : discount->Model().CoveredProducts())
            {
                auto found = std::find(uncovered.begin(), uncovered.end(), product);
                if (found != uncovered.end())
                {
                    product->ApplyDiscount(*discount);
                    uncovered.erase(found);
                }
            }
        }
        else
        {
            // A discount that defines no covered products applies to everything still left, so
            // discounts listed after it get nothing from this call.
            for (InAppPurchaseProduct* product : uncovered)
            {
                product->ApplyDiscount(*discount);
            }
            uncovered.clear();
        }
    }
    // Whatever no running discount took loses its old discount, which is how an ended one
    // disappears from its products.
    for (InAppPurchaseProduct* product : uncovered)
    {
        product->RemoveDiscount();
    }
}

void InAppPurchasesDiscountsController::AddDiscount(DiscountController& controller)
{
    // A full check instead of applying the new discount directly, so an earlier listed one keeps
    // its products. It runs before the event so that listeners see the products already updated.
    CheckProductsDiscounts(controller.GetCoveredProducts());
    _onDiscountBegin.Raise(controller);
}

void InAppPurchasesDiscountsController::RemoveDiscount(DiscountController& controller)
{
    // The ended controller must already report itself inactive here, or the check would apply it
    // again.
    CheckProductsDiscounts(controller.GetCoveredProducts());
    _onDiscountEnd.Raise(controller);
}

void InAppPurchasesDiscountsController::Dispose()
{
    // Dropped first, so that an end raised while a controller is disposed of does not come back
    // into `RemoveDiscount` during the loop.
    _subscriptions.clear();
    for (const auto& controller : _discountsControllers)
    {
        controller->Dispose();
    }
    // Products must not keep pointing at a controller that is gone.
    for (InAppPurchaseProduct* product : _context.Settings().ProductsCatalog())
    {
        if (product != nullptr && product->Discount() != nullptr)
        {
            product->RemoveDiscount();
        }
    }
    // Last, because the products above may still refer to these controllers until `RemoveDiscount`
    // has run.
    _discountsControllers.clear();
}

} // namespace Services::Purchases
