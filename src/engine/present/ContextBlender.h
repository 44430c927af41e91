#pragma once
// A context whose camera plays queued camera moves and a roll shake (see
// BlenderCamera). The game's flow and the story scenes queue moves by adding
// CameraKeyframes as children of its camera.
#include "engine/present/Context.h"

class BlenderCamera;

class ContextBlender : public Context {
    OVX_DECLARE_CLASS();

public:
    // A context whose plain camera is replaced by a blending one.
    ContextBlender();

    BlenderCamera* getBlenderCamera() const;
};
