/*
 * Resolves curve keys to addresses or objects in the hierarchy and later writes sampled floats
 * through them. AddLegacyCurveKey gives each unique key an index, BindLegacyCurves finds the key's
 * component, and BindLegacyCurveTarget picks the kind of binding. Kind, index and component share
 * one 32-bit type word that ApplyLegacyCurveValue takes apart again, so packing and unpacking must
 * change together. Type trees of native classes are kept in one shared cache.
 */
#include "Runtime/Animation/LegacyCurveBinder.h"

#include "Runtime/Animation/AnimationBinding.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Core/Transfer/TransferOptions.h"
#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// The renderers' functions, or none of them.
const LegacyCurveRendererHooks& RendererHooks()
{
    // The hooks are fetched again at every call, so functions installed later are seen. Callers
    // test the function they need, not the table.
    static const LegacyCurveRendererHooks s_None;
    const LegacyCurveRendererHooks* hooks = GetLegacyCurveRendererHooks();
    return hooks != nullptr ? *hooks : s_None;
}

// A stored key needs a hash of at least 2, because these two values describe the state of a
// bucket.
const uint32_t kBinderEmptyHash = 0;
const uint32_t kBinderErasedHash = 1;
const uint32_t kBinderMinBuckets = 32;
const uint32_t kBinderReservedKeys = 1024;
// A bool shown as a byte.
const uint32_t kBinderBoolMetaFlag = 0x100;

LegacyTypeTreeCache* s_TypeTreeCache = nullptr;

void CreateLegacyTypeTreeCache()
{
    s_TypeTreeCache = new LegacyTypeTreeCache();
}

// The map holds raw pointers, so the trees are deleted one by one. Setting the pointer to null
// lets GetLegacyTypeTreeCache make a new cache afterwards.
void DestroyLegacyTypeTreeCache()
{
    if (s_TypeTreeCache == nullptr)
        return;
    for (auto& entry : *s_TypeTreeCache)
        delete entry.second;
    delete s_TypeTreeCache;
    s_TypeTreeCache = nullptr;
}

const bool s_LegacyTypeTreeCacheAdded = (AddStartupCallback(CreateLegacyTypeTreeCache, DestroyLegacyTypeTreeCache, 0), true);

uint32_t ElfHash(const std::string& text)
{
    uint32_t h = 0;
    for (char c : text)
    {
        // Bytes from 0x80 up count as negative whatever the signedness of plain char. The bits
        // that reach the top four are folded back and cleared, so the result stays below 2^28.
        // "ab" gives 97 * 16 + 98 = 1650.
        h = (h << 4) + (uint32_t)(int32_t)(signed char)c;
        uint32_t g = h & 0xF0000000u;
        h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The smallest power of two, at least the minimum, that keeps count below half.
uint32_t BucketsFor(uint32_t count)
{
    uint32_t buckets = kBinderMinBuckets;
    // Exactly half is already too many: 15 keys fit 32 buckets, 16 need 64.
    while (count >= buckets / 2)
        buckets *= 2;
    return buckets;
}

LegacyCurveKey EmptyKey(uint32_t hash)
{
    LegacyCurveKey key;
    key.hash = hash;
    return key;
}

// Moves the live keys to a fresh table and drops the erased marks. The bucket count must be a
// power of two for the mask to work. Keys keep their index, so indices handed out earlier stay
// valid.
void RehashKeySet(LegacyCurveKeySet& set, uint32_t buckets)
{
    std::vector<LegacyCurveKey> old;
    old.swap(set.buckets);
    set.buckets.assign(buckets, EmptyKey(kBinderEmptyHash));
    set.erased = 0;
    uint32_t mask = buckets - 1;
    for (LegacyCurveKey& key : old)
    {
        if (key.hash == kBinderEmptyHash || key.hash == kBinderErasedHash)
            continue;
        uint32_t bucket = key.hash & mask;
        // The old keys are unique, so the probe only looks for an empty bucket. The growing step
        // reaches every bucket of a power-of-two table: from 5 it tries 6, 8 and 11.
        for (uint32_t step = 1; set.buckets[bucket].hash != kBinderEmptyHash; ++step)
            bucket = (bucket + step) & mask;
        set.buckets[bucket] = std::move(key);
    }
}

// Transform values the blend writes itself.
bool BindTransformValue(Transform& transform, const std::string& attribute, void*& target, uint32_t& typeWord)
{
    // Only the whole value matches here. A text such as m_LocalPosition.x returns false, and the
    // caller goes on to the type tree.
    if (attribute == "m_LocalPosition")
    {
        target = const_cast<Vector3f*>(&transform.GetLocalPosition());
        typeWord = kLegacyBindPosition;
    }
    else if (attribute == "m_LocalScale")
    {
        target = const_cast<Vector3f*>(&transform.GetLocalScale());
        typeWord = kLegacyBindScale;
    }
    else if (attribute == "m_LocalRotation")
    {
        target = const_cast<Quaternionf*>(&transform.GetLocalRotation());
        typeWord = kLegacyBindRotation;
    }
    else
        return false;
    return true;
}

// Splits the text into an optional slot, a name and an optional component. "[2]._Color.g" gives
// slot 2, _Color and component 1; with identifier 300 the type word is 0x100012CC.
bool BindMaterialProperty(const std::string& attribute, void*& target, uint32_t& typeWord)
{
    if (RendererHooks().propertyID == nullptr)
        return false;
    long slot = 0;
    std::string property = attribute;
    if (!attribute.empty() && attribute[0] == '[')
    {
        size_t dot = attribute.find('.');
        if (dot == std::string::npos)
            return false;
        slot = std::strtol(attribute.c_str() + 1, nullptr, 10);
        property = attribute.substr(dot + 1);
    }
    uint32_t type;
    uint32_t component = 0;
    std::string name = property;
    size_t dot = property.find('.');
    if (dot == std::string::npos)
        type = kLegacyBindMaterialFloat;
    else
    {
        name = property.substr(0, dot);
        char letter = dot + 1 < property.size() ? property[dot + 1] : '\0';
        char last = attribute.back();
        type = kLegacyBindMaterialVector;
        // An r counts only as the whole suffix; the other letters are judged by the first
        // character alone.
        if (letter == 'x')
            component = 0;
        else if (letter == 'r' && dot + 2 == property.size())
            component = 0;
        else if (letter == 'y' || letter == 'g')
            component = 1;
        else if (letter == 'z' || letter == 'b')
            component = 2;
        else if (letter == 'w' || letter == 'a')
            component = 3;
        else if (letter == 's')
        {
            // Scale takes components 0 and 1, offset 2 and 3: "_MainTex.offset.x" gives 2.
            type = kLegacyBindMaterialScaleOffset;
            component = last == 'x' ? 0 : 1;
        }
        else if (letter == 'o')
        {
            type = kLegacyBindMaterialScaleOffset;
            component = last == 'x' ? 2 : 3;
        }
        else
        {
            target = nullptr;
            typeWord = 0;
            return false;
        }
    }
    // The type word holds 24 bits of identifier: a name whose identifier does not fit (the
    // device's built-in names) would write another property, so it stays unbound.
    int id = RendererHooks().propertyID(name.c_str());
    if (id < 0 || id > 0xFFFFFF)
    {
        target = nullptr;
        typeWord = 0;
        return false;
    }
    uint32_t identifier = (uint32_t)id;
    typeWord = (component << 28) | (identifier << 4) | type;
    // The slot number travels in the pointer field, and ApplyLegacyCurveValue casts it back. Slot
    // 0 gives a null target on a successful bind, so the type word tells whether a curve is bound.
    target = reinterpret_cast<void*>((uintptr_t)(uint32_t)slot);
    return true;
}

bool BindByTypeTree(LegacyTypeTreeCache& cache, int32_t classID, Object& component, const std::string& attribute,
                    void*& target, uint32_t& typeWord)
{
    // Script layouts differ per script: their trees are built for the one behaviour and
    // not kept.
    TypeTree scriptTree;
    TypeTree* tree;
    const uint8_t* scriptObject = nullptr;
    size_t scriptObjectSize = 0;
    if (classID == kClassBrevixBehaviour)
    {
        const AnimationBindingScriptHooks* hooks = GetAnimationBindingScriptHooks();
        if (hooks == nullptr || hooks->scriptObjectExtent == nullptr ||
            !hooks->scriptObjectExtent(component, scriptObject, scriptObjectSize))
            return false;
        BuildTypeTreeOfObject(component, scriptTree, kTransferIgnoreHierarchyLinks);
        tree = &scriptTree;
    }
    else
    {
        // The first component of a class supplies the tree for later ones. Offsets carry over to
        // another object but direct pointers do not, so native classes accept only nodes with an
        // offset.
        TypeTree*& cached = cache[classID];
        if (cached == nullptr)
        {
            cached = new TypeTree();
            BuildTypeTreeOfObject(component, *cached, kTransferIgnoreHierarchyLinks);
        }
        tree = cached;
    }
    // The unsigned difference in the range test below covers both ends. For an object at 1000 of
    // size 64, address 1016 gives 16 and passes, 1064 gives 64 and fails, and 992 wraps to a huge
    // value and fails.
    const TypeTree* node = TypeTreeFindFieldByPath(*tree, attribute.c_str());
    if (node == nullptr)
        return false;
    // A script field is written through its address, which must lie in the behaviour's own
    // script object: a field of an object that one of its fields refers to would be written
    // after the script has replaced that object and the collector has taken it.
    if (node->m_ByteOffset < 0 &&
        (classID != kClassBrevixBehaviour ||
         (uintptr_t)node->m_DirectPtr - (uintptr_t)scriptObject >= scriptObjectSize))
        return false;
    uint32_t type;
    // The two reference types get a type word, but ApplyLegacyCurveValue has no case for them and
    // returns false.
    if (node->m_Type == "float")
        type = kLegacyBindFloat;
    else if (node->m_Type == "bool" || (node->m_Type == "UInt8" && (node->m_MetaFlag & kBinderBoolMetaFlag) != 0))
        type = kLegacyBindBool;
    else if (node->m_Type == "PPtr<Material>")
        type = kLegacyBindMaterialReference;
    else if (node->m_Type == "PPtr<Sprite>")
        type = kLegacyBindSpriteReference;
    else
        return false;
    // Both forms point outside the tree, so the target outlives the local scriptTree.
    target = node->m_ByteOffset >= 0 ? reinterpret_cast<uint8_t*>(&component) + node->m_ByteOffset : node->m_DirectPtr;
    typeWord = type;
    return true;
}

// Clears the whole subtree, because CollectAnimatedTransforms stops at the first mark and a
// leftover one would hide the transforms below it.
void ClearAnimatedMarks(Transform& transform)
{
    transform.SetAnimatedTransformMark(false);
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            ClearAnimatedMarks(*child);
}

void CollectAnimatedTransforms(Transform& transform, std::vector<Transform*>& animated)
{
    // When a parent and its child are both marked, only the parent is listed.
    if (transform.IsAnimatedTransformMarked())
    {
        animated.push_back(&transform);
        return;
    }
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectAnimatedTransforms(*child, animated);
}
} // namespace

LegacyTypeTreeCache& GetLegacyTypeTreeCache()
{
    if (s_TypeTreeCache == nullptr)
        CreateLegacyTypeTreeCache();
    return *s_TypeTreeCache;
}

bool IsLegacyAnimatedTransform(const Object& transform)
{
    return transform.IsAnimatedTransformMarked();
}

void InitLegacyCurveKeySet(LegacyCurveKeySet& set)
{
    set.count = 0;
    set.buckets.assign(kBinderMinBuckets, EmptyKey(kBinderEmptyHash));
    // The table is still empty, so this only enlarges it and resets erased. It then takes 2048
    // keys before AddLegacyCurveKey rehashes.
    RehashKeySet(set, BucketsFor(kBinderReservedKeys));
}

uint32_t HashLegacyCurveKey(const std::string& path, const std::string& attribute)
{
    // Class and script are not hashed, so keys that differ only there collide and are told apart
    // by the full comparison in AddLegacyCurveKey. The floor of 2 keeps a result from reading as a
    // bucket mark.
    uint32_t hash = ElfHash(path) ^ 4u ^ ElfHash(attribute);
    return hash < 2 ? 2 : hash;
}

// The key must not refer to an element of set.buckets, because a rehash moves those elements away.
int32_t AddLegacyCurveKey(LegacyCurveKeySet& set, const LegacyCurveKey& key)
{
    if (set.buckets.empty())
        InitLegacyCurveKeySet(set);
    // Erased buckets count towards the load because probes must pass them. At least half the table
    // stays empty, so the loop below always ends.
    if ((set.count + set.erased + 1) * 2 > (uint32_t)set.buckets.size())
        RehashKeySet(set, BucketsFor(set.count + 1));
    uint32_t hash = key.hash < 2 ? 2 : key.hash;
    uint32_t mask = (uint32_t)set.buckets.size() - 1;
    uint32_t bucket = hash & mask;
    int64_t reuse = -1;
    for (uint32_t step = 1;; ++step)
    {
        LegacyCurveKey& entry = set.buckets[bucket];
        if (entry.hash == kBinderEmptyHash)
            break;
        if (entry.hash == kBinderErasedHash)
        {
            // The search goes on past the first erased bucket, since the same key may lie further
            // along the probe path.
            if (reuse < 0)
                reuse = bucket;
        }
        else if (entry.hash == hash && entry.classID == key.classID && entry.script == key.script &&
                 entry.path == key.path && entry.attribute == key.attribute)
            return entry.index;
        bucket = (bucket + step) & mask;
    }
    if (reuse >= 0)
    {
        bucket = (uint32_t)reuse;
        --set.erased;
    }
    LegacyCurveKey& stored = set.buckets[bucket];
    stored = key;
    stored.hash = hash;
    // Indices run from 0 without gaps, which lets BindLegacyCurves size its records by count.
    stored.index = (int32_t)set.count;
    ++set.count;
    return stored.index;
}

bool BindLegacyCurveTarget(LegacyTypeTreeCache& cache, int32_t classID, Object& component, const std::string& attribute,
                           void*& target, uint32_t& typeWord)
{
    // Cleared first, because some failing paths return without touching the outputs.
    target = nullptr;
    typeWord = 0;
    if (classID == kClassSkinnedMeshRenderer && StartsWith(attribute, "blendShape.") &&
        RendererHooks().findBlendShape != nullptr)
    {
        // The index sits above the four type bits: shape 3 gives 3 * 16 + 7 = 55. An unknown name
        // falls through to the type tree.
        int index = RendererHooks().findBlendShape(component, attribute.c_str() + std::strlen("blendShape."));
        if (index >= 0)
        {
            typeWord = (uint32_t)index * 16u + kLegacyBindBlendShape;
            target = &component;
            return true;
        }
    }
    if (classID == kClassGameObject && attribute == "m_IsActive")
    {
        typeWord = kLegacyBindGameObjectActive;
        target = &component;
        return true;
    }
    if (classID == kClassTransform && BindTransformValue(static_cast<Transform&>(component), attribute, target, typeWord))
        return true;
    // The component here is the renderer, not a material, so the search ends without a type tree,
    // which would be cached under the material class.
    if (classID == kClassMaterial)
        return BindMaterialProperty(attribute, target, typeWord);
    return BindByTypeTree(cache, classID, component, attribute, target, typeWord);
}

void BindLegacyCurves(LegacyTypeTreeCache& cache, LegacyCurveKeySet& set, Transform& root,
                      std::vector<LegacyBoundCurve>& bound, std::vector<Transform*>& animatedTransforms,
                      uint32_t& transformMask)
{
    bound.resize(set.count);
    animatedTransforms.clear();
    transformMask = 0;
    ClearAnimatedMarks(root);
    for (const LegacyCurveKey& key : set.buckets)
    {
        if (key.hash == kBinderEmptyHash || key.hash == kBinderErasedHash)
            continue;
        LegacyBoundCurve& record = bound[(size_t)key.index];
        // A key that fails any step below keeps this default record with bind type 0, which also
        // drops its binding from an earlier rebuild.
        record = LegacyBoundCurve();
        Transform* transform = key.path.empty() ? &root : root.FindByPath(key.path.c_str());
        Ormel::GameObject* gameObject = transform != nullptr ? transform->GetGameObject() : nullptr;
        if (gameObject == nullptr)
            continue;
        Object* component = nullptr;
        if (key.classID == kClassGameObject)
            component = gameObject;
        else if (key.classID == kClassMaterial)
            component = RendererHooks().findRenderer != nullptr ? RendererHooks().findRenderer(*gameObject) : nullptr;
        else if (key.classID == kClassBrevixBehaviour)
        {
            const AnimationBindingScriptHooks* hooks = GetAnimationBindingScriptHooks();
            component = hooks != nullptr && hooks->findScriptBehaviour != nullptr
                            ? hooks->findScriptBehaviour(*gameObject, key.script)
                            : nullptr;
        }
        else
            component = gameObject->QueryComponent(key.classID);
        if (component == nullptr)
            continue;
        void* target = nullptr;
        uint32_t typeWord = 0;
        if (!BindLegacyCurveTarget(cache, key.classID, *component, key.attribute, target, typeWord))
            continue;
        if (key.classID == kClassTransform)
        {
            component->SetAnimatedTransformMark(true);
            // The prefix test counts single axes too: m_LocalPosition.y sets the same bit as the
            // whole position.
            if (StartsWith(key.attribute, "m_LocalRotation"))
                transformMask |= kLegacyChangedRotation;
            if (StartsWith(key.attribute, "m_LocalPosition"))
                transformMask |= kLegacyChangedPosition;
            if (StartsWith(key.attribute, "m_LocalScale"))
                transformMask |= kLegacyChangedScale;
        }
        record.targetInstanceID = component->GetInstanceID();
        record.target = target;
        record.bindType = typeWord;
        record.targetObject = component;
    }
    // Must follow the loop, which sets the marks read here.
    CollectAnimatedTransforms(root, animatedTransforms);
}

bool ApplyLegacyCurveValue(const LegacyBoundCurve& bound, float value)
{
    // On means more than 0.001 away from zero: -0.5 is on, 0.0005 is off, and so is NaN, because
    // both comparisons fail.
    bool on = value > 0.001f || value < -0.001f;
    // Float and bool curves write straight through the stored address, so the bound object must
    // still exist.
    uint32_t type = LegacyBindTypeOf(bound.bindType);
    switch (type)
    {
    case kLegacyBindFloat:
        *static_cast<float*>(bound.target) = value;
        return true;
    case kLegacyBindBool:
        *static_cast<uint8_t*>(bound.target) = on ? 1 : 0;
        return true;
    case kLegacyBindBlendShape:
        if (RendererHooks().setBlendShapeWeight == nullptr || bound.targetObject == nullptr)
            return false;
        RendererHooks().setBlendShapeWeight(*bound.targetObject, LegacyBindIndexOf(bound.bindType), value);
        return true;
    case kLegacyBindGameObjectActive:
        static_cast<Ormel::GameObject*>(bound.targetObject)->SetActive(on);
        return true;
    case kLegacyBindMaterialFloat:
    case kLegacyBindMaterialVector:
    case kLegacyBindMaterialScaleOffset:
        if (RendererHooks().applyMaterialValue == nullptr || bound.targetObject == nullptr)
            return false;
        // Reverses the packing of BindMaterialProperty: 0x100012CC splits into index 300 and
        // component 1, and the pointer becomes the slot again.
        return RendererHooks().applyMaterialValue(*bound.targetObject, (int)(uint32_t)(uintptr_t)bound.target, type,
                                                  (int)LegacyBindIndexOf(bound.bindType),
                                                  (int)LegacyBindComponentOf(bound.bindType), value);
    default:
        return false;
    }
}
