#pragma once

#include "platform/core/Event.h"

#include <functional>

namespace Framework {

/// A completion called exactly once, on the main thread, also when the work failed.
using Callback = std::function<void()>;

/// Sign-in state of a service connection.
enum class EConnectState : int
{
    Disconnected = 0,
    Connected = 1,
    Connecting = 2,
};

/// Migrates old save files before anything else loads.
class IUpgrader
{
public:
    virtual ~IUpgrader() = default;
    /// Read once before the load chain starts.
    virtual int TotalSteps() const = 0;
    /// Raised with the steps done since the last report.
    virtual Platform::Sink<int> OnProgress() = 0;
    /// Calls back once when the upgrade has finished.
    virtual void Upgrade(Callback callback) = 0;
};

/// A connection to a platform service (games service, analytics...).
class IServiceConnection
{
public:
    virtual ~IServiceConnection() = default;
    virtual Platform::Sink<EConnectState> OnConnectStateChange() = 0;
    virtual bool IsConnected() const = 0;
    /// Calls back once when the connection is ready for use, connected or not.
    virtual void Setup(Callback callback) = 0;
    virtual void Connect(Callback callback) = 0;
    virtual void Disconnect() = 0;
};

/// Fetches data at start-up (remote configuration).
class IDownloader
{
public:
    virtual ~IDownloader() = default;
    virtual bool CleanAfterInitialization() const = 0;
    /// Calls back once when the download has ended, successfully or not.
    virtual void Download(Callback callback) = 0;
    virtual void Clean() = 0;
};

} // namespace Framework
