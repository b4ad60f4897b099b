#pragma once

#include "game/scene/ComponentLink.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "screens/shop/InAppPurchaseView.h"

#include <functional>

namespace Platform::UI {
class Button;
class Image;
class Label;
class LocalizedText;
} // namespace Platform::UI

namespace Services::Purchases {
class InAppPurchaseProduct;
}

namespace Screens::Shop {

/// The price button every seller of a store product embeds: the product's price, or while a
/// discount covers it the discounted price beside the struck-through full one and the rounded
/// "OFF" percentage. `Purchase` buys the variant shown through the scene's `InAppPurchaseView`.
/// The button cannot be pressed while any purchase waits for the store. Fields: "_button",
/// "_mainPricePanel", "_mainPriceText", "_discountPricePanel", "_discountPriceText",
/// "_discountPriceBeforeText", "_useStrikethroughColor", "_strikethroughColor",
/// "_discountPriceOffLabel" (image), "_discountPriceOffLabelText" (localised label, parameter
/// "OFF"). Main thread only.
class PurchaseButton final : public Platform::Component
{
public:
    /// The step the "OFF" percentage is rounded to unless a discount skin says otherwise.
    static constexpr int kDefaultRound = 5;

    PurchaseButton();
    ~PurchaseButton() override;
    PurchaseButton(const PurchaseButton&) = delete;
    PurchaseButton& operator=(const PurchaseButton&) = delete;

    /// Binds the button to a product. `onEnd` hears each purchase's outcome once (true: paid, the
    /// seller grants); `getDeferred` (may be empty) names what a pending payment grants.
    void Setup(
        InAppPurchaseView* view, Services::Purchases::InAppPurchaseProduct* product, std::function<void(bool)> onEnd,
        GetDeferredPurchaseEventHandler getDeferred, bool forceDiscount);

    /// `Setup` for a seller of the scene, through the scene's purchase view: the callbacks stop
    /// reaching the seller once it is destroyed (a late answer then grants from the record alone).
    void SetupFor(
        const Platform::Object& seller, Services::Purchases::InAppPurchaseProduct* product,
        std::function<void(bool)> onEnd, GetDeferredPurchaseEventHandler getDeferred = nullptr,
        bool forceDiscount = false);

    /// Buys the variant shown (the discount item while covered by a discount).
    void Purchase();

    bool Enabled() const { return _enabled; }

    void SetEnabled(bool enabled);

    bool IsCoveredByDiscount() const { return _isCoveredByDiscount; }

    Services::Purchases::InAppPurchaseProduct* Product() const { return _iapProduct; }

    /// The percentage shown for a discount ratio: the nearest multiple of `step` (halves go to
    /// the even multiple), so 0.33 gives 35, 0.125 gives 10 and 0.375 gives 40 with a step of 5.
    static int GetRoundedPercent(float discountRatio, int step = kDefaultRound);

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    void SetValues();
    void ApplyInteractable();

    Game::ComponentLink<Platform::UI::Button> _button;
    Game::ComponentLink<Platform::Transform> _mainPricePanel;
    Game::ComponentLink<Platform::UI::Label> _mainPriceText;
    Game::ComponentLink<Platform::Transform> _discountPricePanel;
    Game::ComponentLink<Platform::UI::Label> _discountPriceText;
    Game::ComponentLink<Platform::UI::Label> _discountPriceBeforeText;
    bool _useStrikethroughColor = true;
    Platform::Render::Color _strikethroughColor = Platform::Render::Color::FromBytes(192, 57, 43);
    Game::ComponentLink<Platform::UI::Image> _discountPriceOffLabel;
    Game::ComponentLink<Platform::UI::LocalizedText> _discountPriceOffLabelText;
    Platform::Ref<InAppPurchaseView> _inAppPurchasesView;
    Services::Purchases::InAppPurchaseProduct* _iapProduct = nullptr;
    std::function<void(bool)> _purchaseEndCallback;
    GetDeferredPurchaseEventHandler _getDeferredPurchaseCallback;
    bool _isCoveredByDiscount = false;
    bool _enabled = true;
    Platform::Subscription _connect;
    Platform::Subscription _purchasing;
};

} // namespace Screens::Shop
