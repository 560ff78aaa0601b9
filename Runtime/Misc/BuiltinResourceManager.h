#pragma once
// The engine's own assets (error and internal shaders, the default font, primitive meshes,
// the default GUI skin, a few script assets), stored in the file registered under
// "Library/ormel default resources". Engine code asks for them by file name and class;
// they load on first use and may be unloaded and loaded again under the same identifiers.

#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/Object.h"

class BuiltinResourceManager
{
public:
    struct Resource
    {
        std::string name;
        ClassID classID;
        LocalIdentifierInFile localIdentifier;
        InstanceID instanceID;
    };

    // Fills the table once the class registry and the persistent manager exist; the
    // graphics start-up calls it.
    void RegisterResources();
    // The asset of exactly that class and name, loaded on first use. An unknown pair
    // answers null quietly; a known one that does not load or is of another class is
    // reported, once: the renderer asks for the error shader at every draw of a material
    // without a shader, and a process without the resources file would try to open it and
    // log the same error thousands of times a second. Later asks answer what is in memory
    // under the identifier without trying the file again, until the resources are registered
    // again, a path remap changes or a file is unloaded (PersistentManager::GetPathsGeneration).
    Object* GetResource(ClassID classID, const std::string& name);

    bool IsRegistered() const { return m_Registered; }
    const std::string& GetResourcePath() const { return m_ResourcePath; }
    // Sorted by name (byte-wise), then class.
    const std::vector<Resource>& GetResources() const { return m_Resources; }

private:
    std::string m_ResourcePath;
    bool m_Registered = false;
    std::vector<Resource> m_Resources;
    // Per entry of m_Resources: set when its load failed and was reported, with the paths'
    // generation of that attempt.
    struct Failure
    {
        bool failed = false;
        uint32_t pathsGeneration = 0;
    };
    std::vector<Failure> m_Failures;
};

// Made by the engine core's start-up, freed at process end.
BuiltinResourceManager& GetBuiltinResourceManager();
Object* GetBuiltinResource(ClassID classID, const std::string& name);

template <class T>
T* GetBuiltinResource(const std::string& name)
{
    return static_cast<T*>(GetBuiltinResource(T::kClassID, name));
}
