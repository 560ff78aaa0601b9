#pragma once
// Shaders found by name in tests: a script mapper in the manager context's slot for it while
// the map lives, with shaders entered under names, and shader assets made from texts; and
// object references stored as (0, instance identifier), so that stored forms read back what
// they wrote without a persistent manager.

#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/ObjectServiceHooks.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

class TestShaderNameMap
{
public:
    TestShaderNameMap()
    {
        m_Previous = GetManagerPtrFromContext(kScriptMapperSlot);
        m_Mapper = static_cast<ScriptMapper*>(
            CreateObjectOfClass(kClassScriptMapper, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(kScriptMapperSlot, m_Mapper);
    }
    ~TestShaderNameMap()
    {
        SetManagerInContext(kScriptMapperSlot, m_Previous);
        DeleteObject(m_Mapper);
    }
    TestShaderNameMap(const TestShaderNameMap&) = delete;
    TestShaderNameMap& operator=(const TestShaderNameMap&) = delete;

    void Add(Shader* shader, const std::string& name) { m_Mapper->AddShader(PPtr<Shader>(shader), name); }
    ScriptMapper& Mapper() { return *m_Mapper; }

private:
    Object* m_Previous = nullptr;
    ScriptMapper* m_Mapper = nullptr;
};

// A shader asset without text; the caller deletes it (DeleteObject).
inline Shader* MakeShaderAsset()
{
    return static_cast<Shader*>(CreateObjectOfClass(kClassShader, 0, kMemBaseObject, kCreateObjectDefault));
}

// A shader asset holding the text as loading leaves one (its text not parsed until it is
// needed), entered in the map under the name.
inline Shader* MakeStoredShader(TestShaderNameMap& names, const std::string& name, const std::string& text)
{
    Shader* shader = MakeShaderAsset();
    shader->SetScriptText(text);
    shader->AfterLoadThreaded();
    names.Add(shader, name);
    return shader;
}

inline void StoreReferenceAsIdentifier(InstanceID identifier, int32_t* file, LocalIdentifierInFile* local)
{
    *file = 0;
    *local = identifier;
}
inline InstanceID ReadReferenceAsIdentifier(int32_t, LocalIdentifierInFile local)
{
    return (InstanceID)local;
}
inline const PersistentManagerHooks kIdentityReferences = {
    nullptr, nullptr, nullptr, nullptr, StoreReferenceAsIdentifier, ReadReferenceAsIdentifier};
