#pragma once

#include "platform/render/Color.h"
#include "platform/render/Rect.h"
#include "platform/ui/UiSystem.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class GameObject;
}

namespace Platform::UI {

/// What a test (or a bug report) can read of one interface node.
struct NodeState
{
    std::string path;
    bool active = false;
    /// The label's text (of the node or, for a button, of the first label below it).
    std::string text;
    std::string term;
    std::map<std::string, std::string, std::less<>> parameters;
    Render::Color color = Render::Color::White();
    /// The screen rectangle in window pixels, y down.
    Render::RectF rect;
    std::string sprite;
    /// A control's usable flag (true for nodes without a control).
    bool enabled = true;
    /// Fill of an image, value of a slider, or 1 and 0 for a toggle that is on or off.
    std::optional<float> value;
    /// The screen the node sits on (empty when the game keeps no screens).
    std::string screen;
};

/// What `Click` met.
enum class EClickResult : int
{
    Clicked = 0,
    NotFound = 1,
    /// Inactive, or of no size on screen.
    NotVisible = 2,
    /// Something else took the tap (an overlay above it, or the node has no usable control).
    Blocked = 3,
    /// The tap reached the node's control, which is switched off.
    Disabled = 4,
};

/// Finds, reads and taps interface nodes of the running engine the way a player sees them.
/// Paths are object names from a root joined by '/' ("HUD/Panel/Buy"); a single name finds the
/// first node of that name (scenes in load order, depth first). Main thread only.
class UiTestHooks final
{
public:
    static GameObject* Find(std::string_view pathOrName);
    /// The object's path from its root.
    static std::string PathOf(const GameObject& object);
    static std::optional<NodeState> Read(std::string_view pathOrName);
    static NodeState ReadNode(GameObject& object);
    /// Taps the centre of the node's screen rectangle through the interface's raycast.
    static EClickResult Click(std::string_view pathOrName);
    /// What the interface shows as JSON: {"screens": the open screens by name, top last,
    /// "nodes": every visible node of the screen and world canvases in drawing order, each
    /// {"path", "rect": [x, y, w, h] in window pixels, "text", "enabled", and when it has them
    /// "term" (its localisation term), "sprite" (its sprite key) and "screen" (the screen it
    /// sits on)}}.
    static std::string DumpJson();
    /// Writes `DumpJson` to a file (atomically). False when it cannot be written (logged).
    static bool WriteDump(const std::filesystem::path& file);

    /// Installs (or, with an empty source, removes) what the game says of its screens.
    static void SetScreenStackSource(ScreenStackSource source);
};

} // namespace Platform::UI
