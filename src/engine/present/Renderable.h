#pragma once
// The drawable node of the object tree: a world transform, a colour, a
// bounding circle, a collision circle and an optional skin that draws it.
// Every sprite, text, particle and play-field object is one.
//
// The transform is rebuilt only when an input changes: every setter ends
// with update(); code that writes position, rotation or another input
// directly calls update() itself. A local point p reaches the world as
//     p x Pre x Origin x Scale x Rotation x PostScale x Translation x Post.
// One world unit is one logical pixel in the plane z = 0, y pointing up.
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

class Camera;
class Skin;
class Texture;

class Renderable : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    // What a node learns from the screen tree around it. By default: the
    // camera of the engine's current context, the pointer of the context
    // above the node, and the input event root's hot and focused objects.
    // Tests may replace them; while one is null there is no camera (every
    // node counts as visible), no pointer (nothing is hit), or no object
    // under the pointer or in focus.
    struct SceneLinks {
        // The camera of the context being drawn.
        Camera* (*currentCamera)() = nullptr;
        // The pointer's world position in the context above `node`; false
        // when there is none.
        bool (*pointerPosition)(OvxBase& node, Vector3& out) = nullptr;
        OvxBase* (*objectUnderPointer)() = nullptr;
        OvxBase* (*focusedObject)() = nullptr;
    };
    static SceneLinks sceneLinks;

    Renderable();
    // Destroys the skin when the node owns it.
    ~Renderable() override;

    // Draws this node only, never its children.
    void render() override;
    // Appends the textures render() draws from, so that they can be made on
    // the device before the first frame that shows the node: the skin's. A
    // node that draws more than its skin adds its own.
    virtual void appendTextures(std::vector<Texture*>& out);
    // Appends those of `sheets` that are set: for a node whose first frames
    // pick pictures from sheets its skin does not show yet, or that draws
    // parts of its own.
    static void appendSheets(std::vector<Texture*>& out, std::initializer_list<Texture*> sheets);
    // Appends what `parts` draw from: nodes a render() draws by hand as
    // members (no walk of the tree finds them), as they stand now.
    static void appendParts(std::vector<Texture*>& out, std::span<Renderable> parts);
    static void appendParts(std::vector<Texture*>& out, std::initializer_list<Renderable*> parts);
    // The pointer over the skin; false with bSkipVisibility set or without
    // an inverse transform.
    bool isHit() override;
    void addPropertiesTo(PropertyContainer* container) override;

    // Texture stage 0: the texture alone where the colour is white or
    // opaque, else modulated by it; left alone during a screenshot's
    // coverage pass.
    virtual void setRenderStates();
    // Scale (corrected for the display by scaleMode), rotation, post-scale
    // and translation, each multiplied onto `m`.
    virtual void applyLocalXform(Matrix& m);
    virtual void calcXform();
    virtual void calcBounds();
    // Against the current camera: the bounding circle overlapping the view
    // at the node's depth (touching counts as visible).
    virtual void calcVisibility();
    virtual bool isPointInsideSkin(const Vector3& p);
    // Strictly inside radius x factor / the collision circle; not allowed on
    // a node with bSkipVisibility.
    virtual bool isPointInsideBounds(const Vector3& p, float factor);
    virtual bool isPointInsideCollisionBounds(const Vector3& p);
    // The two collision circles overlap (touching does not count).
    virtual bool collide(Renderable* other);
    virtual Vector3 local2world(const Vector3& p);
    // Needs bHasInvXform.
    virtual Vector3 world2local(const Vector3& p);
    // Counts, stamps the frame, then calcXform and calcBounds.
    virtual void update();
    // x and y of scale; z unchanged.
    virtual void setScaleUniform(float s);
    virtual void setPostScale(const Vector3& v);
    virtual Vector3* getPostScale();
    // x and y of postScale; z unchanged.
    virtual void setPostScaleUniform(float s);
    virtual void setPreMatrix(const Matrix& m);
    virtual void setPostMatrix(const Matrix& m);

    // Each non-null argument replaces its field; then update.
    void set(Skin* skin, const Vector3* position, const Vector3* rotation, const Vector3* scale,
             const Matrix* postMatrix);
    void setScale(const Vector3& v);
    // A different skin is taken and the transform rebuilt; the same skin
    // changes nothing.
    void setQuad(Skin* skin);

    Matrix worldMatrix = Matrix::identity();
    Matrix inverseMatrix = Matrix::identity(); // kept only with bHasInvXform
    Vector3 centre;                            // world position of the local origin
    uint32_t color = 0xFFFFFFFF;               // ARGB
    float radius = 0.0f;                       // bounding circle, world units
    float collisionSensitivity = 1.0f;         // factor on radius for collisions
    bool bHidden = false;
    bool bOwnsSkin = false;
    bool bHasInvXform = false;
    Matrix preMatrix = Matrix::identity();
    Matrix postMatrix = Matrix::identity();
    Skin* pSkin = nullptr; // shared unless bOwnsSkin
    Vector3 position;
    Vector3 rotation; // radians: x pitch, y yaw, z roll (the spin of a sprite)
    Vector3 scale{1.0f, 1.0f, 1.0f};
    Vector3 postScale{1.0f, 1.0f, 1.0f};
    // 0: scale as it is; 1: y corrected for a viewport whose shape is not the
    // logical screen's; 2: times the presentation scale, so the node keeps its
    // size in physical pixels.
    int scaleMode = 0;
    int updateFrame = -1; // engine frame of the last update

private:
    void drawDebugCircles(int debugLevel);
};
