/*
 * Turns a device result code into its symbolic name for the logs. Any non-negative code reads as
 * success, and each listed failure gets its own name.
 */
#include "platform/GraphicsDevice.h"

namespace platform {

const char* deviceResultName(DeviceResult result)
{
    if (result >= 0)
        return "S_OK";
    switch (result) {
    case DEVICE_LOST: return "D3DERR_DEVICELOST";
    case DEVICE_NOT_RESET: return "D3DERR_DEVICENOTRESET";
    case DEVICE_INVALID_CALL: return "D3DERR_INVALIDCALL";
    case DEVICE_NOT_AVAILABLE: return "D3DERR_NOTAVAILABLE";
    case DEVICE_OUT_OF_MEMORY: return "E_OUTOFMEMORY";
    default: return "Unknown";
    }
}

} // namespace platform
