#pragma once
// The global manager through which native code finds script classes and methods: the
// common script classes and methods that the engine uses by name, the map between native
// class identifiers and the script classes that stand for them, and the registry that
// shares script caches between behaviours of one script. Its one concrete class is
// BrevixManager, in manager-context slot 5.

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Brevix/BrevixScript.h"
#include "Runtime/Brevix/BrevixScriptCache.h"
#include "Runtime/Brevix/CommonScriptingClasses.h"
#include "Runtime/Brevix/ScriptingApi.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/BaseClasses/PPtr.h"

class ScriptingManager : public GlobalGameManager
{
public:
    typedef std::set<PPtr<BrevixScript>> ScriptSet;

    // Enters the manager context's slot 5.
    ScriptingManager(MemoryLabel label, ObjectCreationMode mode);
    // Releases the registry's caches; leaves the slot.
    ~ScriptingManager() override;

    // Fills both class maps from the registered native classes.
    virtual void RebuildClassIDToScriptClass();
    // The player's assemblies are compiled in and never reloaded.
    virtual bool CanReloadAssemblies() const { return false; }

    const CommonScriptingClasses& GetCommonClasses() const { return m_CommonClasses; }
    // Looks up every entry of the common-classes table, reporting the missing ones that
    // are not quiet. The script domain's classes are looked up anew from here on, so every
    // cached script method is found again (ScriptDomainGeneration).
    void FillCommonScriptingClasses();

    // The script class of the native class or of its nearest base that has one; null
    // when none. The caller passes a registered identifier.
    ScriptingClassPtr ClassForNativeClassId(ClassID classID) const;
    // The native class whose exact script twin the class is; -1 when it is none's.
    ClassID NativeClassIdForScriptClassExact(ScriptingClassPtr klass) const;
    // A new script object of the class without a constructor; null for null.
    ScriptingObject* CreateScriptObjectOfClass(ScriptingClassPtr klass) const;

    // The script-cache registry, by the caches' hash keys and classes: keys of two
    // classes may hash alike, so a look-up also compares the class. The registry owns
    // each cache's first reference. Every operation takes the registry's lock.
    BrevixScriptCache* FindSharedScriptCache(uint32_t key, ScriptingClassPtr klass) const;
    // Enters the cache unless one of its class is there under its key; whether it did.
    bool RegisterSharedScriptCache(BrevixScriptCache* cache);
    // Erases the cache's entry, when it has one and only the registry's reference is left.
    void UnregisterSharedScriptCache(BrevixScriptCache* cache);

    ScriptSet& GetScripts() { return m_Scripts; }

protected:
    ScriptSet m_Scripts;

private:
    CommonScriptingClasses m_CommonClasses;
    std::vector<ScriptingClassPtr> m_ClassIDToScriptClass;
    std::multimap<uint32_t, BrevixScriptCache*> m_ScriptCaches;
    // Sorted by script class, one entry per class.
    std::vector<std::pair<ScriptingClassPtr, ClassID>> m_ScriptClassToClassID;
};

// Slot 5 of the manager context; null before the manager is made.
ScriptingManager* GetScriptingManagerPtr();
inline ScriptingManager& GetScriptingManager()
{
    return *GetScriptingManagerPtr();
}

// The class of the first of the script manager's images (core library first) that holds
// it; the assembly name is not used. Quiet: null when missing.
ScriptingClassPtr FindScriptClass(const char* assemblyName, const char* nameSpace, const char* name);
// The same, reporting "Unable to find type [assembly]namespace.name" when missing.
ScriptingClassPtr FindScriptClassReported(const char* assemblyName, const char* nameSpace, const char* name);
// The class found quietly, then the method in it or its parents.
ScriptingMethodPtr FindScriptMethod(const char* assemblyName, const char* nameSpace, const char* className,
                                    const char* methodName, uint32_t filterFlags);
// Flags 0, reporting "Unable to find method m in [assembly]namespace.class" when missing.
ScriptingMethodPtr FindScriptMethodReported(const char* assemblyName, const char* nameSpace, const char* className,
                                            const char* methodName);
// The first declared method of the name (any parameter count) that the filter flags
// accept, in the class or, unless flag 8 is set, in its parents; null for a null class.
ScriptingMethodPtr FindScriptMethodInHierarchy(ScriptingClassPtr klass, const char* name, uint32_t filterFlags);
// Appends every declared method that the filter flags accept, in declaration order, then
// (unless flag 8 is set) those of the parents.
void CollectScriptMethods(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& methods, uint32_t filterFlags);

// Counts the times the script domain's classes were looked up anew: a scripting manager
// made or destroyed, its assemblies loaded again, its common classes filled again. What was
// found by name before is stale once it moves. Moves on the main thread only, between frames.
uint32_t ScriptDomainGeneration();

// A script method found by name on first use and kept for later calls, for the paths that
// call a method by name every frame: the class look-up by name builds the class's full name.
// The method is looked up again after the script domain's classes were (a manager made, its
// assemblies loaded again), so a kept method is always one of the domain in use, and a
// class or method the new domain lacks gives null. The look-ups themselves are
// FindScriptMethod's. Made at namespace or class scope from string literals, which it keeps.
// The main thread reloads the domain; calls from other threads meanwhile may see either the
// old method or the new one.
class CachedScriptMethod
{
public:
    CachedScriptMethod(const char* assemblyName, const char* nameSpace, const char* className, const char* methodName,
                       uint32_t filterFlags)
        : m_AssemblyName(assemblyName), m_Namespace(nameSpace), m_ClassName(className), m_MethodName(methodName),
          m_FilterFlags(filterFlags)
    {
    }
    CachedScriptMethod(const CachedScriptMethod&) = delete;
    CachedScriptMethod& operator=(const CachedScriptMethod&) = delete;

    // The method of the domain in use; null when its class or the method is missing there.
    ScriptingMethodPtr Get()
    {
        // The generation is stored after the method it goes with (and 0 is never current).
        if (m_Generation.load(std::memory_order_acquire) == ScriptDomainGeneration())
            return m_Method.load(std::memory_order_relaxed);
        return Refresh();
    }

private:
    ScriptingMethodPtr Refresh();

    const char* m_AssemblyName;
    const char* m_Namespace;
    const char* m_ClassName;
    const char* m_MethodName;
    uint32_t m_FilterFlags;
    std::atomic<ScriptingMethodPtr> m_Method{nullptr};
    std::atomic<uint32_t> m_Generation{0};
};
