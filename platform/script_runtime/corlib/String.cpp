// System.String: the class and its description, construction, comparison and building.
// Searching and editing live in Text/StringSearch.cpp and Text/StringEdit.cpp, formatting
// in Text/StringFormat.cpp.
#include <cstring>

#include <unicode/ucol.h>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Core.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/script_runtime/corlib/Text/TextCommon.h"

namespace brevix {

// ---- Construction -------------------------------------------------------------------

String* Strings::New(char16_t c, int32_t count) {
    // Tested before the zero case and the allocation, so a negative count never reaches
    // NewStringUninitialized.
    if (count < 0) RaiseArgumentOutOfRange("count", "Count cannot be less than zero.");
    // Zero characters give the shared empty string and allocate nothing.
    if (count == 0) return EmptyString();
    String* s = NewStringUninitialized(count);
    // The new string's characters have no defined content until this fill, which must cover all of
    // them: 'a' with a count of 3 gives "aaa".
    std::fill_n(s->chars, count, c);
    return s;
}

// A null array counts as empty here, whereas the overload with a range raises for it.
String* Strings::New(Array<char16_t>* value) { return value ? NewString(detail::CharsOf(value)) : EmptyString(); }

String* Strings::New(Array<char16_t>* value, int32_t startIndex, int32_t length) {
    if (value == nullptr) RaiseArgumentNull("value");
    detail::CheckRange(value->Count(), startIndex, length, "startIndex", "length");
    // The range has been checked, so substr can neither throw nor shorten the piece. It works on a
    // view, so the characters are copied once, by NewString.
    return length == 0 ? EmptyString() : NewString(detail::CharsOf(value).substr(startIndex, length));
}

Array<char16_t>* Strings::ToCharArray(String* self) {
    // Comes first because the next line reads self->length, which is before the longer overload
    // makes its own check.
    NotNull(self);
    return ToCharArray(self, 0, self->length);
}

Array<char16_t>* Strings::ToCharArray(String* self, int32_t startIndex, int32_t length) {
    detail::CheckRange(NotNull(self)->length, startIndex, length, "startIndex", "length");
    auto* chars = NewArray<char16_t>(length);
    // Lengths count UTF-16 units while memcpy counts bytes, hence the factor. The array is a copy,
    // so writing to it leaves the string unchanged.
    std::memcpy(chars->data(), self->chars + startIndex, static_cast<size_t>(length) * sizeof(char16_t));
    return chars;
}

// ---- Comparison ---------------------------------------------------------------------

bool Strings::Equals(String* a, String* b) {
    // Also settles the case of two nulls, so the next line need only find a single null to answer
    // false.
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    // Compares the UTF-16 units exactly, without culture or case folding. Compare can return 0 for
    // strings that are unequal here.
    return a->View() == b->View();
}

// An FNV-1a hash that mixes in a whole UTF-16 unit at each step rather than a byte. It must stay
// in step with Equals: equal strings have the same units and so the same hash. The arithmetic is
// unsigned because it is meant to wrap, which would be undefined for a signed type.
int32_t Strings::GetHashCode(String* self) {
    uint32_t h = 2166136261u;
    for (char16_t c : self->View()) h = (h ^ c) * 16777619u;
    return static_cast<int32_t>(h);
}

// Orders by UTF-16 unit value, with null before any string, even the empty one. Callers may rely
// on the sign alone, since the size varies: "a" against "c" gives 97 - 99 = -2.
int32_t Strings::CompareOrdinal(String* a, String* b) {
    if (a == b) return 0;
    if (a == nullptr) return -1;
    if (b == nullptr) return 1;
    int32_t n = std::min(a->length, b->length);
    for (int32_t i = 0; i < n; ++i)
        if (a->chars[i] != b->chars[i]) return static_cast<int32_t>(a->chars[i]) - static_cast<int32_t>(b->chars[i]);
    // Reached when one string is a prefix of the other, and then the shorter comes first: "ab"
    // against "abcd" gives -2. Both lengths are non-negative, so the difference cannot overflow.
    return a->length - b->length;
}

namespace {
// Collators are not to be shared between threads: each thread opens its own, for the
// root locale (the invariant culture's order), once per strength.
struct Collators {
    // Both start null and are opened on first use, so a thread that compares in one mode only pays
    // for one collator.
    UCollator* exact = nullptr;
    UCollator* ignoreCase = nullptr;
    // Runs at thread exit, as the object is thread-local, and closes whichever collators were
    // opened.
    ~Collators() {
        if (exact) ucol_close(exact);
        if (ignoreCase) ucol_close(ignoreCase);
    }
};

UCollator* CollatorFor(bool ignoreCase) {
    thread_local Collators collators;
    // A reference to the pointer, so that the assignment further down fills the thread's own slot
    // and later calls find it.
    UCollator*& slot = ignoreCase ? collators.ignoreCase : collators.exact;
    if (slot == nullptr) {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open("", &status);
        // The slot stays null on failure, so the next comparison tries to open the collator again;
        // meanwhile Compare falls back to ordinal order.
        if (U_FAILURE(status)) return nullptr;
        // Secondary strength tells accents apart but not case.
        ucol_setStrength(c, ignoreCase ? UCOL_SECONDARY : UCOL_TERTIARY);
        // Stored last, so a collator found in the slot already has its strength set.
        slot = c;
    }
    return slot;
}
} // namespace

// Linguistic order rather than unit order: "a" comes before "B" here, while CompareOrdinal puts it
// after (97 against 66). With ignoreCase, "ABC" and "abc" give 0. Nulls are settled before the
// collator is involved, with null first.
int32_t Strings::Compare(String* a, String* b, bool ignoreCase) {
    if (a == b) return 0;
    if (a == nullptr) return -1;
    if (b == nullptr) return 1;
    UCollator* collator = CollatorFor(ignoreCase);
    if (collator == nullptr) {
        int32_t r = CompareOrdinal(a, b);
        // Reduces the ordinal difference to its sign, so that callers see -1, 0 or 1 whichever way
        // the comparison was made.
        return (r > 0) - (r < 0);
    }
    // Lengths are passed explicitly, so a zero character inside a string does not end the
    // comparison.
    UCollationResult r = ucol_strcoll(collator, a->chars, a->length, b->chars, b->length);
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

int32_t Strings::Compare(String* a, String* b) { return Compare(a, b, false); }

// Only self goes through NotNull. A null `other` is a valid operand that sorts first, which makes
// the result 1.
int32_t Strings::CompareTo(String* self, String* other) { return Compare(NotNull(self), other); }

// ---- Building -----------------------------------------------------------------------

namespace {
// Adds in 64 bits and checks the sum before narrowing. Two strings of 1,500,000,000 characters
// make 3,000,000,000, which would wrap to a negative int32_t; here it raises instead.
int32_t TotalLength(std::initializer_list<int64_t> lengths) {
    int64_t total = 0;
    for (int64_t n : lengths) total += n;
    if (total > std::numeric_limits<int32_t>::max()) Raise(OutOfMemoryException::StaticClass(), "Out of memory");
    return static_cast<int32_t>(total);
}

// Together with CopyInto this makes a null string behave as an empty one: it adds nothing to the
// length and copies nothing. The two must agree, because results are allocated at exactly the
// measured size.
int32_t LengthOf(String* s) { return s ? s->length : 0; }

// Returns the position just after what it wrote, so that calls can be chained.
char16_t* CopyInto(char16_t* to, String* s) {
    if (s == nullptr) return to;
    std::memcpy(to, s->chars, static_cast<size_t>(s->length) * sizeof(char16_t));
    return to + s->length;
}

// Joins `count` strings of a script array from `start`, with an optional separator.
String* JoinStrings(String* separator, Array<String*>* values, int32_t start, int32_t count) {
    // Needed for more than speed: with a count of 0 the separator term below would be multiplied
    // by -1.
    if (count == 0) return EmptyString();
    // Widened before multiplying, since a long separator and many values could exceed 32 bits.
    // Separators stand between values, hence one fewer than the count.
    int64_t total = static_cast<int64_t>(LengthOf(separator)) * (count - 1);
    // First of two passes: this one measures and the next copies, and both must see the same
    // elements. With ", " between "a", "bc" and null, the total is 2 * 2 + 1 + 2 + 0 = 7, for "a,
    // bc, ".
    for (int32_t i = 0; i < count; ++i) total += LengthOf((*values)[start + i]);
    // The sum is already made; TotalLength is called for its limit check and narrowing.
    String* result = NewStringUninitialized(TotalLength({total}));
    char16_t* to = result->chars;
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) to = CopyInto(to, separator);
        to = CopyInto(to, (*values)[start + i]);
    }
    return result;
}

// The texts of objects, held in a script array while the result is built.
Array<String*>* TextsOf(Array<Object*>* values) {
    // Each object is turned into text once, so the text that JoinStrings measures is the very one
    // it copies.
    auto* texts = NewArray<String*>(values->Count());
    for (int32_t i = 0; i < values->Count(); ++i) (*texts)[i] = detail::ObjectText((*values)[i]);
    return texts;
}
} // namespace

// The missing operands are passed as null, which adds nothing, so the two- and three-string forms
// share the four-string code.
String* Strings::Concat(String* a, String* b) { return Concat(a, b, nullptr, nullptr); }
String* Strings::Concat(String* a, String* b, String* c) { return Concat(a, b, c, nullptr); }

String* Strings::Concat(String* a, String* b, String* c, String* d) {
    int32_t total = TotalLength({LengthOf(a), LengthOf(b), LengthOf(c), LengthOf(d)});
    // Covers operands that are all null or empty. Otherwise a new string is built, even if only
    // one operand has characters.
    if (total == 0) return EmptyString();
    String* result = NewStringUninitialized(total);
    // Reads from the inside out: the innermost call writes a at the start and returns where b
    // goes, and so on to d.
    CopyInto(CopyInto(CopyInto(CopyInto(result->chars, a), b), c), d);
    return result;
}

// Never null, and a string argument comes back as the same object, not a copy.
String* Strings::Concat(Object* a) { return detail::ObjectText(a); }

String* Strings::Concat(Object* a, Object* b) {
    // The texts are taken in separate statements to fix their order, a before b. C++ leaves the
    // order of evaluation of function arguments open, and ObjectToString may be observable.
    String* x = detail::ObjectText(a);
    String* y = detail::ObjectText(b);
    return Concat(x, y);
}

String* Strings::Concat(Object* a, Object* b, Object* c) {
    String* x = detail::ObjectText(a);
    String* y = detail::ObjectText(b);
    String* z = detail::ObjectText(c);
    return Concat(x, y, z);
}

String* Strings::Concat(Array<String*>* values) {
    if (values == nullptr) RaiseArgumentNull("values");
    // A null separator has length 0, so joining with it is plain concatenation. Null elements are
    // skipped in the same way.
    return JoinStrings(nullptr, values, 0, values->Count());
}

String* Strings::Concat(Array<Object*>* values) {
    // Only a null array raises; null elements become empty text in TextsOf.
    if (values == nullptr) RaiseArgumentNull("args");
    return Concat(TextsOf(values));
}

String* Strings::Join(String* separator, Array<String*>* values) {
    if (values == nullptr) RaiseArgumentNull("value");
    return JoinStrings(separator, values, 0, values->Count());
}

String* Strings::Join(String* separator, Array<String*>* values, int32_t startIndex, int32_t count) {
    if (values == nullptr) RaiseArgumentNull("value");
    // Bounds start and count against the array before JoinStrings, which indexes from start
    // without checks of its own.
    detail::CheckRange(values->Count(), startIndex, count, "startIndex", "count");
    return JoinStrings(separator, values, startIndex, count);
}

String* Strings::Join(String* separator, Array<Object*>* values) {
    // Checked before TextsOf, which reads the array's Count() straight away.
    if (values == nullptr) RaiseArgumentNull("values");
    return Join(separator, TextsOf(values));
}

namespace detail {
String* ObjectText(Object* value) {
    if (value == nullptr) return EmptyString();
    // A string is its own text and is returned as it is, without going through ObjectToString.
    if (value->klass == String::StaticClass()) return static_cast<String*>(value);
    String* text = ObjectToString(value);
    // A ToString that yields null is turned into empty text, so callers can use the result without
    // a null test.
    return text ? text : EmptyString();
}

// Shared check for a start and count within a length. An empty range at the very end is allowed:
// length 5, start 5, count 0 passes.
void CheckRange(int64_t length, int32_t start, int32_t count, const char* startName, const char* countName) {
    if (start < 0) RaiseArgumentOutOfRange(startName, "Index was out of range. Must be non-negative and less than the size of the collection.");
    if (count < 0) RaiseArgumentOutOfRange(countName, "Count cannot be less than zero.");
    // With both values known to be non-negative, the 64-bit subtraction cannot overflow, as start
    // + count in 32 bits could. For length 5, start 3 and count 4, 3 > 1 raises and blames the
    // count; for start 6 and count 0, the start itself is past the end and is blamed.
    if (start > length - count)
        RaiseArgumentOutOfRange(start > length ? startName : countName,
                                "Index and count must refer to a location within the buffer.");
}
} // namespace detail

// ---- The class ----------------------------------------------------------------------

namespace {
String* s_empty; // String.Empty, set by the class's static constructor

// Adapters for members whose registered shape differs from the functions in Strings, such as those
// taking an Object. Each instance member is a static function with the string as its first
// parameter.
struct StringMembers {
    static int32_t get_Length(String* self) { return self->length; }
    static char16_t get_Chars(String* self, int32_t index) {
        // The index must be below length itself; the position just past the last character is
        // refused.
        if (index < 0 || index >= self->length) RaiseIndexOutOfRange();
        return self->chars[index];
    }
    static String* ToString(String* self) { return self; }
    static bool Equals(String* self, Object* other) {
        // Null is tested before klass is read. An object of any other class is simply unequal and
        // raises nothing, unlike in CompareToObject.
        if (other == nullptr || other->klass != String::StaticClass()) return false;
        return self->View() == static_cast<String*>(other)->View();
    }
    static bool EqualsString(String* self, String* other) { return Strings::Equals(self, other); }
    static int32_t GetHashCode(String* self) { return Strings::GetHashCode(self); }
    static int32_t CompareToObject(String* self, Object* other) {
        // Null passes this test on purpose: it stays null through the cast and sorts before self,
        // giving 1.
        if (other != nullptr && other->klass != String::StaticClass()) RaiseArgument("Object must be of type String.");
        return Strings::CompareTo(self, static_cast<String*>(other));
    }
    static bool op_Inequality(String* a, String* b) { return !Strings::Equals(a, b); }
    static String* Trim(String* self) { return Strings::Trim(self); }
    // A function pointer carries no default arguments, so the form without a padding character
    // needs a function of its own to register.
    static String* PadLeft(String* self, int32_t width) { return Strings::PadLeft(self, width); }
    static String* PadRight(String* self, int32_t width) { return Strings::PadRight(self, width); }
    // Fills the storage behind the static field Empty, which is null until this has run.
    static void cctor() { s_empty = EmptyString(); }
};
} // namespace

BREVIX_DEFINE_CLASS(String, Object, kCorlibImageName, "System", "String", kTypePublic | kTypeSealed | kTypeSerializable) {
    using detail::Pick;
    using S = Strings;
    using M = StringMembers;
    using Chars = Array<char16_t>*;
    using Texts = Array<String*>*;
    using Objects = Array<Object*>*;
    // A string holds a length and characters, and no pointers to other script objects.
    d.klass()->hasReferences = false;
    detail::AddField(d.klass(), "m_stringLength", TypeOf<int32_t>(), offsetof(String, length), kFieldPrivate);
    // Described as a single char16_t at the offset where the characters begin, so the field covers
    // the first one and not the whole text.
    detail::AddField(d.klass(), "m_firstChar", TypeOf<char16_t>(), offsetof(String, chars), kFieldPrivate);
    // Registers the address of s_empty, so its value may be set later by the static constructor
    // added next.
    d.AddStaticField("Empty", &s_empty, kFieldPublic | kFieldInitOnly);
    d.AddStaticCtor<&M::cctor>();
    // Strings are made by their constructors, so these are static and return the string.
    d.AddCtor<Pick<String*(char16_t, int32_t)>(&S::New)>(kMethodPublic, {"c", "count"});
    // Pick selects an overload by its signature; the bare name New would be ambiguous.
    d.AddCtor<Pick<String*(Chars)>(&S::New)>(kMethodPublic, {"value"});
    d.AddCtor<Pick<String*(Chars, int32_t, int32_t)>(&S::New)>(kMethodPublic, {"value", "startIndex", "length"});

    d.AddInstanceMethod<&M::get_Length>("get_Length");
    // For instance methods the names in braces leave out self: get_Chars takes a string and an
    // index but lists one name.
    d.AddInstanceMethod<&M::get_Chars>("get_Chars", kMethodPublic, {"index"});
    d.AddInstanceMethod<&M::ToString>("ToString", kMethodPublic | kMethodVirtual);
    d.AddInstanceMethod<&M::Equals>("Equals", kMethodPublic | kMethodVirtual, {"obj"});
    // Registered beside the Object form under the same name. This one has a typed parameter and is
    // not virtual.
    d.AddInstanceMethod<&M::EqualsString>("Equals", kMethodPublic, {"value"});
    d.AddInstanceMethod<&M::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    d.AddInstanceMethod<&S::CompareTo>("CompareTo", kMethodPublic, {"strB"});
    d.AddInstanceMethod<&M::CompareToObject>("CompareTo", kMethodPublic, {"value"});
    d.AddInstanceMethod<Pick<Chars(String*)>(&S::ToCharArray)>("ToCharArray");
    d.AddInstanceMethod<Pick<Chars(String*, int32_t, int32_t)>(&S::ToCharArray)>("ToCharArray", kMethodPublic,
                                                                                 {"startIndex", "length"});

    d.AddMethod<&S::IsNullOrEmpty>("IsNullOrEmpty", kMethodPublic, {"value"});
    d.AddMethod<Pick<bool(String*, String*)>(&S::Equals)>("Equals", kMethodPublic, {"a", "b"});
    // The same native function as Equals, so the operator and the method cannot disagree; both
    // accept null on either side.
    d.AddMethod<Pick<bool(String*, String*)>(&S::Equals)>("op_Equality", kMethodPublic | kMethodSpecialName, {"a", "b"});
    d.AddMethod<&M::op_Inequality>("op_Inequality", kMethodPublic | kMethodSpecialName, {"a", "b"});
    d.AddMethod<&S::CompareOrdinal>("CompareOrdinal", kMethodPublic, {"strA", "strB"});
    d.AddMethod<Pick<int32_t(String*, String*)>(&S::Compare)>("Compare", kMethodPublic, {"strA", "strB"});
    d.AddMethod<Pick<int32_t(String*, String*, bool)>(&S::Compare)>("Compare", kMethodPublic,
                                                                     {"strA", "strB", "ignoreCase"});

    d.AddMethod<Pick<String*(String*, String*)>(&S::Concat)>("Concat", kMethodPublic, {"str0", "str1"});
    d.AddMethod<Pick<String*(String*, String*, String*)>(&S::Concat)>("Concat", kMethodPublic, {"str0", "str1", "str2"});
    d.AddMethod<Pick<String*(String*, String*, String*, String*)>(&S::Concat)>("Concat", kMethodPublic,
                                                                                {"str0", "str1", "str2", "str3"});
    // The Object forms convert their arguments through ObjectText, while the String forms above
    // use theirs directly.
    d.AddMethod<Pick<String*(Object*)>(&S::Concat)>("Concat", kMethodPublic, {"arg0"});
    d.AddMethod<Pick<String*(Object*, Object*)>(&S::Concat)>("Concat", kMethodPublic, {"arg0", "arg1"});
    d.AddMethod<Pick<String*(Object*, Object*, Object*)>(&S::Concat)>("Concat", kMethodPublic, {"arg0", "arg1", "arg2"});
    d.AddMethod<Pick<String*(Texts)>(&S::Concat)>("Concat", kMethodPublic, {"values"});
    d.AddMethod<Pick<String*(Objects)>(&S::Concat)>("Concat", kMethodPublic, {"args"});
    d.AddMethod<Pick<String*(String*, Texts)>(&S::Join)>("Join", kMethodPublic, {"separator", "value"});
    d.AddMethod<Pick<String*(String*, Texts, int32_t, int32_t)>(&S::Join)>("Join", kMethodPublic,
                                                                            {"separator", "value", "startIndex", "count"});
    // Shares its name with the string-array form and differs in element type; its elements are
    // turned into text before joining.
    d.AddMethod<Pick<String*(String*, Objects)>(&S::Join)>("Join", kMethodPublic, {"separator", "values"});
    d.AddMethod<Pick<String*(String*, Object*)>(&S::Format)>("Format", kMethodPublic, {"format", "arg0"});
    d.AddMethod<Pick<String*(String*, Object*, Object*)>(&S::Format)>("Format", kMethodPublic, {"format", "arg0", "arg1"});
    d.AddMethod<Pick<String*(String*, Object*, Object*, Object*)>(&S::Format)>("Format", kMethodPublic,
                                                                                {"format", "arg0", "arg1", "arg2"});
    d.AddMethod<Pick<String*(String*, Objects)>(&S::Format)>("Format", kMethodPublic, {"format", "args"});

    d.AddInstanceMethod<Pick<int32_t(String*, char16_t)>(&S::IndexOf)>("IndexOf", kMethodPublic, {"value"});
    d.AddInstanceMethod<Pick<int32_t(String*, char16_t, int32_t)>(&S::IndexOf)>("IndexOf", kMethodPublic,
                                                                                {"value", "startIndex"});
    d.AddInstanceMethod<Pick<int32_t(String*, char16_t, int32_t, int32_t)>(&S::IndexOf)>(
        "IndexOf", kMethodPublic, {"value", "startIndex", "count"});
    d.AddInstanceMethod<Pick<int32_t(String*, String*)>(&S::IndexOf)>("IndexOf", kMethodPublic, {"value"});
    d.AddInstanceMethod<Pick<int32_t(String*, String*, int32_t)>(&S::IndexOf)>("IndexOf", kMethodPublic,
                                                                               {"value", "startIndex"});
    d.AddInstanceMethod<Pick<int32_t(String*, String*, int32_t, int32_t)>(&S::IndexOf)>(
        "IndexOf", kMethodPublic, {"value", "startIndex", "count"});
    d.AddInstanceMethod<Pick<int32_t(String*, char16_t)>(&S::LastIndexOf)>("LastIndexOf", kMethodPublic, {"value"});
    d.AddInstanceMethod<Pick<int32_t(String*, char16_t, int32_t)>(&S::LastIndexOf)>("LastIndexOf", kMethodPublic,
                                                                                    {"value", "startIndex"});
    d.AddInstanceMethod<Pick<int32_t(String*, char16_t, int32_t, int32_t)>(&S::LastIndexOf)>(
        "LastIndexOf", kMethodPublic, {"value", "startIndex", "count"});
    d.AddInstanceMethod<Pick<int32_t(String*, String*)>(&S::LastIndexOf)>("LastIndexOf", kMethodPublic, {"value"});
    d.AddInstanceMethod<Pick<int32_t(String*, String*, int32_t)>(&S::LastIndexOf)>("LastIndexOf", kMethodPublic,
                                                                                   {"value", "startIndex"});
    d.AddInstanceMethod<Pick<int32_t(String*, String*, int32_t, int32_t)>(&S::LastIndexOf)>(
        "LastIndexOf", kMethodPublic, {"value", "startIndex", "count"});
    d.AddInstanceMethod<Pick<int32_t(String*, Chars)>(&S::IndexOfAny)>("IndexOfAny", kMethodPublic, {"anyOf"});
    d.AddInstanceMethod<Pick<int32_t(String*, Chars, int32_t)>(&S::IndexOfAny)>("IndexOfAny", kMethodPublic,
                                                                                {"anyOf", "startIndex"});
    d.AddInstanceMethod<Pick<int32_t(String*, Chars, int32_t, int32_t)>(&S::IndexOfAny)>(
        "IndexOfAny", kMethodPublic, {"anyOf", "startIndex", "count"});
    d.AddInstanceMethod<&S::Contains>("Contains", kMethodPublic, {"value"});
    d.AddInstanceMethod<&S::StartsWith>("StartsWith", kMethodPublic, {"value"});
    d.AddInstanceMethod<&S::EndsWith>("EndsWith", kMethodPublic, {"value"});

    d.AddInstanceMethod<Pick<String*(String*, int32_t)>(&S::Substring)>("Substring", kMethodPublic, {"startIndex"});
    d.AddInstanceMethod<Pick<String*(String*, int32_t, int32_t)>(&S::Substring)>("Substring", kMethodPublic,
                                                                                 {"startIndex", "length"});
    d.AddInstanceMethod<&S::Insert>("Insert", kMethodPublic, {"startIndex", "value"});
    d.AddInstanceMethod<Pick<String*(String*, int32_t)>(&S::Remove)>("Remove", kMethodPublic, {"startIndex"});
    d.AddInstanceMethod<Pick<String*(String*, int32_t, int32_t)>(&S::Remove)>("Remove", kMethodPublic,
                                                                              {"startIndex", "count"});
    d.AddInstanceMethod<Pick<String*(String*, char16_t, char16_t)>(&S::Replace)>("Replace", kMethodPublic,
                                                                                 {"oldChar", "newChar"});
    d.AddInstanceMethod<Pick<String*(String*, String*, String*)>(&S::Replace)>("Replace", kMethodPublic,
                                                                               {"oldValue", "newValue"});
    // The one-name form goes through the adapter in StringMembers, the two-name form straight to
    // Strings.
    d.AddInstanceMethod<&M::PadLeft>("PadLeft", kMethodPublic, {"totalWidth"});
    d.AddInstanceMethod<&S::PadLeft>("PadLeft", kMethodPublic, {"totalWidth", "paddingChar"});
    d.AddInstanceMethod<&M::PadRight>("PadRight", kMethodPublic, {"totalWidth"});
    d.AddInstanceMethod<&S::PadRight>("PadRight", kMethodPublic, {"totalWidth", "paddingChar"});
    d.AddInstanceMethod<&M::Trim>("Trim");
    d.AddInstanceMethod<Pick<String*(String*, Chars)>(&S::Trim)>("Trim", kMethodPublic, {"trimChars"});
    d.AddInstanceMethod<Pick<String*(String*, Chars)>(&S::TrimStart)>("TrimStart", kMethodPublic, {"trimChars"});
    d.AddInstanceMethod<Pick<String*(String*, Chars)>(&S::TrimEnd)>("TrimEnd", kMethodPublic, {"trimChars"});
    d.AddInstanceMethod<&S::ToUpper>("ToUpper");
    d.AddInstanceMethod<&S::ToLower>("ToLower");
    d.AddInstanceMethod<&S::ToUpperInvariant>("ToUpperInvariant");
    d.AddInstanceMethod<&S::ToLowerInvariant>("ToLowerInvariant");
    d.AddInstanceMethod<Pick<Texts(String*, Chars)>(&S::Split)>("Split", kMethodPublic, {"separator"});
    d.AddInstanceMethod<Pick<Texts(String*, Chars, int32_t)>(&S::Split)>("Split", kMethodPublic, {"separator", "count"});
    // Has as many parameters as the overload above; the type of the last one, options instead of a
    // count, tells them apart.
    d.AddInstanceMethod<Pick<Texts(String*, Chars, StringSplitOptions)>(&S::Split)>("Split", kMethodPublic,
                                                                                    {"separator", "options"});
    d.AddInstanceMethod<Pick<Texts(String*, Chars, int32_t, StringSplitOptions)>(&S::Split)>(
        "Split", kMethodPublic, {"separator", "count", "options"});
    d.AddInstanceMethod<Pick<Texts(String*, Texts, StringSplitOptions)>(&S::Split)>("Split", kMethodPublic,
                                                                                    {"separator", "options"});
    d.AddInstanceMethod<Pick<Texts(String*, Texts, int32_t, StringSplitOptions)>(&S::Split)>(
        "Split", kMethodPublic, {"separator", "count", "options"});
}

} // namespace brevix

// Stands outside the namespace, so each name is written out in full.
BREVIX_DEFINE_ENUM(brevix::StringSplitOptions, brevix::kCorlibImageName, "System", "StringSplitOptions") {
    BREVIX_ENUM_VALUE(brevix::StringSplitOptions, None);
    BREVIX_ENUM_VALUE(brevix::StringSplitOptions, RemoveEmptyEntries);
}
