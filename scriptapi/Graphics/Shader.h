#pragma once
// OrmelEngine.Shader: finding a shader by name, whether it runs on this device, the global
// level-of-detail limit and property names as identifiers. Every member is a binding.
#include <cstdint>

#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Shader : Object
{
    // Null when no shader has the name.
    static Shader* Find(brevix::String* name);
    bool get_isSupported();
    // Every loaded shader chooses its active sub-shader again under a new limit.
    static void set_globalMaximumLOD(int32_t lod);
    // The same name always gives the same identifier; null gives -1, which names nothing.
    static int32_t PropertyToID(brevix::String* name);
    static void WarmupAllShaders();
    BREVIX_CLASS(Shader)
};
} // namespace OrmelEngine
