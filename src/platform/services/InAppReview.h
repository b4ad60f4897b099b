#pragma once

#include "platform/services/ServicesSwitches.h"

#include <functional>
#include <memory>

namespace Platform {

/// The ticket that lets the review flow run once.
struct ReviewTicket
{
    int id = 0;
};

/// The store's in-app review on a desktop: logs the request and answers as the "review" switch
/// says (without network the request fails). Error codes: 0 none, 1 the request failed, 2 the
/// flow could not be shown. Answers arrive on a later frame. Main thread only.
class InAppReview final
{
public:
    static constexpr int kNoError = 0;
    static constexpr int kRequestFailed = 1;
    static constexpr int kLaunchFailed = 2;

    explicit InAppReview(const ServicesSwitches& switches);
    ~InAppReview();
    InAppReview(const InAppReview&) = delete;
    InAppReview& operator=(const InAppReview&) = delete;

    /// Asks the store for a review ticket; `answer` gets the error code and the ticket.
    void RequestReviewFlow(std::function<void(int errorCode, ReviewTicket ticket)> answer);
    /// Shows the review flow; `answer` gets the error code.
    void LaunchReviewFlow(ReviewTicket ticket, std::function<void(int errorCode)> answer);

    int ReviewsShown() const { return _reviewsShown; }

    static const char* ErrorName(int errorCode);

private:
    const ServicesSwitches& _switches;
    int _nextTicket = 1;
    int _reviewsShown = 0;
    /// Answers pending when the service goes are dropped.
    std::shared_ptr<bool> _alive;
};

} // namespace Platform
