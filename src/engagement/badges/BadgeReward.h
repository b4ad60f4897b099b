#pragma once

#include "framework/blocks/IReward.h"
#include "framework/modules/ModuleBinding.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engagement::Badges {

class Badge;
class BadgesModule;

using BadgesModuleBinding = Framework::ModuleBinding<BadgesModule>;

/// A reward that owns a badge (a missions set's reward, a special event's entry reward).
class BadgeReward final : public Framework::IReward
{
public:
    /// `badgeKey` is looked up once the module is there.
    BadgeReward(std::shared_ptr<BadgesModuleBinding> module, std::string badgeKey, int value = 1);

    BadgesModule* GetBadgesModule() const { return _module->Module(); }

    /// Null until the module has arrived, or when it holds no badge of that key.
    Badge* GetBadge() const;

    const std::string& BadgeKey() const { return _badgeKey; }

    int Value() const { return _value; }

    std::unique_ptr<Framework::IRewardController> GetController() override;
    std::unique_ptr<Framework::IRewardConfig> GetConfig() const override;

private:
    std::shared_ptr<BadgesModuleBinding> _module;
    std::string _badgeKey;
    int _value;
};

/// Owns the reward's badge; a badge reward cannot be multiplied.
class BadgeRewardController final : public Framework::IRewardController
{
public:
    explicit BadgeRewardController(BadgeReward& reward);

    const BadgeReward& Reward() const { return _reward; }

    bool CanBeMultiplied() const override { return false; }

    /// Owns the badge once; skipped (logged) while the module or the badge is missing.
    void Take() override;
    void Take(float multiplier) override;

private:
    BadgeReward& _reward;
};

/// {"badgesModule": module key, "badge": badge key}.
class BadgeRewardConfig final : public Framework::IRewardConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.Badges.BadgeRewardConfig";

    std::string badgesModule;
    std::string badge;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IReward> Get() const override;
};

} // namespace Engagement::Badges
