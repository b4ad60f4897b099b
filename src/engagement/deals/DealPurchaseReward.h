#pragma once

#include "framework/blocks/IReward.h"
#include "framework/config/ConfigRecord.h"
#include "framework/modules/ModuleBinding.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engagement::Deals {

class DealsModule;

using DealsModuleBinding = Framework::ModuleBinding<DealsModule>;

/// What a deal's store product grants, also when its payment arrives later (a pending purchase
/// granted at start, before the deals run): the deal's own reward, counted towards the deal's
/// purchase limit as a purchase through the deal is.
class DealPurchaseReward final : public Framework::IReward
{
public:
    DealPurchaseReward(std::shared_ptr<DealsModuleBinding> module, std::string dealKey);

    /// Null until the module has arrived, or when there is none.
    DealsModule* GetDealsModule() const { return _module->Module(); }

    const std::string& DealKey() const { return _dealKey; }

    /// Null (logged) while the deals are not set up, or when they have no such deal or it has no
    /// reward, so that a pending payment stays pending instead of being confirmed for nothing.
    std::unique_ptr<Framework::IRewardController> GetController() override;
    std::unique_ptr<Framework::IRewardConfig> GetConfig() const override;

private:
    std::shared_ptr<DealsModuleBinding> _module;
    std::string _dealKey;
};

/// Buys the deal once; it cannot be multiplied.
class DealPurchaseRewardController final : public Framework::IRewardController
{
public:
    explicit DealPurchaseRewardController(DealPurchaseReward& reward);

    bool CanBeMultiplied() const override { return false; }

    /// Grants the deal's reward and counts the purchase (on disk when this returns); nothing the
    /// second time, or when the deals are gone (logged).
    void Take() override;
    /// The multiplier is ignored.
    void Take(float multiplier) override;

private:
    DealPurchaseReward& _reward;
    std::unique_ptr<Framework::IRewardController> _granted;
    bool _taken = false;
};

/// {"dealsModule": module key, "deal": deal key}.
class DealPurchaseRewardConfig final : public Framework::IRewardConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.Tidemoor.DealPurchaseRewardConfig";

    std::string dealsModule;
    std::string deal;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IReward> Get() const override;
};

} // namespace Engagement::Deals
