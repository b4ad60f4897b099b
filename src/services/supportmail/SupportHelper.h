#pragma once

#include <string>
#include <string_view>

namespace Platform {
struct DeviceInfo;
}

namespace Services::SupportMail {

/// Opens the player's mail program with a feedback mail to the support team that carries the
/// device's facts. Main thread only.
class SupportHelper final
{
public:
    SupportHelper() = delete;

    static constexpr std::string_view kSupportAddress = "support@tidemoor.game";
    static constexpr std::string_view kSubject = "[TIDEMOOR] Feedback";

    /// Opens the feedback mail; false when no mail program could be started.
    static bool EmailUs();

    /// The "mailto:" address of the feedback mail for a device.
    static std::string EmailUrl(const Platform::DeviceInfo& device);
    /// The mail's body (HTML) for a device.
    static std::string EmailBody(const Platform::DeviceInfo& device);

    /// Form-escapes the text for an address, with every blank as "%20", never "+".
    static std::string EscapeURL(std::string_view text);
};

} // namespace Services::SupportMail
