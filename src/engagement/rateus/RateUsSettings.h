#pragma once

#include "framework/blocks/ICondition.h"
#include "framework/persistence/PersistenceSettings.h"

#include <memory>
#include <string>

namespace Engagement::RateUs {

/// When the game may ask for a store rating. Fields (besides the persistence ones):
/// "_androidRateUsUrl" (the store page opened when the in-app review fails), "_iOsRateUsUrl",
/// "_showCondition" (what must happen in a session before the prompt), "_maxDisplays" (0 or less:
/// no cap), "_sessionsWithoutPopupNeeded".
class RateUsSettings final : public Framework::PersistenceSettings
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    const std::string& AndroidRateUsUrl() const { return _androidRateUsUrl; }

    const std::string& IosRateUsUrl() const { return _iOsRateUsUrl; }

    Framework::ICondition* ShowCondition() const { return _showCondition.get(); }

    int MaxDisplays() const { return _maxDisplays; }

    int SessionsWithoutPopupNeeded() const { return _sessionsWithoutPopupNeeded; }

    void SetAndroidRateUsUrl(std::string url) { _androidRateUsUrl = std::move(url); }

    void SetShowCondition(std::unique_ptr<Framework::ICondition> condition) { _showCondition = std::move(condition); }

    void SetMaxDisplays(int value) { _maxDisplays = value; }

    void SetSessionsWithoutPopupNeeded(int value) { _sessionsWithoutPopupNeeded = value; }

private:
    std::string _androidRateUsUrl;
    std::string _iOsRateUsUrl;
    std::unique_ptr<Framework::ICondition> _showCondition;
    int _maxDisplays = 0;
    int _sessionsWithoutPopupNeeded = 0;
};

} // namespace Engagement::RateUs
