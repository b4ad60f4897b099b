/*
 * Builds a copy of a layout's object list in which embedded templates are replaced by the objects
 * they stand for. Expander walks the descriptions recursively: Expand copies an object, Embed
 * loads the layout that a "template" key names and expands its single root first, and Patch then
 * lays the embedding's own keys over that result, so the outermost embedding has the last word.
 * The keys of the layouts being expanded sit on one stack shared by the whole walk, which is how a
 * cycle is noticed. Problems are logged and the walk goes on with what is left.
 */
#include "platform/scene/TemplateExpansion.h"

#include "platform/core/LogSink.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform {

namespace {
using Json = nlohmann::json;
constexpr std::string_view kLogClass = "SceneLayout";
// Deep enough for any sensible nesting of parts; a longer chain is a mistake in the data.
constexpr size_t kMaxEmbedDepth = 16;

/// Replaces what `patch` gives and merges objects member by member.
void MergeInto(Json& target, const Json& patch)
{
    // Only two objects are merged; anything else, arrays and null included, replaces the target
    // whole. Patching {"x": 1, "y": 2} with {"y": 5} gives {"x": 1, "y": 5}, while a list of three
    // numbers patched with a list of two ends up with two.
    if (!target.is_object() || !patch.is_object())
    {
        target = patch;
        return;
    }
    for (auto it = patch.begin(); it != patch.end(); ++it)
    {
        // A member the target lacks is first created as null by the index operator, and the call
        // then overwrites it with the patch's value.
        MergeInto(target[it.key()], it.value());
    }
}

// Checks all direct children before going deeper, then searches each child's subtree in turn. A
// direct child therefore wins over a deeper object, yet A/C/X is found before B/X when A comes
// first. The object itself is not a candidate, and a child without a name answers to "Object".
Json* FindDescendant(Json& object, std::string_view name)
{
    auto children = object.find("children");
    if (children == object.end() || !children->is_array())
    {
        return nullptr;
    }
    for (Json& child : *children)
    {
        if (child.is_object() && child.value("name", std::string("Object")) == name)
        {
            return &child;
        }
    }
    for (Json& child : *children)
    {
        if (!child.is_object())
        {
            continue;
        }
        if (Json* found = FindDescendant(child, name))
        {
            return found;
        }
    }
    return nullptr;
}

class Expander final
{
public:
    explicit Expander(Resources& resources)
        : _resources(resources)
    { }

    Json ExpandLayout(const SceneLayout& layout)
    {
        Json objects = Json::array();
        const JsonDocument* document = layout.ObjectsDocument();
        if (document == nullptr || !document->Json().is_array())
        {
            return objects;
        }
        // The layout's own key goes on the stack first, so a template that embeds this layout
        // again is caught as a cycle.
        _stack.push_back(layout.Key());
        for (const Json& description : document->Json())
        {
            objects.push_back(Expand(description, layout.Key()));
        }
        _stack.pop_back();
        return objects;
    }

private:
    void Error(const std::string& layoutKey, const std::string& message) const
    {
        LogLine(ELogLevel::Error, kLogClass, "Layout '" + layoutKey + "': " + message);
    }

    // `layoutKey` names the layout the description was written in, not the outermost one, so that
    // an error points at the data it comes from.
    Json Expand(const Json& description, const std::string& layoutKey)
    {
        if (!description.is_object())
        {
            return description;
        }
        if (description.contains("template"))
        {
            return Embed(description, layoutKey);
        }
        Json result = description;
        ExpandChildren(result, layoutKey);
        return result;
    }

    void ExpandChildren(Json& description, const std::string& layoutKey)
    {
        auto children = description.find("children");
        if (children == description.end() || !children->is_array())
        {
            return;
        }
        for (Json& child : *children)
        {
            child = Expand(child, layoutKey);
        }
    }

    Json Embed(const Json& description, const std::string& layoutKey)
    {
        // What is built when the embedding cannot be: the description without its template.
        Json fallback = description;
        fallback.erase("template");
        fallback.erase("overrides");
        const Json& key = description["template"];
        if (!key.is_string())
        {
            Error(layoutKey, "\"template\" should be the key of a layout, not " + std::string(key.type_name()));
            // Without its "template" key the fallback cannot come back here: Expand only goes on
            // to its children, which may embed templates of their own.
            return Expand(fallback, layoutKey);
        }
        const std::string templateKey = key.get<std::string>();
        // The stack also holds the outermost layout, so a limit of 16 leaves room for 15 templates
        // nested inside it.
        if (std::find(_stack.begin(), _stack.end(), templateKey) != _stack.end() || _stack.size() >= kMaxEmbedDepth)
        {
            Error(layoutKey, "the template '" + templateKey + "' embeds itself");
            return Expand(fallback, layoutKey);
        }
        const auto* layout = _resources.Load<SceneLayout>(templateKey);
        const JsonDocument* document = layout != nullptr ? layout->ObjectsDocument() : nullptr;
        if (document == nullptr || !document->Json().is_array() || document->Json().size() != 1
            || !document->Json()[0].is_object())
        {
            Error(
                layoutKey,
                "the embedded template '" + templateKey + "' is missing or does not have exactly one root object");
            return Expand(fallback, layoutKey);
        }
        _stack.push_back(templateKey);
        // Expand returns a copy, so the patches below change this embedding alone and leave the
        // loaded template as it was.
        Json result = Expand(document->Json()[0], templateKey);
        _stack.pop_back();
        // Has to be read before Patch, which may rename the root.
        const std::string innerName = result.value("name", std::string("Object"));
        Patch(result, description, layoutKey, templateKey, true);
        // Written over any marks already there: when the template's root is itself an embedding,
        // the outer template's key and name replace the inner ones.
        result[std::string(kEmbeddedTemplateKey)] = templateKey;
        result[std::string(kEmbeddedNameKey)] = innerName;
        return result;
    }

    // `root` is true for the embedding itself and false for an entry of "overrides". Only the
    // embedding may carry "template" and "parent"; in an override they are logged as unknown, as
    // "children" is in both.
    void Patch(Json& target, const Json& patch, const std::string& layoutKey, const std::string& templateKey, bool root)
    {
        for (auto it = patch.begin(); it != patch.end(); ++it)
        {
            const std::string& key = it.key();
            if (root && key == "template")
            {
                continue;
            }
            // An object that already has an inner name, as the root of a nested embedding does,
            // keeps it; the next branch changes only its visible name.
            if (key == "name" && !root && !target.contains(kEmbeddedNameKey))
            {
                // The template's own references still find the object by the name it gave it.
                target[std::string(kEmbeddedNameKey)] = target.value("name", std::string("Object"));
                target[key] = it.value();
            }
            else if (
                key == "name" || key == "active" || key == "rect" || key == "tag" || key == "layer"
                || (root && key == "parent"))
            {
                target[key] = it.value();
            }
            else if (key == "transform")
            {
                MergeInto(target[key], it.value());
            }
            else if (key == "components")
            {
                MergeComponents(target, it.value(), layoutKey, templateKey);
            }
            else if (key == "overrides" && it.value().is_object())
            {
                // Every object is found before any is changed, so that a renamed object's
                // children are still found by the names the template gives them.
                std::vector<std::pair<Json*, const Json*>> found;
                for (auto entry = it.value().begin(); entry != it.value().end(); ++entry)
                {
                    Json* object = FindPath(target, entry.key());
                    if (object == nullptr || !entry.value().is_object())
                    {
                        Error(
                            layoutKey,
                            "the override '" + entry.key() + "' of the embedded template '" + templateKey
                                + "' names no object of it, or is not an object");
                        continue;
                    }
                    found.emplace_back(object, &entry.value());
                }
                // The pointers stay good during this loop because Patch takes no "children" key:
                // it can add members and components, but it does not resize a child list that
                // holds another found object.
                for (auto& [object, changes] : found)
                {
                    Patch(*object, *changes, layoutKey, templateKey, false);
                }
            }
            else
            {
                Error(layoutKey, "the embedding of '" + templateKey + "' has the unknown key '" + key + "'");
            }
        }
    }

    void MergeComponents(Json& target, const Json& patch, const std::string& layoutKey, const std::string& templateKey)
    {
        if (!patch.is_array())
        {
            Error(layoutKey, "the \"components\" given to the embedded template '" + templateKey + "' are not a list");
            return;
        }
        Json& components = target["components"];
        if (!components.is_array())
        {
            components = Json::array();
        }
        std::map<std::string, size_t> seen;
        for (const Json& component : patch)
        {
            const std::string type = component.is_object() ? component.value("type", std::string()) : std::string();
            // The n-th entry of a type in the patch goes to the n-th component of that type. With
            // two components of one type in the target, a third entry of that type finds no match
            // and is appended.
            size_t nth = seen[type]++;
            Json* match = nullptr;
            for (Json& existing : components)
            {
                // The count goes down only when the type matches, since the test before it stops
                // the evaluation for other components.
                if (existing.is_object() && existing.value("type", std::string()) == type && nth-- == 0)
                {
                    match = &existing;
                    break;
                }
            }
            if (match == nullptr)
            {
                components.push_back(component);
                continue;
            }
            MergeInto(*match, component);
        }
    }

    // Each step may skip levels: "Row/Icon" finds Row at any depth under the root, then Icon at
    // any depth under that Row. A step that finds nothing ends the loop with null.
    static Json* FindPath(Json& root, std::string_view path)
    {
        Json* current = &root;
        while (current != nullptr && !path.empty())
        {
            const size_t slash = path.find('/');
            current = FindDescendant(*current, path.substr(0, slash));
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        }
        return current;
    }

    Resources& _resources;
    // Keys of the layouts being expanded at this moment, outermost first; each push is undone once
    // that layout's expansion returns.
    std::vector<std::string> _stack;
};
} // namespace

std::optional<JsonDocument> ExpandTemplates(const SceneLayout& layout, Resources& resources)
{
    // Only a layout without an objects document gives no result; a document that is not an array
    // gives an empty array.
    if (layout.ObjectsDocument() == nullptr)
    {
        return std::nullopt;
    }
    Expander expander(resources);
    return JsonDocument::FromJson(expander.ExpandLayout(layout));
}

} // namespace Platform
