#pragma once
// The process-wide map from texture identifiers to the devices' native textures (a GL name
// on the OpenGL ES devices, a record on Metal). Set up with the first device and never torn
// down; texture code touches it on the main thread only.

#include <cstdint>

#include "Runtime/Core/Containers/OpenHashMap.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// Sets the map up the first time (empty key -1, erased key -2); later calls do nothing.
void InitTextureIdMap();
PointerKeyHashMap& GetTextureIdMap();

// Inserts the identifier or replaces its value.
void RegisterTextureIdMapEntry(TextureID texture, intptr_t nativeTexture);
void RemoveTextureIdMapEntry(TextureID texture);
// The value under the identifier; 0 when absent.
intptr_t QueryTextureIdMapEntry(TextureID texture);
