#pragma once
// System.ObsoleteAttribute: marks a member or type as outdated, with the message that
// tells what to use instead, and whether using it is an error rather than a warning.
#include "platform/script_runtime/corlib/Reflection.h"

namespace brevix {

struct ObsoleteAttribute : Attribute {
    String* _message;
    bool _error;
    void ctor() {}
    void ctor_message(String* message) { _message = message; }
    void ctor_error(String* message, bool error) {
        _message = message;
        _error = error;
    }
    String* get_Message() { return _message; }
    bool get_IsError() { return _error; }
    BREVIX_CLASS(ObsoleteAttribute)
};

// The attribute of a class or member description with its message.
CustomAttribute ObsoleteFor(const char* message);

} // namespace brevix
