/*
 * Keeps the application's state and tells listeners when it changes. Device facts are gathered
 * once, at construction. Relaunch and Fail record why the application ends and then go through
 * Quit, which raises its event a single time.
 */
#include "platform/core/Application.h"

#include "platform/core/CrashReporter.h"
#include "platform/core/LogSink.h"

#include <fstream>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

// The program must declare this itself; it gives the spawned opener the same environment.
extern char** environ;

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "Application";

std::string ReadCpuModel()
{
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
    {
        if (line.rfind("model name", 0) == 0)
        {
            auto colon = line.find(':');
            // The value follows the colon and one space, hence the 2. A position equal to the
            // length is still valid for substr and gives an empty text.
            if (colon != std::string::npos && colon + 2 <= line.size())
            {
                return line.substr(colon + 2);
            }
        }
    }
    return "unknown";
}
} // namespace

Application::Application()
{
    utsname name{};
    if (uname(&name) == 0)
    {
        _device.model = std::string(name.nodename) + " (" + name.machine + ")";
        _device.operatingSystem = std::string(name.sysname) + " " + name.release;
    }
    _device.processor = ReadCpuModel();
    _device.appVersion = "0.1.0";
}

void Application::NotifyPause(bool paused)
{
    _paused = paused;
    _onPause.Raise(paused);
}

void Application::NotifyLowMemory()
{
    _onLowMemory.Raise();
}

void Application::NotifyDeepLink(const std::string& url)
{
    _onDeepLink.Raise(url);
}

void Application::Quit()
{
    // The flag is set before the event, so a listener that calls Quit again returns here.
    if (_quitting)
    {
        return;
    }
    _quitting = true;
    _onQuit.Raise();
}

void Application::Relaunch()
{
    LogLine(ELogLevel::Notice, kLogClass, "Relaunching");
    // Set before Quit, so it is already in place when the quit event is raised.
    _relaunchRequested = true;
    Quit();
}

void Application::Fail(const std::string& reason)
{
    LogLine(ELogLevel::Error, kLogClass, "Cannot go on: " + reason);
    _exitCode = 1;
    Quit();
}

bool Application::OpenUrl(const std::string& url) const
{
    // Prefixes are matched by exact case, and the check also comes before an installed opener.
    const bool allowed = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
    if (!allowed)
    {
        LogLine(ELogLevel::Warning, kLogClass, "Refusing to open an address that is not a web or mail address");
        return false;
    }
    if (_urlOpener)
    {
        return _urlOpener(url);
    }
    std::string opener = "xdg-open";
    std::string argument = url;
    // The address is passed as one argument with no shell between, so its characters are not
    // interpreted as commands.
    char* argv[] = {opener.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
    {
        LogLine(ELogLevel::Warning, kLogClass, "Could not start xdg-open to open " + url);
        return false;
    }
    // Reap it in the background: xdg-open returns at once after handing over.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    LogLine(ELogLevel::Notice, kLogClass, "Opened " + url);
    return true;
}

void Application::SetCrashMetadata(const std::string& key, const std::string& value)
{
    // A repeated key replaces its value, and the reporter gets the whole map each time.
    _crashMetadata[key] = value;
    CrashReporter::SetMetadata(_crashMetadata);
}

} // namespace Platform
