#pragma once
// System.String for C++ callers. The string layout is fixed (Object.h), so its members
// live here as static functions; instance members take the string first:
//
//   using brevix::Strings;
//   String* name = Strings::Trim(input);
//   if (Strings::StartsWith(name, prefix)) ...
//   String* line = Strings::Format(NewString(u"{0,-8}{1:F2}"), name, 3.5f);
//
// Comparison, search and case are ordinal or invariant: scripts run in the invariant
// culture. Null arguments, bad indexes and bad formats raise the script exceptions the
// class library documents (ArgumentNullException, ArgumentOutOfRangeException,
// FormatException); a null `self` raises NullReferenceException.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/script_runtime/Describe.h"

namespace brevix {

// System.StringSplitOptions.
enum class StringSplitOptions : int32_t { None = 0, RemoveEmptyEntries = 1 };

struct Strings {
    static constexpr int32_t kAll = std::numeric_limits<int32_t>::max();

    // ---- Construction ----------------------------------------------------------------
    static String* Empty() { return EmptyString(); }
    static String* New(char16_t c, int32_t count);
    static String* New(Array<char16_t>* value);
    static String* New(Array<char16_t>* value, int32_t startIndex, int32_t length);
    static Array<char16_t>* ToCharArray(String* self);
    static Array<char16_t>* ToCharArray(String* self, int32_t startIndex, int32_t length);
    static bool IsNullOrEmpty(String* value) { return value == nullptr || value->length == 0; }

    // ---- Comparison ------------------------------------------------------------------
    // Ordinal; null equals only null.
    static bool Equals(String* a, String* b);
    // What String.GetHashCode answers (the units' FNV-1a hash); the class is sealed, so the
    // collections hash their string keys here without dispatch.
    static int32_t GetHashCode(String* self);
    // Ordinal: the difference of the first differing units, else of the lengths; null first.
    static int32_t CompareOrdinal(String* a, String* b);
    // The invariant culture's collation order (-1, 0 or 1); null first.
    static int32_t Compare(String* a, String* b);
    static int32_t Compare(String* a, String* b, bool ignoreCase);
    static int32_t CompareTo(String* self, String* other);

    // ---- Building --------------------------------------------------------------------
    // Null parts count as empty.
    static String* Concat(String* a, String* b);
    static String* Concat(String* a, String* b, String* c);
    static String* Concat(String* a, String* b, String* c, String* d);
    static String* Concat(Object* a);
    static String* Concat(Object* a, Object* b);
    static String* Concat(Object* a, Object* b, Object* c);
    static String* Concat(Array<String*>* values);
    static String* Concat(Array<Object*>* values);
    static String* Join(String* separator, Array<String*>* values);
    static String* Join(String* separator, Array<String*>* values, int32_t startIndex, int32_t count);
    static String* Join(String* separator, Array<Object*>* values);

    // Composite formatting: "{index[,alignment][:format]}", with "{{" and "}}" for braces.
    // Boxed primitives take numeric formats; other objects with a format use their
    // ToString(String) when they have one; null arguments print nothing.
    static String* Format(String* format, Object* arg0);
    static String* Format(String* format, Object* arg0, Object* arg1);
    static String* Format(String* format, Object* arg0, Object* arg1, Object* arg2);
    static String* Format(String* format, Array<Object*>* args);
    // Boxes C++ values (numbers, bools, chars) and passes script references as they are.
    template <class... A>
        requires(sizeof...(A) > 0 && !(std::is_same_v<A, std::nullptr_t> || ...))
    static String* Format(String* format, const A&... args) {
        Array<Object*>* boxed = NewArray<Object*>(sizeof...(A));
        size_t i = 0;
        ((boxed->data()[i++] = BoxValue(args)), ...);
        return Format(format, boxed);
    }

    // ---- Searching (ordinal) -----------------------------------------------------------
    static int32_t IndexOf(String* self, char16_t value);
    static int32_t IndexOf(String* self, char16_t value, int32_t startIndex);
    static int32_t IndexOf(String* self, char16_t value, int32_t startIndex, int32_t count);
    static int32_t IndexOf(String* self, String* value);
    static int32_t IndexOf(String* self, String* value, int32_t startIndex);
    static int32_t IndexOf(String* self, String* value, int32_t startIndex, int32_t count);
    // Searches backwards from startIndex over count units.
    static int32_t LastIndexOf(String* self, char16_t value);
    static int32_t LastIndexOf(String* self, char16_t value, int32_t startIndex);
    static int32_t LastIndexOf(String* self, char16_t value, int32_t startIndex, int32_t count);
    static int32_t LastIndexOf(String* self, String* value);
    static int32_t LastIndexOf(String* self, String* value, int32_t startIndex);
    static int32_t LastIndexOf(String* self, String* value, int32_t startIndex, int32_t count);
    static int32_t IndexOfAny(String* self, std::u16string_view anyOf, int32_t startIndex = 0, int32_t count = -1);
    static int32_t IndexOfAny(String* self, Array<char16_t>* anyOf);
    static int32_t IndexOfAny(String* self, Array<char16_t>* anyOf, int32_t startIndex);
    static int32_t IndexOfAny(String* self, Array<char16_t>* anyOf, int32_t startIndex, int32_t count);
    static bool Contains(String* self, String* value);
    static bool StartsWith(String* self, String* value);
    static bool EndsWith(String* self, String* value);

    // ---- New strings from a string ----------------------------------------------------
    // The string itself comes back when nothing changes.
    static String* Substring(String* self, int32_t startIndex);
    static String* Substring(String* self, int32_t startIndex, int32_t length);
    static String* Insert(String* self, int32_t startIndex, String* value);
    static String* Remove(String* self, int32_t startIndex);
    static String* Remove(String* self, int32_t startIndex, int32_t count);
    static String* Replace(String* self, char16_t oldChar, char16_t newChar);
    static String* Replace(String* self, String* oldValue, String* newValue);
    static String* PadLeft(String* self, int32_t totalWidth, char16_t paddingChar = u' ');
    static String* PadRight(String* self, int32_t totalWidth, char16_t paddingChar = u' ');
    // Empty `trimChars` trims white space (Char::IsWhiteSpace).
    static String* Trim(String* self, std::u16string_view trimChars = {});
    static String* TrimStart(String* self, std::u16string_view trimChars = {});
    static String* TrimEnd(String* self, std::u16string_view trimChars = {});
    static String* Trim(String* self, Array<char16_t>* trimChars);
    static String* TrimStart(String* self, Array<char16_t>* trimChars);
    static String* TrimEnd(String* self, Array<char16_t>* trimChars);
    static String* ToUpper(String* self) { return ToUpperInvariant(self); }
    static String* ToLower(String* self) { return ToLowerInvariant(self); }
    static String* ToUpperInvariant(String* self);
    static String* ToLowerInvariant(String* self);

    // Empty `separators` splits at white space. `count` limits the pieces; the last one
    // holds the rest of the string.
    static Array<String*>* Split(String* self, std::u16string_view separators, int32_t count = kAll,
                                 StringSplitOptions options = StringSplitOptions::None);
    static Array<String*>* Split(String* self, Array<char16_t>* separator);
    static Array<String*>* Split(String* self, Array<char16_t>* separator, int32_t count);
    static Array<String*>* Split(String* self, Array<char16_t>* separator, StringSplitOptions options);
    static Array<String*>* Split(String* self, Array<char16_t>* separator, int32_t count, StringSplitOptions options);
    // Separators are tried in order at each position; empty ones are left out.
    static Array<String*>* Split(String* self, Array<String*>* separator, StringSplitOptions options);
    static Array<String*>* Split(String* self, Array<String*>* separator, int32_t count, StringSplitOptions options);
};

} // namespace brevix

BREVIX_ENUM_DECL(brevix::StringSplitOptions)
