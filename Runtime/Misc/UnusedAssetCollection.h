#pragma once
// Destroys every loaded object that nothing live refers to, then lets the persistent
// manager close the files it no longer needs. Roots: scene components, objects marked
// DontSave, loaded asset bundles, the global managers and, with includeScriptReferences,
// whatever script objects reach. A destroyed persistent asset keeps its identifier: the
// next dereference loads it again from its file. Main thread only.

#include <cstddef>

#include "Runtime/Core/BaseClasses/ObjectServiceHooks.h"

void CollectUnusedAssets(bool includeScriptReferences);

// Script reachability for the collection, installed by the scripting bridge: mark(id)
// for every engine object that script objects reach from the statics of script classes,
// and from the script twin of one engine object. Without it only engine references count.
struct UnusedAssetScriptWalk
{
    typedef void (*MarkFunction)(InstanceID identifier, void* collector);
    void* (*begin)(size_t capacityHint, MarkFunction mark, void* collector);
    void (*fromStatics)(void* walk);
    void (*fromObject)(void* walk, InstanceID engineObject);
    void (*end)(void* walk);
};
void SetUnusedAssetScriptWalk(const UnusedAssetScriptWalk* walk);
