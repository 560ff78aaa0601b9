#pragma once
// For the general way behind an inline common path that GUI code calls in loops (a layout
// request, the none style). GCC keeps no value in a call-clobbered register across a call that
// may throw inside the caller's cleanup region: a loop of layout requests in a function with a
// local that has a destructor would keep its floats in memory on every step just because the
// rare general way can raise. So the general way is noexcept: it holds whatever it raised and
// answers a null, and the inline path raises the held exception through a call after which the
// caller keeps nothing.
#include <exception>

namespace OrmelEngine
{
// Inside a catch handler: keeps the exception being handled for RaiseHeldFailure.
void HoldCurrentFailure() noexcept;
// Throws the held exception again, as raised; the hold is empty afterwards.
[[noreturn, gnu::cold]] void RaiseHeldFailure();

// Runs the general way; on anything raised, holds it and answers null.
template <class T, class Body>
T* HoldingFailure(Body body) noexcept
{
    try
    {
        return body();
    }
    catch (...)
    {
        HoldCurrentFailure();
        return nullptr;
    }
}
} // namespace OrmelEngine
