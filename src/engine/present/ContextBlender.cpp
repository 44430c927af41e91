/*
 * Replaces the base constructor's Camera with a BlenderCamera, which Context's destructor later
 * deletes.
 */
#include "engine/present/ContextBlender.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"

OVX_DEFINE_CLASS(ContextBlender, Context)

ContextBlender::ContextBlender()
{
    delete camera;
    camera = new BlenderCamera();
}

// Null when the camera is cleared or is not a BlenderCamera.
BlenderCamera* ContextBlender::getBlenderCamera() const
{
    // Owners may replace or clear the camera.
    return dynamic_cast<BlenderCamera*>(camera);
}
