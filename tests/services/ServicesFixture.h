#pragma once

#include "platform/services/PlatformServices.h"
#include "platform/services/ServicesSwitches.h"
#include "services/ServicesTypes.h"
#include "support/TestEngine.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Testing {

/// An engine on manual clocks with the service types registered and the desktop stand-ins on the
/// test's own switches.
class ServicesFixture : public testing::Test
{
protected:
    ServicesFixture()
    {
        Services::RegisterServicesTypes(engine.Engine());
        Install({});
    }

    Platform::PlatformServices& Install(Platform::ServicesSwitches switches)
    {
        return Platform::PlatformServices::Install(
            std::make_unique<Platform::PlatformServices>(engine.DataDir(), switches));
    }

    Platform::PlatformServices& Services() { return Platform::PlatformServices::Current(); }

    /// An asset made in code, kept for the test.
    template <typename T>
    T& Make(const std::string& name)
    {
        auto asset = std::make_unique<T>();
        asset->SetName(name);
        T& made = *asset;
        _assets.push_back(std::move(asset));
        return made;
    }

    CapturingLogSink log;
    TestEngine engine;

private:
    std::vector<std::unique_ptr<Platform::Object>> _assets;
};

} // namespace Testing
