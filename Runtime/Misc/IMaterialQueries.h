#pragma once
// What materials answer to the areas that hold renderers' material references without the
// shaders (culling asks it of every renderer on the pre-pass path; renderers ask for their own
// copies). Materials live with the
// shaders, which register this with SetMaterialQueries (ModuleInterfaces.h) when their library
// is in the program; without it no material exists to ask about.

#include <cstdint>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Math/Color.h"

class IMaterialQueries
{
public:
    virtual ~IMaterialQueries() = default;
    // Whether the material draws with a shader that has no pre-pass (deferred lighting)
    // sub-shader, so that its renderer needs the forward loop on the pre-pass path. A material
    // without a shader draws with the error shader, which has none; no material, false.
    virtual bool NeedsForwardOnPrePass(InstanceID material) const = 0;
    // The renderer's own copy of the material (of the default material for none), made on
    // first use and named "<name> (Instance)"; the material itself when it already is that
    // copy. 0 when none can be made.
    virtual InstanceID GetInstantiated(InstanceID material, Object& renderer, int mode) const = 0;

    // What renderers' animation bindings read of materials, by property identifier: the
    // registered property name whose name hash (the CRC-32 of the name kept to its low 28
    // bits) is the given one, -1 when none is; whether the material has the property; its
    // colour (a colour property back in gamma space when the colour space is linear, a vector
    // as it is) and its float. No material, false and zeros.
    virtual int FindPropertyByNameHash(uint32_t hash) const = 0;
    virtual bool HasProperty(InstanceID material, int property) const = 0;
    virtual ColorRGBAf GetColor(InstanceID material, int property) const = 0;
    virtual float GetFloat(InstanceID material, int property) const = 0;

    // What the legacy animation writes into renderers' own material copies: the identifier of
    // a property name (registered on first sight), and one animated value: the float
    // (kind 11), a component of a vector or colour (12) or of a texture's scale and offset
    // (13). No material, -1 and false.
    virtual int GetPropertyID(const char* name) const { return -1; }
    virtual bool SetAnimatedValue(InstanceID material, int property, uint32_t kind, int component, float value) const
    {
        return false;
    }
};
