#pragma once
// What a coroutine yields to wait, and the handle of a running coroutine. The engine reads
// them by field name: WaitForSeconds' m_Seconds and Coroutine's m_Ptr, the address of the
// engine's coroutine record, which the handle's finalizer lets go of.
#include "scriptapi/Core/YieldInstruction.h"

namespace OrmelEngine
{
// Resumes after Update once the seconds have passed (scaled time).
struct WaitForSeconds : YieldInstruction
{
    float m_Seconds;
    void ctor(float seconds) { m_Seconds = seconds; }
    BREVIX_CLASS(WaitForSeconds)
};

// A new wait of the seconds, as a script's `new WaitForSeconds(seconds)` makes one.
inline WaitForSeconds* NewWaitForSeconds(float seconds)
{
    auto* wait = brevix::New<WaitForSeconds>();
    wait->ctor(seconds);
    return wait;
}

// Resumes at the end of the next fixed step.
struct WaitForFixedUpdate : YieldInstruction
{
    void ctor() {}
    BREVIX_CLASS(WaitForFixedUpdate)
};

// Resumes after the frame has been rendered.
struct WaitForEndOfFrame : YieldInstruction
{
    void ctor() {}
    BREVIX_CLASS(WaitForEndOfFrame)
};

// Made by the engine only (no constructor runs); yielding it waits for the coroutine to end.
struct Coroutine : YieldInstruction
{
    void* m_Ptr;
    void ReleaseCoroutine();
    void Finalize();
    BREVIX_CLASS(Coroutine)
};
} // namespace OrmelEngine
