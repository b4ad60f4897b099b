/*
 * Checks how JSON scene layouts, used as templates, become game objects. The fixture registers two
 * component types, adds layout text as a resource, loads it and instantiates it into the
 * persistent scene, while a log sink captures what is reported. Tests then walk the built tree by
 * path to compare references and field values, or inspect the captured lines. The cases cover
 * forward references, faulty input with the names its message must contain, templates embedded in
 * others with overrides, and names looked up from the scene roots.
 */
#include "platform/scene/ComponentRef.h"
#include "platform/scene/Scenes.h"
#include "support/TestEngine.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Testing::CapturingLogSink;
using Testing::TestEngine;

namespace {

// The target that references look for; its id tells apart several objects that carry the same
// component.
class Tag final : public Platform::Component
{
public:
    int id = 0;

    void Deserialize(const Platform::FieldReader& fields) override { fields.Read("id", id); }
};

/// Reads every reference form, and notes what it sees when it wakes.
class Probe final : public Platform::Component
{
public:
    Platform::ComponentRef<Tag> tag;
    Platform::ObjectRef object;
    Platform::ComponentRef<Platform::Transform> transform;
    std::vector<Platform::ComponentRef<Tag>> tags;
    int value = 0;
    int nested = 0;
    bool tagOnAwake = false;

    // The names read here are the ones a template may use: a field that nothing reads, such as
    // "valeu", is reported as an error. A nested block is read through Child, and its fields are
    // reported with the block's name in front, as in 'block.nestd'.
    void Deserialize(const Platform::FieldReader& fields) override
    {
        tag.Read(fields, "tag");
        object.Read(fields, "object");
        transform.Read(fields, "transform");
        Platform::ReadRefs(fields, "tags", tags);
        fields.Read("value", value);
        fields.Child("block").Read("nested", nested);
    }

protected:
    // Records the reference's state at this moment, since a check after the build couldn't tell
    // whether it was filled before or after waking.
    void Awake() override { tagOnAwake = static_cast<bool>(tag); }
};

// Each test gets a fresh fixture, so layouts, objects and log lines don't carry over from one test
// to the next.
class Templates : public testing::Test
{
protected:
    Templates()
    {
        _t.Engine().ComponentTypes().Register<Tag>("Tag");
        _t.Engine().ComponentTypes().Register<Probe>("Probe");
    }

    // The second argument is the JSON array of objects alone; the layout envelope is added around
    // it.
    void Add(const std::string& key, const std::string& objects)
    {
        _t.Engine().GetResources().AddSource(key, R"({"type": "SceneLayout", "fields": {"objects": )" + objects + "}}");
    }

    // Returns the root objects, or an empty list when the layout didn't load. It uses EXPECT
    // because ASSERT macros can't be used in a function that returns a value. Everything goes into
    // the same persistent scene, so templates built one after the other exist side by side.
    std::vector<Platform::GameObject*> Build(const std::string& key)
    {
        auto* layout = _t.Engine().GetResources().Load<Platform::SceneLayout>(key);
        EXPECT_NE(layout, nullptr);
        auto& scenes = _t.Engine().GetScenes();
        return layout != nullptr ? scenes.Instantiate(*layout, scenes.Persistent())
                                 : std::vector<Platform::GameObject*>{};
    }

    // Walks down one name per round, starting below root, so the path leaves out the root's own
    // name. "Panel/Deep" first finds the child Panel, then Deep among its children. An empty path
    // gives root itself, a missing step gives null, and the first of several equal names wins.
    static Platform::GameObject* Find(Platform::GameObject* root, std::string_view path)
    {
        Platform::GameObject* at = root;
        while (at != nullptr && !path.empty())
        {
            const size_t slash = path.find('/');
            const std::string_view name = path.substr(0, slash);
            Platform::GameObject* next = nullptr;
            for (Platform::Transform* child : at->GetTransform().Children())
            {
                if (child->GetGameObject().Name() == name)
                {
                    next = &child->GetGameObject();
                    break;
                }
            }
            at = next;
            // The last step has no slash, and emptying the path is what ends the loop.
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        }
        return at;
    }

    // Members are built in declaration order and destroyed in reverse, so the sink is in place
    // before the engine starts and outlives it.
    CapturingLogSink _log;
    TestEngine _t;
};

TEST_F(Templates, ReferencesReachObjectsListedLaterAndAreFilledBeforeAwake)
{
    Add("Refs", R"([{"name": "Root", "components": [{"type": "Probe", "fields": {
            "tag": "Late", "object": "Late", "transform": "Deep", "tags": ["Late", "Panel/Deep"],
            "value": 3, "block": {"nested": 4}}}],
        "children": [{"name": "Late", "components": [{"type": "Tag", "fields": {"id": 1}}]},
                     {"name": "Panel", "children": [
                         {"name": "Deep", "components": [{"type": "Tag", "fields": {"id": 2}}]}]}]}])");
    auto roots = Build("Refs");
    ASSERT_EQ(roots.size(), 1U);
    auto* probe = roots[0]->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    // Late is listed after the object that refers to it, so references are filled once the objects
    // exist and before Awake runs.
    EXPECT_TRUE(probe->tagOnAwake);
    ASSERT_TRUE(probe->tag);
    EXPECT_EQ(probe->tag->id, 1);
    EXPECT_EQ(probe->object.Get(), Find(roots[0], "Late"));
    EXPECT_EQ(probe->transform.Get(), &Find(roots[0], "Panel/Deep")->GetTransform());
    ASSERT_EQ(probe->tags.size(), 2U);
    EXPECT_EQ(probe->tags[1]->id, 2);
    EXPECT_EQ(probe->value, 3);
    EXPECT_EQ(probe->nested, 4);
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(_log.Lines().empty()) << _log.Lines().front();
}

// One faulty template, with the pieces of text its error message must contain, in no particular
// order.
struct FaultCase
{
    std::string name;
    std::string objects;
    std::vector<std::string> expected;
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

// Combines the fixture's helpers with a parameter, which TEST_P needs from its class.
class TemplateFaults : public Templates, public testing::WithParamInterface<FaultCase>
{ };

TEST_P(TemplateFaults, AreErrorsNamingTemplateObjectAndField)
{
    Add("Faulty", GetParam().objects);
    Build("Faulty");
    const auto lines = _log.Lines();
    // Exactly one line is required: a single fault must not set off further messages. ASSERT also
    // guards the front() calls below.
    ASSERT_EQ(lines.size(), 1U) << (lines.empty() ? "no line" : lines.front() + " ...");
    for (const std::string& part : GetParam().expected)
    {
        EXPECT_NE(lines.front().find(part), std::string::npos) << lines.front() << " lacks " << part;
    }
}

// The lambda turns each row's name into the test's name, so names must be unique and made of
// letters, digits or underscores. In MissingNameInAList, "B" resolves as entry 0 and "Nobody"
// fails as entry 1, hence 'tags[1]'. In WrongComponentType the object B does exist, so the message
// is about the missing Tag instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateFaults,
    testing::Values(
        FaultCase{
            "MisspeltField",
            R"([{"name": "A", "components": [{"type": "Probe", "fields": {"valeu": 3}}]}])",
            {"'Faulty'", "'A'", "'Probe'", "'valeu'"}},
        FaultCase{
            "MisspeltNestedField",
            R"([{"name": "A", "components": [{"type": "Probe", "fields": {"block": {"nested": 1, "nestd": 2}}}]}])",
            {"'Faulty'", "'A'", "'block.nestd'"}},
        FaultCase{
            "MisspeltTransformField",
            R"([{"name": "A", "transform": {"positon": [1, 2, 3]}}])",
            {"'Faulty'", "'A'", "'positon'"}},
        FaultCase{
            "RectFieldOnAPlainTransform",
            R"([{"name": "A", "transform": {"sizeDelta": [1, 2]}}])",
            {"'A'", "'sizeDelta'"}},
        FaultCase{"MisspeltObjectKey", R"([{"name": "A", "activ": false}])", {"'Faulty'", "'A'", "'activ'"}},
        FaultCase{
            "WrongComponentType",
            R"([{"name": "A", "components": [{"type": "Probe", "fields": {"tag": "B"}}]}, {"name": "B"}])",
            {"'Faulty'", "'A'", "'tag'", "'B'", "has no Tag"}},
        FaultCase{
            "MissingName",
            R"([{"name": "A", "components": [{"type": "Probe", "fields": {"object": "Nobody"}}]}])",
            {"'Faulty'", "'A'", "'object'", "'Nobody'"}},
        FaultCase{
            "MissingNameInAList",
            R"([{"name": "A", "components": [{"type": "Probe", "fields": {"tags": ["B", "Nobody"]}}]},
                {"name": "B", "components": [{"type": "Tag"}]}])",
            {"'A'", "'tags[1]'", "'Nobody'"}},
        FaultCase{
            "DuplicateName", R"([{"name": "A"}, {"name": "B", "children": [{"name": "A"}]}])", {"'Faulty'", "'A'"}},
        FaultCase{"UnknownComponent", R"([{"name": "A", "components": [{"type": "Nope"}]}])", {"'Faulty'", "'Nope'"}}),
    [](const testing::TestParamInfo<FaultCase>& row) { return row.param.name; });

// Row is embedded twice, once with just a new name and once with changes, so a change that leaked
// from one copy into the other would show up in the first copy's values.
TEST_F(Templates, AnEmbeddedTemplateTakesOverridesAndKeepsItsNamesToItself)
{
    Add("Row", R"([{"name": "Row", "transform": {"position": [1, 2, 3], "scale": [2, 2, 2]},
        "components": [{"type": "Probe", "fields": {"tag": "Icon", "value": 1}}],
        "children": [{"name": "Icon", "components": [{"type": "Tag", "fields": {"id": 1}}]}]}])");
    // An override is keyed by the name inside the template, "Icon", while paths from outside use
    // the new name, "Second/Badge".
    Add("Screen",
        R"([{"name": "Screen", "components": [{"type": "Probe", "fields": {"tags": ["Second/Badge"], "object": "First"}}],
        "children": [
            {"template": "Row", "name": "First"},
            {"template": "Row", "name": "Second", "transform": {"position": [0, 5, 0]},
             "components": [{"type": "Probe", "fields": {"value": 2}}, {"type": "Tag", "fields": {"id": 9}}],
             "overrides": {"Icon": {"name": "Badge", "components": [{"type": "Tag", "fields": {"id": 7}}]}}}]}])");
    auto roots = Build("Screen");
    EXPECT_TRUE(_log.Lines().empty()) << _log.Lines().front();
    ASSERT_EQ(roots.size(), 1U);
    Platform::GameObject* first = Find(roots[0], "First");
    Platform::GameObject* second = Find(roots[0], "Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The first copy is the template as written; each copy's reference reaches its own icon.
    EXPECT_EQ(first->GetComponent<Probe>()->value, 1);
    EXPECT_EQ(first->GetComponent<Probe>()->tag->id, 1);
    EXPECT_EQ(first->GetTransform().LocalPosition().x, 1.0f);
    // Overrides change what they name and merge the rest; the template still finds the object it
    // named "Icon" after the embedding renamed it.
    EXPECT_EQ(second->GetComponent<Probe>()->value, 2);
    // The override's Tag merges into the Icon's existing one, so its id goes from 1 to 7.
    EXPECT_EQ(second->GetComponent<Probe>()->tag->id, 7);
    // Row's root has no Tag, so here the component listed at the embedding is added rather than
    // merged.
    EXPECT_EQ(second->GetComponent<Tag>()->id, 9);
    EXPECT_EQ(second->GetTransform().LocalPosition().y, 5.0f);
    // The embedding gave just a position, so the scale of 2 still comes from the template.
    EXPECT_EQ(second->GetTransform().LocalScale().x, 2.0f);
    // The embedding template reaches into a copy by path.
    auto* screen = roots[0]->GetComponent<Probe>();
    ASSERT_EQ(screen->tags.size(), 1U);
    EXPECT_EQ(screen->tags[0]->id, 7);
    EXPECT_EQ(screen->object.Get(), first);
}

TEST_F(Templates, EmbeddingFaultsAreErrorsAndNeverLoop)
{
    Add("Part", R"([{"name": "Part", "children": [{"name": "Icon"}]}])");
    Add("Loop", R"([{"name": "Loop", "children": [{"template": "Loop"}]}])");
    Add("Bad", R"([{"name": "Bad", "children": [
        {"template": "Part", "overrides": {"Icno": {"active": false}}},
        {"template": "Part", "colour": 3},
        {"template": "Missing"}]}])");
    // Getting past this call is part of the check, as endless embedding would never return.
    Build("Loop");
    EXPECT_TRUE(_log.Contains("embeds itself"));
    // Drops the lines from Loop, so the checks below can be met only by what Bad reports.
    _log.Clear();
    // Three different faults sit side by side, and each must be reported, so the first one must
    // not end the build.
    Build("Bad");
    EXPECT_TRUE(_log.Contains("'Icno'"));
    EXPECT_TRUE(_log.Contains("'colour'"));
    EXPECT_TRUE(_log.Contains("'Missing'"));
}

// The leading slash starts the search at the roots of the scene instead of inside the template.
// World has to be built first, so that Tower exists when Hud's references are filled.
TEST_F(Templates, ANameFromTheRootsReachesAnObjectOfAnotherTemplate)
{
    Add("World",
        R"([{"name": "Tower", "children": [{"name": "Camera", "components": [{"type": "Tag", "fields": {"id": 5}}]}]}])");
    Add("Hud", R"([{"name": "Hud", "components": [{"type": "Probe", "fields": {"tag": "/Tower/Camera"}}]}])");
    Build("World");
    auto roots = Build("Hud");
    EXPECT_TRUE(_log.Lines().empty()) << _log.Lines().front();
    ASSERT_EQ(roots.size(), 1U);
    ASSERT_TRUE(roots[0]->GetComponent<Probe>()->tag);
    EXPECT_EQ(roots[0]->GetComponent<Probe>()->tag->id, 5);
}

} // namespace
