#include "scriptapi/Core/AsyncOperation.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<void(AsyncOperation*)> s_InternalDestroy("OrmelEngine.AsyncOperation::InternalDestroy()");
}

void AsyncOperation::InternalDestroy()
{
    s_InternalDestroy.Get()(this);
}

void AsyncOperation::Finalize()
{
    // A handle whose reference was given back already (the engine's shutdown gives back
    // what handles still hold) has nothing left to release and nothing to report. The base
    // finalizer does nothing, so an exception of the release simply goes on to the runtime,
    // which reports it.
    if (m_Ptr != nullptr)
        InternalDestroy();
}

BREVIX_DEFINE_CLASS(AsyncOperation, YieldInstruction, kEngineImage, kEngineNamespace, "AsyncOperation",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("m_Ptr", &AsyncOperation::m_Ptr, kFieldAssembly).customAttributes.push_back(Attr<NotRenamedAttribute>());
    d.AddCtor<&AsyncOperation::ctor>();
    AddBinding<&AsyncOperation::InternalDestroy>(d, "InternalDestroy", kMethodPrivate);
    d.AddMethod<&AsyncOperation::Finalize>("Finalize", kMethodFamily | kMethodVirtual);
}
} // namespace OrmelEngine
