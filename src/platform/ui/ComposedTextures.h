#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Platform::Render {
class IRenderDevice;
}

namespace Platform::UI {

/// Groups of quads the interface draws alike frame after frame (a panel's nine slices, a label's
/// glyphs), each composed into one texture of its own for a device where every quad costs
/// (`IRenderDevice::PrefersComposedQuads`). A group is composed once it was drawn unchanged in
/// `kSteadyFrames` frames in a row, at most `kPerFrame` groups a frame, so that a counter ticking
/// or a panel growing keeps drawing its quads; a texture no frame drew for `kKeepFrames` goes
/// back to the device. Textures belong to the device and go with it. Main thread only.
class ComposedTextures final
{
public:
    static constexpr int kSteadyFrames = 20;
    static constexpr int kPerFrame = 2;
    static constexpr int kKeepFrames = 60;
    /// Groups followed at once; more are drawn quad by quad.
    static constexpr size_t kMaxGroups = 512;

    /// Counts a drawn frame (once a frame, before drawing); every few frames it frees the
    /// textures of groups no longer drawn.
    void NextFrame();

    /// The texture of group `key`, `w` x `h` pixels, on `device`; 0 while the group is not yet
    /// steady or cannot be composed, when the caller draws its quads itself. `compose` fills
    /// the texels (0xRRGGBBAA, straight alpha, rows top first, `w` x `h` of them, transparent
    /// black to start with) and answers false when it cannot; such a group is not tried again
    /// while it is drawn.
    template <typename Compose>
    uint32_t Find(Render::IRenderDevice& device, uint64_t key, int w, int h, Compose&& compose)
    {
        uint32_t texture = 0;
        Group* group = Track(device, key, w, h, texture);
        if (group == nullptr)
        {
            return texture;
        }
        std::vector<uint32_t> texels(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
        const bool composed = compose(texels);
        return Keep(device, *group, w, h, composed ? texels.data() : nullptr);
    }

    /// Composed textures held now.
    size_t TextureCount() const;

private:
    struct Group
    {
        uint32_t texture = 0;
        uint64_t lastFrame = 0;
        int steadyFrames = 0;
        bool failed = false;
    };

    /// Counts the group as drawn this frame: null with its `texture` (or 0), or the group to be
    /// composed now.
    Group* Track(Render::IRenderDevice& device, uint64_t key, int w, int h, uint32_t& texture);
    /// Makes the group's texture of the composed texels (null: they could not be composed).
    uint32_t Keep(Render::IRenderDevice& device, Group& group, int w, int h, const uint32_t* texels);

    Render::IRenderDevice* _device = nullptr;
    std::unordered_map<uint64_t, Group> _groups;
    uint64_t _frame = 1;
    int _composedThisFrame = 0;
};

/// `hash` with `value` mixed in: keys of groups of quads.
uint64_t MixHash(uint64_t hash, uint64_t value);

} // namespace Platform::UI
