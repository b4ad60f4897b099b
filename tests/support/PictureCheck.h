#pragma once

#include "platform/app/Engine.h"
#include "platform/render/IRenderDevice.h"
#include "platform/time/Clock.h"

#include <filesystem>
#include <memory>
#include <string_view>

#include <gtest/gtest.h>

namespace Platform::Render {
class SdlRenderDevice;
}

namespace Testing {

/// How far a picture may drift from the stored one: a pixel counts as changed when a channel
/// moves by more than `channel` (of 255); the check fails when more than `share` of the pixels
/// changed (other CPUs round a little differently).
struct PictureTolerance
{
    int channel = 8;
    double share = 0.002;
};

/// Compares drawn pixels with the stored picture `<storedDir>/<name>.png`. With the environment
/// variable TIDEMOOR_UPDATE_PICTURES=1 the stored picture is rewritten instead. A failing check
/// (or a missing stored picture) writes `<name>.actual.png` and `<name>.diff.png` (changed pixels
/// in red over a faded copy) in the build's picture folder and names them in its message.
testing::AssertionResult MatchesStoredPicture(
    const Platform::Render::PixelBuffer& pixels, const std::filesystem::path& storedDir, std::string_view name,
    PictureTolerance tolerance = {});

/// The folder failing checks write their pictures to.
std::filesystem::path PictureOutputDir();

/// An engine for pictures: manual clock, real sprite rasterising and fonts, and the software renderer on
/// a fixed 1080 x 1920 ARGB8888 surface, so pictures are the same from run to run.
class PictureEngine final
{
public:
    /// Draws on the software renderer; `gather` makes its device gather quads into runs (and
    /// prefer composed ones) as a window's does.
    explicit PictureEngine(std::filesystem::path assetsDir, bool gather = false);
    ~PictureEngine();

    Platform::Engine& Engine() { return *_engine; }

    Platform::Render::IRenderDevice& Device();

    /// Runs one frame of the engine (starts, updates), then draws the whole pipeline on the
    /// surface and answers its pixels.
    Platform::Render::PixelBuffer Draw();

    /// Moves the clock by `dt` and runs one frame, drawing nothing.
    void Step(double dt);

private:
    Platform::ManualTimeSource _time;
    std::unique_ptr<Platform::Render::SdlRenderDevice> _device;
    std::unique_ptr<Platform::Engine> _engine;
};

} // namespace Testing
