#pragma once
// OrmelEngine.OrmelString: text formatting for the script API's own messages, with the
// class library's composite format ("{0}", "{1,-8}", "{2:F2}").
#include "platform/script_runtime/Describe.h"

namespace OrmelEngine
{
struct OrmelString : brevix::Object
{
    // String.Format over the arguments; a type argument prints its full name.
    static brevix::String* Format(brevix::String* fmt, brevix::Array<brevix::Object*>* args);
    BREVIX_CLASS(OrmelString)
};
} // namespace OrmelEngine
