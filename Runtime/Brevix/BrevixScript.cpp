/*
 * Ties a stored script asset to the live script class it names. Only the names are stored, so
 * after each load ResolveClass looks the class up and SetClass swaps the asset's one cache
 * reference for that class's cache. Class and kind are then read through the cache. Assets made at
 * run time take the same path: Init records the names and enters the asset into the script
 * manager's set, and AfterLoad resolves it. The find functions walk that set.
 */
#include "Runtime/Brevix/BrevixScript.h"

#include <cstring>

#include "Runtime/Brevix/BrevixScriptCache.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace
{
const int kBrevixScriptVersion = 4;
// Stored values that the inspector does not let anyone edit.
const TransferMetaFlags kStoredNotEditableMask = 16;

// Walks the script set in order, erasing entries whose asset is gone; the first asset
// that matches.
template <class Matches>
BrevixScript* FindInScriptSet(Matches matches)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr)
        return nullptr;
    ScriptingManager::ScriptSet& scripts = manager->GetScripts();
    for (auto entry = scripts.begin(); entry != scripts.end();)
    {
        BrevixScript* script = dynamic_pptr_cast<BrevixScript>(PPtrToObject(entry->GetInstanceID()));
        if (script == nullptr)
        {
            entry = scripts.erase(entry);
            continue;
        }
        if (matches(*script))
            return script;
        // The iterator stays in use after a failed match, so the matcher must not change the set
        // itself.
        ++entry;
    }
    return nullptr;
}
}

BrevixScript::BrevixScript(MemoryLabel label, ObjectCreationMode mode)
    : TextAsset(label, mode), m_ExecutionOrder(0), m_PropertiesHash(0), m_ScriptCache(nullptr), m_IsEditorScript(false)
{
}

BrevixScript::~BrevixScript()
{
    if (m_ScriptCache != nullptr)
        m_ScriptCache->Release();
}

void BrevixScript::AfterLoad(AfterLoadMode mode)
{
    TextAsset::AfterLoad(mode);
    // When the loading thread has already run AfterLoadThreaded, resolving again here would only
    // release the cache and acquire it a second time.
    if ((mode & kAfterLoadThreaded) == 0)
        ResolveClass();
}

void BrevixScript::AfterLoadThreaded()
{
    ResolveClass();
}

ScriptingClassPtr BrevixScript::GetClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetClass() : nullptr;
}

int BrevixScript::GetScriptKind() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetScriptKind() : kScriptKindNotBuilt;
}

EngineString BrevixScript::GetFullName() const
{
    if (m_Namespace.empty())
        return m_ClassName;
    return m_Namespace + "." + m_ClassName;
}

void BrevixScript::ResolveClass()
{
    // A failed look-up passes null on, and the asset then holds a cache without a class. GetClass
    // still returns null, but the kind changes from kScriptKindNotBuilt to kScriptKindMissing.
    SetClass(FindScriptClass(m_AssemblyName.c_str(), m_Namespace.c_str(), m_ClassName.c_str()));
}

void BrevixScript::SetClass(ScriptingClassPtr klass)
{
    // The old reference goes first. If this asset was the last holder, the cache is freed and
    // built anew even for the same class, so a pointer from GetScriptCache must not be kept across
    // this call.
    if (m_ScriptCache != nullptr)
        m_ScriptCache->Release();
    m_ScriptCache = AcquireBrevixScriptCache(klass, this);
}

void BrevixScript::Init(std::string_view scriptText, const char* className, const char* nameSpace,
                        const char* assemblyName, bool isEditorScript)
{
    SetScriptText(scriptText);
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
    m_PropertiesHash = 0;
    m_IsEditorScript = isEditorScript;
    // The asset enters the set before its class is resolved, so until AfterLoad a search by name
    // can find it while a search by class cannot.
    InsertRuntimeScript(this);
}

void BrevixScript::InitFromClass(ScriptingClassPtr klass)
{
    // Our images are named with their extension already ("Game.dll"); the asset names the
    // file, so the extension is added only where it is missing.
    std::string assembly = ScriptClassImageName(klass);
    // The name "Game" becomes "Game.dll", and "Game.dll" stays as it is.
    if (GetPathExtension(assembly) != "dll")
        assembly = AppendPathExtension(assembly, "dll");
    Init("", ScriptClassName(klass), ScriptClassNamespace(klass), assembly.c_str(), false);
}

template <class TransferFunction>
void BrevixScript::Transfer(TransferFunction& transfer)
{
    // The order and names of these fields are the stored layout. The cache pointer is not part of
    // it, which is why a read has to be followed by ResolveClass.
    NamedObject::Transfer(transfer);
    transfer.SetVersion(kBrevixScriptVersion);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", kStoredNotEditableMask);
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", kStoredNotEditableMask);
    transfer.Transfer(m_ClassName, "m_ClassName", kStoredNotEditableMask);
    transfer.Transfer(m_Namespace, "m_Namespace", kStoredNotEditableMask);
    transfer.Transfer(m_AssemblyName, "m_AssemblyName", kStoredNotEditableMask);
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", kHideInEditorMask);
}

ORMEL_IMPLEMENT_TRANSFER(BrevixScript)
ORMEL_IMPLEMENT_CLASS(BrevixScript, nullptr, nullptr, nullptr);

// ---- The script set ------------------------------------------------------------------------------

BrevixScript* CreateBrevixScriptForClass(ScriptingClassPtr klass)
{
    auto* script =
        static_cast<BrevixScript*>(CreateObjectOfClass(kClassBrevixScript, 0, kMemBaseObject, kCreateObjectDefault));
    if (script == nullptr)
        return nullptr;
    script->Reset();
    script->InitFromClass(klass);
    // Init only records names; this call is what resolves them and takes the cache.
    script->AfterLoad(kAfterLoadInstantiate);
    return script;
}

BrevixScript* FindRuntimeScript(ScriptingClassPtr klass)
{
    // Without this check null would equal the class of the first unresolved asset, and that asset
    // would be returned.
    if (klass == nullptr)
        return nullptr;
    return FindInScriptSet([klass](BrevixScript& script) { return script.GetClass() == klass; });
}

BrevixScript* FindRuntimeScriptByName(const char* className)
{
    // The namespace is not compared: for "Enemy", both A.Enemy and B.Enemy match, and the earlier
    // one in the set wins.
    return FindInScriptSet([className](BrevixScript& script) { return script.GetScriptClassName() == className; });
}

void InsertRuntimeScript(BrevixScript* script)
{
    if (ScriptingManager* manager = GetScriptingManagerPtr())
        manager->GetScripts().insert(PPtr<BrevixScript>::FromInstanceID(script != nullptr ? script->GetInstanceID() : 0));
}
