/*
 * Carries a badge reward from its config record to the owned badge. The record resolves a module
 * binding and builds the reward, the reward hands out a controller, and taking it asks the badges'
 * controller to own the badge. The badge is held as a key until then, so a reward can exist before
 * its module does.
 */
#include "engagement/badges/BadgeReward.h"

#include "engagement/badges/Badge.h"
#include "engagement/badges/BadgesController.h"
#include "engagement/badges/BadgesModule.h"
#include "engagement/badges/BadgesSettings.h"
#include "framework/config/RecordReader.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

namespace Engagement::Badges {

namespace {
constexpr std::string_view kLogClass = "BadgeReward";
}

BadgeReward::BadgeReward(std::shared_ptr<BadgesModuleBinding> module, std::string badgeKey, int value)
    : _module(std::move(module))
    , _badgeKey(std::move(badgeKey))
    , _value(value)
{ }

// Looked up afresh on each call and not cached, so the same reward starts to find its badge once
// the module is there.
Badge* BadgeReward::GetBadge() const
{
    BadgesModule* module = GetBadgesModule();
    return module != nullptr ? module->Settings().GetBadgeByKey(_badgeKey) : nullptr;
}

std::unique_ptr<Framework::IRewardController> BadgeReward::GetController()
{
    return std::make_unique<BadgeRewardController>(*this);
}

// Only the two keys go into the record. The state does not, and Get builds each reward with 1.
std::unique_ptr<Framework::IRewardConfig> BadgeReward::GetConfig() const
{
    auto config = std::make_unique<BadgeRewardConfig>();
    config->badgesModule = _module->Key();
    config->badge = _badgeKey;
    return config;
}

// Holds a plain reference, so the reward must outlive its controller.
BadgeRewardController::BadgeRewardController(BadgeReward& reward)
    : _reward(reward)
{ }

void BadgeRewardController::Take()
{
    BadgesModule* module = _reward.GetBadgesModule();
    // A module that is present but not yet set up has no controller, and that case is skipped as
    // well.
    BadgesController* controller = module != nullptr ? module->Controller() : nullptr;
    Badge* badge = _reward.GetBadge();
    if (controller == nullptr || badge == nullptr)
    {
        Framework::Log::Warn(
            kLogClass, "the badge {0} cannot be owned yet (its module is not there)", _reward.BadgeKey());
        return;
    }
    controller->OwnBadge(*badge, _reward.Value());
}

void BadgeRewardController::Take(float)
{
    Take();
}

bool BadgeRewardConfig::Read(const Platform::FieldReader& data)
{
    Framework::RecordReader fields(data);
    fields("badgesModule", badgesModule)("badge", badge);
    return fields.Ok();
}

void BadgeRewardConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("badgesModule", badgesModule);
    data.Write("badge", badge);
}

std::unique_ptr<Framework::IReward> BadgeRewardConfig::Get() const
{
    return std::make_unique<BadgeReward>(BadgesModuleBinding::Resolve(badgesModule), badge, 1);
}

} // namespace Engagement::Badges
