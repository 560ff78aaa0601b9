/*
 * Turns a GenericBinding and a transform into a BoundValueHandle, then reads and writes animated
 * values through that handle. Resolving picks a route by custom type first and class second: a
 * registered custom binding, a script field, a native field or a game object's active state. The
 * field routes look up a hashed path in a table built from the type tree on first use, and add the
 * entry's offset to the object's address. The bind type left in the handle selects the branch that
 * later reads and writes take. The registry and the script hooks are process-wide pointers that
 * these steps share.
 */
#include "Runtime/Animation/AnimationBinding.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Animator/corvane/Crc32.h"
#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Core/Transfer/TransferOptions.h"
#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace animationbinding
{
const AnimationBindingScriptHooks* s_ScriptHooks = nullptr;
AnimationBindingRegistry* s_Registry = nullptr;

// A value this close to 0 counts as false when a float curve drives a boolean.
const float kBoolThreshold = 0.001f;
// The CRC state before any byte is fed. A state becomes a finished hash only once its bits are
// inverted, as CollectFieldBindings does for each node.
const uint32_t kCrcInitial = 0xFFFFFFFFu;

bool AsBool(float value)
{
    // Both comparisons are strict, so 0.001 itself is false while 0.5 and -0.5 are true. NaN fails
    // both and counts as false.
    return value > kBoolThreshold || value < -kBoolThreshold;
}

} // namespace animationbinding

int32_t FieldBindTypeOfNode(const TypeTree& node)
{
    // Tested before the types, so a float that carries this flag stays unbound.
    if ((node.m_MetaFlag & kDontAnimateFlag) != 0)
        return kUnbound;
    if (node.m_Type == "float")
        return kBindFloat;
    if (node.m_Type == "bool")
        return kBindFloatToBool;
    // A plain UInt8 is a number and does not bind; the flag alone tells a boolean stored in a byte
    // from it.
    if (node.m_Type == "UInt8" && (node.m_MetaFlag & kTreatIntegerValueAsBoolean) != 0)
        return kBindFloatToBool;
    return kUnbound;
}

namespace animationbinding
{
// What stays the same through the whole recursion. A null scriptObject selects the native mode,
// where offsets come from the tree; otherwise they are worked out from field addresses.
struct CollectContext
{
    Object* object;
    const uint8_t* scriptObject;
    size_t scriptObjectSize;
    std::vector<FieldBinding>* entries;
};

// Walks the tree depth first and appends an entry for each bindable node. parentRunning is the CRC
// state of the parent's path before the final inversion, so a child goes on from it: the state
// after "a", fed "." and "x", yields the hash of "a.x" without the path ever being put together as
// a string.
void CollectFieldBindings(const TypeTree& node, uint32_t parentRunning, bool topLevel, const CollectContext& context)
{
    uint32_t running = parentRunning;
    if (!topLevel)
        running = corvane::Crc32Feed(running, ".", 1);
    running = corvane::Crc32Feed(running, node.m_Name.data(), node.m_Name.size());
    // Only this copy is inverted. The children need the raw state, and passing them the finished
    // hash would give every nested path a wrong value.
    const uint32_t hash = ~running;
    const int32_t bindType = FieldBindTypeOfNode(node);
    if (context.scriptObject == nullptr)
    {
        // A negative offset means the node has no fixed place in the object, so there is no
        // address to bind to.
        if (bindType != kUnbound && node.m_ByteOffset >= 0)
            context.entries->push_back(FieldBinding{hash, node.m_ByteOffset, bindType, kNoClassID});
    }
    else if (bindType != kUnbound)
    {
        // Only what lies in the behaviour's own script object: a field of the native part
        // is the behaviour's, and one of an object a field refers to is written after the
        // script may have replaced that object.
        const uintptr_t offset = (uintptr_t)node.m_DirectPtr - (uintptr_t)context.scriptObject;
        // The subtraction is unsigned, so one comparison checks both ends. With a size of 64, a
        // field 8 bytes past the start gives 8 and is taken, while one 8 bytes before the start
        // wraps to a huge number and is dropped.
        if (node.m_DirectPtr != nullptr && offset < context.scriptObjectSize)
            context.entries->push_back(FieldBinding{hash, (int32_t)offset, bindType, kNoClassID});
    }
    else if (topLevel && s_ScriptHooks != nullptr && s_ScriptHooks->scriptReferenceField != nullptr)
    {
        int32_t offset = 0;
        ClassID referenced = kNoClassID;
        // The copy gives the hook a terminated string, whatever m_Name itself holds behind its
        // last character.
        const std::string name(node.m_Name.data(), node.m_Name.size());
        if (s_ScriptHooks->scriptReferenceField(*context.object, name.c_str(), offset, referenced))
            context.entries->push_back(FieldBinding{hash, offset, kBindScriptObjectReference, referenced});
    }
    // Runs whether or not the node itself was bound: a structure has no bind type of its own, but
    // its float members do.
    for (const TypeTree& child : node.m_Children)
        CollectFieldBindings(child, running, false, context);
}

// Fills the handle from the table entry for the binding's attribute and answers the value kind.
// The curve's kind must fit the field's: a float curve on a reference field, or a reference curve
// on a float, gets -1.
ClassID LookUpField(const FieldBindingTable* table, const GenericBinding& binding, Object& component, uint8_t* base,
                    bool isReference, BoundValueHandle& bound)
{
    const FieldBinding* entry = table != nullptr ? FindFieldBinding(*table, binding.attribute) : nullptr;
    if (entry == nullptr)
    {
        bound.bindType = kUnbound;
        return -1;
    }
    // The handle keeps this raw address, so it is good only while the object stays alive and in
    // place.
    bound.targetPtr = base + entry->offset;
    bound.bindType = entry->bindType;
    bound.targetObject = &component;
    if (!isReference && entry->bindType == kBindFloatToBool)
        return kBoundBooleanValueType;
    if (!isReference && entry->bindType == kBindFloat)
        return kBoundFloatValueType;
    if (isReference && entry->bindType == kBindScriptObjectReference)
        return entry->referencedClass;
    // The entry exists but is of the wrong kind. The values set above are taken back, or later
    // reads and writes would act on this field in spite of the -1.
    bound.targetPtr = nullptr;
    bound.targetObject = nullptr;
    bound.bindType = kUnbound;
    return -1;
}

// The behaviour of the binding's script on the game object; null without a usable script.
Object* FindBehaviour(Ormel::GameObject& gameObject, const GenericBinding& binding)
{
    if (s_ScriptHooks == nullptr || s_ScriptHooks->findScriptBehaviour == nullptr ||
        binding.script.GetInstanceID() == 0)
        return nullptr;
    return s_ScriptHooks->findScriptBehaviour(gameObject, binding.script.GetInstanceID());
}

// Binds through the registered custom binding. The handle is prepared in a local copy and handed
// over only on success, so a refusal leaves the caller's handle as it was.
ClassID ResolveCustomBinding(AnimationBindingRegistry& registry, const GenericBinding& binding, Transform& transform,
                             BoundValueHandle& bound)
{
    Ormel::GameObject* gameObject = transform.GetGameObject();
    if (gameObject == nullptr)
        return -1;
    Object* component = binding.classID == kClassBrevixBehaviour ? FindBehaviour(*gameObject, binding)
                                                                   : gameObject->QueryComponent(binding.classID);
    const IAnimationBinding* custom = registry.GetBinding(binding.customType);
    if (component == nullptr || custom == nullptr)
        return -1;
    BoundValueHandle prepared;
    // Set before BindTarget, which receives the handle by reference and can still change any of
    // it.
    prepared.bindType = binding.customType;
    prepared.customBinding = custom;
    prepared.targetObject = component;
    const ClassID kind = custom->BindTarget(*component, binding, prepared);
    if (kind == -1)
        return -1;
    bound = prepared;
    return kind;
}

// Each step runs only if the one before gave a result, so a missing game object, behaviour, script
// object or table ends in the same unbound answer. Offsets in a script table count from the script
// object, which is why that is the base here and not the behaviour.
ClassID ResolveScriptFieldBinding(AnimationBindingRegistry& registry, const GenericBinding& binding,
                                  Transform& transform, bool isReference, BoundValueHandle& bound)
{
    Ormel::GameObject* gameObject = transform.GetGameObject();
    Object* behaviour = gameObject != nullptr ? FindBehaviour(*gameObject, binding) : nullptr;
    ScriptingObject* scriptObject = behaviour != nullptr ? behaviour->GetScriptObject() : nullptr;
    const FieldBindingTable* table = scriptObject != nullptr ? registry.GetScriptTable(*behaviour) : nullptr;
    if (table == nullptr)
    {
        bound.bindType = kUnbound;
        return -1;
    }
    return LookUpField(table, binding, *behaviour, reinterpret_cast<uint8_t*>(scriptObject), isReference, bound);
}

// The counterpart for native components: offsets count from the component itself. It passes false
// for isReference because native tables hold only float and boolean fields.
ClassID ResolveNativeFieldBinding(AnimationBindingRegistry& registry, const GenericBinding& binding,
                                  Transform& transform, BoundValueHandle& bound)
{
    Ormel::GameObject* gameObject = transform.GetGameObject();
    Object* component = gameObject != nullptr ? gameObject->QueryComponent(binding.classID) : nullptr;
    if (component == nullptr)
        return -1;
    const FieldBindingTable* table = registry.GetNativeTable(binding.classID, *component);
    return LookUpField(table, binding, *component, reinterpret_cast<uint8_t*>(component), false, bound);
}

// The constant exists for its initializer: the comma expression registers the pair of callbacks
// during static initialization and then yields true.
const bool s_RegistryCallbackAdded =
    (AddStartupCallback(CreateAnimationBindingRegistry, DestroyAnimationBindingRegistry, 0), true);
} // namespace animationbinding

// Stores the pointer, not a copy. Script tables already built are kept, so new hooks do not change
// which reference fields those tables contain.
void SetAnimationBindingScriptHooks(const AnimationBindingScriptHooks* hooks)
{
    animationbinding::s_ScriptHooks = hooks;
}

const AnimationBindingScriptHooks* GetAnimationBindingScriptHooks()
{
    return animationbinding::s_ScriptHooks;
}

// ---- The registry ------------------------------------------------------------------------------

AnimationBindingRegistry::AnimationBindingRegistry()
    : m_Bindings(), m_NativeTables(), m_IsActiveHash(corvane::Crc32OfName("m_IsActive"))
{
}

// Frees the field tables only. The custom bindings belong to whoever registered them and are not
// touched.
AnimationBindingRegistry::~AnimationBindingRegistry()
{
    for (FieldBindingTable*& table : m_NativeTables)
    {
        FreeFieldBindingTable(table);
        table = nullptr;
    }
    for (FieldBindingTable* table : m_ScriptTables)
        FreeFieldBindingTable(table);
}

void AnimationBindingRegistry::Register(ClassID classID, int32_t customType, IAnimationBinding* binding)
{
    // With 25 slots, type 24 is the last one accepted and 25 is dropped.
    if (customType < 0 || customType >= kCustomTypeCount)
        return;
    m_Bindings[customType] = binding;
    if (binding == nullptr)
    {
        // Removes every pair of this type whatever its class; classID plays no part when a slot is
        // emptied.
        m_Registered.erase(std::remove_if(m_Registered.begin(), m_Registered.end(),
                                          [&](const Entry& entry) { return entry.customType == customType; }),
                           m_Registered.end());
        return;
    }
    // The pair is appended without a search for an earlier one. A type registered for two classes
    // has two entries, and both lead to the binding stored last.
    m_Registered.push_back(Entry{classID, customType});
}

IAnimationBinding* AnimationBindingRegistry::GetBinding(int32_t customType) const
{
    if (customType < 0 || customType >= kCustomTypeCount)
        return nullptr;
    return m_Bindings[customType];
}

// A linear search in order of registration, so the earliest match wins. customType is written only
// on a hit; the caller's variable keeps its value otherwise.
IAnimationBinding* AnimationBindingRegistry::Find(ClassID classID, int32_t* customType) const
{
    for (const Entry& entry : m_Registered)
        if (entry.classID == classID && m_Bindings[entry.customType] != nullptr)
        {
            if (customType != nullptr)
                *customType = entry.customType;
            return m_Bindings[entry.customType];
        }
    return nullptr;
}

const FieldBindingTable* AnimationBindingRegistry::GetNativeTable(ClassID classID, Object& component)
{
    if (classID < 0 || classID >= kNativeTableCount)
        return nullptr;
    // Kept for the life of the process with the layout of the first component met under
    // the identifier.
    FieldBindingTable*& table = m_NativeTables[classID];
    // The table is a reference to the slot, so the assignment stores the result for later calls.
    // If building fails the slot stays null, and the next call tries again.
    if (table == nullptr)
        table = BuildFieldBindingTable(component, nullptr, 0, nullptr);
    return table;
}

// One table serves all instances of a script class, since its entries hold offsets and not
// addresses. The class pointer is the key.
const FieldBindingTable* AnimationBindingRegistry::GetScriptTable(Object& behaviour)
{
    ScriptingObject* scriptObject = behaviour.GetScriptObject();
    const AnimationBindingScriptHooks* hooks = animationbinding::s_ScriptHooks;
    if (scriptObject == nullptr || hooks == nullptr || hooks->scriptObjectExtent == nullptr)
        return nullptr;
    // A script object begins with its class, then its monitor.
    brevix::Class* scriptClass = *reinterpret_cast<brevix::Class* const*>(scriptObject);
    for (FieldBindingTable* table : m_ScriptTables)
        if (table->scriptClass == scriptClass)
            return table;
    const uint8_t* start = nullptr;
    size_t size = 0;
    // Asked only when no table was found, because the extent is needed just for building. A
    // failure here or in the build stores nothing, so a later call can succeed.
    if (!hooks->scriptObjectExtent(behaviour, start, size))
        return nullptr;
    FieldBindingTable* table = BuildFieldBindingTable(behaviour, start, size, scriptClass);
    if (table != nullptr)
        m_ScriptTables.push_back(table);
    return table;
}

void CreateAnimationBindingRegistry()
{
    // Must come before the constructor, which already hashes "m_IsActive" for its member.
    corvane::InitCrc32Table();
    if (animationbinding::s_Registry != nullptr)
        return;
    void* memory = NewWithLabel(sizeof(AnimationBindingRegistry), kMemAnimation, alignof(AnimationBindingRegistry),
                                __FILE__, __LINE__);
    animationbinding::s_Registry = new (memory) AnimationBindingRegistry();
}

void DestroyAnimationBindingRegistry()
{
    if (animationbinding::s_Registry == nullptr)
        return;
    // The object was made by placement new in labelled memory, so its destructor is called by hand
    // before the memory goes back under the same label.
    animationbinding::s_Registry->~AnimationBindingRegistry();
    FreeWithLabel(animationbinding::s_Registry, kMemAnimation);
    animationbinding::s_Registry = nullptr;
}

// The reference ends with DestroyAnimationBindingRegistry. A call after that makes a fresh
// registry with no bindings registered.
AnimationBindingRegistry& GetAnimationBindingRegistry()
{
    if (animationbinding::s_Registry == nullptr)
        CreateAnimationBindingRegistry();
    return *animationbinding::s_Registry;
}

// ---- Field tables --------------------------------------------------------------------------------

FieldBindingTable* BuildFieldBindingTable(Object& object, const uint8_t* scriptObject, size_t scriptObjectSize,
                                          brevix::Class* scriptClass)
{
    TypeTree tree;
    BuildTypeTreeOfObject(object, tree, kTransferIgnoreHierarchyLinks);
    std::vector<FieldBinding> entries;
    const animationbinding::CollectContext context{&object, scriptObject, scriptObjectSize, &entries};
    // Starts at the root's children, so a path begins with the field's name and not with that of
    // the object.
    for (const TypeTree& child : tree.m_Children)
        animationbinding::CollectFieldBindings(child, animationbinding::kCrcInitial, true, context);
    // FindFieldBinding relies on this order. Being stable, the sort keeps fields with equal hashes
    // in tree order, and the search then finds the one visited first.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const FieldBinding& a, const FieldBinding& b) { return a.hash < b.hash; });

    // Room for the header and the entries right behind it, where Entries() looks for them: three
    // fields take one header plus three FieldBinding.
    const size_t bytes = sizeof(FieldBindingTable) + entries.size() * sizeof(FieldBinding);
    void* memory = NewWithLabel(bytes, kMemAnimation, alignof(FieldBindingTable), __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    FieldBindingTable* table = static_cast<FieldBindingTable*>(memory);
    table->scriptClass = scriptClass;
    table->classID = object.GetClassID();
    table->count = (uint32_t)entries.size();
    // An empty vector may return a null data pointer, which must not go to memcpy even with a size
    // of 0.
    if (!entries.empty())
        std::memcpy(table->Entries(), entries.data(), entries.size() * sizeof(FieldBinding));
    return table;
}

// A single free releases header and entries together. Null is accepted, which the registry's
// destructor needs for native slots that were never filled.
void FreeFieldBindingTable(FieldBindingTable* table)
{
    if (table != nullptr)
        FreeWithLabel(table, kMemAnimation);
}

const FieldBinding* FindFieldBinding(const FieldBindingTable& table, uint32_t hash)
{
    const FieldBinding* begin = table.Entries();
    const FieldBinding* end = begin + table.count;
    const FieldBinding* found =
        std::lower_bound(begin, end, hash, [](const FieldBinding& entry, uint32_t value) { return entry.hash < value; });
    // lower_bound gives the first entry not below the hash, which need not be equal. In a table of
    // 5, 9, 12, looking for 9 finds it, 10 stops at 12 and gives null, and 20 reaches the end,
    // which must be tested before it is read.
    return found != end && found->hash == hash ? found : nullptr;
}

// ---- Binding -------------------------------------------------------------------------------------

ClassID ResolveFloatBinding(AnimationBindingRegistry& registry, const GenericBinding& binding, Transform& transform,
                            BoundValueHandle& bound)
{
    // A custom type overrides the class, so this test comes first: a script behaviour's binding
    // with type 20 goes to the custom binding and never reaches its field table.
    if (binding.customType != 0)
        return animationbinding::ResolveCustomBinding(registry, binding, transform, bound);
    if (binding.classID == kClassBrevixBehaviour)
        return animationbinding::ResolveScriptFieldBinding(registry, binding, transform, false, bound);
    // The animator's own values: no target here.
    if (binding.classID == kClassAnimator)
        return kBoundFloatValueType;
    if (binding.classID != kClassGameObject)
        return animationbinding::ResolveNativeFieldBinding(registry, binding, transform, bound);
    // The animated root's own game object cannot be switched off by its curves.
    if (binding.attribute != registry.GetIsActiveHash() || binding.path == 0)
        return -1;
    Ormel::GameObject* gameObject = transform.GetGameObject();
    if (gameObject == nullptr)
        return -1;
    // Activation has no address to store to; reads and writes go through targetObject instead.
    bound.targetPtr = nullptr;
    bound.bindType = kBindGameObjectActive;
    bound.targetObject = gameObject;
    return kBoundBooleanValueType;
}

ClassID ResolveReferenceBinding(AnimationBindingRegistry& registry, const GenericBinding& binding,
                                Transform& transform, BoundValueHandle& bound)
{
    if (binding.customType != 0)
        return animationbinding::ResolveCustomBinding(registry, binding, transform, bound);
    if (binding.classID == kClassBrevixBehaviour)
        return animationbinding::ResolveScriptFieldBinding(registry, binding, transform, true, bound);
    // Native fields end here, as their tables hold no references. The handle is not touched, so it
    // stays as the caller cleared it.
    return -1;
}

// ---- Values --------------------------------------------------------------------------------------

float ReadBoundFloat(const BoundValueHandle& bound)
{
    switch (bound.bindType)
    {
    case kBindFloat:
        return *static_cast<const float*>(bound.targetPtr);
    case kBindFloatToBool:
        return *static_cast<const uint8_t*>(bound.targetPtr) != 0 ? 1.0f : 0.0f;
    case kBindGameObjectActive:
        return static_cast<Ormel::GameObject*>(bound.targetObject)->IsActive() ? 1.0f : 0.0f;
    default:
        // Custom kinds arrive here because their bind type is their custom type. An unbound handle
        // has no custom binding and reads as 0.
        return bound.customBinding != nullptr ? bound.customBinding->ReadFloat(bound) : 0.0f;
    }
}

bool WriteBoundFloatOther(const BoundValueHandle& bound, float value)
{
    switch (bound.bindType)
    {
    case kBindFloat:
        // No endless loop: the inline function stores this kind itself and calls back here only
        // for the others.
        return WriteBoundFloat(bound, value);
    case kBindFloatToBool:
    {
        uint8_t& target = *static_cast<uint8_t*>(bound.targetPtr);
        const uint8_t stored = animationbinding::AsBool(value) ? 1 : 0;
        // Compares the stored byte, not its truth: a byte of 2 driven by a true value becomes 1
        // and counts as changed.
        const bool changed = target != stored;
        target = stored;
        return changed;
    }
    case kBindGameObjectActive:
        // The cast holds because ResolveFloatBinding sets this bind type only together with a
        // GameObject as target.
        static_cast<Ormel::GameObject*>(bound.targetObject)->SetActive(animationbinding::AsBool(value));
        return false;
    default:
        if (bound.customBinding != nullptr)
            bound.customBinding->WriteFloat(bound, value);
        return false;
    }
}

InstanceID ReadBoundReference(const BoundValueHandle& bound)
{
    if (bound.bindType == kBindScriptObjectReference)
    {
        // targetPtr is the address of the slot, so one read gives the script object held there. An
        // empty slot answers 0.
        ScriptingObject* held = *static_cast<ScriptingObject* const*>(bound.targetPtr);
        return held != nullptr ? ScriptTwinInstanceID(held) : 0;
    }
    return bound.customBinding != nullptr ? bound.customBinding->ReadReference(bound) : 0;
}

bool WriteBoundReference(const BoundValueHandle& bound, InstanceID value)
{
    if (bound.bindType == kBindScriptObjectReference)
    {
        const AnimationBindingScriptHooks* hooks = animationbinding::s_ScriptHooks;
        // An identifier of 0 or an absent hook gives null, and that null is still stored: the
        // write clears the field instead of skipping it.
        ScriptingObject* scriptObject =
            value != 0 && hooks != nullptr && hooks->scriptObjectFor != nullptr ? hooks->scriptObjectFor(value) : nullptr;
        ScriptingObject*& target = *static_cast<ScriptingObject**>(bound.targetPtr);
        // Compares which object is held, before the store overwrites the old pointer.
        const bool changed = target != scriptObject;
        target = scriptObject;
        return changed;
    }
    if (bound.customBinding != nullptr)
        bound.customBinding->WriteReference(bound, value);
    return false;
}
