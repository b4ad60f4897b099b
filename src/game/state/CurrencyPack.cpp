/*
 * Holds what a pack gives and which product sells it, filled from asset fields, from code or from
 * a remote record. The remote path copies plain values at once and then starts two independent
 * loads, one for the currency and one for the product. Until these finish, the pack keeps its
 * earlier references, so a reader may see a new amount beside an old currency.
 */
#include "game/state/CurrencyPack.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/log/Log.h"
#include "game/state/ShopConfig.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

namespace Game {

namespace {
constexpr std::string_view kLogClass = "CurrencyPack";
}

void CurrencyPack::Set(Economy::CurrencyController* currency, int rewardValue, Platform::DataAsset* product)
{
    _currency = currency;
    _rewardValue = rewardValue;
    _iapProduct = product;
}

void CurrencyPack::SetIcon(Framework::Image& image) const
{
    Framework::AssetsHelper::SetSprite(ViewKey(), image);
}

void CurrencyPack::FromConfig(const CurrencyPackConfig& config)
{
    _isFree = config.isFree;
    _rewardValue = config.rewardValue;
    _tag = static_cast<ETag>(config.tag);
    // Without an engine there is nothing to load from; the flag, amount and tag are already taken
    // and the references stay.
    if (!Platform::Engine::HasCurrent())
    {
        return;
    }
    auto& resources = Platform::Engine::Current().GetResources();
    const std::string economyKey =
        config.economyModule.empty() ? std::string(kDefaultEconomyModule) : config.economyModule;
    // The loads may finish after the pack is gone, so the callbacks hold this reference and look
    // the pack up again instead of capturing a raw pointer.
    Platform::Ref<CurrencyPack> self = this;
    resources.LoadAsync(economyKey)
        ->Then([self, economyKey, currencyKey = config.currency](Platform::DataAsset* asset) {
            CurrencyPack* pack = self.Get();
            if (pack == nullptr)
            {
                return;
            }
            auto* economy = dynamic_cast<Economy::EconomyModule*>(asset);
            // An asset that is missing or of another type gives null, as does an unknown key. The
            // result replaces the earlier currency even then, so a failed lookup leaves the pack
            // without one.
            pack->_currency = economy != nullptr ? economy->GetCurrency(currencyKey) : nullptr;
            if (pack->_currency.Get() == nullptr)
            {
                Framework::Log::Error(kLogClass, "{0}: no currency {1} in {2}", pack->Key(), currencyKey, economyKey);
            }
        });
    const std::string purchasesKey =
        config.inAppPurchasesModule.empty() ? std::string(kDefaultInAppPurchasesModule) : config.inAppPurchasesModule;
    resources.LoadAsync(purchasesKey)->Then([self, productKey = config.productKey](Platform::DataAsset* module) {
        CurrencyPack* pack = self.Get();
        if (pack == nullptr)
        {
            return;
        }
        // The module is just a gate: its contents are not read, but if it is missing the product
        // is cleared and its key is not looked up.
        if (module == nullptr)
        {
            pack->_iapProduct = nullptr;
            return;
        }
        // The catalogue's products are assets named by their keys.
        Platform::Engine::Current()
            .GetResources()
            .LoadAsync(productKey)
            ->Then([self, productKey](Platform::DataAsset* product) {
                // A second wait has passed since the outer check, so the pack has to be looked up
                // once more.
                if (CurrencyPack* same = self.Get())
                {
                    // Assigned before the null test, so an unknown key clears the product as well
                    // as logging a warning.
                    same->_iapProduct = product;
                    if (product == nullptr)
                    {
                        Framework::Log::Warn(
                            "InAppPurchasesSettings", "Does not exist a product with key " + productKey);
                    }
                }
            });
    });
}

void CurrencyPack::Deserialize(const Platform::FieldReader& fields)
{
    Platform::DataAsset::Deserialize(fields);
    fields.Read("_overrideViewKey", _overrideViewKey);
    fields.Read("_viewKey", _viewKey);
    fields.Read("_isFree", _isFree);
    Platform::DataAsset* product = nullptr;
    // The reference changes only when the field is present and its asset can be read.
    if (fields.Has("_iapProduct") && fields.ReadAsset("_iapProduct", product))
    {
        _iapProduct = product;
    }
    Economy::CurrencyController* currency = nullptr;
    if (fields.Has("_currency") && fields.ReadAsset("_currency", currency))
    {
        _currency = currency;
    }
    fields.Read("_rewardValue", _rewardValue);
    int tag = 0;
    // A number outside 0 to 2 has no tag value; 3, for example, leaves the current tag.
    if (fields.Read("_tag", tag) && tag >= 0 && tag <= 2)
    {
        _tag = static_cast<ETag>(tag);
    }
}

} // namespace Game
