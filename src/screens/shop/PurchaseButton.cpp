/*
 * Shows a store product's price, keeps it current and hands purchases to the scene's purchase
 * view. Setup stores the product and callbacks and picks the plain or the discounted layout;
 * SetValues then fills in the layout picked, and runs again once the store connects. Purchase
 * reads the same flag as SetValues, so the item sold matches the price shown. Whether the button
 * can be pressed is worked out in one place, ApplyInteractable, from the button's own flag and the
 * view's purchasing state. Setup has to come before Purchase, and calling it again replaces the
 * earlier binding.
 */
#include "screens/shop/PurchaseButton.h"

#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/UiFields.h"
#include "screens/shop/SpecialDiscountSkinLocator.h"
#include "screens/shop/SpecialDiscountsSkin.h"
#include "services/purchases/InAppPurchaseProduct.h"
#include "services/purchases/InAppPurchasesModule.h"

#include <cmath>
#include <cstdio>

namespace Screens::Shop {

namespace {
// Each channel is clamped before it is scaled, so it cannot need more than two hex digits. A
// channel of 0.5 gives 127.5, rounds to 128 and is written as 80.
std::string HexRgb(Platform::Render::Color color)
{
    const auto byte = [](float value) {
        return static_cast<unsigned>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    // Six digits and the terminating zero take seven characters, so eight are enough.
    char text[8];
    std::snprintf(text, sizeof(text), "%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    return text;
}

// A null panel is skipped, so a button may be laid out without one of the two panels.
void SetActive(Platform::Transform* panel, bool active)
{
    if (panel != nullptr)
    {
        panel->GetGameObject().SetActive(active);
    }
}
} // namespace

PurchaseButton::PurchaseButton() = default;

PurchaseButton::~PurchaseButton() = default;

int PurchaseButton::GetRoundedPercent(float discountRatio, int step)
{
    // A step of zero would divide by zero below; negative steps fall back to the default as well.
    if (step <= 0)
    {
        step = kDefaultRound;
    }
    const float value = (100.0f / static_cast<float>(step)) * discountRatio;
    // Halves go to the even neighbour, as the store's own figures do.
    return step * static_cast<int>(std::nearbyint(static_cast<double>(value)));
}

void PurchaseButton::Setup(
    InAppPurchaseView* view, Services::Purchases::InAppPurchaseProduct* product, std::function<void(bool)> onEnd,
    GetDeferredPurchaseEventHandler getDeferred, bool forceDiscount)
{
    _inAppPurchasesView = view;
    _iapProduct = product;
    _purchaseEndCallback = std::move(onEnd);
    _getDeferredPurchaseCallback = std::move(getDeferred);
    // Dropped before the null check, since that path returns early and would otherwise leave the
    // previous product's listeners running.
    _connect.Reset();
    _purchasing.Reset();
    if (product == nullptr)
    {
        Framework::Log::Error("PurchaseButton", "{0} has no product to sell", GetGameObject().Name());
        _isCoveredByDiscount = false;
        SetEnabled(false);
        return;
    }
    // `forceDiscount` selects the discount item even when no discount covers the product, provided
    // there is such an item to sell. The choice holds until the next Setup.
    _isCoveredByDiscount = product->IsCoveredByDiscount() || (forceDiscount && product->HasDiscountProduct());
    SetActive(_mainPricePanel.Get(), !_isCoveredByDiscount);
    SetActive(_discountPricePanel.Get(), _isCoveredByDiscount);
    SetValues();
    // When the store is already connected, the SetValues call above has read its prices and no
    // subscription is needed. Otherwise the handler drops its own subscription, so it refreshes
    // the prices once.
    Services::Purchases::InAppPurchasesModule* module = product->Context();
    if (module != nullptr && module->IsSetup() && !module->Controller().IsConnected())
    {
        // The store's own prices are known once it has connected.
        _connect = module->Controller().OnConnect().Subscribe([this]() {
            _connect.Reset();
            SetValues();
        });
    }
    if (view != nullptr)
    {
        _purchasing = view->OnPurchasingChange().Subscribe([this](bool) { ApplyInteractable(); });
    }
    // Applied at once, because a purchase may already be under way when the button is bound.
    ApplyInteractable();
}

// Writes just the layout chosen in Setup. Each label is optional, and a missing one does not stop
// the others from being filled.
void PurchaseButton::SetValues()
{
    if (_iapProduct == nullptr)
    {
        return;
    }
    if (!_isCoveredByDiscount)
    {
        if (Platform::UI::Label* text = _mainPriceText.Get())
        {
            text->SetText(_iapProduct->MainLocalizedPrice());
        }
        return;
    }
    if (Platform::UI::Label* text = _discountPriceText.Get())
    {
        text->SetText(_iapProduct->DiscountLocalizedPrice());
    }
    if (Platform::UI::Label* before = _discountPriceBeforeText.Get())
    {
        const std::string price = _iapProduct->MainLocalizedPrice();
        // The line through the price comes from the label's tags, so with the flag off the price
        // is written plain.
        before->SetText(
            _useStrikethroughColor ? "<s color=#" + HexRgb(_strikethroughColor) + ">" + price + "</s>" : price);
    }
    const SpecialDiscountSkinLocator* locator = SpecialDiscountSkinLocator::Find();
    const SpecialDiscountsSkin* skin = locator != nullptr ? locator->CurrentSpecialDiscountSkin() : nullptr;
    if (Platform::UI::LocalizedText* off = _discountPriceOffLabelText.Get())
    {
        // The skin chooses the rounding step; without a locator or a skin it is `kDefaultRound`.
        // The parameter is the bare number: a ratio of 0.33 passes "35" at a step of 5.
        off->SetParameter(
            "OFF",
            std::to_string(
                GetRoundedPercent(_iapProduct->GetDiscountRatio(), skin != nullptr ? skin->Round() : kDefaultRound)));
    }
    if (Platform::UI::Image* label = _discountPriceOffLabel.Get();
        label != nullptr && skin != nullptr && !skin->OffLabel().empty())
    {
        label->SetSprite(skin->OffLabel());
    }
}

// Wraps both callbacks in a check of the seller's life token. The token is held weakly, so a
// pending purchase does not prolong the seller's life.
void PurchaseButton::SetupFor(
    const Platform::Object& seller, Services::Purchases::InAppPurchaseProduct* product, std::function<void(bool)> onEnd,
    GetDeferredPurchaseEventHandler getDeferred, bool forceDiscount)
{
    std::weak_ptr<const void> life = seller.LifeToken();
    GetDeferredPurchaseEventHandler guardedDeferred;
    // Without a handler the wrapper stays empty too. Wrapping an empty function would hide that
    // from the view and throw when called.
    if (getDeferred)
    {
        guardedDeferred = [life, getDeferred = std::move(getDeferred)](Services::Purchases::InAppPurchaseProduct& sold)
            -> std::optional<Services::Purchases::DeferredPurchase> {
            return life.expired() ? std::nullopt : getDeferred(sold);
        };
    }
    Setup(
        InAppPurchaseView::Find(),
        product,
        [life, onEnd = std::move(onEnd)](bool success) {
            if (!life.expired() && onEnd)
            {
                onEnd(success);
            }
        },
        std::move(guardedDeferred),
        forceDiscount);
}

void PurchaseButton::Purchase()
{
    InAppPurchaseView* view = _inAppPurchasesView.Get();
    // The seller still hears `false`, so it is not left waiting for an outcome.
    if (view == nullptr || _iapProduct == nullptr)
    {
        Framework::Log::Error("PurchaseButton", "{0} cannot buy: it was never set up", GetGameObject().Name());
        if (_purchaseEndCallback)
        {
            _purchaseEndCallback(false);
        }
        return;
    }
    const auto& item = _isCoveredByDiscount ? _iapProduct->DiscountProductData() : _iapProduct->MainProductData();
    // The store may answer after this button is gone, so the callback tests the token before it
    // touches `this`.
    std::weak_ptr<const void> life = LifeToken();
    view->Purchase(
        item,
        [this, life](bool success) {
            if (!life.expired() && _purchaseEndCallback)
            {
                // A copy: the seller may set the button up again from its callback.
                auto onEnd = _purchaseEndCallback;
                onEnd(success);
            }
        },
        _getDeferredPurchaseCallback);
}

void PurchaseButton::SetEnabled(bool enabled)
{
    _enabled = enabled;
    ApplyInteractable();
}

// Recomputes from both inputs, so either may change first. Without a view, only the button's own
// flag counts.
void PurchaseButton::ApplyInteractable()
{
    if (Platform::UI::Button* button = _button.Get())
    {
        const InAppPurchaseView* view = _inAppPurchasesView.Get();
        button->SetInteractable(_enabled && (view == nullptr || !view->IsPurchasing()));
    }
}

// Both handlers capture `this`, so they must not outlive the component.
void PurchaseButton::OnDestroy()
{
    _connect.Reset();
    _purchasing.Reset();
}

void PurchaseButton::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _button.Read(fields, "_button");
    _mainPricePanel.Read(fields, "_mainPricePanel");
    _mainPriceText.Read(fields, "_mainPriceText");
    _discountPricePanel.Read(fields, "_discountPricePanel");
    _discountPriceText.Read(fields, "_discountPriceText");
    _discountPriceBeforeText.Read(fields, "_discountPriceBeforeText");
    fields.Read("_useStrikethroughColor", _useStrikethroughColor);
    Platform::UI::ReadColor(fields, "_strikethroughColor", _strikethroughColor);
    _discountPriceOffLabel.Read(fields, "_discountPriceOffLabel");
    _discountPriceOffLabelText.Read(fields, "_discountPriceOffLabelText");
}

} // namespace Screens::Shop
