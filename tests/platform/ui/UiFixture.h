#pragma once

#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/UiTestHooks.h"
#include "support/TestEngine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Testing {

/// An engine with an interface built from a template written in the test, on a 1080 x 1920
/// output (one window pixel per canvas unit).
class UiFixture : public ::testing::Test
{
protected:
    UiFixture() = default;

    /// On an assets folder (for sprites).
    explicit UiFixture(TestEngine::Options options)
        : _engine(std::move(options))
    { }

    /// Registers `objectsJson` (the "objects" array) as a template named `name` and builds it.
    std::vector<Platform::GameObject*> Build(const std::string& objectsJson, const std::string& name = "TestScreen")
    {
        auto& engine = _engine.Engine();
        engine.GetResources().AddSource(name, R"({"type": "SceneLayout", "fields": {"objects": )" + objectsJson + "}}");
        auto* layout = engine.GetResources().Load<Platform::SceneLayout>(name);
        EXPECT_NE(layout, nullptr);
        if (layout == nullptr)
        {
            return {};
        }
        auto roots = engine.GetScenes().Instantiate(*layout, engine.GetScenes().Persistent());
        engine.GetUi().Refresh();
        return roots;
    }

    Platform::GameObject& Node(std::string_view path)
    {
        Platform::GameObject* object = Platform::UI::UiTestHooks::Find(path);
        EXPECT_NE(object, nullptr) << "no node " << path;
        return *object;
    }

    template <typename T>
    T& Get(std::string_view path)
    {
        T* component = Node(path).GetComponent<T>();
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }

    Platform::Engine& GetEngine() { return _engine.Engine(); }

    void Step(double dt = 1.0 / 60.0) { _engine.Step(dt); }

    TestEngine _engine;
};

} // namespace Testing
