#include "scriptapi/IMGUI/HeldFailure.h"

#include <utility>

namespace OrmelEngine
{
namespace heldfailure_state
{
// The GUI runs on the main thread only; one failure is held at a time, from the general way's
// catch to the inline path's raise right after it.
std::exception_ptr s_HeldFailure;
} // namespace heldfailure_state

void HoldCurrentFailure() noexcept { heldfailure_state::s_HeldFailure = std::current_exception(); }

void RaiseHeldFailure()
{
    std::exception_ptr held = std::exchange(heldfailure_state::s_HeldFailure, nullptr);
    if (held == nullptr)
        std::terminate();
    std::rethrow_exception(held);
}
} // namespace OrmelEngine
