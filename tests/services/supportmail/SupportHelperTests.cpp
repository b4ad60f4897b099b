/*
 * Checks how feedback mails are put together: EscapeURL alone first, then EmailBody and the mailto
 * address that EmailUrl builds from the same device facts. The expected address reuses EscapeURL,
 * so the second test leans on the first.
 */
#include "platform/core/Application.h"
#include "services/supportmail/SupportHelper.h"

#include <gtest/gtest.h>

using Services::SupportMail::SupportHelper;

TEST(SupportHelper, EscapesBlanksAsPercentTwentyAndKeepsAWrittenPlusEscaped)
{
    EXPECT_EQ(SupportHelper::EscapeURL("[TIDEMOOR] Feedback"), "%5BTIDEMOOR%5D%20Feedback");
    EXPECT_EQ(SupportHelper::EscapeURL("a+b c&d=e"), "a%2Bb%20c%26d%3De");
    // One accented letter is two bytes in UTF-8, and each byte gets its own escape.
    EXPECT_EQ(SupportHelper::EscapeURL("caf\xc3\xa9"), "caf%C3%A9");
}

TEST(SupportHelper, TheMailCarriesTheDeviceFactsInOrderUnderTheSubject)
{
    Platform::DeviceInfo device{"Pixel", "Linux 6.1", "Ryzen 7", "0.1.0"};
    const std::string body = SupportHelper::EmailBody(device);
    EXPECT_EQ(
        body,
        "<br><i>Please, give us your feedback here!</i><br><br><br>--------------------------"
        "<br>System info (please, do not modify this!):<br><b>Model:</b> Pixel<br><b>OS:</b> Linux 6.1"
        "<br><b>Processor:</b> Ryzen 7<br><b>Version:</b> 0.1.0<br>--------------------------<br>");
    const std::string url = SupportHelper::EmailUrl(device);
    EXPECT_EQ(
        url,
        "mailto:" + std::string(SupportHelper::kSupportAddress)
            + "?subject=%5BTIDEMOOR%5D%20Feedback&body=" + SupportHelper::EscapeURL(body));
    // Device facts cannot add parts to the address.
    Platform::DeviceInfo hostile{"x&cc=evil@example.com", "?", "#", "\n"};
    // The ampersand in the model and the line feed in the version would show up raw here if the
    // facts skipped the escaping.
    const std::string hostileUrl = SupportHelper::EmailUrl(hostile);
    EXPECT_EQ(hostileUrl.find("&cc="), std::string::npos);
    EXPECT_EQ(hostileUrl.find('\n'), std::string::npos);
}
