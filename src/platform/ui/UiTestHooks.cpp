/*
 * Finds nodes of the running interface by name or path, reads them into a NodeState, taps them and
 * writes the visible ones as JSON. Lookups start at the parentless objects of the scenes the
 * current UiSystem lists, so without a UiSystem nothing is found. Click builds on Find and
 * ReadNode: it reads the node's screen rectangle, taps its centre and then judges the result by
 * which object took the tap. DumpJson walks the canvases with ReadNode, and WriteDump stores that
 * text. No state is kept here between calls; the source of open screens lives in the UiSystem.
 */
#include "platform/ui/UiTestHooks.h"

#include "platform/core/LogSink.h"
#include "platform/io/AtomicFile.h"
#include "platform/render/RenderPipeline.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

#include <functional>

#include <nlohmann/json.hpp>

namespace Platform::UI {

namespace {
/// What waits for a drawn frame (a countdown's text, a figure's pose) is brought up to date before
/// the interface is looked at or tapped.
void PrepareForLooking()
{
    // Without a current pipeline there is nothing to prepare, and the hooks carry on with the
    // state as it stands.
    if (Render::RenderPipeline* pipeline = Render::RenderPipeline::Current())
    {
        pipeline->Prepare();
    }
}

constexpr std::string_view kLogClass = "UiTestHooks";

/// The running interface's source of open screens, or one that knows none.
ScreenStackSource StackSource()
{
    UiSystem* ui = UiSystem::Current();
    // In the empty source the functions are unset, so callers test a function before they call it.
    return ui == nullptr ? ScreenStackSource{} : ui->GetScreenStackSource();
}

// Cuts a path at '/' and drops empty parts: "/HUD//Buy/" gives "HUD" and "Buy". The parts are
// views into the given text and must not outlive it.
std::vector<std::string_view> Split(std::string_view path)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size())
    {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start)
        {
            parts.push_back(path.substr(start, end - start));
        }
        if (slash == std::string_view::npos)
        {
            break;
        }
        start = slash + 1;
    }
    return parts;
}

// Collects the live objects without a parent, scene by scene. Inactive ones are included, so
// hidden nodes can still be found and read. The pointers are borrowed from the scenes and not
// meant to be kept.
std::vector<GameObject*> Roots()
{
    std::vector<GameObject*> roots;
    if (UiSystem::Current() == nullptr)
    {
        return roots;
    }
    for (LoadedScene* scene : UiSystem::Current()->AllScenes())
    {
        for (const auto& object : scene->Objects())
        {
            if (object->IsAlive() && object->GetTransform().Parent() == nullptr)
            {
                roots.push_back(object.get());
            }
        }
    }
    return roots;
}

// Tests the node before its children and goes down each branch fully before the next, so the first
// match in that order wins over a shallower one further on.
GameObject* FindByName(GameObject& node, std::string_view name)
{
    if (node.Name() == name)
    {
        return &node;
    }
    for (Transform* child : node.GetTransform().Children())
    {
        if (GameObject* found = FindByName(child->GetGameObject(), name))
        {
            return found;
        }
    }
    return nullptr;
}

// Looks at direct children only, so each part of a path goes down exactly one level.
GameObject* FindChild(GameObject& node, std::string_view name)
{
    for (Transform* child : node.GetTransform().Children())
    {
        if (child->GetGameObject().IsAlive() && child->GetGameObject().Name() == name)
        {
            return &child->GetGameObject();
        }
    }
    return nullptr;
}

// Gives the node's own label first. Only a control may borrow a label from below it; a plain panel
// gives null instead of passing off some inner text as its own.
const Label* LabelOf(const GameObject& object)
{
    if (const auto* label = object.GetComponent<Label>())
    {
        return label;
    }
    // A control shows the text of the label inside it.
    if (object.GetComponent<Selectable>() != nullptr)
    {
        return object.GetComponentInChildren<Label>();
    }
    return nullptr;
}

// A node counts as visible when it is active up to its root, has a positive width and height, and
// its canvas groups leave some alpha. The node's own colour is not considered.
bool Visible(const GameObject& object, const Render::RectF& rect)
{
    return object.ActiveInHierarchy() && rect.w > 0.0f && rect.h > 0.0f
        && GroupStateOf(object.GetTransform()).alpha > 0.0f;
}
} // namespace

GameObject* UiTestHooks::Find(std::string_view pathOrName)
{
    PrepareForLooking();
    const auto parts = Split(pathOrName);
    if (parts.empty())
    {
        return nullptr;
    }
    const auto roots = Roots();
    // A single name is searched through the whole tree of each root in turn, while a longer path
    // must begin at a root.
    if (parts.size() == 1)
    {
        for (GameObject* root : roots)
        {
            if (GameObject* found = FindByName(*root, parts[0]))
            {
                return found;
            }
        }
        return nullptr;
    }
    // Several roots may share the first name, so a path that breaks off under one root is tried
    // under the next. Among children of the same name only the first live one is followed.
    for (GameObject* root : roots)
    {
        if (root->Name() != parts[0])
        {
            continue;
        }
        GameObject* node = root;
        for (size_t i = 1; i < parts.size() && node != nullptr; i++)
        {
            node = FindChild(*node, parts[i]);
        }
        if (node != nullptr)
        {
            return node;
        }
    }
    return nullptr;
}

// Builds the path from the node upwards by putting each parent in front: "Buy", "Panel/Buy",
// "HUD/Panel/Buy". Siblings of the same name share a path, so Find may return a different one of
// them.
std::string UiTestHooks::PathOf(const GameObject& object)
{
    std::string path = object.Name();
    for (const Transform* p = object.GetTransform().Parent(); p != nullptr; p = p->Parent())
    {
        path = p->GetGameObject().Name() + "/" + path;
    }
    return path;
}

// Fills the state from whichever components the node has; a missing component leaves its field at
// the default. The order matters where two components write the same field, because the later one
// wins.
NodeState UiTestHooks::ReadNode(GameObject& object)
{
    PrepareForLooking();
    NodeState state;
    state.path = PathOf(object);
    state.active = object.ActiveInHierarchy();
    if (const Label* label = LabelOf(object))
    {
        state.text = label->Text();
        if (const auto* localized = label->GetGameObject().GetComponent<LocalizedText>())
        {
            state.term = localized->Term();
            state.parameters = localized->Parameters();
        }
    }
    // The node's own localisation replaces the term and parameters taken from its label above.
    if (const auto* localized = object.GetComponent<LocalizedText>())
    {
        state.term = localized->Term();
        state.parameters = localized->Parameters();
    }
    if (const auto* graphic = object.GetComponent<Graphic>())
    {
        state.color = graphic->Color();
    }
    if (const auto* image = object.GetComponent<Image>())
    {
        state.sprite = image->Sprite();
        // Only a filled image has a meaningful fill amount. A slider or toggle on the same node
        // overwrites it below: a fill of 0.3 with a slider at 0.7 is reported as 0.7.
        if (image->Type() == EImageType::Filled)
        {
            state.value = image->FillAmount();
        }
    }
    if (const auto* slider = object.GetComponent<Slider>())
    {
        state.value = slider->Value();
    }
    if (const auto* toggle = object.GetComponent<Toggle>())
    {
        state.value = toggle->IsOn() ? 1.0f : 0.0f;
    }
    if (UiSystem* ui = UiSystem::Current(); ui != nullptr && ui->GetScreenStackSource().screenOf)
    {
        state.screen = ui->GetScreenStackSource().screenOf(object);
    }
    if (const auto* selectable = object.GetComponent<Selectable>())
    {
        state.enabled = selectable->IsUsable();
    }
    // The rectangle is known only for a node with a RectTransform under a canvas; otherwise it
    // keeps its default.
    if (const auto* rect = dynamic_cast<const RectTransform*>(&object.GetTransform()))
    {
        if (const Canvas* canvas = NearestCanvas(object.GetTransform()))
        {
            state.rect = canvas->RootRectToScreen(rect->RectInRoot());
        }
    }
    return state;
}

// An empty result means no such node exists; a node that exists but is inactive is still returned,
// with `active` false.
std::optional<NodeState> UiTestHooks::Read(std::string_view pathOrName)
{
    GameObject* object = Find(pathOrName);
    if (object == nullptr)
    {
        return std::nullopt;
    }
    return ReadNode(*object);
}

EClickResult UiTestHooks::Click(std::string_view pathOrName)
{
    PrepareForLooking();
    GameObject* object = Find(pathOrName);
    UiSystem* ui = UiSystem::Current();
    if (object == nullptr || ui == nullptr)
    {
        return EClickResult::NotFound;
    }
    // Comes before the rectangle is read, because the point to tap is worked out from that
    // rectangle.
    ui->Refresh();
    const NodeState state = ReadNode(*object);
    if (!Visible(*object, state.rect))
    {
        return EClickResult::NotVisible;
    }
    // A rectangle at (100, 40) of size 200 by 60 is tapped at (200, 70).
    const Vector2 centre{state.rect.x + state.rect.w * 0.5f, state.rect.y + state.rect.h * 0.5f};
    // A control that switches itself off when pressed (a close button hidden as its menu starts
    // closing) was usable when the tap reached it.
    const auto* own = object->GetComponent<Selectable>();
    const bool usableBefore = own != nullptr && own->IsUsable();
    GameObject* clicked = ui->Tap(centre);
    if (clicked == nullptr)
    {
        return EClickResult::Blocked;
    }
    if (const auto* selectable = clicked->GetComponent<Selectable>();
        selectable != nullptr && !selectable->IsUsable() && !(clicked == object && usableBefore))
    {
        return EClickResult::Disabled;
    }
    // The click counts when it went to the node or to the control that holds it.
    for (const Transform* t = &object->GetTransform(); t != nullptr; t = t->Parent())
    {
        if (&t->GetGameObject() == clicked)
        {
            return EClickResult::Clicked;
        }
    }
    // The second walk covers the opposite case: asking for a panel counts when a button inside it
    // lies at its centre.
    for (const Transform* t = &clicked->GetTransform(); t != nullptr; t = t->Parent())
    {
        if (&t->GetGameObject() == object)
        {
            return EClickResult::Clicked;
        }
    }
    // The object that took the tap is neither above nor below the node, so it merely lies at the
    // same point.
    return EClickResult::Blocked;
}

std::string UiTestHooks::DumpJson()
{
    PrepareForLooking();
    nlohmann::json nodes = nlohmann::json::array();
    nlohmann::json screens = nlohmann::json::array();
    if (const ScreenStackSource source = StackSource(); source.openScreens)
    {
        for (const std::string& name : source.openScreens())
        {
            screens.push_back(name);
        }
    }
    if (UiSystem::Current() == nullptr)
    {
        // With no interface running the result is still valid JSON, with both arrays empty.
        return nlohmann::json{{"screens", screens}, {"nodes", nodes}}.dump(2);
    }
    UiSystem& ui = *UiSystem::Current();
    ui.Refresh();
    // Held in a std::function so that the lambda can call itself by name. Parents are listed
    // before their children.
    std::function<void(GameObject&)> visit = [&](GameObject& object) {
        // An inactive or dead object ends the walk for its whole branch. One that merely fails the
        // visibility test below is left out, but its children are still visited, as a container of
        // no size may hold visible nodes.
        if (!object.ActiveSelf() || !object.IsAlive())
        {
            return;
        }
        const NodeState state = ReadNode(object);
        if (Visible(object, state.rect))
        {
            nlohmann::json node;
            node["path"] = state.path;
            node["rect"] = {state.rect.x, state.rect.y, state.rect.w, state.rect.h};
            // Only the node with the label gives the text, or a button and its label would both
            // list it.
            node["text"] = object.GetComponent<Label>() != nullptr ? state.text : std::string();
            node["enabled"] = state.enabled;
            // A control's own node would repeat the term of the label inside it.
            if (!state.term.empty() && object.GetComponent<Label>() != nullptr)
            {
                node["term"] = state.term;
            }
            if (!state.sprite.empty())
            {
                node["sprite"] = state.sprite;
            }
            if (!state.screen.empty())
            {
                node["screen"] = state.screen;
            }
            nodes.push_back(std::move(node));
        }
        for (Transform* child : object.GetTransform().Children())
        {
            visit(child->GetGameObject());
        }
    };
    std::vector<Canvas*> canvases = ui.ScreenCanvases();
    for (Canvas* canvas : ui.AllCanvases())
    {
        // Root canvases that the screen list lacks go in front of it, and the search keeps a
        // canvas from being listed twice.
        if (canvas->IsRootCanvas() && std::find(canvases.begin(), canvases.end(), canvas) == canvases.end())
        {
            canvases.insert(canvases.begin(), canvas);
        }
    }
    for (Canvas* canvas : canvases)
    {
        // A nested canvas is reached through its parent's hierarchy, so starting from it as well
        // would repeat its nodes.
        if (!canvas->IsNested())
        {
            visit(canvas->GetGameObject());
        }
    }
    // Text that is not valid UTF-8 gets replacement characters; the default handler would throw
    // and lose the whole dump. Other non-ASCII text is written unescaped.
    return nlohmann::json{{"screens", std::move(screens)}, {"nodes", std::move(nodes)}}.dump(
        2, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The source goes to the current UiSystem, so one set before the interface exists is dropped.
void UiTestHooks::SetScreenStackSource(ScreenStackSource source)
{
    if (UiSystem* ui = UiSystem::Current())
    {
        ui->SetScreenStackSource(std::move(source));
    }
}

bool UiTestHooks::WriteDump(const std::filesystem::path& file)
{
    const std::string text = DumpJson();
    std::string error;
    // The bytes point into `text`, which must stay unchanged until the write is done.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    std::filesystem::path temporary = file;
    // Appends to the full name, so "dump.json" gets "dump.json.tmp" in the same folder.
    temporary += ".tmp";
    if (!AtomicFile::Write(file, temporary, std::span<const uint8_t>(bytes, text.size()), error))
    {
        LogLine(ELogLevel::Error, kLogClass, "Cannot write the interface dump '" + file.string() + "': " + error);
        return false;
    }
    return true;
}

} // namespace Platform::UI
