#pragma once
// OrmelEngine.WWW: the script handle of one HTTP request. The constructors start the native
// request at once (a URL alone makes a GET; a form or a body makes a POST); the script polls
// isDone or yields the object from a coroutine, then reads the body as bytes, as text in the
// charset the reply's Content-Type names, or as a texture, and the error and the reply's
// headers. All state lives in the native request: every getter asks it anew. Dispose cancels
// and lets go of the request; the finalizer lets go of it without cancelling. After either,
// every getter raises System.NullReferenceException "WWW class has already been disposed.".
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "platform/script_runtime/corlib/Collections/Hashtable.h"
#include "platform/script_runtime/corlib/Text/Encoding.h"
#include "scriptapi/Core/ThreadPriority.h"
#include "scriptapi/Graphics/Texture.h"

namespace OrmelEngine
{
struct WWWForm;

typedef brevix::Dictionary<brevix::String*, brevix::String*> StringDictionary;

struct WWW : brevix::Object
{
    void* m_Ptr;

    void ctor(brevix::String* url);
    // A null form raises NullReferenceException before any request starts.
    void ctor_form(brevix::String* url, WWWForm* form);
    void ctor_postData(brevix::String* url, brevix::Array<uint8_t>* postData, StringDictionary* headers);
    static WWW* Create(brevix::String* url);
    static WWW* Create(brevix::String* url, WWWForm* form);
    static WWW* Create(brevix::String* url, brevix::Array<uint8_t>* postData, StringDictionary* headers);

    void InitWWW(brevix::String* url, brevix::Array<uint8_t>* postData, brevix::Array<brevix::String*>* iHeaders);
    // Keys and values alternating, each through ToString; null for null.
    static brevix::Array<brevix::String*>* FlattenedHeadersFrom(brevix::Hashtable* headers);
    static brevix::Array<brevix::String*>* FlattenedHeadersFrom(StringDictionary* headers);
    // "STATUS" for a first line that starts with "HTTP", then one entry per "Name: value"
    // line, the name upper-cased; a later line of the same name replaces an earlier one.
    static StringDictionary* ParseHTTPHeaderString(brevix::String* input);

    void Dispose();
    void DestroyWWW(bool cancel);
    void Finalize();

    static brevix::String* EscapeURL(brevix::String* s);
    static brevix::String* EscapeURL(brevix::String* s, brevix::Encoding* e);
    static brevix::String* UnEscapeURL(brevix::String* s);
    static brevix::String* UnEscapeURL(brevix::String* s, brevix::Encoding* e);

    bool get_isDone();
    brevix::String* get_responseHeadersString();
    // OrmelEngine.OrmelException "WWW is not finished downloading yet" before done.
    StringDictionary* get_responseHeaders();
    brevix::Array<uint8_t>* get_bytes();
    // OrmelEngine.OrmelException "WWW is not ready downloading yet" before done.
    brevix::String* get_text();
    brevix::Encoding* GetTextEncoder();
    static brevix::Encoding* get_DefaultEncoding();
    brevix::String* get_error();
    // A new texture at every call: the downloaded PNG or JPEG image, else an 8 x 8
    // placeholder (also before the request is done).
    Texture2D* GetTexture(bool markNonReadable);
    Texture2D* get_texture();
    brevix::String* get_url();
    void set_threadPriority(ThreadPriority value);
    // The most bytes the reply may hold (0: the engine's own limit). A larger one fails with the
    // error "Reply too large" as soon as it shows to be: before its body when it announces its
    // length, else at the data that passes the limit, where the transfer stops. Set it right
    // after the constructor, before a frame passes.
    void set_replyLimit(int32_t bytes);

    // The encoding the Content-Type of parsed headers names with its charset, else UTF-8; a
    // name the class library does not know logs "Unsupported encoding: '<name>'".
    static brevix::Encoding* EncodingFromHeaders(StringDictionary* headers);
    BREVIX_CLASS(WWW)
};
} // namespace OrmelEngine
