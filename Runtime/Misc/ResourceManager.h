#pragma once
// The resource manager: every asset the build placed in a resources folder, by lower-case
// path, and for each such asset the assets it depends on. Resources.Load finds assets
// through it and has their dependencies loaded first. Global manager of context slot 12.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Transfer/SerializeUtility.h"

class ResourceManager : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(ResourceManager, GlobalGameManager)
    ORMEL_DECLARE_SERIALIZE(ResourceManager)
public:
    // Keys compare byte by byte over the common length, the shorter key first; entries
    // under one key keep their stored order.
    typedef std::multimap<std::string, PPtr<Object>> Container;
    typedef Container::const_iterator iterator;
    typedef std::pair<iterator, iterator> range;

    struct Dependency
    {
        PPtr<Object> m_Object;
        std::vector<PPtr<Object>> m_Dependencies;

        static const char* GetTypeString() { return "ResourceManager_Dependency"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(m_Object, "m_Object");
            transfer.Transfer(m_Dependencies, "m_Dependencies");
        }
    };

    explicit ResourceManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : GlobalGameManager(label, mode) {}

    // The manager holds every resource by path: following its references would keep them
    // all alive.
    bool SkipInUnusedAssetScan() const override { return true; }

    // The entries whose key equals path with only ASCII 'A' to 'Z' lowered; a key stored
    // with upper-case letters is never found.
    range GetPathRange(const std::string& path) const;
    // Loads every asset the given one depends on, transitively; each at most once, so
    // dependencies that refer to each other end the walk. Unloadable ones are skipped.
    void PreloadDependencies(InstanceID instanceID);

    const Container& GetContainer() const { return m_Container; }
    const std::vector<Dependency>& GetDependentAssets() const { return m_DependentAssets; }

    // Stored.
    Container m_Container;
    // Sorted ascending by the key's instance identifier once read.
    std::vector<Dependency> m_DependentAssets;

private:
    const Dependency* FindDependency(InstanceID instanceID) const;
};

// The manager in slot 12 of the manager context; null before the global managers load.
ResourceManager* GetResourceManagerPtr();
ResourceManager& GetResourceManager();
