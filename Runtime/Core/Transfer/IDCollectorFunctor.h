#pragma once
// Collects an object's identifier and those of every object reachable from it through
// strong references (meta flag 0x40), depth first, each object once. Weak links (a
// transform's father) are not followed, so a game object brings its components and,
// through the transforms' children, its whole subtree. Resolving may load objects.

#include <set>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Transfer/GenerateIDFunctor.h"
#include "Runtime/Core/Transfer/ReferenceRemapTransfer.h"

class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(std::set<InstanceID>& collected) : m_Collected(collected) {}

    InstanceID GenerateInstanceID(InstanceID identifier, TransferMetaFlags metaFlags) override
    {
        if ((metaFlags & kStrongPPtrMask) == 0)
            return identifier;
        Object* object = PPtrToObject(identifier);
        if (object != nullptr && m_Collected.insert(identifier).second)
        {
            ReferenceRemapTransfer transfer(0, false);
            transfer.SetGenerateIDFunctor(this);
            object->TransferRemapPPtrs(transfer);
        }
        return identifier;
    }

private:
    std::set<InstanceID>& m_Collected;
};

inline void CollectReferencedInstanceIds(Object& object, std::set<InstanceID>& collected)
{
    IDCollectorFunctor collector(collected);
    collector.GenerateInstanceID(object.GetInstanceID(), kStrongPPtrMask);
}
