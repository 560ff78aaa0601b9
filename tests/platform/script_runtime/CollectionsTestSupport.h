#pragma once
// What the class library's tests share: catching script exceptions, and objects whose
// finalization shows whether the collector still saw them.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/script_runtime/Exception.h"

namespace rtest {

// The script exception that `f` raised, if any.
struct Raised {
    brevix::Class* klass = nullptr;
    std::string message;     // the message as given, without the parameter name
    std::string paramName;
    brevix::Exception* inner = nullptr;
};

template <class F>
Raised RaisedBy(F f) {
    try {
        f();
    } catch (const brevix::ScriptException& e) {
        brevix::Exception* x = e.object();
        Raised r{x->klass, brevix::ToUtf8(x->_message), "", x->_innerException};
        if (brevix::IsInstanceOf(x, brevix::ArgumentException::StaticClass()))
            r.paramName = brevix::ToUtf8(static_cast<brevix::ArgumentException*>(x)->_paramName);
        return r;
    }
    return {};
}

// An object that records its id when it is finalized.
struct Tracked : brevix::Object {
    int32_t id;
    void Finalize() { Finalized().insert(id); }
    static std::set<int32_t>& Finalized() {
        static std::set<int32_t> ids;
        return ids;
    }
    static Tracked* Make(int32_t id) {
        auto* t = brevix::New<Tracked>();
        t->id = id;
        return t;
    }
    BREVIX_CLASS(Tracked)
};

// The elements of a collection of int32 in its enumeration order.
template <class C>
std::vector<int32_t> Items(C* collection) {
    std::vector<int32_t> out;
    for (int32_t v : *collection) out.push_back(v);
    return out;
}

// Collects after wiping the stack below the caller, so that stale copies of pointers
// there do not keep dead objects alive, and runs the finalizers.
void CollectThoroughly();

} // namespace rtest
