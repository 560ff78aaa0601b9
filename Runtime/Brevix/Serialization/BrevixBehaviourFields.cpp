// Script behaviours store their script object's fields after their own: the four transfer
// operations of BrevixBehaviour run the command lists of the behaviour's script class, kept
// in the class's shared script cache, which frees them with itself.

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/Serialization/ScriptFieldCommands.h"

namespace
{
ScriptFieldLayoutSlot* LayoutSlotOf(BrevixBehaviour& behaviour)
{
    BrevixScriptCache* cache = behaviour.GetScriptCache();
    return cache != nullptr ? &cache->GetFieldLayoutCache() : nullptr;
}

template <class Transfer>
void TransferBehaviourFields(BrevixBehaviour& behaviour, Transfer& transfer)
{
    TransferScriptFields(transfer, behaviour.GetScriptObject(), behaviour.GetScriptClass(), LayoutSlotOf(behaviour));
}

const ScriptFieldTransferFunctions kBehaviourFieldTransfer = {
    TransferBehaviourFields<TypeTreeBuilder>,
    TransferBehaviourFields<BinaryReadTransfer>,
    TransferBehaviourFields<BinaryWriteTransfer>,
    TransferBehaviourFields<ReferenceRemapTransfer>,
};

const bool s_BehaviourFieldTransferInstalled =
    (SetScriptFieldTransferFunctions(&kBehaviourFieldTransfer), SetFreeScriptFieldLayoutCacheFunction(FreeScriptFieldLayoutCache),
     true);
} // namespace
