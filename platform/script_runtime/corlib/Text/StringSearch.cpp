// Ordinal searching in System.String: IndexOf, LastIndexOf, IndexOfAny, Contains,
// StartsWith and EndsWith.
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/script_runtime/corlib/Text/TextCommon.h"

namespace brevix {

namespace {
// A forward search range: startIndex within the string, count within the rest.
void CheckForward(String* self, int32_t startIndex, int32_t count) {
    // startIndex equal to the length passes, which allows an empty search at the very end. It is
    // tested before count, so a start past the end is reported as startIndex even when the count
    // derived from it is negative.
    if (startIndex < 0 || startIndex > self->length)
        RaiseArgumentOutOfRange("startIndex", "Index was out of range. Must be non-negative and less than or equal to the size of the collection.");
    // Written as a subtraction because startIndex + count could overflow; with count known to be
    // non-negative, length - count cannot.
    if (count < 0 || startIndex > self->length - count)
        RaiseArgumentOutOfRange("count", "Count must be positive and count must refer to a location within the string/array/collection.");
}

// The search runs on a substring, so a hit is moved back by the substring's offset: a hit at 2 in
// a range starting at 3 gives 5. npos must be handled first, or the offset would turn a miss into
// an index.
int32_t Found(size_t at, int32_t offset) {
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at) + offset;
}

// The count that reaches back from startIndex to the start of the string.
int32_t CountToStart(int32_t startIndex) { return startIndex < INT32_MAX ? startIndex + 1 : startIndex; }

String* NotNullValue(String* value) {
    if (value == nullptr) RaiseArgumentNull("value");
    return value;
}
} // namespace

int32_t Strings::IndexOf(String* self, char16_t value) { return IndexOf(self, value, 0); }

int32_t Strings::IndexOf(String* self, char16_t value, int32_t startIndex) {
    NotNull(self);
    // The remaining length as count makes the range end exactly at the end of the string.
    return IndexOf(self, value, startIndex, self->length - startIndex);
}

int32_t Strings::IndexOf(String* self, char16_t value, int32_t startIndex, int32_t count) {
    CheckForward(NotNull(self), startIndex, count);
    return Found(self->View().substr(startIndex, count).find(value), startIndex);
}

int32_t Strings::IndexOf(String* self, String* value) { return IndexOf(self, value, 0); }

int32_t Strings::IndexOf(String* self, String* value, int32_t startIndex) {
    NotNull(self);
    return IndexOf(self, value, startIndex, self->length - startIndex);
}

int32_t Strings::IndexOf(String* self, String* value, int32_t startIndex, int32_t count) {
    NotNullValue(value);
    CheckForward(NotNull(self), startIndex, count);
    // An empty value matches at once, so the result is startIndex, even when that equals the
    // length.
    return Found(self->View().substr(startIndex, count).find(value->View()), startIndex);
}

int32_t Strings::LastIndexOf(String* self, char16_t value) {
    NotNull(self);
    return LastIndexOf(self, value, self->length - 1, self->length);
}

int32_t Strings::LastIndexOf(String* self, char16_t value, int32_t startIndex) {
    return LastIndexOf(self, value, startIndex, CountToStart(startIndex));
}

int32_t Strings::LastIndexOf(String* self, char16_t value, int32_t startIndex, int32_t count) {
    // Must come before the range check: the overload without a start passes -1 for an empty
    // string, which would otherwise raise.
    if (NotNull(self)->length == 0) return -1;
    if (startIndex < 0 || startIndex >= self->length)
        RaiseArgumentOutOfRange("startIndex", "Index was out of range. Must be non-negative and less than the size of the collection.");
    // Phrased as count - 1 so that INT32_MAX cannot overflow; a negative count has already been
    // caught on the left.
    if (count < 0 || count - 1 > startIndex)
        RaiseArgumentOutOfRange("count", "Count must be positive and count must refer to a location within the string/array/collection.");
    // startIndex is the last character searched, not the first. With startIndex 4 and count 3 the
    // range begins at 2 and covers 2 to 4. A count of 0 gives an empty range and so -1.
    int32_t first = startIndex - count + 1;
    return Found(self->View().substr(first, count).rfind(value), first);
}

int32_t Strings::LastIndexOf(String* self, String* value) {
    NotNull(self);
    return LastIndexOf(self, value, self->length - 1, self->length);
}

int32_t Strings::LastIndexOf(String* self, String* value, int32_t startIndex) {
    return LastIndexOf(self, value, startIndex, CountToStart(startIndex));
}

int32_t Strings::LastIndexOf(String* self, String* value, int32_t startIndex, int32_t count) {
    NotNullValue(value);
    // For an empty string both -1 and 0 are accepted as starts, and count is not looked at. Past
    // this line, startIndex == length implies a string of at least one character.
    if (NotNull(self)->length == 0 && (startIndex == -1 || startIndex == 0)) return value->length == 0 ? 0 : -1;
    if (startIndex < 0 || startIndex > self->length)
        RaiseArgumentOutOfRange("startIndex", "Index was out of range. Must be non-negative and less than the size of the collection.");
    // The end of the string is a valid place to start from.
    if (startIndex == self->length) {
        // Steps back to the last character and shortens count with it, so the range keeps its
        // beginning. In "abc", start 3 and count 4 become 2 and 3, and first is 0 both ways.
        // Without the second step the check below would refuse this call.
        --startIndex;
        if (count > 0) --count;
    }
    if (count < 0 || startIndex - count + 1 < 0)
        RaiseArgumentOutOfRange("count", "Count must be positive and count must refer to a location within the string/array/collection.");
    // An empty value is found where the search starts.
    if (value->length == 0) return startIndex;
    // The whole value has to lie within first to startIndex; a match that starts there but runs
    // past startIndex is not found.
    int32_t first = startIndex - count + 1;
    return Found(self->View().substr(first, count).rfind(value->View()), first);
}

int32_t Strings::IndexOfAny(String* self, std::u16string_view anyOf, int32_t startIndex, int32_t count) {
    NotNull(self);
    // Here a negative count means "to the end". If startIndex is bad, count stays negative and
    // CheckForward raises for startIndex.
    if (count < 0 && startIndex >= 0 && startIndex <= self->length) count = self->length - startIndex;
    CheckForward(self, startIndex, count);
    return Found(self->View().substr(startIndex, count).find_first_of(anyOf), startIndex);
}

int32_t Strings::IndexOfAny(String* self, Array<char16_t>* anyOf) { return IndexOfAny(self, anyOf, 0); }

int32_t Strings::IndexOfAny(String* self, Array<char16_t>* anyOf, int32_t startIndex) {
    NotNull(self);
    return IndexOfAny(self, anyOf, startIndex, self->length - startIndex);
}

int32_t Strings::IndexOfAny(String* self, Array<char16_t>* anyOf, int32_t startIndex, int32_t count) {
    if (anyOf == nullptr) RaiseArgumentNull("anyOf");
    // A negative count from the array overloads has to be stopped here, because the view overload
    // would take it as "to the end".
    if (count < 0) RaiseArgumentOutOfRange("count", "Count must be positive and count must refer to a location within the string/array/collection.");
    return IndexOfAny(self, detail::CharsOf(anyOf), startIndex, count);
}

bool Strings::Contains(String* self, String* value) {
    // An empty value is contained in every string, and likewise begins and ends it in the two
    // methods below. The comparison is by code unit, so case matters.
    return NotNull(self)->View().find(NotNullValue(value)->View()) != std::u16string_view::npos;
}

bool Strings::StartsWith(String* self, String* value) {
    return NotNull(self)->View().starts_with(NotNullValue(value)->View());
}

bool Strings::EndsWith(String* self, String* value) {
    return NotNull(self)->View().ends_with(NotNullValue(value)->View());
}

} // namespace brevix
