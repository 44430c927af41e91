// The drawable node: its transform in every composition, its bounds, the
// visibility test against the camera, drawing and render states, and the
// hit, bounds and collision tests.
#include "engine/core/PropertyContainer.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/Camera.h"
#include "engine/present/Quad.h"
#include "engine/present/Renderable.h"
#include "engine/present/Texture.h"
#include "present/GraphicsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Float pi leaves small residues after quarter turns, which the near() tolerance absorbs.
constexpr float PI = 3.14159265358979f;

::testing::AssertionResult near(const Vector3& a, const Vector3& b, float tolerance = 1e-4f)
{
    // Each axis is compared on its own against the tolerance, a box rather than a distance, and a
    // failure prints both vectors so a table case shows what it actually got.
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

class RenderableTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        startWindowed(800);
        // A 64 x 32 skin has the half extent (32, 16, 0), so its bounding radius is sqrt(32² +
        // 16²) ≈ 35.78.
        quad.setSize(64, 32);
        // Empties every sceneLinks hook, so a camera or pointer lambda installed by an earlier
        // test does not carry over.
        Renderable::sceneLinks = {};
    }
    void TearDown() override
    {
        GraphicsFixture::TearDown();
    }

    Quad quad;
};

// These are file-level so the captureless lambdas assigned to sceneLinks can reach them; tests
// reset theCamera to null when they finish.
Camera* theCamera = nullptr;
Vector3 thePointer;

} // namespace

TEST_F(RenderableTest, TransformComposesPreOriginScaleRotationPostScaleTranslationPost)
{
    struct Case {
        const char* what;
        std::function<void(Renderable&)> setUp;
        Vector3 local, world;
    };
    // Each row names a setup, a local point and the world point expected after update(); the rows
    // pin the order in which the transform parts apply.
    const Case cases[] = {
        {"nothing", [](Renderable&) {}, {3, 4, 5}, {3, 4, 5}},
        {"position", [](Renderable& n) { n.position = {10, 20, 1}; }, {1, 2, 0}, {11, 22, 1}},
        {"scale before the position", [](Renderable& n) {
             // (1, 1, 0) scaled by (2, 3) gives (2, 3, 0), and the position then adds (10, 0, 0)
             // to give (12, 3, 0).
             n.scale = {2, 3, 1};
             n.position = {10, 0, 0};
         }, {1, 1, 0}, {12, 3, 0}},
        {"roll", [](Renderable& n) { n.rotation = {0, 0, PI / 2}; }, {1, 0, 0}, {0, 1, 0}},
        {"scale, roll, post-scale", [](Renderable& n) {
             // (1, 0, 0) scaled to (2, 0, 0), rolled a quarter turn to (0, 2, 0), then post-scaled
             // in y by 3 to (0, 6, 0).
             n.scale = {2, 1, 1};
             n.rotation = {0, 0, PI / 2};
             n.postScale = {1, 3, 1};
         }, {1, 0, 0}, {0, 6, 0}},
        {"yaw turns x into -z", [](Renderable& n) { n.rotation = {0, PI / 2, 0}; }, {1, 0, 0}, {0, 0, -1}},
        {"pitch turns y into z", [](Renderable& n) { n.rotation = {PI / 2, 0, 0}; }, {0, 1, 0}, {0, 0, 1}},
        {"pre first, post last", [](Renderable& n) {
             // The origin first moves to (5, 0, 0), scale 2 makes it (10, 0, 0), the position
             // gives (10, 1, 0), and the post matrix stretches y by 10 to (10, 10, 0).
             n.preMatrix = matrixTranslation(5, 0, 0);
             n.scale = {2, 2, 2};
             n.postMatrix = matrixScaling(1, 10, 1);
             n.position = {0, 1, 0};
         }, {0, 0, 0}, {10, 10, 0}},
    };
    for (const Case& c : cases) {
        Renderable n;
        c.setUp(n);
        // The fields were assigned directly, so update() is called to build the transform before
        // local2world reads it.
        n.update();
        EXPECT_TRUE(near(n.local2world(c.local), c.world)) << c.what;
    }
}

TEST_F(RenderableTest, SkinOriginPlacesItsAnchorOnThePosition)
{
    Renderable n;
    quad.setOrigin(1); // bottom left
    // The first three arguments are skin, position and rotation; a null keeps the current value,
    // which is why the next call keeps the quad.
    n.set(&quad, nullptr, nullptr, nullptr, nullptr);
    const Vector3 at{100, 100, 0};
    n.set(nullptr, &at, nullptr, nullptr, nullptr);
    // With the origin at the bottom left, the skin's corner (-32, -16) lands on the position. The
    // centre therefore shifts by the half extent to (132, 116), and the radius is still the half
    // diagonal.
    EXPECT_TRUE(near(n.local2world({-32, -16, 0}), {100, 100, 0}));
    EXPECT_TRUE(near(n.centre, {132, 116, 0}));
    EXPECT_NEAR(n.radius, std::sqrt(32.0f * 32 + 16 * 16), 1e-4);
}

TEST_F(RenderableTest, ScaleModesCorrectForTheDisplay)
{
    graphics->logicalAspect = 0.6f;
    graphics->viewportAspect = 0.75f;
    graphics->presentationScale = {0.5f, 0.25f, 1.0f};
    struct Case {
        int mode;
        Vector3 world;
    };
    // Mode 0 applies no correction. Mode 1 multiplies y by logicalAspect / viewportAspect, 0.6 /
    // 0.75 = 0.8, so 2 becomes 1.6. Mode 2 multiplies by presentationScale, (2, 2) × (0.5, 0.25) =
    // (1, 0.5).
    const Case cases[] = {{0, {2, 2, 0}}, {1, {2, 1.6f, 0}}, {2, {1, 0.5f, 0}}};
    for (const Case& c : cases) {
        Renderable n;
        n.scaleMode = c.mode;
        n.setScale({2, 2, 2});
        EXPECT_TRUE(near(n.local2world({1, 1, 0}), c.world)) << c.mode;
    }
}

TEST_F(RenderableTest, BoundsFollowTheTransformedExtentIn3D)
{
    Renderable n;
    n.set(&quad, nullptr, nullptr, nullptr, nullptr);
    // The radius is the length of the transformed extent, so a uniform scale of 2 doubles it.
    EXPECT_NEAR(n.radius, std::sqrt(32.0f * 32 + 16 * 16), 1e-4);
    n.setScaleUniform(2);
    EXPECT_NEAR(n.radius, 2 * std::sqrt(32.0f * 32 + 16 * 16), 1e-3);
    // Turned edge-on by yaw the corner moves into depth; the distance is 3-D.
    const Vector3 yaw{0, PI / 2, 0};
    n.set(nullptr, nullptr, &yaw, nullptr, nullptr);
    EXPECT_NEAR(n.radius, 2 * std::sqrt(32.0f * 32 + 16 * 16), 1e-3);
    // The yaw turns the doubled extent (64, 32, 0) into (0, 32, -64); its length, and so the
    // radius, is unchanged.
    EXPECT_TRUE(near(vec3TransformCoord(quad.getExtent(), n.worldMatrix), {0, 32, -64}, 1e-3f));

    // Without a skin the radius is left as it was.
    Renderable bare;
    bare.radius = 7;
    bare.update();
    EXPECT_EQ(bare.radius, 7.0f);
}

TEST_F(RenderableTest, SettersUpdateOnlyWhatTheyChange)
{
    // The setters stamp updateFrame with engine.frameNumber; -1 means the node has not been
    // updated yet.
    engine.frameNumber = 42;
    Renderable n;
    EXPECT_EQ(n.updateFrame, -1);
    n.scale = {1, 1, 5};
    // The uniform setters change only x and y, so z keeps its 5 here and its 7 below.
    n.setScaleUniform(3);
    EXPECT_EQ(n.scale, (Vector3{3, 3, 5}));
    n.postScale = {1, 1, 7};
    n.setPostScaleUniform(2);
    EXPECT_EQ(*n.getPostScale(), (Vector3{2, 2, 7}));
    EXPECT_EQ(n.updateFrame, 42);
    const int updates = engine.numVisualUpdates;
    // Assigning a new skin counts one visual update; assigning the same pointer again counts none.
    n.setQuad(&quad);
    EXPECT_EQ(engine.numVisualUpdates, updates + 1);
    n.setQuad(&quad);
    EXPECT_EQ(engine.numVisualUpdates, updates + 1) << "the same skin changes nothing";
}

TEST_F(RenderableTest, VisibilityAgainstTheCameraCountsTouchingAsVisible)
{
    Camera camera; // (0, 0, -400) looking at the origin: 400 x 240 each way at z 0
    theCamera = &camera;
    // calcVisibility reads the camera through this hook, which returns the file-level camera.
    Renderable::sceneLinks.currentCamera = [] { return theCamera; };
    struct Case {
        Vector3 at;
        bool bVisible;
    };
    const Case cases[] = {
        {{0, 0, 0}, true},          {{410, 0, 0}, true},       {{410.5f, 0, 0}, false},
        {{-410, 0, 0}, true},       {{-411, 0, 0}, false},     {{0, 250, 0}, true},
        {{0, 251, 0}, false},       {{0, -250, 0}, true},      {{0, -251, 0}, false},
        {{810, 0, 400}, true},      {{811, 0, 400}, false}, // twice as far, twice as wide
    };
    for (const Case& c : cases) {
        Renderable n;
        // With radius 10 a node counts as visible while its circle still touches the view. At z 0
        // the half view is 400 x 240, so x 410 and y 250 pass while 410.5 and 251 fail. At z 400
        // the distance from the camera doubles to 800, so the half width doubles and 810 is the
        // limit.
        n.radius = 10;
        n.set(nullptr, &c.at, nullptr, nullptr, nullptr);
        n.calcVisibility();
        EXPECT_EQ(n.bVisible, c.bVisible) << c.at.x << "," << c.at.y << "," << c.at.z;
    }
    Renderable always;
    const Vector3 far{5000, 0, 0};
    always.set(nullptr, &far, nullptr, nullptr, nullptr);
    // bSkipVisibility makes calcVisibility report visible even 5000 units off screen.
    always.bSkipVisibility = true;
    always.calcVisibility();
    EXPECT_TRUE(always.bVisible);
    theCamera = nullptr;
}

TEST_F(RenderableTest, RenderDrawsVisibleNodesWithTheirTransformAndCountsThem)
{
    Camera camera;
    theCamera = &camera;
    Renderable::sceneLinks.currentCamera = [] { return theCamera; };
    // `shown` is drawn, `hidden` is skipped before any visibility test, and `away` is tested but
    // culled. That gives two nodes counted and one drawn.
    Renderable shown, hidden, away;
    const Vector3 at{100, 50, 0}, gone{2000, 0, 0};
    shown.set(&quad, &at, nullptr, nullptr, nullptr);
    shown.color = 0x80FF0000;
    hidden.set(&quad, &at, nullptr, nullptr, nullptr);
    hidden.bHidden = true;
    away.set(&quad, &gone, nullptr, nullptr, nullptr);
    device.calls.clear();
    for (Renderable* n : {&shown, &hidden, &away})
        n->render();
    EXPECT_EQ(engine.numRenderables, 2) << "a hidden node is not even tested";
    EXPECT_EQ(engine.numRenderablesDrawn, 1);
    const auto draws = device.callsOf(Call::DRAW);
    ASSERT_EQ(draws.size(), 1u);
    // The node colour goes in as the texture factor. Elements 12 and 13 of the world matrix hold
    // the translation, equal to the position (100, 50).
    EXPECT_EQ(draws[0]->state.textureFactor, 0x80FF0000u);
    EXPECT_EQ(draws[0]->state.world[12], 100.0f);
    EXPECT_EQ(draws[0]->state.world[13], 50.0f);
    // With alpha 0x80 and a red rather than white colour, both stages must modulate.
    EXPECT_EQ(draws[0]->state.colourOp, platform::StageOp::MODULATE);
    EXPECT_EQ(draws[0]->state.alphaOp, platform::StageOp::MODULATE);
    theCamera = nullptr;
}

TEST_F(RenderableTest, RenderStatesSelectTheTextureWhereTheColourChangesNothing)
{
    using platform::StageOp;
    struct Case {
        uint32_t color;
        StageOp colourOp, alphaOp;
    };
    // A stage selects the texture only when its part of the colour is all ones. RGB FFFFFF selects
    // it for colour, alpha FF selects it for alpha, and anything else modulates.
    const Case cases[] = {
        {0xFFFFFFFF, StageOp::SELECT_TEXTURE, StageOp::SELECT_TEXTURE},
        {0x80FFFFFF, StageOp::SELECT_TEXTURE, StageOp::MODULATE},
        {0xFFFF0000, StageOp::MODULATE, StageOp::SELECT_TEXTURE},
        {0x00000000, StageOp::MODULATE, StageOp::MODULATE},
    };
    for (const Case& c : cases) {
        Renderable n;
        n.color = c.color;
        n.setRenderStates();
        EXPECT_EQ(device.state().colourOp, c.colourOp) << std::hex << c.color;
        EXPECT_EQ(device.state().alphaOp, c.alphaOp) << std::hex << c.color;
    }
    // The coverage pass of a screenshot keeps its own state.
    graphics->bAlphaCapture = true;
    device.calls.clear();
    Renderable n;
    n.color = 0x12345678;
    n.setRenderStates();
    // During an alpha capture setRenderStates issues no stage-op call at all.
    EXPECT_TRUE(device.callsOf(Call::STAGE_OPS).empty());
    graphics->bAlphaCapture = false;
}

TEST_F(RenderableTest, HitTestsThePointerAgainstTheSkinInLocalSpace)
{
    // This hook ignores the node and reports thePointer, returning true to say a position was
    // found.
    Renderable::sceneLinks.pointerPosition = [](OvxBase&, Vector3& out) {
        out = thePointer;
        return true;
    };
    Renderable n;
    const Vector3 at{100, 100, 0}, roll{0, 0, PI / 2};
    n.set(&quad, &at, nullptr, nullptr, nullptr); // 64 x 32 centred on (100, 100)
    thePointer = {100, 100, 0};
    EXPECT_FALSE(n.isHit()) << "no inverse transform yet";
    n.bHasInvXform = true;
    EXPECT_FALSE(n.isHit()) << "the inverse comes with the next update";
    n.update();
    struct Case {
        Vector3 pointer;
        bool bHit;
    };
    // The quad spans x 68 to 132 and y 84 to 116 around (100, 100). The test is half open: the
    // minimum edges hit, the maximum edges do not, and z plays no part.
    const Case cases[] = {
        {{100, 100, 0}, true}, {{68, 84, 0}, true},   // left and bottom edges included
        {{132, 100, 0}, false}, {{100, 116, 0}, false}, // right and top edges excluded
        {{131.9f, 115.9f, 0}, true}, {{67.9f, 100, 0}, false}, {{100, 100, 50}, true}, // depth is ignored
    };
    for (const Case& c : cases) {
        thePointer = c.pointer;
        EXPECT_EQ(n.isHit(), c.bHit) << c.pointer.x << "," << c.pointer.y;
    }
    // Rolled a quarter turn the quad stands 32 wide and 64 high.
    n.set(nullptr, nullptr, &roll, nullptr, nullptr);
    // After the roll the quad spans x 84 to 116 and y 68 to 132, so (110, 130) is inside and (130,
    // 110) is outside.
    thePointer = {110, 130, 0};
    EXPECT_TRUE(n.isHit());
    thePointer = {130, 110, 0};
    EXPECT_FALSE(n.isHit());
    // Skipping visibility makes isHit false even at the centre.
    n.bSkipVisibility = true;
    thePointer = {100, 100, 0};
    EXPECT_FALSE(n.isHit());
    Renderable bare;
    bare.bHasInvXform = true;
    bare.update();
    // A node without a skin contains no point.
    EXPECT_FALSE(bare.isPointInsideSkin({0, 0, 0}));
}

TEST_F(RenderableTest, CirclesMustOverlapStrictly)
{
    struct Case {
        float r1, s1, r2, s2, distance;
        bool bCollide;
    };
    // Each effective radius is radius × sensitivity, and the circles must be strictly closer than
    // the sum of those radii. Two radii of 10 meet at 20, while 5 + 10 meet at 15, and two zero
    // radii never collide.
    const Case cases[] = {
        {10, 1, 10, 1, 19.9f, true}, {10, 1, 10, 1, 20, false}, // touching does not collide
        {10, 0.5f, 10, 1, 14.9f, true}, {10, 0.5f, 10, 1, 15, false},
        {0, 1, 0, 1, 0, false},
    };
    const int before = engine.numCollisions;
    for (const Case& c : cases) {
        Renderable a, b;
        a.radius = c.r1;
        a.collisionSensitivity = c.s1;
        b.radius = c.r2;
        b.collisionSensitivity = c.s2;
        const Vector3 at{0, c.distance, 0};
        a.update();
        b.set(nullptr, &at, nullptr, nullptr, nullptr);
        EXPECT_EQ(a.collide(&b), c.bCollide) << c.distance;
        EXPECT_EQ(b.collide(&a), c.bCollide) << c.distance;
    }
    // Every collide call counts, hit or not: five cases with two calls each.
    EXPECT_EQ(engine.numCollisions, before + 2 * 5);

    Renderable n;
    n.radius = 10;
    n.collisionSensitivity = 0.5f;
    n.update();
    struct PointCase {
        Vector3 p;
        float factor;
        bool bInside, bInsideCollision;
    };
    // Bounds use radius × factor with a strict test, so with factor 1, 9.9 is in and 10 is out,
    // and factor 2 admits 19.9. Collision bounds use radius × sensitivity = 5, so only 4.9 is
    // inside.
    const PointCase points[] = {
        {{9.9f, 0, 0}, 1, true, false}, {{10, 0, 0}, 1, false, false}, {{0, 0, 4.9f}, 1, true, true},
        {{0, 5, 0}, 1, true, false},    {{0, 0, 19.9f}, 2, true, false},
    };
    for (const PointCase& c : points) {
        EXPECT_EQ(n.isPointInsideBounds(c.p, c.factor), c.bInside) << c.p.x << "," << c.p.y << "," << c.p.z;
        EXPECT_EQ(n.isPointInsideCollisionBounds(c.p), c.bInsideCollision) << c.p.x << "," << c.p.y << "," << c.p.z;
    }
}

TEST_F(RenderableTest, MisuseIsReportedAsAProgrammingError)
{
    Renderable skip, other;
    skip.bSkipVisibility = true;
    struct Case {
        const char* what;
        std::function<void()> call;
        std::wstring statement;
    };
    // Each misuse raises an assertion whose text names the failed condition. collide checks both
    // nodes, and world2local needs bHasInvXform.
    const Case cases[] = {
        {"bounds", [&] { (void)skip.isPointInsideBounds({}, 1); }, L" Statement: !bSkipVisibility\n"},
        {"collision bounds", [&] { (void)skip.isPointInsideCollisionBounds({}); }, L" Statement: !bSkipVisibility\n"},
        {"collide", [&] { (void)other.collide(&skip); },
         L" Statement: !bSkipVisibility && !other->bSkipVisibility\n"},
        {"world2local", [&] { (void)other.world2local({}); }, L" Statement: bHasInvXform\n"},
    };
    for (const Case& c : cases) {
        const std::wstring text = expectFatal(c.call);
        EXPECT_EQ(text.rfind(L"Error: Assertion failed.\n", 0), 0u) << c.what;
        EXPECT_NE(text.find(c.statement), std::wstring::npos) << c.what;
    }
    Renderable flat;
    flat.bHasInvXform = true;
    // A zero x scale makes the world matrix singular, so an update that needs the inverse reports
    // the failed inversion from calcXform.
    flat.scale = {0, 1, 1};
    const std::wstring text = expectFatal([&] { flat.update(); });
    EXPECT_EQ(text.rfind(L"Error: Matrix inversion failed.\n Function: Renderable::calcXform()\n", 0), 0u);
}

TEST_F(RenderableTest, OnlyAnOwnedSkinGoesWithTheNode)
{
    auto* shared = new Quad();
    const int liveBefore = engine.liveObjects.countChildren();
    auto* owned = new Quad();
    {
        Renderable a, b;
        a.setQuad(shared);
        b.setQuad(owned);
        b.bOwnsSkin = true;

        std::unique_ptr<PropertyContainer> pa(a.createProperties()), pb(b.createProperties());
        const std::wstring da = pa->describe(), db = pb->describe();
        for (const wchar_t* name : {L"collisionSensitivity:1.0", L"position(x:0.0,y:0.0,z:0.0)", L"scale(x:1.0",
                                    L"color:ffffffff", L"Quad-1"}) {
            EXPECT_NE(da.find(name), std::wstring::npos) << wideToUtf8(name);
        }
        // Only the shared skin appears as a last pSkin property; with bOwnsSkin the list ends at
        // color.
        EXPECT_EQ(static_cast<Property*>(pa->lastChild)->name, L"pSkin");
        EXPECT_EQ(static_cast<Property*>(pb->lastChild)->name, L"color");
    }
    // The two nodes and the owned quad are gone; the shared quad lives.
    EXPECT_EQ(engine.liveObjects.countChildren(), liveBefore);
    // `a` does not own this quad, so it outlives the nodes and is destroyed here by hand.
    shared->destroy();
}

TEST_F(RenderableTest, DebugLevelsDrawCirclesAndHighlights)
{
    // bRelease is turned off so the debug drawing is exercised.
    engine.bRelease = false;
    Texture texture(64, 32, 0);
    quad.texture = &texture;
    Renderable n;
    n.setQuad(&quad);
    static Renderable* under = nullptr;
    under = &n;
    // Reporting this node as under the pointer makes render add the white overlay.
    Renderable::sceneLinks.objectUnderPointer = [] { return static_cast<OvxBase*>(under); };
    engine.debugLevel = 0x20;
    device.calls.clear();
    n.render();
    EXPECT_EQ(engine.debugLevel, 0x20) << "restored after the draw";
    // The quad with its white overlay (the node is under the pointer), the
    // collision circle, the bounding circle and cross.
    std::vector<int> counts;
    for (const Call* c : device.callsOf(Call::DRAW))
        counts.push_back(c->count);
    EXPECT_EQ(counts, (std::vector<int>{4, 4, 64, 68}));
    under = nullptr;
    quad.texture = nullptr;
}

TEST_F(RenderableTest, TheClassIsRegisteredWithAFactory)
{
    // The class record carries the name, a link to the parent record and a factory; an object made
    // by create() points back to the same record.
    EXPECT_EQ(Renderable::classRecord.name, L"Renderable");
    EXPECT_EQ(Renderable::classRecord.parent, &OvxBase::classRecord);
    std::unique_ptr<RuntimeObject> made(Renderable::classRecord.create());
    EXPECT_EQ(made->getClass(), &Renderable::classRecord);
}
