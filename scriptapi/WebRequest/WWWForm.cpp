/*
 * Collects form fields in four parallel lists and writes them out as a request body with its
 * matching Content-Type header. The AddField and AddBinaryData overloads narrow down to one full
 * version each, which appends one entry to each list. The containsFiles flag selects the format in
 * both get_headers and get_data, so the two results belong together only if no file is added
 * between the calls. The boundary is drawn once in the constructor and shared by both. Text is
 * encoded when it is added, while escaping and part headers are produced when the body is built.
 */
#include "scriptapi/WebRequest/WWWForm.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/WebRequest/WWWTranscoder.h"

namespace OrmelEngine
{
namespace
{
using Bytes = brevix::Array<uint8_t>;

// The eight bytes that open a PNG file. They are compared as raw bytes, so the contents' file name
// plays no part.
const uint8_t kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
const std::string_view kCRLF = "\r\n";

// A body as it is written: ASCII for the fixed pieces, UTF-8 for names and types.
class BodyWriter
{
public:
    BodyWriter() { m_Bytes.reserve(1024); }
    void Ascii(std::string_view text) { m_Bytes.append(text); }
    void Raw(Bytes* bytes)
    {
        // An empty array adds nothing, and its data pointer is not touched.
        if (bytes->Count() > 0)
            m_Bytes.append(reinterpret_cast<const char*>(bytes->data()), size_t(bytes->Count()));
    }
    void Utf8(brevix::String* text) { Raw(brevix::Encoding::UTF8()->GetBytes(text)); }
    Bytes* ToArray() const
    {
        // Copies the collected bytes into a script array of the exact length. A form without
        // fields gives an array of length zero.
        Bytes* array = brevix::NewArray<uint8_t>(m_Bytes.size());
        if (!m_Bytes.empty())
            std::memcpy(array->data(), m_Bytes.data(), m_Bytes.size());
        return array;
    }

private:
    std::string m_Bytes;
};

bool IsPng(Bytes* contents)
{
    // The count is tested first so that the comparison does not read past a short array. Contents
    // of exactly eight bytes, a bare signature, do not count as PNG.
    return contents->Count() > 8 && std::memcmp(contents->data(), kPngSignature, 8) == 0;
}

// A name as a header carries it: unchanged when it is plain 7-bit text without "=?", else as
// an encoded word of its UTF-8 bytes.
brevix::String* HeaderName(brevix::String* name)
{
    brevix::Encoding* utf8 = brevix::Encoding::UTF8();
    // A plain name containing "=?" is encoded too, since a reader could otherwise take it for the
    // start of an encoded word.
    if (WWWTranscoder::SevenBitClean(name, utf8) && brevix::Strings::IndexOf(name, brevix::Intern(u"=?")) < 0)
        return name;
    // With "utf-8" as the header name, a name made of the single letter é has the UTF-8 bytes C3
    // A9 and becomes "=?utf-8?Q?=C3=A9?=".
    return brevix::Strings::Concat(
        brevix::Strings::Concat(brevix::Intern(u"=?"), utf8->get_HeaderName(), brevix::Intern(u"?Q?")),
        WWWTranscoder::QPEncode(name, utf8), brevix::Intern(u"?="));
}

brevix::String* Suffixed(brevix::String* name, const char16_t* suffix)
{
    return brevix::Strings::Concat(name, brevix::Intern(suffix));
}
} // namespace

void WWWForm::ctor()
{
    formData = brevix::List<Bytes*>::Create();
    fieldNames = brevix::List<brevix::String*>::Create();
    fileNames = brevix::List<brevix::String*>::Create();
    types = brevix::List<brevix::String*>::Create();
    boundary = brevix::NewArray<uint8_t>(40);
    // 48-57 are the digits, 58-83 become "A"-"Z" and 84-109 "a"-"z".
    for (int32_t i = 0; i < 40; ++i)
    {
        // The upper bound is exclusive, so there are 62 possible values, one for each digit and
        // letter.
        int32_t r = Random::Range(48, 110);
        // The two shifts build on each other, the second test seeing the value the first has
        // moved. 58 becomes 65, "A"; 83 becomes 90, "Z", and stops there; 84 becomes 91 and then
        // 97, "a"; 109 becomes 116 and then 122, "z".
        if (r >= 58)
            r += 7;
        if (r >= 91)
            r += 6;
        (*boundary)[i] = uint8_t(r);
    }
}

WWWForm* WWWForm::Create()
{
    auto* form = brevix::New<WWWForm>();
    form->ctor();
    return form;
}

void WWWForm::AddField(brevix::String* fieldName, brevix::String* value)
{
    AddField(fieldName, value, brevix::Encoding::UTF8());
}

void WWWForm::AddField(brevix::String* fieldName, brevix::String* value, brevix::Encoding* e)
{
    if (e == nullptr)
        brevix::RaiseNullReference();
    // Encoded before anything is appended, so a refused value leaves the lists as they were.
    Bytes* bytes = e->GetBytes(value);
    brevix::String* type = brevix::Strings::Concat(brevix::Intern(u"text/plain; charset=\""), e->get_WebName(),
                                                   brevix::Intern(u"\""));
    fieldNames->Add(fieldName);
    // The null keeps the lists in step and marks a text field: get_data writes no filename for it.
    fileNames->Add(nullptr);
    formData->Add(bytes);
    types->Add(type);
}

void WWWForm::AddField(brevix::String* fieldName, int32_t i)
{
    AddField(fieldName, brevix::Int32::ToString(i));
}

void WWWForm::AddBinaryData(brevix::String* fieldName, Bytes* contents)
{
    AddBinaryData(fieldName, contents, nullptr, nullptr);
}

void WWWForm::AddBinaryData(brevix::String* fieldName, Bytes* contents, brevix::String* fileName,
                            brevix::String* mimeType)
{
    // Switches the whole form to multipart, including text fields added earlier, and nothing in
    // this file switches it back.
    containsFiles = true;
    if (contents == nullptr)
        brevix::RaiseNullReference();
    // Worked out from the contents even when the caller gives a name or a type, because each of
    // the two is filled in separately: a given file name can still be paired with a detected
    // "image/png".
    bool png = IsPng(contents);
    if (fileName == nullptr)
        fileName = Suffixed(fieldName, png ? u".png" : u".dat");
    if (mimeType == nullptr)
        mimeType = brevix::Intern(png ? u"image/png" : u"application/octet-stream");
    fieldNames->Add(fieldName);
    fileNames->Add(fileName);
    // The list keeps the caller's array, not a copy, so bytes changed after this call show up in
    // the body when get_data builds it.
    formData->Add(contents);
    types->Add(mimeType);
}

brevix::Hashtable* WWWForm::get_headers()
{
    brevix::Hashtable* headers = brevix::Hashtable::Create();
    brevix::String* value;
    if (containsFiles)
        value = brevix::Strings::Concat(brevix::Intern(u"multipart/form-data; boundary=\""),
                                        brevix::Encoding::UTF8()->GetString(boundary), brevix::Intern(u"\""));
    else
        value = brevix::Intern(u"application/x-www-form-urlencoded");
    headers->set_Item(brevix::Intern(u"Content-Type"), value);
    return headers;
}

Bytes* WWWForm::get_data()
{
    BodyWriter body;
    int32_t count = formData->get_Count();
    if (containsFiles)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            // The line break in front belongs to the delimiter, not to the data before it. That
            // way the bytes of the previous part end exactly where its contents end, with no
            // newline added to a file.
            body.Ascii(kCRLF);
            body.Ascii("--");
            body.Raw(boundary);
            body.Ascii(kCRLF);
            body.Ascii("Content-Type: ");
            body.Utf8(types->get_Item(i));
            body.Ascii(kCRLF);
            body.Ascii("Content-disposition: form-data; name=\"");
            body.Utf8(HeaderName(fieldNames->get_Item(i)));
            body.Ascii("\"");
            if (brevix::String* fileName = fileNames->get_Item(i))
            {
                body.Ascii("; filename=\"");
                body.Utf8(HeaderName(fileName));
                body.Ascii("\"");
            }
            // The first break ends the header line and the second makes the empty line that
            // separates a part's headers from its data.
            body.Ascii(kCRLF);
            body.Ascii(kCRLF);
            body.Raw(formData->get_Item(i));
        }
        // The closing delimiter differs from the others by the two dashes after the boundary,
        // which tell the receiver that no part follows.
        body.Ascii(kCRLF);
        body.Ascii("--");
        body.Raw(boundary);
        body.Ascii("--");
        body.Ascii(kCRLF);
    }
    else
    {
        for (int32_t i = 0; i < count; ++i)
        {
            if (i > 0)
                body.Ascii("&");
            // Names are always written in UTF-8, while the value bytes keep the encoding chosen in
            // AddField.
            body.Raw(WWWTranscoder::URLEncode(brevix::Encoding::UTF8()->GetBytes(fieldNames->get_Item(i))));
            body.Ascii("=");
            // Escaping turns "&" and "=" inside names and values into hex, so the plain ones
            // written here remain clear separators. Fields a = "x y" and b = "1&2" give
            // "a=x+y&b=1%262".
            body.Raw(WWWTranscoder::URLEncode(formData->get_Item(i)));
        }
    }
    return body.ToArray();
}

BREVIX_DEFINE_CLASS(WWWForm, brevix::Object, kEngineImage, kEngineNamespace, "WWWForm", kSealedClassFlags)
{
    using namespace brevix;
    using F = WWWForm;
    d.AddField("formData", &F::formData, kFieldPrivate);
    d.AddField("fieldNames", &F::fieldNames, kFieldPrivate);
    d.AddField("fileNames", &F::fileNames, kFieldPrivate);
    d.AddField("types", &F::types, kFieldPrivate);
    d.AddField("boundary", &F::boundary, kFieldPrivate);
    d.AddField("containsFiles", &F::containsFiles, kFieldPrivate);
    d.AddCtor<&F::ctor>();
    AddParameterDefaultValue(d.AddMethod<static_cast<void (F::*)(String*, String*, Encoding*)>(&F::AddField)>(
                                 "AddField", kMethodPublic, {"fieldName", "value", "e"}),
                             2, "System.Text.Encoding.UTF8");
    MarkExcludeFromDocs(d.AddMethod<static_cast<void (F::*)(String*, String*)>(&F::AddField)>(
        "AddField", kMethodPublic, {"fieldName", "value"}));
    d.AddMethod<static_cast<void (F::*)(String*, int32_t)>(&F::AddField)>("AddField", kMethodPublic,
                                                                           {"fieldName", "i"});
    Method& binary = d.AddMethod<static_cast<void (F::*)(String*, Array<uint8_t>*, String*, String*)>(
        &F::AddBinaryData)>("AddBinaryData", kMethodPublic, {"fieldName", "contents", "fileName", "mimeType"});
    // Parameters 2 and 3 are fileName and mimeType. Their null defaults match what the
    // two-argument overload passes.
    AddParameterDefaultValue(binary, 2, "null");
    AddParameterDefaultValue(binary, 3, "null");
    MarkExcludeFromDocs(d.AddMethod<static_cast<void (F::*)(String*, Array<uint8_t>*)>(&F::AddBinaryData)>(
        "AddBinaryData", kMethodPublic, {"fieldName", "contents"}));
    d.AddMethod<&F::get_headers>("get_headers", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&F::get_data>("get_data", kMethodPublic | kMethodSpecialName);
}
} // namespace OrmelEngine
