// System.Text.StringBuilder.
#include "platform/script_runtime/corlib/Text/StringBuilder.h"

#include <algorithm>
#include <cstring>

#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/TextCommon.h"

namespace brevix {

namespace {
// Keeps a script StringBuilder's text in one char array, `_chars`, with `_length` marking how much
// of it is in use; units past that point are leftovers. Text that gets longer passes through Grow,
// which makes room, advances `_length` and returns the place the caller must fill. Insert and
// Remove go through Splice, which shifts the tail inside the same array. Formatted values and
// string replacements are built in a temporary first and then appended, so the buffer changes only
// once the new text is complete. The class definition at the end registers the fields,
// constructors and methods under their script names.
constexpr int32_t kMaxCapacity = INT32_MAX;

void CheckCapacity(int32_t capacity) {
    if (capacity < 0) RaiseArgumentOutOfRange("capacity", "'capacity' must be greater than zero.");
}
} // namespace

// `brevix::New` is qualified because a plain New in here would find this class's own static
// functions. The object is usable only after one of the ctor functions has run on it.
StringBuilder* StringBuilder::New(int32_t capacity) {
    auto* sb = brevix::New<StringBuilder>();
    sb->ctor_capacity(capacity);
    return sb;
}

StringBuilder* StringBuilder::New(String* value) {
    auto* sb = brevix::New<StringBuilder>();
    sb->ctor_value(value);
    return sb;
}

void StringBuilder::ctor_capacity(int32_t capacity) {
    CheckCapacity(capacity);
    // A capacity of 0 gives an empty array; the first appended unit then makes Grow jump to
    // kDefaultCapacity.
    _chars = NewArray<char16_t>(static_cast<uint64_t>(capacity));
    _length = 0;
}

// The array is sized for the larger of the two, so the Append below never has to reallocate: a
// 20-unit string with capacity 16 gets an array of 20. A null value gives an empty builder of the
// asked capacity.
void StringBuilder::ctor_value_capacity(String* value, int32_t capacity) {
    CheckCapacity(capacity);
    int32_t length = value ? value->length : 0;
    _chars = NewArray<char16_t>(static_cast<uint64_t>(std::max(capacity, length)));
    _length = 0;
    if (value) Append(value->View());
}

// Returns the old end of the text after moving `_length` past the new units, which hold no
// meaningful text until the caller writes them. The pointer is good only until `_chars` is next
// replaced. `extra` must not be negative, or the length would move backwards.
char16_t* StringBuilder::Grow(int32_t extra) {
    // Summed in 64 bits, so that a total past INT32_MAX is seen by the check instead of wrapping.
    int64_t needed = static_cast<int64_t>(_length) + extra;
    if (needed > kMaxCapacity) RaiseArgumentOutOfRange("requiredLength", "Capacity exceeds maximum capacity.");
    if (_chars == nullptr || needed > get_Capacity()) {
        // Doubling keeps repeated appends cheap. With 10 units in an array of 16, asking for 10
        // more needs 20 and allocates 32. The cap on the next line still leaves room for `needed`,
        // which was checked against the same limit.
        int64_t capacity = std::max<int64_t>({needed, int64_t(get_Capacity()) * 2, kDefaultCapacity});
        Array<char16_t>* chars = NewArray<char16_t>(static_cast<uint64_t>(std::min<int64_t>(capacity, kMaxCapacity)));
        if (_length > 0) std::memcpy(chars->data(), _chars->data(), static_cast<size_t>(_length) * sizeof(char16_t));
        _chars = chars;
    }
    char16_t* end = _chars->data() + _length;
    _length = static_cast<int32_t>(needed);
    return end;
}

// Replaces `removed` units at `index` with `inserted`.
void StringBuilder::Splice(int32_t index, int32_t removed, std::u16string_view inserted) {
    // Taken before Grow, which changes `_length`. Replacing 2 units at index 1 of "abcdef" with
    // "XYZW" has a tail of 3, grows the length by 2 and yields "aXYZWdef".
    const int32_t tail = _length - index - removed;
    const int32_t added = static_cast<int32_t>(inserted.size());
    Grow(std::max(added - removed, 0));
    // Grow is never given a negative count, so a shrinking edit lowers the length here.
    if (added < removed) _length -= removed - added;
    // Read only after Grow, which may have swapped the array. The tail must move before the new
    // text is written, or the text could overwrite it; memmove is needed because the two ranges
    // can overlap. `inserted` must not point into this buffer, since the move may overwrite it.
    char16_t* at = _chars->data() + index;
    std::memmove(at + added, at + removed, static_cast<size_t>(tail) * sizeof(char16_t));
    if (added > 0) std::memcpy(at, inserted.data(), inserted.size() * sizeof(char16_t));
}

// The size is checked before the cast to int32_t, which could otherwise turn a huge size into a
// small or negative one.
StringBuilder* StringBuilder::Append(std::u16string_view value) {
    if (value.size() > static_cast<size_t>(kMaxCapacity)) RaiseArgumentOutOfRange("requiredLength", "Capacity exceeds maximum capacity.");
    // `value` may point into a script string: the caller's frame keeps that string alive.
    char16_t* to = Grow(static_cast<int32_t>(value.size()));
    if (!value.empty()) std::memcpy(to, value.data(), value.size() * sizeof(char16_t));
    return this;
}

StringBuilder* StringBuilder::Append(String* value) { return value ? Append(value->View()) : this; }

StringBuilder* StringBuilder::Append(char16_t value, int32_t repeatCount) {
    if (repeatCount < 0) RaiseArgumentOutOfRange("repeatCount", "Count cannot be less than zero.");
    // With a negative count already refused, Grow can only move the length forward; a count of 0
    // writes nothing.
    std::fill_n(Grow(repeatCount), repeatCount, value);
    return this;
}

// The formatted temporary lives until the end of the full expression, so the view stays valid
// while Append copies from it.
StringBuilder* StringBuilder::Append(int32_t value) { return Append(std::u16string_view(FormatNumber(value))); }
StringBuilder* StringBuilder::Append(float value) { return Append(std::u16string_view(FormatNumber(value))); }
StringBuilder* StringBuilder::Append(double value) { return Append(std::u16string_view(FormatNumber(value))); }
// Both literals decay to `const char16_t*`, which selects the overload for C strings.
StringBuilder* StringBuilder::Append(bool value) { return Append(value ? u"True" : u"False"); }

// The text is gathered in a local string before the buffer is touched, so a builder can be
// appended to itself.
StringBuilder* StringBuilder::Append(Object* value) {
    std::u16string text;
    detail::AppendObjectText(text, value);
    return Append(std::u16string_view(text));
}

// Formatting finishes before anything is appended: if it raises, the builder's text is not left
// with half a result.
StringBuilder* StringBuilder::AppendFormat(String* format, Array<Object*>* args) {
    std::u16string text;
    detail::AppendComposite(text, format, args);
    return Append(std::u16string_view(text));
}

StringBuilder* StringBuilder::AppendFormat(String* format, Object* arg0) {
    return AppendFormat(format, detail::ArgumentArray({arg0}));
}

StringBuilder* StringBuilder::AppendFormat(String* format, Object* arg0, Object* arg1) {
    return AppendFormat(format, detail::ArgumentArray({arg0, arg1}));
}

StringBuilder* StringBuilder::AppendFormat(String* format, Object* arg0, Object* arg1, Object* arg2) {
    return AppendFormat(format, detail::ArgumentArray({arg0, arg1, arg2}));
}

StringBuilder* StringBuilder::Insert(int32_t index, String* value) {
    // An index equal to the length is allowed and inserts at the end. The index is checked even
    // when `value` is null and nothing will be inserted.
    if (index < 0 || index > _length) RaiseArgumentOutOfRange("index", "Index was out of range. Must be non-negative and less than or equal to the size of the collection.");
    if (value) Splice(index, 0, value->View());
    return this;
}

StringBuilder* StringBuilder::Insert(int32_t index, char16_t value) {
    if (index < 0 || index > _length) RaiseArgumentOutOfRange("index", "Index was out of range. Must be non-negative and less than or equal to the size of the collection.");
    Splice(index, 0, std::u16string_view(&value, 1));
    return this;
}

StringBuilder* StringBuilder::Remove(int32_t startIndex, int32_t length) {
    if (length < 0) RaiseArgumentOutOfRange("length", "Length cannot be less than zero.");
    if (startIndex < 0) RaiseArgumentOutOfRange("startIndex", "StartIndex cannot be less than zero.");
    // Subtracting avoids the overflow that `startIndex + length` could have. A start past the end
    // makes the right side negative, so even a length of 0 is refused there.
    if (length > _length - startIndex) RaiseArgumentOutOfRange("index", "Index was out of range. Must be non-negative and less than the size of the collection.");
    Splice(startIndex, length, {});
    return this;
}

StringBuilder* StringBuilder::Replace(String* oldValue, String* newValue) {
    if (oldValue == nullptr) RaiseArgumentNull("oldValue");
    if (oldValue->length == 0) RaiseArgument("String cannot be of zero length.", "oldValue");
    std::u16string_view from = oldValue->View();
    std::u16string_view to = newValue ? newValue->View() : std::u16string_view();
    // Built aside, so that the text being searched never moves under the search.
    std::u16string_view text = View();
    std::u16string result;
    size_t done = 0;
    // Each search resumes after the whole match, so matches never overlap: replacing "aa" with "b"
    // in "aaa" gives "ba". A null `newValue` removes the matches.
    for (size_t at = text.find(from); at != std::u16string_view::npos; at = text.find(from, at + from.size())) {
        result.append(text.substr(done, at - done)).append(to);
        done = at + from.size();
    }
    // `from` is not empty, so any match would have left `done` above 0.
    if (done == 0) return this;
    result.append(text.substr(done));
    // Resetting the length lets Append write over the old text, reusing the array if it is large
    // enough. `text` must not be read after this.
    _length = 0;
    return Append(std::u16string_view(result));
}

StringBuilder* StringBuilder::Replace(char16_t oldChar, char16_t newChar) {
    // Also keeps a null `_chars` from being dereferenced.
    if (_length == 0) return this;
    std::replace(_chars->data(), _chars->data() + _length, oldChar, newChar);
    return this;
}

void StringBuilder::set_Length(int32_t value) {
    if (value < 0) RaiseArgumentOutOfRange("value", "Length cannot be less than zero.");
    if (value > _length) {
        // Grow moves the length: the count of added units is taken before it.
        const int32_t added = value - _length;
        // The added units must be cleared, since the array may still hold text from before an
        // earlier cut.
        std::fill_n(Grow(added), added, u'\0');
    } else {
        // Shortening only moves the end; the array and its capacity stay, so Clear makes the
        // builder ready for reuse without allocating.
        _length = value;
    }
}

void StringBuilder::set_Capacity(int32_t value) {
    if (value < 0) RaiseArgumentOutOfRange("value", "Capacity must be positive.");
    if (value < _length) RaiseArgumentOutOfRange("value", "capacity was less than the current size.");
    if (value == get_Capacity()) return;
    // Reallocates to exactly `value`, which may shrink the array down to the text's own length.
    Array<char16_t>* chars = NewArray<char16_t>(static_cast<uint64_t>(value));
    if (_length > 0) std::memcpy(chars->data(), _chars->data(), static_cast<size_t>(_length) * sizeof(char16_t));
    _chars = chars;
}

char16_t StringBuilder::get_Chars(int32_t index) {
    // Checked against the text's length, because the array is often longer. The getter raises
    // IndexOutOfRange, while the setter raises ArgumentOutOfRange.
    if (index < 0 || index >= _length) RaiseIndexOutOfRange();
    return (*_chars)[index];
}

void StringBuilder::set_Chars(int32_t index, char16_t value) {
    if (index < 0 || index >= _length) RaiseArgumentOutOfRange("index", "Index was out of range. Must be non-negative and less than the size of the collection.");
    (*_chars)[index] = value;
}

String* StringBuilder::ToString() { return _length == 0 ? EmptyString() : NewString(View()); }

String* StringBuilder::ToString(int32_t startIndex, int32_t length) {
    // Must come before substr, where a negative int would convert to a huge size_t.
    detail::CheckRange(_length, startIndex, length, "startIndex", "length");
    return length == 0 ? EmptyString() : NewString(View().substr(startIndex, length));
}

namespace {
using Self = StringBuilder*;
} // namespace

// Overloaded methods go through Pick with their exact signature, because the bare member name
// would be ambiguous. The listed parameter names follow the order of the C++ parameters. The
// string_view and C string overloads of Append are left to C++ callers.
BREVIX_DEFINE_CLASS(StringBuilder, Object, kCorlibImageName, "System.Text", "StringBuilder", kTypePublic | kTypeSealed | kTypeSerializable) {
    using SB = StringBuilder;
    using detail::Pick;
    d.AddField("_chars", &SB::_chars, kFieldPrivate);
    d.AddField("_length", &SB::_length, kFieldPrivate);
    d.AddCtor<&SB::ctor>();
    d.AddCtor<&SB::ctor_capacity>(kMethodPublic, {"capacity"});
    d.AddCtor<&SB::ctor_value>(kMethodPublic, {"value"});
    d.AddCtor<&SB::ctor_value_capacity>(kMethodPublic, {"value", "capacity"});
    d.AddMethod<Pick<Self(String*)>(&SB::Append)>("Append", kMethodPublic, {"value"});
    d.AddMethod<Pick<Self(char16_t)>(&SB::Append)>("Append", kMethodPublic, {"value"});
    d.AddMethod<Pick<Self(char16_t, int32_t)>(&SB::Append)>("Append", kMethodPublic, {"value", "repeatCount"});
    d.AddMethod<Pick<Self(int32_t)>(&SB::Append)>("Append", kMethodPublic, {"value"});
    d.AddMethod<Pick<Self(float)>(&SB::Append)>("Append", kMethodPublic, {"value"});
    d.AddMethod<Pick<Self(double)>(&SB::Append)>("Append", kMethodPublic, {"value"});
    d.AddMethod<Pick<Self(bool)>(&SB::Append)>("Append", kMethodPublic, {"value"});
    d.AddMethod<Pick<Self(Object*)>(&SB::Append)>("Append", kMethodPublic, {"value"});
    d.AddMethod<Pick<Self()>(&SB::AppendLine)>("AppendLine");
    d.AddMethod<Pick<Self(String*)>(&SB::AppendLine)>("AppendLine", kMethodPublic, {"value"});
    d.AddMethod<Pick<Self(String*, Object*)>(&SB::AppendFormat)>("AppendFormat", kMethodPublic, {"format", "arg0"});
    d.AddMethod<Pick<Self(String*, Object*, Object*)>(&SB::AppendFormat)>("AppendFormat", kMethodPublic,
                                                                          {"format", "arg0", "arg1"});
    d.AddMethod<Pick<Self(String*, Object*, Object*, Object*)>(&SB::AppendFormat)>(
        "AppendFormat", kMethodPublic, {"format", "arg0", "arg1", "arg2"});
    d.AddMethod<Pick<Self(String*, Array<Object*>*)>(&SB::AppendFormat)>("AppendFormat", kMethodPublic,
                                                                         {"format", "args"});
    d.AddMethod<Pick<Self(int32_t, String*)>(&SB::Insert)>("Insert", kMethodPublic, {"index", "value"});
    d.AddMethod<Pick<Self(int32_t, char16_t)>(&SB::Insert)>("Insert", kMethodPublic, {"index", "value"});
    d.AddMethod<&SB::Remove>("Remove", kMethodPublic, {"startIndex", "length"});
    d.AddMethod<Pick<Self(String*, String*)>(&SB::Replace)>("Replace", kMethodPublic, {"oldValue", "newValue"});
    d.AddMethod<Pick<Self(char16_t, char16_t)>(&SB::Replace)>("Replace", kMethodPublic, {"oldChar", "newChar"});
    d.AddMethod<&SB::Clear>("Clear");
    d.AddMethod<&SB::get_Length>("get_Length");
    d.AddMethod<&SB::set_Length>("set_Length", kMethodPublic, {"value"});
    d.AddMethod<&SB::get_Capacity>("get_Capacity");
    d.AddMethod<&SB::set_Capacity>("set_Capacity", kMethodPublic, {"value"});
    d.AddMethod<&SB::get_Chars>("get_Chars", kMethodPublic, {"index"});
    d.AddMethod<&SB::set_Chars>("set_Chars", kMethodPublic, {"index", "value"});
    d.AddMethod<Pick<String*()>(&SB::ToString)>("ToString", kMethodPublic | kMethodVirtual);
    d.AddMethod<Pick<String*(int32_t, int32_t)>(&SB::ToString)>("ToString", kMethodPublic, {"startIndex", "length"});
}

} // namespace brevix
