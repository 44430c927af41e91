/*
 * Implements the drawable node: rebuilding its world transform and bounding circle, testing
 * visibility against the current camera, drawing its skin with debug overlays, and point, hit and
 * collision tests. update is the hub: setters store an input and call it, and it runs calcXform
 * then calcBounds, so centre and radius follow the latest matrix. render reads those results
 * through calcVisibility and raises the engine's debug level for this node's draw alone. The
 * camera, pointer and input targets are reached through the replaceable sceneLinks table, filled
 * here with lookups into the engine's current state.
 */
#include "engine/present/Renderable.h"

#include "engine/present/Context.h"
#include "engine/present/InputEventRoot.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyFloat.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/PropertyUColor.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/Camera.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/Skin.h"
#include "engine/present/VertexBuffer.h"

#include <cmath>

OVX_DEFINE_CLASS(Renderable, OvxBase)

namespace {

// Null when there is no engine or no current context, which makes every node count as visible.
Camera* currentContextCamera()
{
    return ovx && ovx->currentContext ? ovx->currentContext->camera : nullptr;
}

// Hit tests need the pointer of the context the node is drawn in.
bool contextPointer(OvxBase& node, Vector3& out)
{
    // Always returns true, so any node with an inverse transform is hit-tested against its
    // context's pointer.
    out = Context::findContext(&node)->pointer;
    return true;
}

OvxBase* hotObject()
{
    return ovx && ovx->pInputEventRoot ? ovx->pInputEventRoot->hot.target : nullptr;
}

OvxBase* focusedObject()
{
    return ovx && ovx->pInputEventRoot ? ovx->pInputEventRoot->focus.target : nullptr;
}

} // namespace

// The pointer lookup uses the context above the node, while the camera lookup uses the engine's
// current context.
Renderable::SceneLinks Renderable::sceneLinks = {currentContextCamera, contextPointer, hotObject, focusedObject};

namespace {

OvxGraphics* graphics()
{
    return ovx ? ovx->pOvxGraphics : nullptr;
}

// Squared, so the tests below compare against r × r and need no square root.
float distanceSquared(const Vector3& a, const Vector3& b)
{
    const Vector3 d = a - b;
    return dot(d, d);
}

// Each float property points at one component, so an edit writes straight into the node's vector.
void addVectorProperty(PropertyContainer* container, const wchar_t* name, Vector3* v)
{
    auto* group = new PropertyContainer(name, 0);
    group->addChild(new PropertyFloat(L"x", 0, &v->x));
    group->addChild(new PropertyFloat(L"y", 0, &v->y));
    group->addChild(new PropertyFloat(L"z", 0, &v->z));
    container->addChild(group);
}

uint32_t withHalfAlpha(uint32_t rgb, uint32_t alphaOf)
{
    // Halves the alpha of alphaOf and keeps the RGB of rgb: an alpha of 0xFF becomes 0x7F.
    return ((alphaOf >> 24) / 2) << 24 | (rgb & 0x00FFFFFF);
}

} // namespace

Renderable::Renderable() = default;

Renderable::~Renderable()
{
    // A shared skin is left alone; only an owned one is destroyed.
    if (bOwnsSkin && pSkin) {
        pSkin->destroy();
        pSkin = nullptr;
    }
}

void Renderable::addPropertiesTo(PropertyContainer* container)
{
    OvxBase::addPropertiesTo(container);
    container->addChild(new PropertyFloat(L"collisionSensitivity", 0, &collisionSensitivity));
    addVectorProperty(container, L"position", &position);
    addVectorProperty(container, L"rotation", &rotation);
    addVectorProperty(container, L"scale", &scale);
    container->addChild(new PropertyUColor(L"color", 0, &color));
    // A skin of the node's own is not a shared resource a reference could name.
    if (!bOwnsSkin)
        container->addChild(new PropertyPointer(L"pSkin", 0, &pSkin, &Skin::classRecord));
}

// ---- Transform ----

void Renderable::update()
{
    // Counters and the frame stamp need the engine; the transform is rebuilt either way.
    if (ovx) {
        ++ovx->numVisualUpdates;
        updateFrame = ovx->frameNumber;
    }
    // Order matters: calcBounds reads worldMatrix through local2world.
    calcXform();
    calcBounds();
}

void Renderable::applyLocalXform(Matrix& m)
{
    Vector3 s = scale;
    OvxGraphics* g = graphics();
    bool bScale = true;
    // In mode 1 a logical aspect of 1.333 on a viewport aspect of 1.6 scales y by about 0.833; a
    // zero viewport aspect leaves y alone.
    switch (scaleMode) {
    case 1:
        if (g && g->viewportAspect != 0.0f)
            s.y *= g->logicalAspect / g->viewportAspect;
        break;
    case 2:
        if (g) {
            s.x *= g->presentationScale.x;
            s.y *= g->presentationScale.y;
            s.z *= g->presentationScale.z;
        }
        break;
    // Mode 0 skips the multiply when scale is exactly 1 on every axis; modes 1 and 2 always
    // multiply.
    default: bScale = !(s.x == 1.0f && s.y == 1.0f && s.z == 1.0f); break;
    }
    if (bScale)
        m = m * matrixScaling(s.x, s.y, s.z);
    if (rotation.x != 0.0f || rotation.y != 0.0f || rotation.z != 0.0f)
        m = m * matrixRotationYawPitchRoll(rotation.y, rotation.x, rotation.z);
    if (!(postScale.x == 1.0f && postScale.y == 1.0f && postScale.z == 1.0f))
        m = m * matrixScaling(postScale.x, postScale.y, postScale.z);
    // Translation is added to the last row instead of multiplied in, so it acts after every scale
    // and rotation above.
    m.m[3][0] += position.x;
    m.m[3][1] += position.y;
    m.m[3][2] += position.z;
}

void Renderable::calcXform()
{
    worldMatrix = preMatrix;
    // Without a skin no origin step is applied.
    if (pSkin)
        pSkin->applyOrigin(worldMatrix);
    applyLocalXform(worldMatrix);
    worldMatrix = worldMatrix * postMatrix;
    if (bHasInvXform) {
        if (ovx)
            ++ovx->numInverseTransforms;
        // A singular matrix, such as a scale of 0 on any axis, is fatal when the node keeps an
        // inverse.
        if (!matrixInverse(inverseMatrix, worldMatrix))
            OVX_FAIL(L"Matrix inversion failed.");
    }
}

void Renderable::calcBounds()
{
    // Centre and radius are not refreshed under bSkipVisibility; the tests that read them assert
    // on the flag.
    if (bSkipVisibility)
        return;
    centre = local2world({0, 0, 0});
    if (pSkin)
        radius = length(vec3TransformCoord(pSkin->getExtent(), worldMatrix) - centre);
}

void Renderable::calcVisibility()
{
    Camera* camera = bSkipVisibility || !sceneLinks.currentCamera ? nullptr : sceneLinks.currentCamera();
    if (!camera) {
        bVisible = true;
        return;
    }
    // The projection has a 90-degree horizontal field: at depth d the view
    // is d to either side of the target, d x fovFactor above and below.
    const float d = centre.z - camera->position.z;
    const float tx = camera->target.x, ty = camera->target.y, dy = d * camera->fovFactor;
    // Hidden only when the circle lies wholly left, right, above or below; depth is not tested.
    // With target x 0 and d 500, a circle at x 520 with radius 30 still shows, since 520 − 30 =
    // 490 is not beyond 500.
    bVisible = !(tx - d > centre.x + radius || centre.x - radius > tx + d || centre.y - radius > ty + dy ||
                 ty - dy > centre.y + radius);
}

// ---- Drawing ----

void Renderable::setRenderStates()
{
    OvxGraphics* g = graphics();
    if (!g || !g->dxDevice || g->bAlphaCapture)
        return;
    using platform::StageOp;
    // Colour and alpha are chosen separately: 0x80FFFFFF selects the texture for colour but
    // modulates alpha.
    g->dxDevice->setStageOps((color & 0x00FFFFFF) == 0x00FFFFFF ? StageOp::SELECT_TEXTURE : StageOp::MODULATE,
                             (color >> 24) == 0xFF ? StageOp::SELECT_TEXTURE : StageOp::MODULATE);
}

void Renderable::render()
{
    // Hidden nodes are not counted at all; invisible ones are counted but not drawn.
    if (bHidden)
        return;
    calcVisibility();
    if (ovx)
        ++ovx->numRenderables;
    if (!bVisible)
        return;
    if (ovx)
        ++ovx->numRenderablesDrawn;
    setRenderStates();

    // Debug highlights last for this node's draw only.
    const int savedDebugLevel = ovx ? ovx->debugLevel : 0;
    int debugLevel = savedDebugLevel;
    // With bit 0x80 set, nodes updated in this frame also get 0x40.
    if ((debugLevel & 0x80) && ovx && updateFrame == ovx->frameNumber)
        debugLevel |= 0x40; // updated this frame
    // Pointer and focus highlights are added only while bRelease is false.
    if (ovx && !ovx->bRelease) {
        if (sceneLinks.objectUnderPointer && sceneLinks.objectUnderPointer() == this)
            debugLevel |= 0x10 | 0x40;
        if (sceneLinks.focusedObject && sceneLinks.focusedObject() == this)
            debugLevel |= 0x08;
    }
    // Written into the engine so the skin's draw sees the raised level; the saved level is put
    // back after drawing.
    if (ovx)
        ovx->debugLevel = debugLevel;

    OvxGraphics* g = graphics();
    if (g && g->dxDevice)
        g->dxDevice->setTransform(platform::TransformKind::WORLD, &worldMatrix.m[0][0]);
    if (pSkin)
        pSkin->draw(color);
    // The circles use centre and radius, which are not kept under bSkipVisibility, so they are
    // skipped then.
    if (!bSkipVisibility && (debugLevel & (0x10 | 0x20)))
        drawDebugCircles(debugLevel);

    if (ovx)
        ovx->debugLevel = savedDebugLevel;
}

void Renderable::drawDebugCircles(int debugLevel)
{
    OvxGraphics* g = graphics();
    if (!g || !g->dxDevice)
        return;
    // The circles are built in world coordinates, so the world transform is reset to the identity.
    const Matrix identity = Matrix::identity();
    g->dxDevice->setTransform(platform::TransformKind::WORLD, &identity.m[0][0]);
    // 64 steps of 6.28/64 stop just short of a full turn.
    const float step = 6.28f / 64.0f;
    if (debugLevel & 0x10) {
        // The collision circle, in dashes.
        VertexBuffer circle(64);
        const float r = radius * collisionSensitivity;
        const uint32_t colour = withHalfAlpha(0xFF0000, color);
        // A line list pairs vertices, so these 64 points make 32 separate segments: the dashes.
        for (int i = 1; i <= 64; ++i) {
            const float a = static_cast<float>(i) * step;
            circle.vertexArray[static_cast<size_t>(i - 1)] = {centre.x + r * std::cos(a), centre.y + r * std::sin(a),
                                                              position.z, colour, 0, 0};
        }
        circle.upload();
        circle.draw(nullptr, VertexBuffer::LINELIST, 0, -1);
    }
    if (debugLevel & 0x20) {
        // The bounding circle, then a cross on the position.
        VertexBuffer circle(68);
        // The bounding circle takes the node's own colour at half its alpha.
        const uint32_t colour = withHalfAlpha(color, color);
        for (int i = 0; i < 64; ++i) {
            const float a = static_cast<float>(i) * step;
            circle.vertexArray[static_cast<size_t>(i)] = {centre.x + radius * std::cos(a),
                                                          centre.y + radius * std::sin(a), position.z, colour, 0, 0};
        }
        // Two diagonals 6 units across, as two more line pairs after the circle's 32, in
        // half-transparent white.
        const float cross[4][2] = {{-3, -3}, {3, 3}, {-3, 3}, {3, -3}};
        for (int i = 0; i < 4; ++i)
            circle.vertexArray[static_cast<size_t>(64 + i)] = {position.x + cross[i][0], position.y + cross[i][1],
                                                               position.z, 0x80FFFFFF, 0, 0};
        circle.upload();
        circle.draw(nullptr, VertexBuffer::LINELIST, 0, -1);
    }
}

// ---- Tests of points and circles ----

void Renderable::appendTextures(std::vector<Texture*>& out)
{
    if (pSkin)
        pSkin->appendTextures(out);
}

void Renderable::appendSheets(std::vector<Texture*>& out, std::initializer_list<Texture*> sheets)
{
    // Unset sheets are skipped.
    for (Texture* t : sheets)
        if (t)
            out.push_back(t);
}

void Renderable::appendParts(std::vector<Texture*>& out, std::span<Renderable> parts)
{
    // Each part goes through its own appendTextures, so a derived part adds its extras too.
    for (Renderable& part : parts)
        part.appendTextures(out);
}

void Renderable::appendParts(std::vector<Texture*>& out, std::initializer_list<Renderable*> parts)
{
    for (Renderable* part : parts)
        if (part)
            part->appendTextures(out);
}

bool Renderable::isHit()
{
    // The cheap flag checks come first, so no pointer lookup happens without an inverse.
    if (bSkipVisibility || !bHasInvXform || !sceneLinks.pointerPosition)
        return false;
    Vector3 pointer;
    // The pointer is mapped into local space and the skin decides; no skin means no hit.
    return sceneLinks.pointerPosition(*this, pointer) && isPointInsideSkin(pointer);
}

bool Renderable::isPointInsideSkin(const Vector3& p)
{
    return pSkin && pSkin->isPointInside(world2local(p));
}

bool Renderable::isPointInsideBounds(const Vector3& p, float factor)
{
    OVX_ASSERT(!bSkipVisibility);
    const float r = radius * factor;
    // Strict: a point at exactly radius × factor from the centre is outside.
    return r * r > distanceSquared(p, centre);
}

bool Renderable::isPointInsideCollisionBounds(const Vector3& p)
{
    OVX_ASSERT(!bSkipVisibility);
    const float r = radius * collisionSensitivity;
    return r * r > distanceSquared(p, centre);
}

bool Renderable::collide(Renderable* other)
{
    if (ovx)
        ++ovx->numCollisions;
    OVX_ASSERT_TEXT(!bSkipVisibility && !other->bSkipVisibility, L"!bSkipVisibility && !other->bSkipVisibility");
    // Radii 10 and 5 at sensitivity 1 collide only while the centres are less than 15 apart.
    const float r = radius * collisionSensitivity + other->radius * other->collisionSensitivity;
    return r * r > distanceSquared(other->centre, centre);
}

Vector3 Renderable::local2world(const Vector3& p)
{
    // The skin's warp is applied in local space, before the world matrix.
    return vec3TransformCoord(pSkin ? pSkin->warpPoint(p) : p, worldMatrix);
}

Vector3 Renderable::world2local(const Vector3& p)
{
    OVX_ASSERT(bHasInvXform);
    const Vector3 q = vec3TransformCoord(p, inverseMatrix);
    // The inverse comes first and the unwarp last, undoing local2world in reverse order.
    return pSkin ? pSkin->unwarpPoint(q) : q;
}

// ---- Setters ----

void Renderable::set(Skin* skin, const Vector3* newPosition, const Vector3* newRotation, const Vector3* newScale,
                     const Matrix* newPostMatrix)
{
    // A null skin keeps the current one, so set cannot clear the skin.
    if (skin)
        pSkin = skin;
    if (newPosition)
        position = *newPosition;
    if (newRotation)
        rotation = *newRotation;
    if (newScale)
        scale = *newScale;
    if (newPostMatrix)
        postMatrix = *newPostMatrix;
    // Runs even when every argument is null.
    update();
}

void Renderable::setScale(const Vector3& v)
{
    scale = v;
    update();
}

void Renderable::setScaleUniform(float s)
{
    scale.x = s;
    scale.y = s;
    update();
}

void Renderable::setPostScale(const Vector3& v)
{
    postScale = v;
    update();
}

Vector3* Renderable::getPostScale()
{
    // Writes through this pointer do not call update; the caller must call it.
    return &postScale;
}

void Renderable::setPostScaleUniform(float s)
{
    postScale.x = s;
    postScale.y = s;
    update();
}

void Renderable::setPreMatrix(const Matrix& m)
{
    preMatrix = m;
    update();
}

void Renderable::setPostMatrix(const Matrix& m)
{
    postMatrix = m;
    update();
}

void Renderable::setQuad(Skin* skin)
{
    // The same skin returns without a rebuild; null is accepted and clears the skin.
    if (skin == pSkin)
        return;
    pSkin = skin;
    update();
}
