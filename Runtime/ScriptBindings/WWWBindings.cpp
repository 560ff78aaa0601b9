// The internal calls of OrmelEngine.WWW. A script request holds its native request in m_Ptr
// with one reference, from InitWWW until the first DestroyWWW; every reading call on a
// disposed request raises System.NullReferenceException "WWW class has already been
// disposed.". Textures are decoded from the received bytes at each call. Other holders (a coroutine's wait) keep the native request alive after the
// script object let go of it.

#include <cstring>
#include <string>

#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/Graphics/Texture/LoadImageIntoTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "Runtime/WebRequest/WWW.h"

namespace
{
void ReleaseRequest(void* request)
{
    static_cast<WWW*>(request)->Release();
}

WWW* RequestOrRaise(ScriptingObject* self)
{
    WWW* request = self != nullptr ? static_cast<WWW*>(ScriptHandleSlot(self)) : nullptr;
    if (request == nullptr)
        RaiseNullReferenceException("%s", "WWW class has already been disposed.");
    return request;
}

std::string ArrayStringUtf8(ScriptingArray* array, int32_t index)
{
    return ScriptStringToUtf8(ScriptArrayGetString(array, index));
}

void WWW_InitWWW(ScriptingObject* self, ScriptingString* url, ScriptingArray* postData, ScriptingArray* headers)
{
    NullCheckOrRaise(self);
    std::string urlText = ScriptStringToUtf8(url);
    WWWHeaders headerMap;
    int64_t count = headers != nullptr ? int64_t(ScriptArrayLength(headers)) : 0;
    // Names and values alternate; a later pair of the same name wins, a name without a value
    // is left out.
    for (int64_t i = 0; i < count - 1; i += 2)
        headerMap[ArrayStringUtf8(headers, int32_t(i))] = ArrayStringUtf8(headers, int32_t(i + 1));
    const void* data = nullptr;
    int32_t length = -1;
    if (postData != nullptr)
    {
        length = int32_t(ScriptArrayLength(postData));
        data = length > 0 ? ScriptArrayElementAddress(postData, 0, 1) : nullptr;
    }
    WWW* request = WWW::Create(urlText.c_str(), data, length, headerMap, false, 0, 0);
    // Made once by the constructors; a second request would otherwise leak the first.
    if (WWW* earlier = static_cast<WWW*>(ScriptHandleSlot(self)); earlier != nullptr && TakeLiveNativeRecord(earlier))
        earlier->Release();
    AddLiveNativeRecord(request, ReleaseRequest);
    ScriptHandleSlot(self) = request;
}

void WWW_DestroyWWW(ScriptingObject* self, bool cancel)
{
    if (self == nullptr)
        return;
    auto* request = static_cast<WWW*>(ScriptHandleSlot(self));
    ScriptHandleSlot(self) = nullptr;
    if (request == nullptr)
        return;
    if (cancel)
        request->Cancel();
    if (TakeLiveNativeRecord(request))
        request->Release();
}

bool WWW_get_isDone(ScriptingObject* self)
{
    return RequestOrRaise(self)->IsDone();
}

ScriptingString* WWW_get_error(ScriptingObject* self)
{
    const char* error = RequestOrRaise(self)->GetError();
    return error != nullptr ? ScriptStringNew(error) : nullptr;
}

ScriptingString* WWW_get_url(ScriptingObject* self)
{
    return ScriptStringNew(RequestOrRaise(self)->GetUrl().c_str());
}

ScriptingString* WWW_get_responseHeadersString(ScriptingObject* self)
{
    std::string headers = RequestOrRaise(self)->GetResponseHeaders();
    return ScriptStringNewLen(headers.data(), headers.size());
}

ScriptingArray* WWW_get_bytes(ScriptingObject* self)
{
    WWW* request = RequestOrRaise(self);
    if (!request->IsDataComplete())
        return NewScriptByteArray(nullptr, 0);
    return NewScriptByteArray(request->GetData(), size_t(request->GetSize()));
}

// A new texture at every call: the image the bytes hold, or the placeholder for bytes that are
// no PNG or JPEG and for a request that is not complete.
ScriptingObject* WWW_GetTexture(ScriptingObject* self, bool markNonReadable)
{
    WWW* request = RequestOrRaise(self);
    Texture2D* texture = CreateTexture2DObject(kMemTexture);
    if (texture == nullptr)
        return nullptr;
    bool complete = request->IsDataComplete();
    LoadImageIntoTexture(*texture, complete ? request->GetData() : nullptr,
                         complete ? size_t(request->GetSize()) : 0, false, markNonReadable);
    return ScriptObjectFor(texture);
}

void WWW_set_threadPriority(ScriptingObject* self, int32_t priority)
{
    RequestOrRaise(self)->SetThreadPriority(priority);
}

void WWW_set_replyLimit(ScriptingObject* self, int32_t bytes)
{
    RequestOrRaise(self)->SetReplyLimit(bytes);
}

const InternalCallRegistration kWWWInternalCalls[] = {
    ORMEL_INTERNAL_CALL(WWW, InitWWW),
    ORMEL_INTERNAL_CALL(WWW, DestroyWWW),
    ORMEL_INTERNAL_CALL(WWW, get_isDone),
    ORMEL_INTERNAL_CALL(WWW, get_error),
    ORMEL_INTERNAL_CALL(WWW, get_url),
    ORMEL_INTERNAL_CALL(WWW, get_responseHeadersString),
    ORMEL_INTERNAL_CALL(WWW, get_bytes),
    ORMEL_INTERNAL_CALL(WWW, GetTexture),
    ORMEL_INTERNAL_CALL(WWW, set_threadPriority),
    ORMEL_INTERNAL_CALL(WWW, set_replyLimit),
};
ORMEL_HAND_IN_INTERNAL_CALLS(kWWWInternalCalls);
} // namespace
