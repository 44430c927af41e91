#pragma once
// Lines of the debug drawings, in world units under the identity world
// transform: a line list or strip of coloured vertices (VertexBuffer's
// primitive types). Nothing without a graphics device.
#include "platform/GraphicsDevice.h"

#include <vector>

void drawDebugLines(const std::vector<platform::Vertex>& vertices, int type);
