/*
 * Resets a command stream between recordings and hands over the references to the display lists it
 * calls, releasing those that nobody took.
 */
#include "Runtime/GfxDevice/Threaded/ClientCommandStream.h"

#include <utility>

#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"

ClientCommandStream::~ClientCommandStream()
{
    for (ThreadedDisplayList* list : TakeCalledLists())
        list->Release();
}

void ClientCommandStream::ResetRecording()
{
    buffer.ResetPositions();
    patches.Clear();
    notReplayable = false;
    hasShaders = false;
    fogCommandPosition = kFogUntouched;
    for (ThreadedDisplayList* list : TakeCalledLists())
        list->Release();
}

void ClientCommandStream::AddCalledList(ThreadedDisplayList* list)
{
    // Takes over a reference the caller already holds; none is added here.
    m_CalledLists.push_back(list);
}

std::vector<ThreadedDisplayList*> ClientCommandStream::TakeCalledLists()
{
    // Empties the member, so no list is released twice.
    return std::exchange(m_CalledLists, {});
}
