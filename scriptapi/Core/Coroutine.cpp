/*
 * Registers the objects a coroutine can yield and ties the lifetime of a Coroutine handle to the
 * engine's record: when the handle is finalized, an internal call releases that record.
 */
#include "scriptapi/Core/Coroutine.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<void(Coroutine*)> s_ReleaseCoroutine("OrmelEngine.Coroutine::ReleaseCoroutine()");
}

// Passes the handle object itself, not m_Ptr, and leaves the field as it is.
void Coroutine::ReleaseCoroutine()
{
    s_ReleaseCoroutine.Get()(this);
}

// Run by the garbage collector, so the time of the release is not fixed.
void Coroutine::Finalize()
{
    ReleaseCoroutine();
}

BREVIX_DEFINE_CLASS(WaitForSeconds, YieldInstruction, kEngineImage, kEngineNamespace, "WaitForSeconds",
                    kSealedClassFlags)
{
    d.AddField("m_Seconds", &WaitForSeconds::m_Seconds, brevix::kFieldAssembly);
    d.AddCtor<&WaitForSeconds::ctor>(brevix::kMethodPublic, {"seconds"});
}

BREVIX_DEFINE_CLASS(WaitForFixedUpdate, YieldInstruction, kEngineImage, kEngineNamespace, "WaitForFixedUpdate",
                    kSealedClassFlags)
{
    d.AddCtor<&WaitForFixedUpdate::ctor>();
}

BREVIX_DEFINE_CLASS(WaitForEndOfFrame, YieldInstruction, kEngineImage, kEngineNamespace, "WaitForEndOfFrame",
                    kSealedClassFlags)
{
    d.AddCtor<&WaitForEndOfFrame::ctor>();
}

BREVIX_DEFINE_CLASS(Coroutine, YieldInstruction, kEngineImage, kEngineNamespace, "Coroutine", kSealedClassFlags)
{
    using namespace brevix;
    d.AddField("m_Ptr", &Coroutine::m_Ptr, kFieldAssembly);
    AddBinding<&Coroutine::ReleaseCoroutine>(d, "ReleaseCoroutine", kMethodPrivate);
    // Protected and virtual, like System.Object's Finalize, which it has to override for the
    // collector to call it.
    d.AddMethod<&Coroutine::Finalize>("Finalize", kMethodFamily | kMethodVirtual);
}
} // namespace OrmelEngine
