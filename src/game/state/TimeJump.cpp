/*
 * Keeps a time jump's length, price and look, filled from its asset and later, if asked, from a
 * remote record. Both sources pass their price through BuildPrice, which lets only a currency
 * price in, so the rest of the class can rely on that type. Display text and sprite names are
 * worked out on each call from the current fields.
 */
#include "game/state/TimeJump.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyPrice.h"
#include "economy/currencies/TermsTable.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/config/ConfigRecord.h"
#include "framework/log/Log.h"
#include "game/state/ShopConfig.h"
#include "platform/io/FieldReader.h"

namespace Game {

namespace {
/// The price of a record when it is a currency price; none otherwise.
std::unique_ptr<Economy::CurrencyPrice> BuildPrice(const Framework::PriceConfig& record, std::string_view key)
{
    // A record without a type simply means no price and is not warned about, unlike a price of
    // another kind.
    if (!record.type || record.type->empty())
    {
        return nullptr;
    }
    std::unique_ptr<Framework::IPrice> price = record.Get(key);
    auto* currencyPrice = dynamic_cast<Economy::CurrencyPrice*>(price.get());
    if (currencyPrice == nullptr)
    {
        Framework::Log::Warn("TimeJump", "{0}: only a currency price can pay a time jump", std::string(key));
        return nullptr;
    }
    // Ownership passes to the pointer returned below. Without the release, both unique_ptrs would
    // delete the same object. It comes after the cast is tested, so a rejected price is still
    // freed by its first owner.
    price.release();
    return std::unique_ptr<Economy::CurrencyPrice>(currencyPrice);
}
} // namespace

TimeJump::TimeJump() = default;

TimeJump::~TimeJump() = default;

void TimeJump::Set(int time, std::unique_ptr<Economy::CurrencyPrice> price)
{
    _time = time;
    _price = std::move(price);
}

std::string TimeJump::NameTerm() const
{
    return "TimeJump_" + Key() + "_Name";
}

std::string TimeJump::Name() const
{
    return Economy::TermsTable::Translate(NameTerm());
}

std::string TimeJump::PriceString() const
{
    // Each link may be null and ends the chain; a non-null model therefore implies a non-null
    // _price in the return.
    const Economy::CurrencyController* currency = _price ? _price->Currency() : nullptr;
    const Economy::CurrencyModel* model = currency != nullptr ? currency->Model() : nullptr;
    return model != nullptr ? model->FormatCurrency(_price->Ammount(), false) : std::string();
}

void TimeJump::SetPicture(Framework::Image& image) const
{
    // With the override on and a view key of "Night" this asks for "NightTimeJumpPicture";
    // otherwise the view key plays no part.
    Framework::AssetsHelper::SetSprite(_overrideViewKey ? ViewKey() + "TimeJumpPicture" : kSharedSprite, image);
}

void TimeJump::SetIcon(Framework::Image& image) const
{
    Framework::AssetsHelper::SetSprite(_overrideViewKey ? ViewKey() + "TimeJumpIcon" : kSharedSprite, image);
}

void TimeJump::FromConfig(const TimeJumpConfig& config)
{
    // A remote record without a usable price clears the current one, whereas Deserialize keeps it
    // when "_price" is absent. The view key and silent flag are left alone.
    _price = BuildPrice(config.priceConfig, Key());
    _time = config.time;
    _useMinReward = config.useMinReward;
}

void TimeJump::Deserialize(const Platform::FieldReader& fields)
{
    Platform::DataAsset::Deserialize(fields);
    fields.Read("_overrideViewKey", _overrideViewKey);
    fields.Read("_viewKey", _viewKey);
    fields.Read("_time", _time);
    fields.Read("_useMinReward", _useMinReward);
    fields.Read("_silent", _silent);
    if (fields.Has("_price"))
    {
        _price = BuildPrice(Framework::PriceConfig::Read(fields.Child("_price")), Key());
    }
}

} // namespace Game
