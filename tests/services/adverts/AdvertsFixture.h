/*
 * Subscribes to four advert events while the fixture is constructed and stores what they deliver
 * in plain members for a test to read. The events are static on IAdsProvider, so the members
 * gather callbacks from whichever provider raises them.
 */
#pragma once

#include "framework/modules/ModulesManager.h"
#include "services/ServicesFixture.h"
#include "services/adverts/IAdsProvider.h"

#include <vector>

namespace Testing {

/// Records the four advert callbacks.
class AdvertsFixture : public ServicesFixture
{
protected:
    AdvertsFixture()
    {
        using Services::Adverts::IAdsProvider;
        _subscriptions.push_back(IAdsProvider::OnImpression().Subscribe(
            [this](const Services::Adverts::ImpressionData& data) { impressions.push_back(data); }));
        _subscriptions.push_back(IAdsProvider::OnInterstitialAdClose().Subscribe([this]() { interstitialCloses++; }));
        _subscriptions.push_back(IAdsProvider::OnRewardedAdShow().Subscribe([this]() { rewardedShows++; }));
        _subscriptions.push_back(
            IAdsProvider::OnRewardedAdClose().Subscribe([this](bool rewarded) { rewardedCloses.push_back(rewarded); }));
    }

    std::vector<Services::Adverts::ImpressionData> impressions;
    int interstitialCloses = 0;
    int rewardedShows = 0;
    std::vector<bool> rewardedCloses;

private:
    // Members are destroyed in reverse order, so the subscriptions go before the vectors and
    // counters their callbacks write to.
    std::vector<Platform::Subscription> _subscriptions;
};

} // namespace Testing
