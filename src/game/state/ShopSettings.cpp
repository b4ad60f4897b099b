/*
 * Holds the shop's three lists and lets remote text override their entries. Setup fetches the
 * text, FromJson checks and parses it into a ShopConfig, and FromConfig hands each record to the
 * entry at the same position. Parsing and reading finish before the first entry is touched, so
 * text that fails there changes nothing. The lists must be filled beforehand by Deserialize or
 * Set, since the override never adds or removes entries.
 */
#include "game/state/ShopSettings.h"

#include "framework/log/Log.h"
#include "framework/modules/Module.h"
#include "framework/remote/RemoteConfig.h"
#include "game/state/CurrencyPack.h"
#include "game/state/ShopConfig.h"
#include "game/state/TimeJump.h"
#include "platform/io/FieldReader.h"

namespace Game {

namespace {
constexpr std::string_view kLogClass = "ShopSettings";
}

// The lists hold plain pointers and do not own the assets, which must outlive their use here. No
// entry may be null: the override and the key searches dereference entries without a test.
void ShopSettings::Set(
    std::vector<TimeJump*> timeJumps, std::vector<CurrencyPack*> hardCurrencyPacks,
    std::vector<CurrencyPack*> spinWheelTicketsPacks)
{
    _timeJumps = std::move(timeJumps);
    _hardCurrencyPacks = std::move(hardCurrencyPacks);
    _spinWheelTicketsPacks = std::move(spinWheelTicketsPacks);
}

void ShopSettings::SetRemoteConfig(bool use, Framework::RemoteConfig* remoteConfig)
{
    _useRemoteConfig = use;
    _remoteConfig = remoteConfig;
}

void ShopSettings::Setup(const Framework::Module& context)
{
    if (!_useRemoteConfig)
    {
        return;
    }
    const Framework::RemoteConfig* remote = _remoteConfig.Get();
    if (remote == nullptr)
    {
        Framework::Log::Warn(kLogClass, "{0}: remote configuration is on but no downloader is set", Key());
        return;
    }
    // The name comes from the module's key, not this asset's: a module keyed "Shop" asks for
    // "ShopSettings".
    FromJson(remote->GetStringValue(context.Key() + "Settings"));
}

void ShopSettings::FromJson(std::string_view configJson)
{
    if (configJson.empty())
    {
        return;
    }
    // Checked before parsing, so oversized text never reaches the parser; a text of exactly the
    // limit is accepted.
    if (configJson.size() > Framework::RemoteConfig::kMaxSettingsText)
    {
        Framework::Log::Error(kLogClass, "{0}: the remote shop is too long; the catalogue is kept", Key());
        return;
    }
    std::string error;
    auto document = Platform::JsonDocument::Parse(configJson, error);
    if (!document)
    {
        Framework::Log::Error(kLogClass, "{0}: the remote shop is not JSON ({1}); the catalogue is kept", Key(), error);
        return;
    }
    // Read into a local record because a failed read may have filled some lists already; those are
    // dropped with it.
    ShopConfig config;
    if (!config.Read(document->Root(Key() + " remote")))
    {
        Framework::Log::Error(kLogClass, "{0}: the remote shop cannot be read; the catalogue is kept", Key());
        return;
    }
    FromConfig(config);
}

void ShopSettings::FromConfig(const ShopConfig& config)
{
    const auto tooShort = [this](std::string_view list, size_t remote, size_t own) {
        Framework::Log::Error(
            kLogClass,
            "{0}: the remote {1} list has {2} entries for {3}; the override stops there",
            Key(),
            std::string(list),
            remote,
            own);
    };
    // The loop runs over the catalogue's own entries. With three jumps here and two remote
    // records, jumps 0 and 1 are updated, then i = 2 logs "2 entries for 3" and returns, leaving
    // both pack lists as they were. A list missing from the remote text has size 0, so it stops
    // the override at once unless the catalogue's own list is empty too.
    for (size_t i = 0; i < _timeJumps.size(); i++)
    {
        if (i >= config.timeJumps.size())
        {
            tooShort("timeJumps", config.timeJumps.size(), _timeJumps.size());
            return;
        }
        // Updated in place, so pointers to the jump held elsewhere stay valid and see the new
        // values.
        _timeJumps[i]->FromConfig(config.timeJumps[i]);
    }
    for (size_t i = 0; i < _hardCurrencyPacks.size(); i++)
    {
        if (i >= config.hardCurrencyPacks.size())
        {
            tooShort("hardCurrencyPacks", config.hardCurrencyPacks.size(), _hardCurrencyPacks.size());
            return;
        }
        _hardCurrencyPacks[i]->FromConfig(config.hardCurrencyPacks[i]);
    }
    // Reached only when both earlier lists had a record for each of their entries.
    for (size_t i = 0; i < _spinWheelTicketsPacks.size(); i++)
    {
        if (i >= config.spinWheelTicketsPacks.size())
        {
            tooShort("spinWheelTicketsPacks", config.spinWheelTicketsPacks.size(), _spinWheelTicketsPacks.size());
            return;
        }
        _spinWheelTicketsPacks[i]->FromConfig(config.spinWheelTicketsPacks[i]);
    }
}

TimeJump* ShopSettings::GetTimeJumpByKey(std::string_view key) const
{
    for (TimeJump* jump : _timeJumps)
    {
        if (jump->Key() == key)
        {
            return jump;
        }
    }
    return nullptr;
}

CurrencyPack* ShopSettings::GetCurrencyPackByKey(std::string_view key) const
{
    for (CurrencyPack* pack : _hardCurrencyPacks)
    {
        if (pack->Key() == key)
        {
            return pack;
        }
    }
    return nullptr;
}

void ShopSettings::Deserialize(const Platform::FieldReader& fields)
{
    Platform::DataAsset::Deserialize(fields);
    fields.ReadAssetList("_hardCurrencyPacks", _hardCurrencyPacks);
    fields.ReadAssetList("_spinWheelTicketsPacks", _spinWheelTicketsPacks);
    fields.ReadAssetList("_timeJumps", _timeJumps);
    fields.Read("_useRemoteConfig", _useRemoteConfig);
    Framework::RemoteConfig* remote = nullptr;
    if (fields.Has("_remoteConfig") && fields.ReadAsset("_remoteConfig", remote))
    {
        _remoteConfig = remote;
    }
}

} // namespace Game
