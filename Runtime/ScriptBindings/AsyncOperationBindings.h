#pragma once
// The script handles of background operations: OrmelEngine.AsyncOperation and its
// subclasses keep the native operation's address in "m_Ptr" and hold one reference to it.
// Their internal calls: giving the reference back (AsyncOperation.InternalDestroy, which the
// handle's finalizer runs at the main thread's safe point between frames) and the two
// fields of an asset-bundle creation request.

#include "Runtime/Brevix/ScriptingApi.h"

class AsyncOperation;

// A new OrmelEngine.AsyncOperation that takes over the caller's reference to the operation.
// Without the script class (no script manager) the reference is given back and the answer
// is null. A reference still held by a handle at process end is given back then and the
// handle's "m_Ptr" cleared; a handle made here gives its reference back also when the script
// manager has gone.
ScriptingObject* NewScriptAsyncOperation(AsyncOperation* operation);
// The operation a handle holds; null for a null handle or one without an operation.
AsyncOperation* ScriptAsyncOperationPtr(ScriptingObject* handle);
