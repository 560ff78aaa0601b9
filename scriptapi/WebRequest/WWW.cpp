/*
 * Connects the script-side web request object to the engine's native calls and does the work on
 * headers and text that needs no engine. The three constructors end in InitWWW, which hands over
 * the URL, an optional body and a flat array of header strings. On the way back, get_text takes
 * the header block through ParseHTTPHeaderString and EncodingFromHeaders to pick a decoder, then
 * decodes the bytes with it. Nothing is cached on the object, so header parsing and decoding run
 * again at each call. Reading headers or text needs a finished request, while the plain forwarding
 * getters make no such check here.
 */
#include "scriptapi/WebRequest/WWW.h"

#include <string_view>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Core.h"
#include "platform/script_runtime/corlib/IO/TextReader.h"
#include "platform/script_runtime/corlib/Text/Char.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/OrmelException.h"
#include "scriptapi/WebRequest/WWWForm.h"
#include "scriptapi/WebRequest/WWWTranscoder.h"

namespace OrmelEngine
{
namespace
{
using Bytes = brevix::Array<uint8_t>;
using Strings = brevix::Array<brevix::String*>;

// Each slot pairs a C++ signature, with the object as its first argument, with the managed
// signature spelled out as text. The two describe the same call, so a change to one needs the same
// change in the other.
InternalCallSlot<void(WWW*, brevix::String*, Bytes*, Strings*)> s_InitWWW(
    "OrmelEngine.WWW::InitWWW(System.String,System.Byte[],System.String[])");
InternalCallSlot<void(WWW*, bool)> s_DestroyWWW("OrmelEngine.WWW::DestroyWWW(System.Boolean)");
InternalCallSlot<bool(WWW*)> s_GetIsDone("OrmelEngine.WWW::get_isDone()");
InternalCallSlot<brevix::String*(WWW*)> s_GetError("OrmelEngine.WWW::get_error()");
InternalCallSlot<brevix::String*(WWW*)> s_GetUrl("OrmelEngine.WWW::get_url()");
InternalCallSlot<brevix::String*(WWW*)> s_GetResponseHeadersString("OrmelEngine.WWW::get_responseHeadersString()");
InternalCallSlot<Bytes*(WWW*)> s_GetBytes("OrmelEngine.WWW::get_bytes()");
InternalCallSlot<Texture2D*(WWW*, bool)> s_GetTexture("OrmelEngine.WWW::GetTexture(System.Boolean)");
InternalCallSlot<void(WWW*, ThreadPriority)> s_SetThreadPriority(
    "OrmelEngine.WWW::set_threadPriority(OrmelEngine.ThreadPriority)");
InternalCallSlot<void(WWW*, int32_t)> s_SetReplyLimit("OrmelEngine.WWW::set_replyLimit(System.Int32)");

brevix::String* Text(std::u16string_view text)
{
    return brevix::NewString(text);
}

// ToString of a key or value; a null one raises NullReferenceException.
brevix::String* TextOf(brevix::Object* value)
{
    if (value == nullptr)
        brevix::RaiseNullReference();
    return brevix::ObjectToString(value);
}

// Where "charset" first stands in the text, letters compared without case.
int32_t FindCharset(std::u16string_view text)
{
    // Must stay in upper case: the text's letters are upper-cased before they are compared with
    // it, so a lower-case letter here would match nothing.
    constexpr std::u16string_view kCharset = u"CHARSET";
    // The length is added on the left rather than subtracted on the right because the sizes are
    // unsigned: for a text shorter than seven characters a subtraction would wrap round to a huge
    // bound.
    for (size_t start = 0; start + kCharset.size() <= text.size(); ++start)
    {
        size_t i = 0;
        while (i < kCharset.size() && brevix::Char::ToUpperInvariant(text[start + i]) == kCharset[i])
            ++i;
        if (i == kCharset.size())
            return int32_t(start);
    }
    return -1;
}
} // namespace

void WWW::ctor(brevix::String* url)
{
    InitWWW(url, nullptr, nullptr);
}

void WWW::ctor_form(brevix::String* url, WWWForm* form)
{
    if (form == nullptr)
        brevix::RaiseNullReference();
    // Headers and body are both read from the form's state within this one call, so the boundary
    // named in the Content-Type is the one that separates the parts of the body.
    Strings* headers = FlattenedHeadersFrom(form->get_headers());
    InitWWW(url, form->get_data(), headers);
}

void WWW::ctor_postData(brevix::String* url, Bytes* postData, StringDictionary* headers)
{
    // The headers are flattened before InitWWW is entered, so a null header value raises while no
    // request has been started. A null dictionary is allowed and is passed on as a null array.
    InitWWW(url, postData, FlattenedHeadersFrom(headers));
}

WWW* WWW::Create(brevix::String* url)
{
    auto* www = brevix::New<WWW>();
    www->ctor(url);
    return www;
}

WWW* WWW::Create(brevix::String* url, WWWForm* form)
{
    auto* www = brevix::New<WWW>();
    www->ctor_form(url, form);
    return www;
}

WWW* WWW::Create(brevix::String* url, Bytes* postData, StringDictionary* headers)
{
    auto* www = brevix::New<WWW>();
    www->ctor_postData(url, postData, headers);
    return www;
}

void WWW::InitWWW(brevix::String* url, Bytes* postData, Strings* iHeaders)
{
    s_InitWWW.Get()(this, url, postData, iHeaders);
}

Strings* WWW::FlattenedHeadersFrom(brevix::Hashtable* headers)
{
    if (headers == nullptr)
        return nullptr;
    // Two slots for each entry: a table holding only Content-Type gives an array of two, the name
    // at index 0 and its value at index 1. The pairs follow the table's own enumeration order.
    Strings* flattened = brevix::NewArray<brevix::String*>(size_t(headers->get_Count()) * 2);
    int32_t i = 0;
    for (brevix::DictionaryEntry entry : *headers)
    {
        (*flattened)[i++] = TextOf(entry._key);
        (*flattened)[i++] = TextOf(entry._value);
    }
    return flattened;
}

Strings* WWW::FlattenedHeadersFrom(StringDictionary* headers)
{
    if (headers == nullptr)
        return nullptr;
    Strings* flattened = brevix::NewArray<brevix::String*>(size_t(headers->get_Count()) * 2);
    int32_t i = 0;
    // Same layout as the Hashtable overload, so InitWWW receives one format whichever collection
    // the headers came from.
    for (auto pair : *headers)
    {
        (*flattened)[i++] = TextOf(pair.key);
        (*flattened)[i++] = TextOf(pair.value);
    }
    return flattened;
}

StringDictionary* WWW::ParseHTTPHeaderString(brevix::String* input)
{
    if (input == nullptr)
        brevix::RaiseArgument("input was null to ParseHTTPHeaderString");
    StringDictionary* result = StringDictionary::Create();
    brevix::StringReader* reader = brevix::StringReader::Create(input);
    // The space is part of the separator, so a line such as "Name:value" has no match and is left
    // out of the result.
    brevix::String* separator = brevix::Intern(u": ");
    int32_t count = 0;
    while (brevix::String* line = reader->ReadLine())
    {
        // The counter goes up on every line because it stands on the left of the test, so only the
        // very first line can become STATUS. A later line starting with "HTTP" is handled like an
        // ordinary header line.
        if (count++ == 0 && brevix::Strings::StartsWith(line, brevix::Intern(u"HTTP")))
        {
            result->set_Item(brevix::Intern(u"STATUS"), line);
            continue;
        }
        // The first separator splits the line, so a value may contain ": " itself: "A: b: c" gives
        // the key "A" and the value "b: c".
        int32_t colon = brevix::Strings::IndexOf(line, separator);
        if (colon == -1)
            continue;
        // Upper-casing is what lets EncodingFromHeaders find its entry however the server wrote
        // the name. For "Content-Type: text/html" the separator is at 12, the key becomes
        // "CONTENT-TYPE" and the value starts at 14.
        brevix::String* key = brevix::Strings::ToUpper(brevix::Strings::Substring(line, 0, colon));
        result->set_Item(key, brevix::Strings::Substring(line, colon + 2));
    }
    return result;
}

void WWW::Dispose()
{
    DestroyWWW(true);
}

void WWW::DestroyWWW(bool cancel)
{
    s_DestroyWWW.Get()(this, cancel);
}

void WWW::Finalize()
{
    DestroyWWW(false);
}

brevix::String* WWW::EscapeURL(brevix::String* s)
{
    return EscapeURL(s, brevix::Encoding::UTF8());
}

brevix::String* WWW::EscapeURL(brevix::String* s, brevix::Encoding* e)
{
    if (s == nullptr)
        return nullptr;
    // Tested before the encoding, so an empty text gives an empty string even with a null
    // encoding. For a text with characters in it, a null encoding gives null here instead of the
    // exception URLEncode would raise.
    if (s->length == 0)
        return brevix::EmptyString();
    if (e == nullptr)
        return nullptr;
    return WWWTranscoder::URLEncode(s, e);
}

brevix::String* WWW::UnEscapeURL(brevix::String* s)
{
    return UnEscapeURL(s, brevix::Encoding::UTF8());
}

brevix::String* WWW::UnEscapeURL(brevix::String* s, brevix::Encoding* e)
{
    if (s == nullptr)
        return nullptr;
    // With neither character present there is nothing to decode, and the same string object comes
    // back without the encoding being looked at. A null encoding therefore raises only when
    // decoding is needed. "a%20b+c" goes on to URLDecode and becomes "a b c".
    if (brevix::Strings::IndexOf(s, u'%') == -1 && brevix::Strings::IndexOf(s, u'+') == -1)
        return s;
    return WWWTranscoder::URLDecode(s, e);
}

bool WWW::get_isDone()
{
    return s_GetIsDone.Get()(this);
}

brevix::String* WWW::get_responseHeadersString()
{
    return s_GetResponseHeadersString.Get()(this);
}

StringDictionary* WWW::get_responseHeaders()
{
    if (!get_isDone())
        brevix::Raise(OrmelException::StaticClass(), "WWW is not finished downloading yet");
    // The header block is parsed into a new dictionary at each call, so a script that changes the
    // result does not affect later calls or get_text. A null block raises the argument exception
    // of ParseHTTPHeaderString.
    return ParseHTTPHeaderString(get_responseHeadersString());
}

Bytes* WWW::get_bytes()
{
    return s_GetBytes.Get()(this);
}

brevix::String* WWW::get_text()
{
    // get_responseHeaders, reached through GetTextEncoder, makes the same test with another
    // message. Testing here first is what gives callers of get_text this message.
    if (!get_isDone())
        brevix::Raise(OrmelException::StaticClass(), "WWW is not ready downloading yet");
    brevix::Encoding* encoding = GetTextEncoder();
    Bytes* bytes = get_bytes();
    return encoding->GetString(bytes, 0, bytes->Count());
}

brevix::Encoding* WWW::GetTextEncoder()
{
    return EncodingFromHeaders(get_responseHeaders());
}

brevix::Encoding* WWW::EncodingFromHeaders(StringDictionary* headers)
{
    brevix::String* contentType = nullptr;
    // The key has to be in upper case, as ParseHTTPHeaderString stores it. A dictionary built in
    // another way must follow the same convention or the result is UTF-8.
    if (!headers->TryGetValue(brevix::Intern(u"CONTENT-TYPE"), contentType))
        return brevix::Encoding::UTF8();
    int32_t charset = FindCharset(contentType->View());
    if (charset == -1)
        return brevix::Encoding::UTF8();
    // The search starts at the charset word so that the "=" of an earlier parameter is passed
    // over. In "text/html; charset='utf-8'" the word is at 11 and the sign at 18, so the name is
    // cut from 19.
    int32_t equals = brevix::Strings::IndexOf(contentType, u'=', charset);
    if (equals == -1)
        return brevix::Encoding::UTF8();
    brevix::String* name = brevix::Strings::Trim(brevix::Strings::Substring(contentType, equals + 1));
    // The inner call strips quotes from both ends and the outer one strips blanks that stood
    // inside them.
    name = brevix::Strings::Trim(brevix::Strings::Trim(name, u"'\""));
    // Drops parameters that follow the charset: "utf-8; x=1" has its semicolon at 5 and is cut to
    // "utf-8".
    int32_t semicolon = brevix::Strings::IndexOf(name, u';');
    if (semicolon != -1)
        name = brevix::Strings::Substring(name, 0, semicolon);
    try
    {
        // An unknown name raises a script exception. It is caught so that a reply with an odd
        // charset can still be read, as UTF-8, with only a log line to tell of it.
        return brevix::Encoding::GetEncoding(name);
    }
    catch (const brevix::ScriptException&)
    {
        Debug::Log(brevix::Strings::Concat(Text(u"Unsupported encoding: '"), name, Text(u"'")));
    }
    return brevix::Encoding::UTF8();
}

brevix::Encoding* WWW::get_DefaultEncoding()
{
    // Separate from the fallback in EncodingFromHeaders, which is UTF-8; changing this value does
    // not change how get_text decodes.
    return brevix::Encoding::ASCII();
}

brevix::String* WWW::get_error()
{
    return s_GetError.Get()(this);
}

Texture2D* WWW::GetTexture(bool markNonReadable)
{
    return s_GetTexture.Get()(this, markNonReadable);
}

Texture2D* WWW::get_texture()
{
    return GetTexture(false);
}

brevix::String* WWW::get_url()
{
    return s_GetUrl.Get()(this);
}

void WWW::set_threadPriority(ThreadPriority value)
{
    s_SetThreadPriority.Get()(this, value);
}

void WWW::set_replyLimit(int32_t bytes)
{
    s_SetReplyLimit.Get()(this, bytes);
}

// Describes the class to the script runtime. Methods that only forward to an engine slot are added
// with AddBinding, those with a body of their own here with AddMethod. Overloaded names need the
// static_cast to say which function is meant. The Create functions and EncodingFromHeaders are not
// listed, so they serve C++ callers only.
BREVIX_DEFINE_CLASS(WWW, brevix::Object, kEngineImage, kEngineNamespace, "WWW", kSealedClassFlags)
{
    using namespace brevix;
    using W = WWW;
    constexpr uint32_t kAccessor = kMethodPublic | kMethodSpecialName;
    d.AddInterface(IDisposable::StaticClass());
    d.AddField("m_Ptr", &W::m_Ptr, kFieldAssembly).customAttributes.push_back(Attr<NotRenamedAttribute>());
    d.AddCtor<&W::ctor>(kMethodPublic, {"url"});
    d.AddCtor<&W::ctor_form>(kMethodPublic, {"url", "form"});
    d.AddCtor<&W::ctor_postData>(kMethodPublic, {"url", "postData", "headers"});
    AddBinding<&W::InitWWW>(d, "InitWWW", kMethodPrivate, {"url", "postData", "iHeaders"});
    d.AddMethod<static_cast<Strings* (*)(Hashtable*)>(&W::FlattenedHeadersFrom)>("FlattenedHeadersFrom",
                                                                                kMethodPrivate, {"headers"});
    d.AddMethod<static_cast<Strings* (*)(StringDictionary*)>(&W::FlattenedHeadersFrom)>(
        "FlattenedHeadersFrom", kMethodPrivate, {"headers"});
    d.AddMethod<&W::ParseHTTPHeaderString>("ParseHTTPHeaderString", kMethodPrivate, {"input"});
    d.AddMethod<&W::Dispose>("Dispose", kMethodPublic | kMethodVirtual | kMethodFinal);
    AddBinding<&W::DestroyWWW>(d, "DestroyWWW", kMethodPrivate, {"cancel"});
    d.AddMethod<&W::Finalize>("Finalize", kMethodFamily | kMethodVirtual);
    MarkExcludeFromDocs(d.AddMethod<static_cast<String* (*)(String*)>(&W::EscapeURL)>("EscapeURL", kMethodPublic, {"s"}));
    // Index 1 is the parameter e. The one-argument overload passes the same UTF-8 encoding, so the
    // text here and that overload have to agree.
    AddParameterDefaultValue(d.AddMethod<static_cast<String* (*)(String*, Encoding*)>(&W::EscapeURL)>(
                                 "EscapeURL", kMethodPublic, {"s", "e"}),
                             1, "System.Text.Encoding.UTF8");
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<String* (*)(String*)>(&W::UnEscapeURL)>("UnEscapeURL", kMethodPublic, {"s"}));
    AddParameterDefaultValue(d.AddMethod<static_cast<String* (*)(String*, Encoding*)>(&W::UnEscapeURL)>(
                                 "UnEscapeURL", kMethodPublic, {"s", "e"}),
                             1, "System.Text.Encoding.UTF8");
    AddBinding<&W::get_isDone>(d, "get_isDone", kAccessor);
    AddBinding<&W::get_responseHeadersString>(d, "get_responseHeadersString", kAccessor);
    d.AddMethod<&W::get_responseHeaders>("get_responseHeaders", kAccessor);
    AddBinding<&W::get_bytes>(d, "get_bytes", kAccessor);
    d.AddMethod<&W::get_text>("get_text", kAccessor);
    d.AddMethod<&W::GetTextEncoder>("GetTextEncoder", kMethodPrivate);
    d.AddMethod<&W::get_DefaultEncoding>("get_DefaultEncoding", kMethodAssembly | kMethodSpecialName);
    AddBinding<&W::get_error>(d, "get_error", kAccessor);
    AddBinding<&W::GetTexture>(d, "GetTexture", kMethodPublic, {"markNonReadable"});
    d.AddMethod<&W::get_texture>("get_texture", kAccessor);
    AddBinding<&W::get_url>(d, "get_url", kAccessor);
    AddBinding<&W::set_threadPriority>(d, "set_threadPriority", kAccessor, {"value"});
    AddBinding<&W::set_replyLimit>(d, "set_replyLimit", kAccessor, {"value"});
}
} // namespace OrmelEngine
