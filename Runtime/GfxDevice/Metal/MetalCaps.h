#pragma once
// What the Metal device reports: the capability record's Metal values, filled before the
// device object is made. Fields it does not name keep the values the record had.

#include "Runtime/GfxDevice/GraphicsCaps.h"

// Prints "Initializing Metal device caps\n"; the renderer string is the device's name.
void InitMetalCaps(GraphicsCaps& caps, const char* deviceName);
