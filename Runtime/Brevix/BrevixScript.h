#pragma once
// The script asset: a text asset that names a script class (its class name, namespace and
// assembly) and the execution order of its behaviours within each behaviour manager.
// After loading it resolves its class through the script manager and holds one reference
// to the class's script cache. The script manager keeps every script asset in its set;
// the functions at the end search that set.

#include <cstdint>

#include "Runtime/Brevix/ScriptingApi.h"
#include "Runtime/Misc/TextAsset.h"

class BrevixScriptCache;

class BrevixScript : public TextAsset
{
    ORMEL_DECLARE_OBJECT(BrevixScript, TextAsset)
    // Version 4: the name, "m_ExecutionOrder", "m_PropertiesHash", "m_ClassName",
    // "m_Namespace", "m_AssemblyName", "m_IsEditorScript". The text asset's own fields
    // are not part of a script asset's stored form.
    ORMEL_DECLARE_SERIALIZE(BrevixScript)
public:
    explicit BrevixScript(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Releases the cache.
    ~BrevixScript() override;

    // Resolves the class, unless the loading thread already did (mode bit 2).
    void AfterLoad(AfterLoadMode mode) override;
    // On the loading thread: resolves the class and takes its cache there.
    void AfterLoadThreaded() override;
    bool SkipInUnusedAssetScan() const override { return true; }
    EngineString GetScriptClassName() const override { return m_ClassName; }

    // Null without a cache.
    ScriptingClassPtr GetClass() const;
    // -1 without a cache.
    int GetScriptKind() const;
    BrevixScriptCache* GetScriptCache() const { return m_ScriptCache; }
    // "namespace.class", or the class name alone without a namespace.
    EngineString GetFullName() const;
    const EngineString& GetNamespace() const { return m_Namespace; }
    const EngineString& GetAssemblyName() const { return m_AssemblyName; }

    // Looks the class up quietly by namespace and name and takes its cache (a cache
    // without class when it is not found).
    void ResolveClass();
    // Lets the held cache go and takes the class's.
    void SetClass(ScriptingClassPtr klass);
    // Sets the text and the names, clears the properties hash and enters the asset into
    // the script manager's set.
    void Init(std::string_view scriptText, const char* className, const char* nameSpace, const char* assemblyName,
              bool isEditorScript);
    // Init with the class's names, its assembly image's name with ".dll" and no text.
    void InitFromClass(ScriptingClassPtr klass);

    int32_t GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int32_t order) { m_ExecutionOrder = order; }
    uint32_t GetPropertiesHash() const { return m_PropertiesHash; }
    bool IsEditorScript() const { return m_IsEditorScript; }

private:
    int32_t m_ExecutionOrder;
    uint32_t m_PropertiesHash;
    BrevixScriptCache* m_ScriptCache;
    EngineString m_ClassName;
    EngineString m_Namespace;
    EngineString m_AssemblyName;
    bool m_IsEditorScript;
};

// A new run-time script asset for a class that has none (a component added by script
// type): reset, initialised from the class and resolved.
BrevixScript* CreateBrevixScriptForClass(ScriptingClassPtr klass);
// The first asset of the script set (in order) whose class is the class; null for null.
// Entries whose asset is gone are erased on the way.
BrevixScript* FindRuntimeScript(ScriptingClassPtr klass);
// The first asset of the script set whose class name is the name.
BrevixScript* FindRuntimeScriptByName(const char* className);
// Enters the asset's instance identifier (0 for null) into the script set.
void InsertRuntimeScript(BrevixScript* script);
