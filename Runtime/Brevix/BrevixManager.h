#pragma once
// The global manager of the script assemblies: stored in the game's global settings with
// the set of script assets and the file names of the script assemblies, it loads those
// assemblies after it is read, finds script classes across them, and then has the
// scripting manager fill its tables and installs the log's script stack traces.

#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Core/Transfer/SerializeUtility.h"

class BrevixManager : public ScriptingManager
{
    ORMEL_DECLARE_OBJECT(BrevixManager, ScriptingManager)
    // Version 2: "m_Scripts" (a set of script asset references), then "m_AssemblyNames".
    ORMEL_DECLARE_SERIALIZE(BrevixManager)
public:
    explicit BrevixManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Removes the log's stack-trace provider.
    ~BrevixManager() override;

    // Loads the assemblies (an empty name or one that cannot be opened leaves its image
    // null), fills the common classes, rebuilds the class maps and installs the provider.
    void AfterLoad(AfterLoadMode mode) override;

    // The core library first, then every loaded image in order; the first that holds the
    // class decides.
    ScriptingClassPtr FindScriptClass(const char* nameSpace, const char* name) const;
    // A class of namespace OrmelEngine in the first assembly (the engine's script API).
    // Unless optional, a missing one is reported.
    ScriptingClassPtr FindEngineScriptClass(const char* name, bool optional) const;
    // Null for an index without a loaded image.
    ScriptingImagePtr GetAssemblyImage(int index) const;
    // -1 when the image is not one of the loaded ones.
    int GetAssemblyIndex(ScriptingImagePtr image) const;

    // The file names of the script assemblies; the first is "OrmelEngine.dll".
    std::vector<std::string>& GetAssemblyNames() { return m_AssemblyNames; }

private:
    std::vector<std::string> m_AssemblyNames;
    // One per name, in the same order.
    std::vector<ScriptingImagePtr> m_AssemblyImages;
};

// Slot 5 of the manager context; null before the manager is made.
BrevixManager* GetBrevixManagerPtr();
