/*
 * Finds script classes and methods by name, keeps the results in tables, and shares script caches
 * between behaviours. Look-ups by name go through the BrevixManager and yield null when it is
 * absent. A generation number ties cached methods to the script domain: making or destroying a
 * manager, or refilling the common classes, advances it, and each CachedScriptMethod then searches
 * again on its next Get. The class maps are rebuilt as a whole and afterwards only read, while the
 * cache registry is guarded by a mutex.
 */
#include "Runtime/Brevix/ScriptingManager.h"

#include <algorithm>

#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
// Audio classes of the script API sit in a namespace of their own.
const char* const kEngineAudioNamespace = "OrmelEngine.Audio";

bool LessByClass(const std::pair<ScriptingClassPtr, ClassID>& a, const std::pair<ScriptingClassPtr, ClassID>& b)
{
    // Looks at the class alone, so a search may pair its key with any ClassID. std::less gives
    // unrelated pointers a consistent order, which the built-in operator does not promise.
    return std::less<ScriptingClassPtr>()(a.first, b.first);
}
}

namespace scriptingmanager_generation
{
// Starts at 1: a cached method's generation 0 is never current.
std::atomic<uint32_t> s_ScriptDomainGeneration{1};

void AdvanceScriptDomainGeneration()
{
    // The wrap skips 0, the number of a cache never filled: after 4294967295 comes 1. Load and
    // store are separate steps, so two threads advancing at once could lose a step; only one
    // thread may do this.
    uint32_t next = s_ScriptDomainGeneration.load(std::memory_order_relaxed) + 1;
    s_ScriptDomainGeneration.store(next != 0 ? next : 1, std::memory_order_release);
}
} // namespace scriptingmanager_generation

// ---- Look-ups --------------------------------------------------------------------------------------

ScriptingManager* GetScriptingManagerPtr()
{
    return static_cast<ScriptingManager*>(GetManagerFromContext(kBrevixManagerSlot));
}

ScriptingClassPtr FindScriptClass(const char*, const char* nameSpace, const char* name)
{
    BrevixManager* manager = GetBrevixManagerPtr();
    return manager != nullptr ? manager->FindScriptClass(nameSpace, name) : nullptr;
}

ScriptingClassPtr FindScriptClassReported(const char* assemblyName, const char* nameSpace, const char* name)
{
    ScriptingClassPtr klass = FindScriptClass(assemblyName, nameSpace, name);
    // The assembly name serves the message alone; the search ignores it, so a class found in
    // another image counts as found.
    if (klass == nullptr)
        ErrorString(FormatString("Unable to find type [%s]%s.%s", assemblyName, nameSpace, name).c_str());
    return klass;
}

ScriptingMethodPtr FindScriptMethodInHierarchy(ScriptingClassPtr klass, const char* name, uint32_t filterFlags)
{
    for (; klass != nullptr; klass = ScriptClassParent(klass))
    {
        // Each class is asked by itself and the climb happens here, so a method in a derived class
        // hides one of the same name in its parents. The no-parents flag is tested after the first
        // class, which is therefore always searched.
        if (ScriptingMethodPtr method = ScriptClassFindMethod(klass, name, -1, filterFlags))
            return method;
        if (filterFlags & brevix::kFilterNoParents)
            break;
    }
    return nullptr;
}

ScriptingMethodPtr FindScriptMethod(const char* assemblyName, const char* nameSpace, const char* className,
                                    const char* methodName, uint32_t filterFlags)
{
    return FindScriptMethodInHierarchy(FindScriptClass(assemblyName, nameSpace, className), methodName, filterFlags);
}

ScriptingMethodPtr FindScriptMethodReported(const char* assemblyName, const char* nameSpace, const char* className,
                                            const char* methodName)
{
    ScriptingMethodPtr method = FindScriptMethod(assemblyName, nameSpace, className, methodName, 0);
    if (method == nullptr)
        ErrorString(
            FormatString("Unable to find method %s in [%s]%s.%s", methodName, assemblyName, nameSpace, className).c_str());
    return method;
}

void CollectScriptMethods(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& methods, uint32_t filterFlags)
{
    const uint32_t rejectStatic = brevix::kFilterRejectStatic;
    const uint32_t rejectInstance = brevix::kFilterRejectInstance;
    const uint32_t rejectWithParameters = brevix::kFilterRejectWithParameters;
    for (; klass != nullptr; klass = ScriptClassParent(klass))
    {
        for (ScriptingMethodPtr method : ScriptClassGetMethods(klass))
        {
            bool isStatic = !ScriptMethodIsInstance(method);
            // Each flag rejects on its own, so rejecting both static and instance methods leaves
            // nothing. Overrides are not merged: a method declared in both child and parent is
            // appended twice, the child's first.
            if (((filterFlags & rejectStatic) && isStatic) || ((filterFlags & rejectInstance) && !isStatic) ||
                ((filterFlags & rejectWithParameters) && ScriptMethodParameterCount(method) != 0))
                continue;
            methods.push_back(method);
        }
        if (filterFlags & brevix::kFilterNoParents)
            break;
    }
}

uint32_t ScriptDomainGeneration()
{
    return scriptingmanager_generation::s_ScriptDomainGeneration.load(std::memory_order_acquire);
}

ScriptingMethodPtr CachedScriptMethod::Refresh()
{
    // Read before the search on purpose. If the generation moves from 4 to 5 during the look-up, 4
    // is stored and the next Get searches again; read afterwards, 5 would mark an old method as
    // current.
    const uint32_t generation = ScriptDomainGeneration();
    ScriptingMethodPtr method = FindScriptMethod(m_AssemblyName, m_Namespace, m_ClassName, m_MethodName, m_FilterFlags);
    // Method first, generation second with release: a thread that sees the new number in Get also
    // sees the method. A null result is kept too, so a missing method is not searched for again
    // until the generation moves.
    m_Method.store(method, std::memory_order_relaxed);
    m_Generation.store(generation, std::memory_order_release);
    return method;
}

// ---- ScriptingManager ---------------------------------------------------------------------------------

ScriptingManager::ScriptingManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // The slot is set before the generation moves, so a look-up prompted by the new number finds
    // this manager there.
    SetManagerInContext(kBrevixManagerSlot, this);
    scriptingmanager_generation::AdvanceScriptDomainGeneration();
}

ScriptingManager::~ScriptingManager()
{
    // Caches that behaviours still hold live on without the registry's reference.
    {
        MutexAutoLock lock(GetScriptCacheRegistryMutex());
        std::multimap<uint32_t, BrevixScriptCache*> caches;
        // Swapping empties the member before any cache is released, so nothing reached from
        // Release can find an entry that is about to go.
        caches.swap(m_ScriptCaches);
        for (auto& [key, cache] : caches)
        {
            cache->DropRegistryReference();
            cache->Release();
        }
    }
    // Another manager may have taken the slot since; clearing it unconditionally would remove that
    // one.
    if (GetManagerFromContext(kBrevixManagerSlot) == this)
        SetManagerInContext(kBrevixManagerSlot, nullptr);
    scriptingmanager_generation::AdvanceScriptDomainGeneration();
}

void ScriptingManager::FillCommonScriptingClasses()
{
    scriptingmanager_generation::AdvanceScriptDomainGeneration();
    BrevixManager* manager = GetBrevixManagerPtr();
    CommonScriptingClasses& table = m_CommonClasses;
// The table's list macro takes one filler per kind of entry, and these define them. Quiet kinds
// leave null without a message, so users of those fields must expect null.
#define ORMEL_FILL_CLASS(field, assembly, nameSpace, name) table.field = FindScriptClassReported(assembly, nameSpace, name);
#define ORMEL_FILL_QUIET_CLASS(field, assembly, nameSpace, name) table.field = FindScriptClass(assembly, nameSpace, name);
#define ORMEL_FILL_METHOD(field, assembly, nameSpace, className, methodName) \
    table.field = FindScriptMethodReported(assembly, nameSpace, className, methodName);
#define ORMEL_FILL_QUIET_METHOD(field, assembly, nameSpace, className, methodName) \
    table.field = FindScriptMethod(assembly, nameSpace, className, methodName, 0);
#define ORMEL_FILL_ENGINE_CLASS(field, name, optional) \
    table.field = manager != nullptr ? manager->FindEngineScriptClass(name, optional) : nullptr;
#define ORMEL_FILL_ARRAY_OF_SINGLE(field) \
    table.field = ScriptArrayClassOf(brevix::ClassOf<float>(), 1);
    ORMEL_COMMON_SCRIPTING_CLASSES(ORMEL_FILL_CLASS, ORMEL_FILL_QUIET_CLASS, ORMEL_FILL_METHOD, ORMEL_FILL_QUIET_METHOD,
                                   ORMEL_FILL_ENGINE_CLASS, ORMEL_FILL_ARRAY_OF_SINGLE)
#undef ORMEL_FILL_CLASS
#undef ORMEL_FILL_QUIET_CLASS
#undef ORMEL_FILL_METHOD
#undef ORMEL_FILL_QUIET_METHOD
#undef ORMEL_FILL_ENGINE_CLASS
#undef ORMEL_FILL_ARRAY_OF_SINGLE
}

void ScriptingManager::RebuildClassIDToScriptClass()
{
    dynamic_array<ClassID> classIDs(kMemScriptManager);
    FindAllDerivedClasses(kClassObject, classIDs, false);
    ClassID largest = 0;
    for (ClassID classID : classIDs)
        largest = std::max(largest, classID);

    // The vector is indexed directly by class identifier: if the largest is 114 it gets 115 cells,
    // and identifiers that nobody registered stay null.
    m_ClassIDToScriptClass.assign((size_t)largest + 1, nullptr);
    m_ScriptClassToClassID.clear();

    ScriptingClassPtr engineObject = FindScriptClass(ORMEL_ENGINE_ASSEMBLY, ORMEL_ENGINE_NAMESPACE, "Object");
    auto accepted = [engineObject](ScriptingClassPtr candidate) {
        // A matching name is not enough: the class must also derive from the engine's script
        // Object. If that class is missing, nothing is accepted and both maps end up without
        // classes.
        return candidate != nullptr && engineObject != nullptr && ScriptClassIsSubclassOf(candidate, engineObject);
    };
    for (ClassID classID : classIDs)
    {
        ScriptingClassPtr found = nullptr;
        // Climbs the native bases until one has a script class. If B derives from A and only A has
        // a twin, B maps to A's script class.
        for (ClassID tried = classID;; tried = GetBaseClassID(tried))
        {
            const char* name = ClassIDToClassName(tried);
            ScriptingClassPtr candidate = FindScriptClass(ORMEL_ENGINE_ASSEMBLY, ORMEL_ENGINE_NAMESPACE, name);
            if (!accepted(candidate))
                candidate = FindScriptClass(ORMEL_ENGINE_ASSEMBLY, kEngineAudioNamespace, name);
            if (accepted(candidate))
            {
                found = candidate;
                // Only a class's own twin enters the reverse map. In the case above, A's script
                // class leads back to A and never to B.
                if (tried == classID)
                    m_ScriptClassToClassID.emplace_back(candidate, classID);
                break;
            }
            // The root ends the climb; without this test the loop would ask for the base of the
            // root.
            if (tried == kClassObject)
                break;
        }
        m_ClassIDToScriptClass[(size_t)classID] = found;
    }

    // Sorted for the binary search in NativeClassIdForScriptClassExact. The stable sort keeps
    // equal script classes in the order of classIDs, so the erase below leaves the first native
    // class found.
    std::stable_sort(m_ScriptClassToClassID.begin(), m_ScriptClassToClassID.end(), LessByClass);
    m_ScriptClassToClassID.erase(
        std::unique(m_ScriptClassToClassID.begin(), m_ScriptClassToClassID.end(),
                    [](const auto& a, const auto& b) { return a.first == b.first; }),
        m_ScriptClassToClassID.end());
}

ScriptingClassPtr ScriptingManager::ClassForNativeClassId(ClassID classID) const
{
    // The cast also covers kNoClassID: -1 becomes a huge index and gives null.
    if ((size_t)classID >= m_ClassIDToScriptClass.size())
        return nullptr;
    return m_ClassIDToScriptClass[(size_t)classID];
}

ClassID ScriptingManager::NativeClassIdForScriptClassExact(ScriptingClassPtr klass) const
{
    // kNoClassID is only filler, as the comparison ignores it. lower_bound stops at the first
    // class not less than klass, which may be a different one, hence the equality test.
    auto found = std::lower_bound(m_ScriptClassToClassID.begin(), m_ScriptClassToClassID.end(),
                                  std::make_pair(klass, kNoClassID), LessByClass);
    if (found == m_ScriptClassToClassID.end() || found->first != klass)
        return kNoClassID;
    return found->second;
}

ScriptingObject* ScriptingManager::CreateScriptObjectOfClass(ScriptingClassPtr klass) const
{
    return klass != nullptr ? ScriptNewObject(klass) : nullptr;
}

BrevixScriptCache* ScriptingManager::FindSharedScriptCache(uint32_t key, ScriptingClassPtr klass) const
{
    // The lock ends on return and no reference is added, so the caller must see to it that the
    // cache stays alive.
    MutexAutoLock lock(GetScriptCacheRegistryMutex());
    auto [first, last] = m_ScriptCaches.equal_range(key);
    for (auto entry = first; entry != last; ++entry)
        if (entry->second->GetClass() == klass)
            return entry->second;
    return nullptr;
}

bool ScriptingManager::RegisterSharedScriptCache(BrevixScriptCache* cache)
{
    MutexAutoLock lock(GetScriptCacheRegistryMutex());
    // The duplicate check and the insertion share one lock, so two threads cannot both enter a
    // cache for the same class. FindSharedScriptCache locks again inside, so the mutex must let
    // its owner lock it twice. On false the registry has taken nothing over.
    if (!cache->HoldsRegistryReference() || FindSharedScriptCache(cache->GetHashKey(), cache->GetClass()) != nullptr)
        return false;
    m_ScriptCaches.emplace(cache->GetHashKey(), cache);
    return true;
}

void ScriptingManager::UnregisterSharedScriptCache(BrevixScriptCache* cache)
{
    MutexAutoLock lock(GetScriptCacheRegistryMutex());
    // Counted under the lock: a count of 2 means that someone besides the registry holds the
    // cache, so its entry has to stay.
    if (cache->GetRefCount() > 1)
        return;
    auto [first, last] = m_ScriptCaches.equal_range(cache->GetHashKey());
    for (auto entry = first; entry != last; ++entry)
        if (entry->second == cache)
        {
            // Matched by pointer, since other classes may share the key. Erasing only removes the
            // entry; the registry's reference is not released here and is left to the caller.
            m_ScriptCaches.erase(entry);
            return;
        }
}
