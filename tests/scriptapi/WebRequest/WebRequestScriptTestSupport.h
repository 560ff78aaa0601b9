#pragma once
// What the script web-request tests share: script strings and byte arrays from C++ text and
// back.
#include <algorithm>
#include <string>

#include "platform/script_runtime/Runtime.h"

namespace webscripttest
{
inline brevix::String* S(const std::string& text)
{
    return brevix::NewStringUtf8(text);
}

// "<null>" for null.
inline std::string U(brevix::String* text)
{
    return text != nullptr ? brevix::ToUtf8(text) : "<null>";
}

inline std::string BytesOf(brevix::Array<uint8_t>* bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes->data()), size_t(bytes->Count()));
}

inline brevix::Array<uint8_t>* ArrayOf(const std::string& bytes)
{
    auto* array = brevix::NewArray<uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), array->data());
    return array;
}
} // namespace webscripttest
