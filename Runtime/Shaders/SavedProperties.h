#pragma once
// A material's saved properties: the values that belong to the material itself (what its
// file stores, what copies carry over and what survives a change of shader), held apart
// from the live sheet its passes read, which is made again from the shader's defaults and
// these values whenever needed. Colours are kept as they were given (gamma space); the live
// sheet holds them converted.
//
// Stored by name text, never by identifier (identifiers are handed out per process), each
// map sorted by name when written so that files do not depend on the order names were
// first seen; of two stored entries with one name the first is kept.

#include <map>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Shaders/FastPropertyName.h"

class Texture;

namespace Glintmark
{
class PropertySheet;
}

// One saved texture property: its tiling scale and offset and the texture (none by default).
struct OrmelTexEnv
{
    Vector2f scale = Vector2f(1.0f, 1.0f);
    Vector2f offset = Vector2f(0.0f, 0.0f);
    PPtr<Texture> texture;

    static const char* GetTypeString() { return "OrmelTexEnv"; }
    // "m_Texture", "m_Scale", "m_Offset".
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class OrmelPropertySheet
{
public:
    typedef std::map<FastPropertyName, OrmelTexEnv> TexEnvMap;
    typedef std::map<FastPropertyName, float> FloatMap;
    typedef std::map<FastPropertyName, ColorRGBAf> ColorMap;

    TexEnvMap m_TexEnvs;
    FloatMap m_Floats;
    ColorMap m_Colors;

    static const char* GetTypeString() { return "OrmelPropertySheet"; }
    // Version 2: "m_TexEnvs", "m_Floats", "m_Colors", each a "map" of (name, value) pairs.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Clear()
    {
        m_TexEnvs.clear();
        m_Floats.clear();
        m_Colors.clear();
    }
    bool operator==(const OrmelPropertySheet& other) const;
};

// Adds the shader's defaults where the saved properties lack them: its floats, its vectors
// (except the placement and size vectors of its textures, which come from the texture
// environments) as colours, its textures with the placement of the default environment and
// no texture. True when anything was added.
bool MergeShaderDefaults(OrmelPropertySheet& saved, const Glintmark::PropertySheet& defaults);

// Writes the saved values of the properties the live sheet holds into it: floats, vectors
// (colour properties carried into linear space when the colour space is linear) and
// textures with their placement. Saved values the sheet does not hold stay unapplied.
void ApplySavedProperties(const OrmelPropertySheet& saved, Glintmark::PropertySheet& live);

// Copies every float, colour and texture environment of the source whose name the target
// lacks; the target's own entries stay.
void MergeMissingProperties(OrmelPropertySheet& target, const OrmelPropertySheet& source);
