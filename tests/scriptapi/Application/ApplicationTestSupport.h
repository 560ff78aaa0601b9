#pragma once
// The application tests run on the bridge tests' process (the script runtime started as the
// player starts it, every internal call registered, the engine classes and a script
// manager). Managers the calls need are made from code for a test and go with it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tests/Runtime/Serialize/SerializedFileTestSupport.h"
#include "platform/script_runtime/corlib/Core.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

namespace apptest
{
using coretest::RaisedBy;

inline brevix::String* S(const std::string& text)
{
    return brevix::NewStringUtf8(text);
}

inline std::string U(brevix::String* text)
{
    return brevix::ToUtf8(text);
}

// A serialized file of text assets, each with its name and text.
inline ByteBuffer TextAssetFile(const std::vector<std::pair<std::string, std::string>>& assets)
{
    SerializedFileWriter writer;
    LocalIdentifierInFile local = 0;
    for (const auto& [name, text] : assets)
    {
        auto* asset = static_cast<TextAsset*>(CreateObjectOfClass(kClassTextAsset, 0, kMemBaseObject, kCreateObjectDefault));
        asset->SetName(name.c_str());
        asset->SetScriptText(text);
        ByteBuffer bytes = WriteStream(*asset);
        DeleteObject(asset);
        writer.AddObjectData(++local, kClassTextAsset, bytes.data(), bytes.size());
    }
    return WriteFile(writer);
}

// A manager of the class in its slot of the manager context while it lives; the slot's
// previous occupant returns afterwards.
template <class T>
class ManagerInSlot
{
public:
    explicit ManagerInSlot(int slot) : m_Slot(slot), m_Previous(GetManagerFromContext(slot))
    {
        m_Manager = static_cast<T*>(CreateGameManagerFromCode(T::kClassID));
        SetManagerInContext(slot, m_Manager);
    }
    ~ManagerInSlot()
    {
        DeleteObject(m_Manager);
        SetManagerInContext(m_Slot, m_Previous);
    }
    ManagerInSlot(const ManagerInSlot&) = delete;
    ManagerInSlot& operator=(const ManagerInSlot&) = delete;

    T* operator->() const { return m_Manager; }
    T& operator*() const { return *m_Manager; }

private:
    int m_Slot;
    Object* m_Previous;
    T* m_Manager;
};
} // namespace apptest
