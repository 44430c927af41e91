#pragma once
// A screen or a layer of the screen tree: a node with its own clock, time
// scale and optional duration, a background colour, an optional underlay and
// overlay, its own camera, and the pointer mapped into its world. While a
// context ticks or draws it is the engine's current context, whose camera
// drawable nodes test their visibility against.
//
// Every context takes its time step from the engine's frame timer (not from
// the arguments of tick), caps it at the engine's maxFrameDuration and scales
// it by its own timeScale, so a paused or slowed screen keeps its own time.
//
// Subclasses override tickContents and renderContents (and the activation
// hooks); tick and render keep the order given here.
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"

#include <cstdint>

class Camera;

class Context : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    // With a new camera of the logical screen.
    Context();
    // Deletes the camera, then ends as an object.
    ~Context() override;

    // The underlay, then this context's clock, camera, pointer and contents
    // while it is current, then the overlay. Both arguments are ignored.
    void tick(double time, double dt) final;
    // The underlay, then the background clear, the camera's view and the
    // contents while it is current (the view transform is put back after),
    // then the overlay.
    void render() final;

    virtual void tickScreen(double time, double dt);
    virtual void renderScreen();
    // The screen came on top of the screen stack (the first time: bFirst).
    virtual void onActivate(bool bFirst);
    // The screen stopped being on top, or is being removed (bClosing).
    virtual void onDeactivate(bool bClosing);
    // The timed state and the children, with this context's time and step.
    virtual void tickContents(double time, double dt);
    virtual void renderContents();

    // Maps the input service's virtual pointer into this context's world
    // (the plane z = 0 seen through the camera); tick calls it every frame.
    void updatePointer();

    // The engine's time step before any context's own scale: the frame
    // timer's last interval, times 5 while F11 is held or a tenth while F10
    // is held (not in release mode), capped at maxFrameDuration. Seconds; 0
    // without an engine.
    static double engineStep();
    // `object` or its nearest ancestor that is a context. Fatal when there
    // is none: hit tests need the pointer of the context they are drawn in.
    static Context* findContext(OvxBase* object);

    uint8_t bFinished = 0;      // done; the screen tree removes it
    uint8_t bDeleteOnClose = 0; // the screen tree deletes it on removal
    uint8_t bEscapeCloses = 1;
    uint8_t bAnyKeyCloses = 0;
    uint8_t bConfirmEscape = 0; // Escape asks first
    uint8_t bShowPointer = 1;   // the mouse pointer layer is drawn above it
    uint8_t bHideFrameRate = 0;
    double duration = 0.0;        // seconds until bFinished; 0 is no limit
    uint32_t backgroundColor = 0; // ARGB cleared to before drawing; 0 clears nothing
    // Not owned: whoever sets them keeps them alive while they are set.
    Context* underlay = nullptr;     // ticked and drawn before this context
    Context* overlay = nullptr;      // ticked and drawn after it
    Context* pointerLayer = nullptr; // replaces the screen tree's pointer layer
    double time = 0.0;      // seconds of this context's clock
    double dt = 0.0;        // its last step, seconds
    double timeScale = 1.0; // factor on the engine's step
    Vector3 pointer;        // in this context's world, on the plane z = 0
    Vector3 prevPointer;
    Vector3 pointerDelta;
    Camera* camera = nullptr; // owned
    uint8_t bFirstActivation = 1;
};
