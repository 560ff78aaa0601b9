/*
 * Keeps the list of screens in fixed slots and tells one handler when an external screen comes or
 * goes. A slot is taken when its connection number is not zero, and those numbers also give the
 * order in which GetScreens lists the external screens. SetDisplayCount reaches its target through
 * the ordinary connect and disconnect calls, so the handler runs for each step.
 */
#include "platform/apple/Displays.h"

#include <algorithm>

namespace apple
{
namespace
{
// An external screen connected by count alone reports this size.
const int kDefaultExternalWidth = 1920;
const int kDefaultExternalHeight = 1080;

// Fixed storage: the list lives as long as the process and takes nothing from the heap.
struct ScreenList
{
    Screen builtIn{0, 0, true};
    Screen external[kMaxExternalScreens];
    // When each slot connected (0: free); the order of the list.
    unsigned long connectedAt[kMaxExternalScreens] = {};
    // Raised before it is stored, so the first connection gets 1 and 0 stays free to mark an empty
    // slot.
    unsigned long connections = 0;
    // Starting at -1 makes the first search begin at slot 0.
    int lastSlot = -1;
    ScreensChangedHandler handler = nullptr;
};

ScreenList s_Screens;

void Changed()
{
    if (ScreensChangedHandler handler = s_Screens.handler)
        handler();
}
} // namespace

ScreenSet GetScreens()
{
    int slots[kMaxExternalScreens];
    int count = 0;
    for (int slot = 0; slot < kMaxExternalScreens; ++slot)
        if (s_Screens.connectedAt[slot] != 0)
            slots[count++] = slot;
    // Slots are reused, so slot order is not connection order: a screen newly put in slot 0 has a
    // higher number than an older one in slot 3.
    std::sort(slots, slots + count, [](int a, int b) { return s_Screens.connectedAt[a] < s_Screens.connectedAt[b]; });
    ScreenSet screens;
    screens.items[screens.count++] = &s_Screens.builtIn;
    for (int i = 0; i < count; ++i)
        screens.items[screens.count++] = &s_Screens.external[slots[i]];
    return screens;
}

Screen* GetBuiltInScreen()
{
    return &s_Screens.builtIn;
}

void SetBuiltInScreenSize(int width, int height)
{
    s_Screens.builtIn.width = width;
    s_Screens.builtIn.height = height;
}

Screen* ConnectScreen(int width, int height)
{
    for (int step = 1; step <= kMaxExternalScreens; ++step)
    {
        // Starts after the slot taken last and wraps round: after slot 7 comes slot 0. The last
        // step returns to the starting slot itself.
        const int slot = (s_Screens.lastSlot + step) % kMaxExternalScreens;
        if (s_Screens.connectedAt[slot] != 0)
            continue;
        s_Screens.lastSlot = slot;
        s_Screens.connectedAt[slot] = ++s_Screens.connections;
        s_Screens.external[slot] = Screen{width, height, false};
        // Runs once the slot is filled in, so a handler that calls GetScreens sees the new screen.
        Changed();
        return &s_Screens.external[slot];
    }
    return nullptr;
}

void DisconnectScreen(Screen* screen)
{
    for (int slot = 0; slot < kMaxExternalScreens; ++slot)
    {
        // The built-in screen, null and a screen already disconnected match nothing, so the
        // handler does not run for them.
        if (&s_Screens.external[slot] == screen && s_Screens.connectedAt[slot] != 0)
        {
            s_Screens.connectedAt[slot] = 0;
            Changed();
            return;
        }
    }
}

void SetScreensChangedHandler(ScreensChangedHandler handler)
{
    s_Screens.handler = handler;
}

int GetDisplayCount()
{
    return (int)std::count_if(std::begin(s_Screens.connectedAt), std::end(s_Screens.connectedAt),
                              [](unsigned long at) { return at != 0; }) +
           1;
}

void SetDisplayCount(int count)
{
    count = std::max(count, 1);
    while (GetDisplayCount() < count)
        if (ConnectScreen(kDefaultExternalWidth, kDefaultExternalHeight) == nullptr)
            return;
    while (GetDisplayCount() > count)
    {
        const ScreenSet screens = GetScreens();
        // The last entry is the external screen connected most recently. The target is at least 1,
        // so the built-in screen is not reached.
        DisconnectScreen(*(screens.end() - 1));
    }
}
} // namespace apple
