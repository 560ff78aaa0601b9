#pragma once
// Pieces the text classes share; not for the library's users.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/Exception.h"

namespace brevix::detail {

// The text an object contributes to a string being built: nothing for null, the string
// itself, or its ToString(). With a format, boxed primitives take numeric formats and
// other objects their ToString(String) when their class has one.
void AppendObjectText(std::u16string& out, Object* value, std::u16string_view format = {});
String* ObjectText(Object* value);

// Composite formatting into `out`; FormatException on a bad format or index.
void AppendComposite(std::u16string& out, String* format, Array<Object*>* args);

// ArgumentOutOfRangeException unless [start, start + count) lies within [0, length].
void CheckRange(int64_t length, int32_t start, int32_t count, const char* startName, const char* countName);

// The arguments of the fixed-count Format overloads as the script array the others take.
// The list lives on the caller's stack, so the collector sees its objects meanwhile.
inline Array<Object*>* ArgumentArray(std::initializer_list<Object*> args) {
    Array<Object*>* array = NewArray<Object*>(args.size());
    std::copy(args.begin(), args.end(), array->data());
    return array;
}

// Picks one overload of a static or member function for a class description:
// Pick<String*(String*, int32_t)>(&Strings::Substring).
template <class Sig>
constexpr Sig* Pick(Sig* f) {
    return f;
}
template <class Sig, class C>
constexpr auto Pick(Sig C::* f) {
    return f;
}

// The view of a char array, null as empty.
inline std::u16string_view CharsOf(Array<char16_t>* chars) {
    return chars ? std::u16string_view(chars->data(), chars->Count()) : std::u16string_view();
}

} // namespace brevix::detail
