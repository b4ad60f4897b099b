#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

#include <optional>
#include <string>
#include <vector>

namespace Services::Purchases {
class DiscountController;
class InAppPurchasesModule;
} // namespace Services::Purchases

namespace Screens::Shop {

class SpecialDiscountsSkin;

/// Chooses the store's look from the discounts that run: the first running discount (in
/// catalogue order) with a skin of its own ("_registeredSkins") dresses the store until it ends;
/// when none has one, the first running discount gets the fallback skin; with no discount
/// running there is none. Fields: "_registeredSkins" (discount keys), "_inAppPurchasesModule"
/// (module key). Main thread only.
class SpecialDiscountSkinLocator final : public Platform::Component
{
public:
    /// The choice among the running discounts' keys, in order: the index of the discount that
    /// dresses the store and the skin's name; none without a running discount.
    struct Choice
    {
        size_t discount = 0;
        std::string skin;
        bool ownSkin = false;
    };

    static std::optional<Choice>
    Choose(const std::vector<std::string>& running, const std::vector<std::string>& registered);

    SpecialDiscountSkinLocator();
    ~SpecialDiscountSkinLocator() override;
    SpecialDiscountSkinLocator(const SpecialDiscountSkinLocator&) = delete;
    SpecialDiscountSkinLocator& operator=(const SpecialDiscountSkinLocator&) = delete;

    bool HasSpecialDiscountSkin() const { return _currentSkin.Get() != nullptr; }

    /// The current skin, else the fallback skin (null when the game ships none).
    SpecialDiscountsSkin* CurrentSpecialDiscountSkin() const;

    /// The discount that dresses the store; null with none.
    Services::Purchases::DiscountController* CurrentDiscount() const { return _currentDiscount; }

    /// Chooses again from the running discounts.
    void SetCurrentSpecialEventSkin();

    Platform::Sink<> OnSkinChange() { return Platform::Sink<>(_onSkinChange); }

    /// The first live locator of the loaded scenes, or null.
    static SpecialDiscountSkinLocator* Find();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Services::Purchases::InAppPurchasesModule* Module() const;
    void Listen();

    std::vector<std::string> _registeredSkins;
    std::string _inAppPurchasesModule = "InAppPurchases";
    Services::Purchases::DiscountController* _currentDiscount = nullptr;
    Platform::Ref<SpecialDiscountsSkin> _currentSkin;
    Platform::Event<> _onSkinChange;
    Platform::Subscription _initialize;
    Platform::Subscription _discountBegin;
    Platform::Subscription _discountEnd;
};

} // namespace Screens::Shop
