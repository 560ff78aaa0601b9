#pragma once
// The per-class table of the engine calls and messages that a script class answers. It is
// built once per class, when the first behaviour or script asset of the class asks for
// it: every name is looked up and its signature checked against the way the engine will
// call it, so that a refused method is reported once and the per-frame path never looks
// a method up by name or checks a signature again. Every behaviour and script asset of
// one class shares the cache through the scripting manager's registry.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "Runtime/Brevix/ScriptingInvocation.h"
#include "Runtime/Core/Containers/DynamicArray.h"

class Mutex;
class ScriptFieldLayoutCache;

// The named entries of the method table; entry kMethodCount + id answers engine message id.
enum ScriptMethodIndex
{
    kUpdateMethod = 0,
    kLateUpdateMethod = 1,
    kFixedUpdateMethod = 2,
    kAwakeMethod = 3,
    // "Start" and "Main" when they are plain methods.
    kStartMethodPlain = 4,
    kMainMethodPlain = 5,
    kRenderObjectMethod = 6,
    kOnEnableMethod = 7,
    kOnDisableMethod = 8,
    kOnDisableInternalMethod = 9,
    // "Start" and "Main", coroutines too: the ones behaviours call.
    kStartMethod = 10,
    kMainMethod = 11,
    kRenderImageFilterMethod = 12,
    kDrawGizmosMethod = 13,
    kGUIMethod = 14,
    kValidateMethod = 15,
    kSerializeNetViewMethod = 16,
    kNetworkInstantiateMethod = 17,
    kOnDestroyMethod = 18,
    kAudioFilterReadMethod = 19,
    kDidApplyAnimationPropertiesMethod = 20,
    kMethodCount = 21
};

// Whether and how a class can back a script component.
enum ScriptKind : int32_t
{
    kScriptKindMissing = -7,
    kScriptKindGeneric = -6,
    kScriptKindInterface = -5,
    kScriptKindAbstract = -4,
    kScriptKindClassNotFound = -3,
    kScriptKindWrongBase = -2,
    kScriptKindNotBuilt = -1,
    kScriptKindBehaviour = 0,
    kScriptKindScriptableObject = 1,
    kScriptKindScriptableObjectOther = 2
};

// Refused methods are reported with these mode flags.
const uint32_t kScriptCacheErrorMode = 0x804;
// The registry key's seed.
const uint32_t kScriptCacheHashSeed = 0xd00dd00d;

class BrevixScriptCache
{
public:
    // Count 1: the registry's own reference, whether or not the registry ever enters it.
    BrevixScriptCache(ScriptingClassPtr klass, uint32_t hashKey);
    BrevixScriptCache(const BrevixScriptCache&) = delete;
    BrevixScriptCache& operator=(const BrevixScriptCache&) = delete;

    // Adds a holder and enters the cache into the registry unless the registry already
    // has a cache of the same class under the key.
    void Retain();
    // Takes a holder away; when only the registry's reference is left, the registry lets
    // the cache go and it is freed.
    void Release();
    int GetRefCount() const { return m_ReferenceCount.load(std::memory_order_acquire); }

    ScriptingClassPtr GetClass() const { return m_Class; }
    int GetScriptKind() const { return m_ScriptKind; }
    uint32_t GetHashKey() const { return m_HashKey; }
    // kMethodCount + the registered message count entries; empty for unusable kinds.
    const ScriptingMethod* GetMethods() const { return m_Methods.data(); }
    size_t GetMethodCount() const { return m_Methods.size(); }
    const ScriptingMethod& GetMethod(int index) const { return m_Methods[(size_t)index]; }
    // Instance methods of the class and its bases by name, the most derived first met.
    const std::map<std::string, ScriptingMethod>& GetMethodsByName() const { return m_MethodsByName; }

    // Script-field serialization installs its layout once, from null.
    std::atomic<ScriptFieldLayoutCache*>& GetFieldLayoutCache() { return m_FieldLayoutCache; }

    // The registry's part, under the registry lock: whether the registry's reference is
    // still in the count.
    bool HoldsRegistryReference() const { return m_HoldsRegistryReference; }
    void DropRegistryReference() { m_HoldsRegistryReference = false; }

private:
    friend BrevixScriptCache* GetOrCreateBrevixScriptCache(ScriptingClassPtr klass, Object* contextObject);
    ~BrevixScriptCache();
    void Build(Object* contextObject);
    void BuildNamedEntries(Object* contextObject);
    void BuildMessageEntries(Object* contextObject);
    void RegisterRPCs();

    std::atomic<int32_t> m_ReferenceCount;
    ScriptingClassPtr m_Class;
    dynamic_array<ScriptingMethod> m_Methods{kMemDynamicArray};
    std::map<std::string, ScriptingMethod> m_MethodsByName;
    int32_t m_ScriptKind;
    uint32_t m_HashKey;
    std::atomic<ScriptFieldLayoutCache*> m_FieldLayoutCache{nullptr};
    bool m_HoldsRegistryReference;
};

// The registry key of a class: "ClassNotFound" for null, else "image:namespace:name".
std::string ScriptCacheKeyString(ScriptingClassPtr klass);
uint32_t ScriptCacheKeyHash(ScriptingClassPtr klass);

// The registered cache of the class, or a new one (not registered, no holder added); the
// context object's instance identifier goes with the build's error messages.
BrevixScriptCache* GetOrCreateBrevixScriptCache(ScriptingClassPtr klass, Object* contextObject);
// GetOrCreateBrevixScriptCache and Retain as one step under the registry lock, so that a
// cache found by one thread cannot be freed by another between the two. Any thread.
BrevixScriptCache* AcquireBrevixScriptCache(ScriptingClassPtr klass, Object* contextObject);
// The registry's lock (recursive), over its map and every cache's registry reference.
Mutex& GetScriptCacheRegistryMutex();

// The text of a kind, "%s" filled with the class name ("Unknown" when empty).
std::string GetScriptKindMessage(int kind, const char* className);
inline bool IsUsableScriptKind(int kind)
{
    return kind >= kScriptKindBehaviour && kind <= kScriptKindScriptableObjectOther;
}

// The legacy multiplayer layer's hook: every new cache hands it the name of each method
// that carries OrmelEngine.RPC. Null removes it.
typedef void (*RPCRegistrationCallback)(const char* methodName);
void SetRPCRegistrationCallback(RPCRegistrationCallback callback);

// The field layout cache's freeing function, installed by script-field serialization.
typedef void (*FreeScriptFieldLayoutCacheFunction)(ScriptFieldLayoutCache* layout);
void SetFreeScriptFieldLayoutCacheFunction(FreeScriptFieldLayoutCacheFunction function);
