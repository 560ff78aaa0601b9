#pragma once
// What the game's scripts share: their image, element access that raises what a script's own
// array access raises, and the events of script code. An event is a delegate field: subscribing
// appends a handler, unsubscribing removes the last equal one, raising calls the handlers in
// the order they were added and does nothing when there is none.
#include <cstdint>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Delegate.h"

namespace Game
{
inline constexpr const char* kGameImage = "Game.dll";

// array[index], with System.NullReferenceException for a missing array and
// System.IndexOutOfRangeException outside it.
template <class T>
T& At(brevix::Array<T>* array, int32_t index)
{
    brevix::NotNull(array);
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(array->Count()))
        brevix::RaiseIndexOutOfRange();
    return (*array)[index];
}

// array[i, j] of a two-dimensional array, with the same exceptions.
template <class T>
T& At(brevix::Array2D<T>* array, int32_t i, int32_t j)
{
    brevix::NotNull(array);
    if (static_cast<uint32_t>(i) >= static_cast<uint32_t>(array->GetLength(0)) ||
        static_cast<uint32_t>(j) >= static_cast<uint32_t>(array->GetLength(1)))
        brevix::RaiseIndexOutOfRange();
    return (*array)(i, j);
}

// new T(): a zeroed object of the class with its constructor run.
template <class T>
T* NewObject()
{
    T* object = brevix::New<T>();
    object->ctor();
    return object;
}

// A handler of delegate type D bound to the named method of the target's class (a static
// method for a null target). The method must be described with its parameters.
template <class D>
D* Handler(brevix::Class* klass, brevix::Object* target, const char* method, int32_t parameters)
{
    const brevix::Method* found = brevix::ClassFindMethod(klass, method, parameters);
    if (found == nullptr)
        brevix::RaiseInvalidOperation(std::string("No handler method ") + method);
    return brevix::NewDelegate<D>(target, found);
}

template <class D>
void Subscribe(D*& event, D* handler)
{
    event = static_cast<D*>(brevix::Delegate::Combine(event, handler));
}

template <class D>
void Unsubscribe(D*& event, D* handler)
{
    event = static_cast<D*>(brevix::Delegate::Remove(event, handler));
}

// Subscribes a handler that must be there exactly once, however often it is subscribed.
template <class D>
void SubscribeOnce(D*& event, D* handler)
{
    Unsubscribe(event, handler);
    Subscribe(event, handler);
}

template <class D, class... A>
void Raise(D* event, A... args)
{
    if (event != nullptr)
        event->Invoke(args...);
}
} // namespace Game
