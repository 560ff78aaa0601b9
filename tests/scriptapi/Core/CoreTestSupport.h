#pragma once
// The script API core tests run on the bridge tests' process (the script runtime started as
// the player starts it, every internal call registered first, the engine classes and a
// script manager), and put their own script classes in the bridge tests' image.
#include <string>

#include "platform/script_runtime/Exception.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"

namespace coretest
{
inline constexpr const char* kImage = bridgetest::kImage;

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
