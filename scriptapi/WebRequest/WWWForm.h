#pragma once
// OrmelEngine.WWWForm: the fields of an HTML-style form (text fields and file data) turned
// into the body and headers a web request posts. Without file data the body is
// "application/x-www-form-urlencoded"; once file data was added, every field (text fields
// too) goes out as a part of a "multipart/form-data" body with the form's 40-character
// boundary. The four lists always have the same length: entry i of each describes field i.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/Hashtable.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Text/Encoding.h"

namespace OrmelEngine
{
struct WWWForm : brevix::Object
{
    brevix::List<brevix::Array<uint8_t>*>* formData;
    brevix::List<brevix::String*>* fieldNames;
    brevix::List<brevix::String*>* fileNames;
    brevix::List<brevix::String*>* types;
    brevix::Array<uint8_t>* boundary;
    bool containsFiles;

    // The boundary comes from the engine's random sequence.
    void ctor();
    static WWWForm* Create();

    void AddField(brevix::String* fieldName, brevix::String* value);
    // Nothing is added when the value cannot be encoded (a null value raises the encoding's
    // ArgumentNullException first).
    void AddField(brevix::String* fieldName, brevix::String* value, brevix::Encoding* e);
    void AddField(brevix::String* fieldName, int32_t i);
    void AddBinaryData(brevix::String* fieldName, brevix::Array<uint8_t>* contents);
    // A null file name becomes the field name with ".png" for PNG contents, else ".dat"; a
    // null MIME type "image/png" or "application/octet-stream".
    void AddBinaryData(brevix::String* fieldName, brevix::Array<uint8_t>* contents, brevix::String* fileName,
                       brevix::String* mimeType);

    brevix::Hashtable* get_headers();
    // The body, built anew at each call.
    brevix::Array<uint8_t>* get_data();
    BREVIX_CLASS(WWWForm)
};
} // namespace OrmelEngine
