#pragma once
// The script exception a call raised, as its class's full name and its message, for the
// tests that check both.
#include <functional>
#include <string>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Runtime.h"

namespace bridgetest
{
struct RaisedException
{
    std::string className;
    std::string message;
};

// "nothing raised" as the class name when the call returns normally.
inline RaisedException RaisedExceptionOf(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const brevix::ScriptException& e)
    {
        return RaisedException{brevix::ClassTypeName(e.object()->klass), brevix::ExceptionMessage(e.object())};
    }
    return RaisedException{"nothing raised", ""};
}
} // namespace bridgetest
