#pragma once
// One mouse press or finger, from the press until one frame after the
// release: its positions in window pixels and in logical units (x from the
// left, y from the bottom of the 800 by 480 screen), its velocity and the
// flags of this frame. Pointers are children of the input service's pointer
// root, which ticks them in its poll. The timed state is the phase. Its class
// record is OvxBase's.
//
// Frame numbers are engine frames: a press, move or release reported between
// two frames takes effect in the next ticked frame.
#include "engine/core/ObjectRef.h"
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"

#include <cstdint>

class OvxInput;

class InputPointer : public OvxBase {
public:
    enum Phase { PHASE_NEW, PHASE_DOWN, PHASE_HELD, PHASE_UP };
    // Moving farther than this from the press makes the pointer a drag.
    static constexpr float DRAG_DISTANCE = 20.0f; // window pixels
    // Slower pointers report no velocity.
    static constexpr float MIN_SPEED = 10.0f; // logical units per second
    // A pointer that has not moved for more frames than this is at rest.
    static constexpr int REST_FRAMES = 10;

    // `input` maps window pixels to logical units; without one the pixels
    // are taken as logical units.
    explicit InputPointer(OvxInput* input = nullptr);

    // The timed state and children, then positions, velocity and phase.
    void tick(double time, double dt) override;

    int serial;
    Vector3 pressRawPos; // window pixels at the press
    Vector3 rawPos;      // window pixels now
    Vector3 prevRawPos;  // window pixels before the last move
    Vector3 pressPos;    // logical units at the press
    Vector3 pos;         // logical units now
    Vector3 delta;       // change of pos in the last tick
    Vector3 velocity;    // logical units per second
    double time = 0.0;     // engine seconds of rawPos
    double prevTime = 0.0; // engine seconds of prevRawPos
    // The object that took the press (a widget sets itself, so that only it
    // reacts to the release); clears itself when that object dies.
    ObjectRef handledBy{this};
    int usage = 0;     // the game's claim on the pointer; 0 unclaimed
    int touchId = -1;  // touch contact; 0 the mouse; -1 released or synthetic
    int downFrame = -1;
    int upFrame = -1;
    int moveFrame = -1;
    uint8_t bDown = 0;    // pressed in this frame
    uint8_t bUp = 0;      // released in this frame
    uint8_t bPressed = 0; // from the press to the release
    uint8_t bClick = 0;   // released without having been dragged
    uint8_t bDragged = 0;
    uint8_t bSynthetic = 0; // made by OvxInput::addSyntheticPointer

    OvxInput* input;

private:
    void enterPhase(int phase);
    Vector3 toLogical(const Vector3& raw) const;
};
