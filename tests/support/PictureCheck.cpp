/*
 * Draws engine frames in software and compares pixels with stored pictures. PictureEngine advances
 * its manual clock, runs a frame and reads the pixels back; MatchesStoredPicture then either
 * rewrites the stored file or checks presence, size and pixels in that order, saving pictures to
 * look at when one of these fails. DiffPicture counts the changed pixels and paints them in the
 * same pass.
 */
#include "support/PictureCheck.h"

#include "platform/null/NullBackend.h"
#include "platform/render/sdl/PictureFile.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "platform/render/sdl/SdlSpriteLoader.h"
#include "platform/text/sdl/SdlGlyphSource.h"

#include <cstdlib>
#include <string>

#ifndef TIDEMOOR_PICTURE_OUTPUT_DIR
    #define TIDEMOOR_PICTURE_OUTPUT_DIR "pictures"
#endif

namespace Testing {

using Platform::Render::PixelBuffer;
namespace PictureFile = Platform::Render::PictureFile;

namespace {
int Channel(uint32_t pixel, int shift)
{
    return static_cast<int>((pixel >> shift) & 0xFFu);
}

/// Changed pixels in red, the rest a faded grey copy of the stored picture.
PixelBuffer DiffPicture(const PixelBuffer& expected, const PixelBuffer& actual, int channel, size_t& changed)
{
    PixelBuffer diff{actual.width, actual.height, std::vector<uint32_t>(actual.pixels.size(), 0u)};
    changed = 0;
    for (size_t i = 0; i < actual.pixels.size(); i++)
    {
        const uint32_t a = actual.pixels[i];
        const uint32_t e = i < expected.pixels.size() ? expected.pixels[i] : 0u;
        int worst = 0;
        for (int shift = 0; shift < 32; shift += 8)
        {
            worst = std::max(worst, std::abs(Channel(a, shift) - Channel(e, shift)));
        }
        // With the default tolerance of 8 a channel going from 100 to 108 still passes, and 109
        // counts the pixel as changed.
        if (worst > channel)
        {
            changed++;
            diff.pixels[i] = 0xFF0000FFu;
        }
        else
        {
            // The weights add up to 100, so dividing by 400 keeps a quarter of the brightness:
            // black becomes 128 and white 191, a narrow range against which the red stands out.
            const auto grey =
                static_cast<uint32_t>(128 + (Channel(e, 24) * 30 + Channel(e, 16) * 59 + Channel(e, 8) * 11) / 400);
            diff.pixels[i] = (grey << 24) | (grey << 16) | (grey << 8) | 0xFFu;
        }
    }
    return diff;
}

bool UpdateRequested()
{
    // Only the exact value 1 asks for a rewrite; 0, true or an unset variable leave the comparison
    // on.
    const char* value = std::getenv("TIDEMOOR_UPDATE_PICTURES");
    return value != nullptr && std::string(value) == "1";
}
} // namespace

std::filesystem::path PictureOutputDir()
{
    return TIDEMOOR_PICTURE_OUTPUT_DIR;
}

testing::AssertionResult MatchesStoredPicture(
    const PixelBuffer& pixels, const std::filesystem::path& storedDir, std::string_view name,
    PictureTolerance tolerance)
{
    // Comes before the rewrite so that an empty picture cannot replace a stored one, and keeps the
    // share below from dividing by zero.
    if (pixels.pixels.empty())
    {
        return testing::AssertionFailure() << "nothing was drawn for picture '" << name << "'";
    }
    const std::filesystem::path stored = storedDir / (std::string(name) + ".png");
    if (UpdateRequested())
    {
        std::filesystem::create_directories(storedDir);
        if (!PictureFile::SavePng(stored, pixels))
        {
            return testing::AssertionFailure() << "cannot rewrite " << stored;
        }
        return testing::AssertionSuccess() << "rewrote " << stored;
    }
    // The error code is not looked at: a matching picture needs no output folder.
    std::error_code ec;
    std::filesystem::create_directories(PictureOutputDir(), ec);
    const std::filesystem::path actualFile = PictureOutputDir() / (std::string(name) + ".actual.png");
    const std::filesystem::path diffFile = PictureOutputDir() / (std::string(name) + ".diff.png");
    std::optional<PixelBuffer> expected;
    if (std::filesystem::exists(stored))
    {
        expected = PictureFile::LoadPng(stored);
    }
    if (!expected)
    {
        PictureFile::SavePng(actualFile, pixels);
        return testing::AssertionFailure() << "no stored picture " << stored << " (the new one is " << actualFile
                                           << "; run with TIDEMOOR_UPDATE_PICTURES=1 to store it)";
    }
    // DiffPicture pairs pixels by index, which means the same place only when the sizes agree.
    if (expected->width != pixels.width || expected->height != pixels.height)
    {
        PictureFile::SavePng(actualFile, pixels);
        return testing::AssertionFailure()
            << "picture '" << name << "' is " << pixels.width << "x" << pixels.height << ", the stored one "
            << expected->width << "x" << expected->height << " (new: " << actualFile << ")";
    }
    size_t changed = 0;
    const PixelBuffer diff = DiffPicture(*expected, pixels, tolerance.channel, changed);
    const double share = static_cast<double>(changed) / static_cast<double>(pixels.pixels.size());
    // On 1080 x 1920 there are 2,073,600 pixels, so the default share of 0.002 lets 4147 changed
    // ones pass and fails at 4148.
    if (share > tolerance.share)
    {
        PictureFile::SavePng(actualFile, pixels);
        PictureFile::SavePng(diffFile, diff);
        return testing::AssertionFailure() << "picture '" << name << "' differs in " << changed << " pixels ("
                                           << share * 100.0 << " %); see " << actualFile << " and " << diffFile;
    }
    return testing::AssertionSuccess();
}

PictureEngine::PictureEngine(std::filesystem::path assetsDir, bool gather)
    : _device(Platform::Render::SdlRenderDevice::CreateSoftware(1080, 1920, gather, gather))
{
    Platform::EngineOptions options;
    // The parameter is moved from here, so the fonts folder below is read from options.
    options.assetsDir = std::move(assetsDir);
    // The game's real fonts: pictures show the text a player reads.
    options.glyphSource = std::make_unique<Platform::Text::SdlGlyphSource>(
        std::vector<std::filesystem::path>{options.assetsDir / "fonts"});
    options.timeSource = &_time;
    options.inlineWorker = true;
    options.backend =
        std::make_unique<Platform::NullBackend>(nullptr, std::make_unique<Platform::Render::SdlSpriteLoader>());
    _engine = std::make_unique<Platform::Engine>(std::move(options));
}

PictureEngine::~PictureEngine()
{
    // The engine goes first, while the device and the clock it was given still exist.
    _engine.reset();
    _device.reset();
}

Platform::Render::IRenderDevice& PictureEngine::Device()
{
    return *_device;
}

void PictureEngine::Step(double dt)
{
    _time.Advance(dt);
    _engine->Frame();
}

PixelBuffer PictureEngine::Draw()
{
    // Each picture moves the clock by a sixtieth of a second, so a Draw after Step(dt) shows the
    // moment dt + 1/60 s later.
    _time.Advance(1.0 / 60.0);
    _engine->Frame();
    // The empty buffer makes MatchesStoredPicture report that nothing was drawn.
    if (!_device)
    {
        return {};
    }
    _engine->GetRenderPipeline().Render(*_device);
    return _device->ReadPixels();
}

} // namespace Testing
