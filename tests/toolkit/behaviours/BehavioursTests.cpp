/*
 * Checks which transform the toolkit's behaviour bases answer once a subclass of them is attached
 * to an object.
 */
#include "support/TestEngine.h"
#include "toolkit/behaviours/Behaviours.h"

#include <gtest/gtest.h>

using Testing::TestEngine;

namespace {
// Empty, so that the tests see just what the base class does.
class Panel final : public Toolkit::UiBehaviour
{ };

class CachedPanel final : public Toolkit::SerializedUiBehaviour
{ };

class Fish final : public Toolkit::SerializedWorldBehaviour
{ };
} // namespace

TEST(UiBehaviour, RectTransformIsNoneOnAPlainTransform)
{
    TestEngine t;
    auto& plain = t.Engine().CreateGameObject("Plain");
    // The third argument asks for a RectTransform, which is where the two objects differ.
    auto& rect = t.Engine().CreateGameObject("Rect", nullptr, true);
    EXPECT_EQ(plain.AddComponent<Panel>().RectTransform(), nullptr);
    EXPECT_EQ(rect.AddComponent<Panel>().RectTransform(), &rect.GetTransform());
}

TEST(SerializedUiBehaviour, CachesItsRectTransform)
{
    TestEngine t;
    auto& rect = t.Engine().CreateGameObject("Rect", nullptr, true);
    auto& panel = rect.AddComponent<CachedPanel>();
    EXPECT_EQ(panel.RectTransform(), &rect.GetTransform());
    // Both accessors have to answer the same object, not two transforms that merely look alike.
    EXPECT_EQ(panel.Transform(), panel.RectTransform());
}

TEST(SerializedWorldBehaviour, AnswersItsObjectsTransform)
{
    TestEngine t;
    auto& object = t.Engine().CreateGameObject("Fish");
    EXPECT_EQ(object.AddComponent<Fish>().Transform(), &object.GetTransform());
}
