/*
 * Keeps the installed scripting object in one atomic pointer; the release store paired with the
 * acquire load publishes its finished construction.
 */
#include "Runtime/UI/CanvasScripting.h"

#include <atomic>

namespace UI
{
namespace
{
std::atomic<ICanvasScripting*> s_CanvasScripting(nullptr);
}

ICanvasScripting* GetCanvasScripting()
{
    return s_CanvasScripting.load(std::memory_order_acquire);
}

void SetCanvasScripting(ICanvasScripting* scripting)
{
    s_CanvasScripting.store(scripting, std::memory_order_release);
}
} // namespace UI
