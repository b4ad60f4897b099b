#include "platform/ui/ComposedTextures.h"

#include "platform/render/IRenderDevice.h"

namespace Platform::UI {

namespace {
/// Frames between two looks for groups no longer drawn.
constexpr uint64_t kSweepEvery = 30;
} // namespace

uint64_t MixHash(uint64_t hash, uint64_t value)
{
    // A round of splitmix64 over the sum: every bit of either moves about half of the result's.
    uint64_t z = hash + 0x9E3779B97F4A7C15ull + value;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void ComposedTextures::NextFrame()
{
    _frame++;
    _composedThisFrame = 0;
    if (_frame % kSweepEvery != 0 || _device == nullptr)
    {
        return;
    }
    for (auto it = _groups.begin(); it != _groups.end();)
    {
        if (it->second.lastFrame + kKeepFrames < _frame)
        {
            _device->DestroyTexture(it->second.texture);
            it = _groups.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

ComposedTextures::Group*
ComposedTextures::Track(Render::IRenderDevice& device, uint64_t key, int w, int h, uint32_t& texture)
{
    texture = 0;
    if (&device != _device)
    {
        // Another device: the old textures are its own and go with it.
        _device = &device;
        _groups.clear();
    }
    if (w <= 0 || h <= 0)
    {
        return nullptr;
    }
    key = MixHash(MixHash(key, static_cast<uint64_t>(w)), static_cast<uint64_t>(h));
    auto it = _groups.find(key);
    if (it == _groups.end())
    {
        if (_groups.size() >= kMaxGroups)
        {
            return nullptr;
        }
        it = _groups.emplace(key, Group{}).first;
    }
    Group& group = it->second;
    if (group.lastFrame != _frame)
    {
        // Drawn in the frame before: one more steady frame; after a gap it starts again.
        group.steadyFrames = group.lastFrame + 1 == _frame ? group.steadyFrames + 1 : 1;
        group.lastFrame = _frame;
    }
    texture = group.texture;
    if (group.texture != 0 || group.failed || group.steadyFrames < kSteadyFrames || _composedThisFrame >= kPerFrame)
    {
        return nullptr;
    }
    _composedThisFrame++;
    return &group;
}

uint32_t ComposedTextures::Keep(Render::IRenderDevice& device, Group& group, int w, int h, const uint32_t* texels)
{
    if (texels != nullptr)
    {
        group.texture = device.CreateTexture(w, h, texels);
    }
    group.failed = group.texture == 0;
    return group.texture;
}

size_t ComposedTextures::TextureCount() const
{
    size_t count = 0;
    for (const auto& [key, group] : _groups)
    {
        count += group.texture != 0 ? 1 : 0;
    }
    return count;
}

} // namespace Platform::UI
