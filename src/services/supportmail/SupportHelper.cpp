/*
 * Builds a feedback mail as a "mailto:" address and asks the application to open it. EmailUs takes
 * the device facts from the running engine, EmailUrl joins address, subject and body, and
 * EmailBody writes the facts as HTML. Subject and body pass through EscapeURL, which corrects the
 * output of FormEscape for use in a mail address.
 */
#include "services/supportmail/SupportHelper.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"

namespace Services::SupportMail {

namespace {
constexpr std::string_view kLogClass = "SupportHelper";

/// Form encoding: letters, digits and "-_.*" stay, a blank becomes "+", every other byte "%XX".
std::string FormEscape(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // In the worst case each byte becomes three characters, so the string does not have to grow
    // inside the loop.
    out.reserve(text.size() * 3);
    for (char c : text)
    {
        // A plain char may be negative for bytes above 0x7F, which would break the table index
        // below. As unsigned, 0xC3 splits into 12 and 3 and gives "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '-'
            || byte == '_' || byte == '.' || byte == '*')
        {
            out.push_back(c);
        }
        else if (byte == ' ')
        {
            out.push_back('+');
        }
        else
        {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0f]);
        }
    }
    return out;
}
} // namespace

std::string SupportHelper::EscapeURL(std::string_view text)
{
    std::string escaped = FormEscape(text);
    std::string out;
    out.reserve(escaped.size());
    for (char c : escaped)
    {
        // A plus sign in the text is already "%2B" by now, so each "+" here stands for a blank:
        // "a+b c" becomes "a%2Bb+c" and then "a%2Bb%20c". Mail programs do not read "+" as a
        // blank.
        if (c == '+')
        {
            out += "%20";
        }
        else
        {
            out.push_back(c);
        }
    }
    return out;
}

std::string SupportHelper::EmailBody(const Platform::DeviceInfo& device)
{
    std::string body;
    body += "<br><i>Please, give us your feedback here!</i><br><br>";
    body += "<br>--------------------------";
    body += "<br>System info (please, do not modify this!):";
    body += "<br><b>Model:</b> " + device.model;
    body += "<br><b>OS:</b> " + device.operatingSystem;
    body += "<br><b>Processor:</b> " + device.processor;
    body += "<br><b>Version:</b> " + device.appVersion;
    body += "<br>--------------------------<br>";
    return body;
}

std::string SupportHelper::EmailUrl(const Platform::DeviceInfo& device)
{
    // The address itself stays unescaped, since FormEscape would turn its "@" into "%40".
    return "mailto:" + std::string(kSupportAddress) + "?subject=" + EscapeURL(kSubject)
        + "&body=" + EscapeURL(EmailBody(device));
}

bool SupportHelper::EmailUs()
{
    auto& application = Platform::Engine::Current().GetApplication();
    const std::string url = EmailUrl(application.Device());
    // Only a mail address goes out through this call, whatever the device facts hold.
    if (url.rfind("mailto:", 0) != 0)
    {
        Framework::Log::Warn(kLogClass, "Not a mail address; nothing is opened");
        return false;
    }
    Framework::Log::Notice(kLogClass, "Opening the feedback mail");
    return application.OpenUrl(url);
}

} // namespace Services::SupportMail
