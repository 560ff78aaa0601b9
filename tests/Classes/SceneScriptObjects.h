#pragma once
// The running scene's script objects by class, as the player scene tests look them up.
#include <string>

#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Object.h"

// The one live script object of the class in the running scene; null when there is none or
// more than one.
template <class T>
T* OnlyOfType()
{
    brevix::Array<OrmelEngine::Object*>* found = OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<T>());
    return found != nullptr && found->Count() == 1 ? static_cast<T*>((*found)[0]) : nullptr;
}

// A live component of the class on a game object of that name; null when there is none.
template <class T>
T* Named(const char* name)
{
    brevix::Array<OrmelEngine::Object*>* found = OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<T>());
    for (int32_t i = 0; found != nullptr && i < found->Count(); ++i)
    {
        auto* c = static_cast<T*>((*found)[i]);
        if (brevix::ToUtf8(c->get_gameObject()->get_name()) == name)
            return c;
    }
    return nullptr;
}
