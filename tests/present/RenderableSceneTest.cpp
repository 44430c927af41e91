// A drawable node learns its camera and its pointer from the screen tree.
#include "engine/present/Context.h"
#include "engine/present/InputEventRoot.h"
#include "engine/present/Renderable.h"
#include "present/ContextFixture.h"

namespace {
// Fixture only; ContextFixture provides the engine these tests change and read.
struct RenderableSceneTest : ContextFixture {};
} // namespace

TEST_F(RenderableSceneTest, CameraAndPointerComeFromTheContexts)
{
    Context outer;
    auto* inner = new Context();
    outer.addChild(inner);
    auto* node = new Renderable();
    inner->addChild(node);
    inner->pointer = Vector3(12, -34, 0);
    // The outer context gets a different pointer, so a lookup that climbed past the nearest
    // context would return (99, 99, 0).
    outer.pointer = Vector3(99, 99, 0);

    // The camera comes from engine.currentContext, so it is null until a context is made current
    // and is cleared again afterwards.
    EXPECT_EQ(Renderable::sceneLinks.currentCamera(), nullptr);
    engine.currentContext = inner;
    EXPECT_EQ(Renderable::sceneLinks.currentCamera(), inner->camera);
    engine.currentContext = nullptr;

    Vector3 p;
    ASSERT_TRUE(Renderable::sceneLinks.pointerPosition(*node, p));
    EXPECT_TRUE(p == Vector3(12, -34, 0)) << "the nearest context, not the outer one";

    EXPECT_EQ(Renderable::sceneLinks.objectUnderPointer(), nullptr);
    InputEventRoot events;
    // The hot and focused objects are read from engine.pInputEventRoot; it is reset to null
    // because `events` dies at the end of the test.
    engine.pInputEventRoot = &events;
    events.hot.set(node);
    events.focus.set(node);
    EXPECT_EQ(Renderable::sceneLinks.objectUnderPointer(), node);
    EXPECT_EQ(Renderable::sceneLinks.focusedObject(), node);
    engine.pInputEventRoot = nullptr;
}

TEST_F(RenderableSceneTest, AHitTestOutsideAnyContextIsAProgrammingError)
{
    Renderable node;
    Vector3 p;
    // This node has no Context ancestor, so pointerPosition fails fatally instead of returning
    // false; expectFatal captures the message.
    std::wstring text = expectFatal([&] { Renderable::sceneLinks.pointerPosition(node, p); });
    EXPECT_NE(text.find(L"Could not find any Context object."), std::wstring::npos);
}
