/*
 * Finds assets by path and loads what an asset depends on. Reading fills the path map and the
 * dependency records, then sorts the records by instance identifier. FindDependency relies on that
 * order for its binary search, and PreloadDependencies calls it for each identifier it walks
 * through.
 */
#include "Runtime/Misc/ResourceManager.h"

#include <algorithm>
#include <set>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
// Must order records just as the sort in Transfer does, or the binary search misses entries.
bool DependencyKeyLess(const ResourceManager::Dependency& dependency, InstanceID instanceID)
{
    return dependency.m_Object.GetInstanceID() < instanceID;
}
}

template <class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_DependentAssets, "m_DependentAssets");
    // Look-ups binary-search by the identifiers the reading just produced, whatever order
    // the records were stored in.
    if constexpr (TransferFunction::kIsReading)
        std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(),
                         [](const Dependency& a, const Dependency& b) {
                             return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
                         });
}

ResourceManager::range ResourceManager::GetPathRange(const std::string& path) const
{
    return m_Container.equal_range(ToLowerAscii(path));
}

const ResourceManager::Dependency* ResourceManager::FindDependency(InstanceID instanceID) const
{
    // Gives the first record not below the identifier, which need not be a match: among 10, 40 and
    // 70, a search for 50 lands on 70 and returns null.
    auto found = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), instanceID, DependencyKeyLess);
    if (found == m_DependentAssets.end() || found->m_Object.GetInstanceID() != instanceID)
        return nullptr;
    return &*found;
}

// The given asset is not loaded itself unless a dependency leads back to it. If A depends on B and
// C, and B on A, the calls load B, A, then C. The frames point into m_DependentAssets, so that
// list must not change during the walk.
void ResourceManager::PreloadDependencies(InstanceID instanceID)
{
    // Depth first in stored order, with an explicit stack: the records come from a file
    // and their chains may be as long as the file allows.
    std::set<InstanceID> visited;
    struct Frame
    {
        const Dependency* record;
        size_t next;
    };
    std::vector<Frame> stack;
    auto visit = [&](InstanceID id) {
        if (visited.count(id) != 0)
            return;
        const Dependency* record = FindDependency(id);
        if (record == nullptr)
            return;
        visited.insert(id);
        stack.push_back({record, 0});
    };
    visit(instanceID);
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        if (frame.next == frame.record->m_Dependencies.size())
        {
            stack.pop_back();
            continue;
        }
        // The index advances before visit is called, because visit may push a frame and move the
        // stack's storage, which leaves the frame reference dangling.
        InstanceID dependency = frame.record->m_Dependencies[frame.next++].GetInstanceID();
        PPtrToObject(dependency);
        visit(dependency);
    }
}

ResourceManager* GetResourceManagerPtr()
{
    return static_cast<ResourceManager*>(GetManagerFromContext(kResourceManagerSlot));
}

ResourceManager& GetResourceManager()
{
    return *GetResourceManagerPtr();
}

ORMEL_IMPLEMENT_TRANSFER(ResourceManager)
ORMEL_IMPLEMENT_CLASS(ResourceManager, nullptr, nullptr, nullptr);
