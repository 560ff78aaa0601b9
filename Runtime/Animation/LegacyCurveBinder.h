#pragma once
// The legacy animation's curve binder. Legacy clips name what a curve drives by a transform
// path, a class, an attribute text and (for script fields) a script; a rebuild gathers the
// curves of every state into a set of unique keys, binds each key once to a value in the
// scene and keeps one record per key, through which the blend writes its sampled values.
// Transform positions, rotations and scales are written by the blend itself; every other
// kind goes through ApplyLegacyCurveValue.
//
// Renderers, their materials and script behaviours live above this library: the renderers'
// part of the binding (blend-shape names, material properties and copies) comes through
// LegacyCurveRendererHooks, which the renderers install, and the behaviour that runs a
// script through the curve bindings' AnimationBindingScriptHooks, which the scripting bridge
// installs. Without them
// those keys stay unbound. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Misc/LegacyCurveRendererHooks.h"

class Transform;
class TypeTree;
namespace Ormel
{
class Component;
class GameObject;
} // namespace Ormel

struct LegacyCurveKey
{
    std::string path;
    int32_t classID = -1;
    std::string attribute;
    InstanceID script = 0;
    uint32_t hash = 0;
    int32_t index = 0;

    bool operator==(const LegacyCurveKey& other) const
    {
        return hash == other.hash && classID == other.classID && path == other.path && attribute == other.attribute &&
               script == other.script;
    }
};

// Open addressing with the engine's hash-map rules on the stored hash itself; hash 0 marks
// an empty bucket and 1 an erased one. Its memory is temporary: it lives for one rebuild.
struct LegacyCurveKeySet
{
    std::vector<LegacyCurveKey> buckets;
    uint32_t count = 0;
    uint32_t erased = 0;
};

enum LegacyBindType : uint32_t
{
    kLegacyBindNone = 0,
    kLegacyBindPosition = 1,
    kLegacyBindRotation = 2,
    kLegacyBindScale = 3,
    kLegacyBindFloat = 5,
    kLegacyBindBool = 6,
    kLegacyBindBlendShape = 7,
    kLegacyBindGameObjectActive = 8,
    kLegacyBindMaterialReference = 9,
    kLegacyBindSpriteReference = 10,
    kLegacyBindMaterialFloat = 11,
    kLegacyBindMaterialVector = 12,
    kLegacyBindMaterialScaleOffset = 13
};
inline uint32_t LegacyBindTypeOf(uint32_t word)
{
    return word & 0xFu;
}
inline uint32_t LegacyBindIndexOf(uint32_t word)
{
    return (word >> 4) & 0xFFFFFFu;
}
inline uint32_t LegacyBindComponentOf(uint32_t word)
{
    return word >> 28;
}

struct LegacyBoundCurve
{
    InstanceID targetInstanceID = 0;
    // The value's address; the object itself for blend shapes and activity; the material
    // slot for material properties.
    void* target = nullptr;
    uint32_t bindType = 0;
    // The blend's mask of the active states that feed this curve.
    uint32_t ownerWord = 0;
    Object* targetObject = nullptr;
};

// The transform-change mask bits of a rebuild.
enum LegacyTransformChangeBits : uint32_t
{
    kLegacyChangedPosition = 1,
    kLegacyChangedRotation = 2,
    kLegacyChangedScale = 8
};


// Class identifier to the type tree of that class, filled on first use.
typedef std::map<int32_t, TypeTree*> LegacyTypeTreeCache;
LegacyTypeTreeCache& GetLegacyTypeTreeCache();

// Installs the empty and erased keys and reserves room for 1024 keys (4096 buckets).
void InitLegacyCurveKeySet(LegacyCurveKeySet& set);
uint32_t HashLegacyCurveKey(const std::string& path, const std::string& attribute);
// The key's index: the existing one, or the count before the insertion for a new key.
int32_t AddLegacyCurveKey(LegacyCurveKeySet& set, const LegacyCurveKey& key);

// One record per key at its index; the topmost animated transforms in hierarchy order and
// the change mask of the transform values bound.
void BindLegacyCurves(LegacyTypeTreeCache& cache, LegacyCurveKeySet& set, Transform& root,
                      std::vector<LegacyBoundCurve>& bound, std::vector<Transform*>& animatedTransforms,
                      uint32_t& transformMask);
bool BindLegacyCurveTarget(LegacyTypeTreeCache& cache, int32_t classID, Object& component, const std::string& attribute,
                           void*& target, uint32_t& typeWord);
// Writes one sampled value of a bind type other than the transform's; false when nothing
// was written.
bool ApplyLegacyCurveValue(const LegacyBoundCurve& bound, float value);

// The animated-transform mark of a rebuild.
bool IsLegacyAnimatedTransform(const Object& transform);
