#pragma once
// What the race's hand-written coroutine enumerators share: one kept by its owner (a launcher's
// wait, an effect's countdown), started again from its first step at each start, with the
// WaitForSeconds it yields, its current object and its step. Their class descriptions list
// those fields and IEnumerator's three methods alike, and Reset is not supported, as on a
// coroutine's enumerator.
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/Exception.h"

namespace Game
{
// Describes `wait`, `current` and `step`, the interface and MoveNext, get_Current and Reset.
template <class T>
void DescribeKeptEnumerator(brevix::ClassBuilder<T>& d)
{
    using namespace brevix;
    d.AddField("wait", &T::wait, kFieldPrivate);
    d.AddField("current", &T::current, kFieldPrivate);
    d.AddField("step", &T::step, kFieldPrivate);
    d.AddInterface(IEnumerator::StaticClass());
    d.template AddMethod<&T::MoveNext>("MoveNext", kMethodPublic | kMethodVirtual | kMethodFinal);
    d.template AddMethod<&T::get_Current>("get_Current", kMethodPublic | kMethodVirtual | kMethodFinal);
    d.template AddMethod<&T::Reset>("Reset", kMethodPublic | kMethodVirtual | kMethodFinal);
}

// Reset of a kept enumerator: raises as a coroutine's enumerator does.
inline void RaiseResetNotSupported()
{
    brevix::Raise(brevix::NotSupportedException::StaticClass(), "Specified method is not supported.");
}
} // namespace Game
