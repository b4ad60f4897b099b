#pragma once

#include "platform/core/Object.h"
#include "platform/scene/DataAsset.h"

#include <string>
#include <string_view>
#include <vector>

namespace Framework {
class Module;
class RemoteConfig;
} // namespace Framework

namespace Game {

class CurrencyPack;
struct ShopConfig;
class TimeJump;

/// The shop's catalogue. Fields: "_hardCurrencyPacks", "_spinWheelTicketsPacks" (pack asset
/// names, in display order), "_timeJumps" (time jump asset names), "_useRemoteConfig",
/// "_remoteConfig" (the downloader asset).
class ShopSettings : public Platform::DataAsset
{
public:
    const std::vector<CurrencyPack*>& HardCurrencyPacks() const { return _hardCurrencyPacks; }

    const std::vector<CurrencyPack*>& SpinWheelTicketsPacks() const { return _spinWheelTicketsPacks; }

    const std::vector<TimeJump*>& TimeJumps() const { return _timeJumps; }

    /// With remote configuration on, applies the text sent under "<module key>Settings".
    void Setup(const Framework::Module& context);
    /// Nothing for an empty text; text that is not a shop record is logged and changes nothing.
    void FromJson(std::string_view configJson);
    /// Replaces the catalogue's entries by position, time jumps first, then hard-currency packs,
    /// then ticket packs; entries past the catalogue's own are ignored. A remote list shorter than
    /// the catalogue's stops the override there (logged), keeping what was applied before.
    void FromConfig(const ShopConfig& config);

    /// The first time jump of that key; null when none.
    TimeJump* GetTimeJumpByKey(std::string_view key) const;
    /// The first hard-currency pack of that key (ticket packs are not searched); null when none.
    CurrencyPack* GetCurrencyPackByKey(std::string_view key) const;

    void Deserialize(const Platform::FieldReader& fields) override;

    /// For settings made in code (tests).
    void
    Set(std::vector<TimeJump*> timeJumps, std::vector<CurrencyPack*> hardCurrencyPacks,
        std::vector<CurrencyPack*> spinWheelTicketsPacks);
    void SetRemoteConfig(bool use, Framework::RemoteConfig* remoteConfig);

private:
    std::vector<CurrencyPack*> _hardCurrencyPacks;
    std::vector<CurrencyPack*> _spinWheelTicketsPacks;
    std::vector<TimeJump*> _timeJumps;
    bool _useRemoteConfig = false;
    Platform::Ref<Framework::RemoteConfig> _remoteConfig;
};

} // namespace Game
