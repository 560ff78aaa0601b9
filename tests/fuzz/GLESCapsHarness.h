#pragma once
// Reads bytes as what an OpenGL ES implementation and the system tell the device at
// creation: the renderer, vendor, version and extension texts, the device model and the
// system version (six lines; a missing line is a null text or an empty fact), then the
// physical memory and the limits the detection asks for (little-endian 32-bit numbers,
// missing ones 0). Both devices' capabilities are filled from them on the recorder; a
// broken promise aborts, as a crash would.

#include <cstddef>
#include <cstdint>

struct GLESCapsReport
{
    // The driver string of the version text, as both devices recorded it.
    bool driverVersionKnown = false;
    int gles20MRTs = 0;
    int gles30VertexAttribs = 0;
    int videoMemoryMB = 0;
};

GLESCapsReport ReadGLESCaps(const uint8_t* data, size_t size);
