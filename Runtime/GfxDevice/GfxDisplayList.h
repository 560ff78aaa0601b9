#pragma once
// A recorded sequence of device calls that renderers and shader passes replay with one
// call. A list is shared between the thread that records and calls it and the thread that
// plays it, so it lives while any of them holds a reference.

#include "Runtime/Core/Threads/ThreadSharedObject.h"

class GfxDisplayList : public ThreadSharedObject
{
public:
    // Performs the recorded calls on the current device, with the current values of the
    // properties the recording read from changing sources.
    virtual void Call() = 0;

protected:
    ~GfxDisplayList() override = default;
};
