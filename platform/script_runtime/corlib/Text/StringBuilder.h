#pragma once
// System.Text.StringBuilder: a growable UTF-16 buffer kept in a script char array, so the
// collector sees it like any other field.
//
//   auto* sb = brevix::StringBuilder::New();
//   sb->Append(u"lap ")->Append(3)->Append(u'/')->Append(5);
//   brevix::String* text = sb->ToString();
#include <string_view>

#include "platform/script_runtime/corlib/Text/StringApi.h"

namespace brevix {

struct StringBuilder : Object {
    Array<char16_t>* _chars; // the capacity is the array's length
    int32_t _length;

    static constexpr int32_t kDefaultCapacity = 16;

    static StringBuilder* New(int32_t capacity = kDefaultCapacity);
    static StringBuilder* New(String* value);

    // The script constructors.
    void ctor() { ctor_capacity(kDefaultCapacity); }
    void ctor_capacity(int32_t capacity);
    void ctor_value(String* value) { ctor_value_capacity(value, kDefaultCapacity); }
    void ctor_value_capacity(String* value, int32_t capacity);

    StringBuilder* Append(String* value);
    StringBuilder* Append(std::u16string_view value);
    StringBuilder* Append(const char16_t* value) { return Append(std::u16string_view(value)); }
    StringBuilder* Append(char16_t value) { return Append(std::u16string_view(&value, 1)); }
    StringBuilder* Append(char16_t value, int32_t repeatCount);
    StringBuilder* Append(int32_t value);
    StringBuilder* Append(float value);
    StringBuilder* Append(double value);
    StringBuilder* Append(bool value);
    StringBuilder* Append(Object* value);   // nothing for null, else its ToString()
    StringBuilder* AppendLine() { return Append(u'\n'); }
    StringBuilder* AppendLine(String* value) { return Append(value)->AppendLine(); }
    StringBuilder* AppendFormat(String* format, Object* arg0);
    StringBuilder* AppendFormat(String* format, Object* arg0, Object* arg1);
    StringBuilder* AppendFormat(String* format, Object* arg0, Object* arg1, Object* arg2);
    StringBuilder* AppendFormat(String* format, Array<Object*>* args);
    StringBuilder* Insert(int32_t index, String* value);
    StringBuilder* Insert(int32_t index, char16_t value);
    StringBuilder* Remove(int32_t startIndex, int32_t length);
    StringBuilder* Replace(String* oldValue, String* newValue);
    StringBuilder* Replace(char16_t oldChar, char16_t newChar);
    StringBuilder* Clear() { return set_Length(0), this; }

    int32_t get_Length() { return _length; }
    void set_Length(int32_t value);      // longer pads with '\0'
    int32_t get_Capacity() { return _chars ? _chars->Count() : 0; }
    void set_Capacity(int32_t value);
    char16_t get_Chars(int32_t index);
    void set_Chars(int32_t index, char16_t value);
    String* ToString();                  // override
    String* ToString(int32_t startIndex, int32_t length);

    std::u16string_view View() const {
        return _chars ? std::u16string_view(_chars->data(), _length) : std::u16string_view();
    }
    BREVIX_CLASS(StringBuilder)

private:
    char16_t* Grow(int32_t extra); // room for `extra` more units at the end; the length grows
    void Splice(int32_t index, int32_t removed, std::u16string_view inserted);
};

} // namespace brevix
