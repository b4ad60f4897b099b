#pragma once

#include "framework/modules/Module.h"
#include "platform/scene/DataAsset.h"
#include "platform/time/Scheduler.h"
#include "services/adverts/IAdsProvider.h"

namespace Services::Adverts {

/// Settings of the adverts module. Field: "_provider" (the provider asset: a
/// `MediationAdsProvider`, or in test builds a `DummyAdsProvider`).
class AdsSettings final : public Platform::DataAsset
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    /// Null when the asset names none (a configuration fault, logged by the module).
    IAdsProvider* Provider() const { return _provider; }

    void SetProvider(IAdsProvider* provider) { _provider = provider; }

private:
    IAdsProvider* _provider = nullptr;
};

/// The game's one entry to rewarded and interstitial adverts. Set-up sets the provider up;
/// initialisation starts it and ends once the active kinds have an advert ready, after at most 30
/// seconds; the load chain goes on meanwhile. No change of scene stops it. Field: "_settings" (an `AdsSettings`
/// asset). Main thread only.
class AdsModule final : public Framework::Module
{
public:
    static constexpr double kMaxInitWait = 30.0;

    void Deserialize(const Platform::FieldReader& fields) override;

    bool StartsAlongsideEarlierModules() const override { return true; }

    /// Loading does not wait for the first adverts: they arrive while the player is already in
    /// the tower, and a slow or missing network must not hold the loading screen.
    bool FinishesStartInBackground() const override { return true; }

    void SetSettings(AdsSettings* settings) { _settings = settings; }

    /// The provider; a do-nothing one when the settings name none.
    IAdsProvider& Controller() const;

    Framework::ICondition* InitCondition() const override { return nullptr; }

    Framework::EModuleUnloadMode UnloadModeWhenModuleExists() const override
    {
        return Framework::EModuleUnloadMode::None;
    }

    Framework::EModuleUnloadMode UnloadModeWhenModuleNotExists() const override
    {
        return Framework::EModuleUnloadMode::None;
    }

    void Stop() override;

protected:
    void RunSetup(Framework::Callback callback) override;
    void RunInit(Framework::Callback callback) override;

private:
    /// Whether the active kinds have an advert ready.
    bool Ready() const;

    AdsSettings* _settings = nullptr;
    Platform::ScheduleHandle _initWait;
};

} // namespace Services::Adverts
