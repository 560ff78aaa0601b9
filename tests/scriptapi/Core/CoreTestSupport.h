#pragma once
// The script API core tests run on the bridge tests' process (the script runtime started as
// the player starts it, every internal call registered first, the engine classes and a
// script manager), and put their own script classes in the bridge tests' image.
#include <string>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Runtime.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"

namespace coretest
{
inline constexpr const char* kImage = bridgetest::kImage;

// Script strings from UTF-8 text and back.
inline brevix::String* S(const std::string& text)
{
    return brevix::NewStringUtf8(text);
}

inline std::string U(brevix::String* text)
{
    return brevix::ToUtf8(text);
}

// Runs the call and answers the class name and message of the script exception it raised,
// or "" when it raised none.
template <class F>
std::string RaisedBy(F call)
{
    try
    {
        call();
    }
    catch (const brevix::ScriptException& raised)
    {
        return raised.object()->klass->name + ": " + brevix::ExceptionMessage(raised.object());
    }
    return "";
}
} // namespace coretest
