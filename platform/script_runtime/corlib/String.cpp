// System.String: the class and its core members.
#include <cstring>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Core.h"

namespace brevix {
namespace {
struct StringMembers {
    static int32_t get_Length(String* self) { return self->length; }
    static char16_t get_Chars(String* self, int32_t index) {
        if (index < 0 || index >= self->length) RaiseIndexOutOfRange();
        return self->chars[index];
    }
    static String* ToString(String* self) { return self; }
    static bool Equals(String* self, Object* other) {
        if (other == nullptr || other->klass != String::StaticClass()) return false;
        return self->View() == static_cast<String*>(other)->View();
    }
    static int32_t GetHashCode(String* self) {
        uint32_t h = 2166136261u;
        for (char16_t c : self->View()) h = (h ^ c) * 16777619u;
        return static_cast<int32_t>(h);
    }
};
} // namespace

BREVIX_DEFINE_CLASS(String, Object, kCorlibImageName, "System", "String", kTypePublic | kTypeSealed | kTypeSerializable) {
    d.klass()->hasReferences = false;
    detail::AddField(d.klass(), "m_stringLength", TypeOf<int32_t>(), offsetof(String, length), kFieldPrivate);
    detail::AddField(d.klass(), "m_firstChar", TypeOf<char16_t>(), offsetof(String, chars), kFieldPrivate);
    d.AddInstanceMethod<&StringMembers::get_Length>("get_Length");
    d.AddInstanceMethod<&StringMembers::get_Chars>("get_Chars", kMethodPublic, {"index"});
    d.AddInstanceMethod<&StringMembers::ToString>("ToString", kMethodPublic | kMethodVirtual);
    d.AddInstanceMethod<&StringMembers::Equals>("Equals", kMethodPublic | kMethodVirtual, {"obj"});
    d.AddInstanceMethod<&StringMembers::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
}

} // namespace brevix
