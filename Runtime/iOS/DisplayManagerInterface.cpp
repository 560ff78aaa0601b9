/*
 * Keeps one pointer to the installed display manager, null at first and never deleted here.
 */
#include "Runtime/iOS/DisplayManagerInterface.h"

namespace
{
IDisplayManager* s_DisplayManager = nullptr;
} // namespace

IDisplayManager* GetDisplayManagerPtr()
{
    return s_DisplayManager;
}

void SetDisplayManager(IDisplayManager* manager)
{
    s_DisplayManager = manager;
}
