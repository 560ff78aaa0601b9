#pragma once
// What the text classes' tests share: script strings from literals, the class of the
// script exception a call raised, and method look-up by parameter classes (for the
// overloads that the descriptions must tell apart).
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script_runtime/Exception.h"

namespace ttext {

inline brevix::String* S(std::u16string_view text) { return brevix::NewString(text); }
inline std::u16string V(brevix::String* s) { return s ? std::u16string(s->View()) : u"<null>"; }

using Bytes = std::vector<uint8_t>;
inline Bytes BytesOf(brevix::Array<uint8_t>* a) { return Bytes(a->begin(), a->end()); }
inline brevix::Array<uint8_t>* ArrayOf(const Bytes& bytes) {
    auto* a = brevix::NewArray<uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), a->data());
    return a;
}

// "System.FormatException", or "" when `f` raised nothing.
template <class F>
std::string RaisedBy(F f) {
    try {
        f();
    } catch (const brevix::ScriptException& e) {
        return brevix::ClassTypeName(e.object()->klass);
    }
    return "";
}

template <class T>
std::string NameOf() {
    return brevix::ClassTypeName(T::StaticClass());
}

// The described method with this name and these parameter classes.
inline const brevix::Method* FindMethod(brevix::Class* klass, std::string_view name,
                                        std::initializer_list<brevix::Class*> parameters) {
    for (const brevix::Method* m : brevix::ClassMethods(klass)) {
        if (m->name != name || m->parameters.size() != parameters.size()) continue;
        size_t i = 0;
        for (brevix::Class* p : parameters)
            if (m->parameters[i].type->klass != p) break;
            else ++i;
        if (i == parameters.size()) return m;
    }
    return nullptr;
}

// Invokes a described method; the script exception it raised comes back as a class name.
inline brevix::Object* InvokeChecked(const brevix::Method* m, void* target, void** args, std::string* raised = nullptr) {
    brevix::Object* exception = nullptr;
    brevix::Object* result = brevix::Invoke(m, target, args, &exception);
    if (raised) *raised = exception ? brevix::ClassTypeName(exception->klass) : "";
    else if (exception) ADD_FAILURE() << "unexpected " << brevix::ClassTypeName(exception->klass);
    return result;
}

} // namespace ttext

// Expects the statement to raise the script exception class T.
#define EXPECT_RAISES(T, ...) EXPECT_EQ(ttext::RaisedBy([&] { (void)(__VA_ARGS__); }), ttext::NameOf<T>()) << #__VA_ARGS__
