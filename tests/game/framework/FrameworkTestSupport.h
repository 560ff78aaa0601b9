#pragma once
// What the framework's tests share: script strings from UTF-16 literals and back, and the class
// of the script exception a call raised.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Runtime.h"

namespace frameworktest
{
inline brevix::String* S(std::u16string_view text)
{
    return brevix::NewString(text);
}

inline std::u16string V(brevix::String* text)
{
    return text != nullptr ? std::u16string(text->View()) : u"<null>";
}

// The code units in hexadecimal, for failure output.
inline std::string Hex(std::u16string_view text)
{
    std::string out;
    char unit[8];
    for (char16_t c : text)
    {
        snprintf(unit, sizeof(unit), "%04X ", (unsigned)c);
        out += unit;
    }
    return out;
}

// "FormatException", or "" when the call raised nothing.
template <class F>
std::string RaisedBy(F call)
{
    try
    {
        call();
    }
    catch (const brevix::ScriptException& raised)
    {
        return raised.object()->klass->name;
    }
    return "";
}
} // namespace frameworktest
