#pragma once
// The names of the built-in shader parameters: values the device supplies (camera and
// light values, per-draw matrices, the built-in textures, the instance scale) rather than
// material properties. A name in this table is never looked up in a property sheet.
//
// The 163 names stand in one array by group: the instance scale (1), the textures (14),
// the matrices (15), the instance matrices (15, set per draw rather than per camera) and
// the vectors (118); a few older names are aliases of matrices and vectors. Indices within
// a group are those of the device's built-in values (BuiltinShaderParams.h).

#include <cstdint>

enum
{
    kBuiltinParamNameCount = 163,
    kBuiltinInstanceScaleStart = 0,
    kBuiltinTextureStart = 1,
    kBuiltinMatrixStart = 15,
    kBuiltinInstanceMatrixStart = 30,
    kBuiltinVectorStart = 45
};

// Property identifiers of the built-in vectors, matrices and textures: the group's base
// plus the index in the group. Every other name has an identifier below the vector base
// (or -1, no name). Compared as unsigned values.
enum : uint32_t
{
    kBuiltinVectorIDBase = 0x40000000u,
    kBuiltinMatrixIDBase = 0x80000000u,
    kBuiltinTextureIDBase = 0xC0000000u,
    kBuiltinIDGroupMask = 0xC0000000u,
    kBuiltinIDIndexMask = 0x3FFFFFFFu
};

// The whole table by position (0 to 162); null beyond it.
const char* GetBuiltinParamName(int position);
// Names by index within their group; null for an index outside the group.
const char* GetBuiltinVectorName(int index);
const char* GetBuiltinMatrixName(int index);
const char* GetBuiltinInstanceMatrixName(int index);
const char* GetBuiltinTextureName(int index);

// Whether the name belongs to the group, and its index there. Vectors and matrices answer
// for their aliases too. Null answers false.
bool FindBuiltinInstanceScale(const char* name, int& index);
bool FindBuiltinTexture(const char* name, int& index);
bool FindBuiltinMatrix(const char* name, int& index);
bool FindBuiltinInstanceMatrix(const char* name, int& index);
bool FindBuiltinVector(const char* name, int& index);

// The lookup sets behind the finds: built on first use or by Init (the property-name
// registry calls it when it starts), freed by Cleanup. Both may be called again.
void InitBuiltinParamNames();
void CleanupBuiltinParamNames();

// The identifier group of a property identifier: the base of its group, 0 for a name that
// is not a built-in vector, matrix or texture.
inline uint32_t GetBuiltinIDGroup(int32_t propertyID)
{
    return propertyID == -1 ? 0u : ((uint32_t)propertyID & kBuiltinIDGroupMask);
}
inline int GetBuiltinIDIndex(int32_t propertyID)
{
    return (int)((uint32_t)propertyID & kBuiltinIDIndexMask);
}
