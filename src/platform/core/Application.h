#pragma once

#include "platform/core/Event.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Platform {

/// Facts about the device the game runs on.
struct DeviceInfo
{
    std::string model;
    std::string operatingSystem;
    std::string processor;
    std::string appVersion;
};

/// A part of the screen in window pixels, from its bottom-left corner.
struct ScreenArea
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

/// The application's notifications (pause, resume, quit, low memory, deep links) and the few
/// things the game asks of the operating system. Main thread only.
class Application final
{
public:
    Application();

    /// Raised with true when the application loses the foreground and false when it returns.
    Sink<bool> OnPauseChanged() { return Sink<bool>(_onPause); }

    /// Raised once when the application starts to quit.
    Sink<> OnQuit() { return Sink<>(_onQuit); }

    Sink<> OnLowMemory() { return Sink<>(_onLowMemory); }

    Sink<std::string> OnDeepLink() { return Sink<std::string>(_onDeepLink); }

    /// Raised by the back-end (or a test) when the platform reports the event.
    void NotifyPause(bool paused);
    void NotifyLowMemory();
    void NotifyDeepLink(const std::string& url);
    /// Starts quitting: raises OnQuit once; the frame loop stops after the current frame.
    void Quit();

    bool IsQuitting() const { return _quitting; }

    /// Quits so that the process starts again afresh (after its save files were replaced).
    void Relaunch();

    bool RelaunchRequested() const { return _relaunchRequested; }

    /// Quits because the game cannot go on (a configuration fault): logs the reason as an error
    /// and makes the process exit with a failure code.
    void Fail(const std::string& reason);

    int ExitCode() const { return _exitCode; }

    bool IsPaused() const { return _paused; }

    /// Opens a web or mail address with the desktop's opener. Only http, https and mailto
    /// addresses are opened; the address is passed as one argument, never through a shell.
    bool OpenUrl(const std::string& url) const;

    /// Hands the addresses that pass the check to `opener` instead of the desktop's opener (tests,
    /// so that a test run starts no mail program); none restores the desktop's.
    void SetUrlOpener(std::function<bool(const std::string&)> opener) { _urlOpener = std::move(opener); }

    const DeviceInfo& Device() const { return _device; }

    /// Replaces the device's facts (tests and pictures, which must not depend on the machine).
    void SetDevice(DeviceInfo device) { _device = std::move(device); }

    /// The link the application was opened with; empty when it was not opened by a link.
    const std::string& LaunchUrl() const { return _launchUrl; }

    void SetLaunchUrl(std::string url) { _launchUrl = std::move(url); }

    /// Metadata for crash reports; written into a report if the process dies on a fatal signal.
    void SetCrashMetadata(const std::string& key, const std::string& value);

    const std::map<std::string, std::string>& CrashMetadata() const { return _crashMetadata; }

    /// The part of the screen clear of notches and rounded corners; none means the whole screen.
    /// A desktop window has no notch, so it stays none unless a setting or a test gives one.
    std::optional<ScreenArea> SafeArea() const { return _safeArea; }

    void SetSafeArea(std::optional<ScreenArea> area) { _safeArea = area; }

    /// Whether the screen is kept from dimming and sleeping while the game runs (a desktop
    /// window keeps it on anyway).
    bool KeepScreenOn() const { return _keepScreenOn; }

    void SetKeepScreenOn(bool keep) { _keepScreenOn = keep; }

private:
    Event<bool> _onPause;
    Event<> _onQuit;
    bool _relaunchRequested = false;
    Event<> _onLowMemory;
    Event<std::string> _onDeepLink;
    bool _quitting = false;
    int _exitCode = 0;
    bool _paused = false;
    DeviceInfo _device;
    std::string _launchUrl;
    std::map<std::string, std::string> _crashMetadata;
    std::optional<ScreenArea> _safeArea;
    bool _keepScreenOn = false;
    std::function<bool(const std::string&)> _urlOpener;
};

} // namespace Platform
