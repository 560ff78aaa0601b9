#pragma once
// OrmelEngine.AsyncOperation: the script handle of a background operation (a level load, a
// collection of unused assets, an asset-bundle request). The native side makes it and puts
// the operation's address in m_Ptr; the handle holds one reference to the operation, which
// it gives back when it is finalized. A coroutine waits for the operation by yielding it.
#include "scriptapi/Core/YieldInstruction.h"

namespace OrmelEngine
{
struct AsyncOperation : YieldInstruction
{
    void* m_Ptr;

    void ctor() { YieldInstruction::ctor(); }
    // Gives back the handle's reference and forgets the operation; without an operation it
    // raises System.NullReferenceException "GetRef".
    void InternalDestroy();
    // InternalDestroy when the handle still has an operation.
    void Finalize();
    BREVIX_CLASS(AsyncOperation)
};
} // namespace OrmelEngine
