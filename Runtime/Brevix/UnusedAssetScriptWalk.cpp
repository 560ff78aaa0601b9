/*
 * Adapts the script runtime's reachability walk to the function table that the unused-asset
 * collection calls. Begin allocates a state that the other functions get back as an opaque
 * pointer; objects found by the runtime pass through it to the collector's mark function as
 * instance IDs, and End closes the walk before freeing the state.
 */
#include "Runtime/Brevix/UnusedAssetScriptWalk.h"

#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "platform/script_runtime/Runtime.h"

namespace
{
struct Walk
{
    brevix::ReachabilityWalk* walk;
    UnusedAssetScriptWalk::MarkFunction mark;
    void* collector;
};

void ReportBatch(brevix::Object** objects, size_t count, void* userData)
{
    Walk* walk = static_cast<Walk*>(userData);
    for (size_t i = 0; i < count; ++i)
        walk->mark(ScriptObjectInstanceId(objects[i]), walk->collector);
}

void* Begin(size_t capacityHint, UnusedAssetScriptWalk::MarkFunction mark, void* collector)
{
    Walk* walk = new Walk{nullptr, mark, collector};
    // The state must exist first: its address goes to the runtime as the user data of each
    // reported batch, so the walk handle is filled in afterwards.
    walk->walk = brevix::ReachabilityBegin(GetScriptingManager().GetCommonClasses().engineObject,
                                           capacityHint, &ReportBatch, walk);
    return walk;
}

void FromStatics(void* walk)
{
    brevix::ReachabilityFromStatics(static_cast<Walk*>(walk)->walk);
}

void FromObject(void* walk, InstanceID engineObject)
{
    Object* object = FindObjectByInstanceID(engineObject);
    if (object == nullptr || object->GetScriptObject() == nullptr)
        return;
    brevix::ReachabilityFromObject(object->GetScriptObject(), static_cast<Walk*>(walk)->walk);
}

void End(void* walk)
{
    brevix::ReachabilityEnd(static_cast<Walk*>(walk)->walk);
    delete static_cast<Walk*>(walk);
}

const UnusedAssetScriptWalk s_Walk = {&Begin, &FromStatics, &FromObject, &End};
}

const UnusedAssetScriptWalk* GetBrevixUnusedAssetScriptWalk()
{
    return &s_Walk;
}
