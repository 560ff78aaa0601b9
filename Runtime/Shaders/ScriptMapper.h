#pragma once
// The table of the build's shaders by the names their texts declare: the global manager
// that scripts' Shader.Find, the render loops' internal shaders, materials' default shader
// and the shader parser's fallbacks, UsePass sources and dependencies look names up in. It
// is read with the other global managers and only queried afterwards. Also the old shader
// names still accepted, and the look-up the parser uses while a shader is parsed.

#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Utilities/EngineString.h"

class Shader;

// The shaders one shader found by name while it was parsed (stored "m_Dependencies").
typedef std::vector<PPtr<Shader>> ShaderDependencies;

class ScriptMapper : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(ScriptMapper, GlobalGameManager)
    // "m_Shaders" ("NameToObjectMap") with the one stored map "m_ObjectToName": shader
    // references to names, in ascending instance identifier.
    ORMEL_DECLARE_SERIALIZE(ScriptMapper)
public:
    explicit ScriptMapper(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~ScriptMapper() override;

    bool SkipInUnusedAssetScan() const override { return true; }

    // The shader of the name: of equally named ones the last that resolves and is not an
    // engine-internal object (hide flags 13), an internal one only when it comes first. An old
    // name that nothing carries is looked up under its new name. Null when none resolves.
    Shader* FindShader(const char* name) const;

    // Enters the shader under the name (a shader already entered keeps its first name), as
    // reading the stored map does: equal names are then in ascending identifier.
    void AddShader(const PPtr<Shader>& shader, const std::string& name);
    size_t GetShaderCount() const { return m_ObjectToName.size(); }

    // Shader references to names; ordered by the signed identifiers.
    typedef std::map<PPtr<Shader>, EngineString> ObjectToName;
    const ObjectToName& GetObjectToName() const { return m_ObjectToName; }

private:
    // The stored record around the map.
    struct NameToObjectMap
    {
        ObjectToName& objectToName;

        static const char* GetTypeString() { return "NameToObjectMap"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(objectToName, "m_ObjectToName");
        }
    };
    // The names in byte order; equal names keep the order they were entered in.
    typedef std::multimap<std::string, PPtr<Shader>> NameToObject;

    void RebuildNameToObject();
    Shader* FindByExactName(const std::string& name) const;

    ObjectToName m_ObjectToName;
    NameToObject m_NameToObject;
};

// The manager in context slot 4; null while there is none.
ScriptMapper* GetScriptMapper();

// The new name of an old shader name (exact match), or null.
const char* LegacyShaderName(const char* name);

// The shader a shader being parsed finds by name (its fallback, a UsePass source, a
// declared dependency). A baked shader looks only among its dependencies, by declared name or
// the new name of an old one; any other asks the script mapper and records what it finds in
// its dependencies, once. The shader found is parsed first when it needs to be. A shader
// whose own parse is under way is not found: two shaders that name each other must not reach
// a runtime shader being rebuilt.
Shader* FindDependencyShader(const std::string& name, ShaderDependencies& dependencies, bool baked);
