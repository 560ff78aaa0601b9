// The root classes of the core library and the primitives.
#include "platform/script_runtime/corlib/Core.h"

#include <cstring>
#include <string>

#include "platform/script_runtime/Exception.h"

namespace brevix {

namespace {
// Bodies of the script methods of System.Object. They are static functions that take the object as
// an explicit self, which AddInstanceMethod registers as instance methods.
struct ObjectMembers {
    static String* ToString(Object* self) { return NewStringUtf8(ClassTypeName(self->klass)); }
    static bool Equals(Object* self, Object* other) { return self == other; }
    static int32_t GetHashCode(Object* self) {
        // Objects never move, so the address is a stable hash.
        auto v = reinterpret_cast<uintptr_t>(self) >> 4;
        // Folds the upper 32 bits into the lower ones, which the cast alone would drop.
        return static_cast<int32_t>(v ^ (v >> 32));
    }
    // Does nothing, but gives overrides a virtual method to replace.
    static void Finalize(Object*) {}
    static Object* GetType(Object* self) { return TypeObjectOf(self->klass); }
    static Object* Clone(Object* self) { return MemberwiseClone(self); }
    static bool ReferenceEquals(Object* a, Object* b) { return a == b; }
    static void Ctor(Object*) {}
};

// Value types compare and hash their bytes unless they say otherwise.
struct ValueTypeMembers {
    static bool Equals(Object* self, Object* other) {
        // The same class on both sides means the same size, so the byte comparison below stays
        // inside both values. Reference fields match only when they point to the same object, and
        // floating-point 0.0 and -0.0 differ.
        if (other == nullptr || other->klass != self->klass) return false;
        return std::memcmp(Unbox(self), Unbox(other), self->klass->elementSize) == 0;
    }
    static int32_t GetHashCode(Object* self) {
        const auto* p = static_cast<const uint8_t*>(Unbox(self));
        // An FNV-1a hash of the same bytes that Equals compares, so equal values hash alike.
        // Unsigned arithmetic lets the product wrap.
        uint32_t h = 2166136261u;
        for (uint32_t i = 0; i < self->klass->elementSize; ++i) h = (h ^ p[i]) * 16777619u;
        return static_cast<int32_t>(h);
    }
};
} // namespace

// System.Object has no parent, so it is created here rather than through the macro.
Class* Object::StaticClass() {
    static Class* const k = detail::CreateClassShell(kCorlibImageName, "System", "Object",
                                                     kTypePublic | kTypeSerializable, nullptr, sizeof(Object),
                                                     detail::Shape::Class, &detail::DescribeThunk<Object>);
    return k;
}
static const detail::Registration s_objectRegistration(&Object::StaticClass);

void Object::BrevixDescribe(ClassBuilder<Object>& d) {
    d.AddInstanceMethod<&ObjectMembers::Ctor>(".ctor", kMethodPublic | kMethodSpecialName);
    d.AddInstanceMethod<&ObjectMembers::ToString>("ToString", kMethodPublic | kMethodVirtual);
    d.AddInstanceMethod<&ObjectMembers::Equals>("Equals", kMethodPublic | kMethodVirtual, {"obj"});
    d.AddInstanceMethod<&ObjectMembers::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    d.AddInstanceMethod<&ObjectMembers::Finalize>("Finalize", kMethodFamily | kMethodVirtual);
    d.AddInstanceMethod<&ObjectMembers::GetType>("GetType");
    d.AddInstanceMethod<&ObjectMembers::Clone>("MemberwiseClone", kMethodFamily);
    d.AddMethod<&ObjectMembers::ReferenceEquals>("ReferenceEquals", kMethodPublic, {"objA", "objB"});
}

BREVIX_DEFINE_CLASS(ValueTypeBase, Object, kCorlibImageName, "System", "ValueType", kTypePublic | kTypeAbstract | kTypeSerializable) {
    d.AddInstanceMethod<&ValueTypeMembers::Equals>("Equals", kMethodPublic | kMethodVirtual, {"obj"});
    d.AddInstanceMethod<&ValueTypeMembers::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
}

BREVIX_DEFINE_CLASS(EnumBase, ValueTypeBase, kCorlibImageName, "System", "Enum", kTypePublic | kTypeAbstract | kTypeSerializable) {}

// Gives the name of the first literal field with this value, so when two names share a value the
// earlier one in field order wins. A value without a name becomes its number, such as "5".
String* detail::EnumValueText(Class* enumClass, int64_t value) {
    for (const Field* field : ClassFields(enumClass))
        if ((field->attributes & kFieldLiteral) != 0 && field->hasConstant && field->constantValue == value)
            return NewStringUtf8(field->name);
    Class* base = EnumBaseClass(enumClass);
    // The value arrives as int64_t, so a large unsigned one looks negative; without the cast
    // 18446744073709551615 would print as -1.
    if (base == ClassOf<uint64_t>()) return NewStringUtf8(std::to_string(static_cast<uint64_t>(value)));
    return NewStringUtf8(std::to_string(value));
}

BREVIX_DEFINE_CLASS(ArrayBase, Object, kCorlibImageName, "System", "Array", kTypePublic | kTypeAbstract | kTypeSerializable) {}

String* ObjectToString(Object* object) {
    // Looked up once and kept. It names the root's virtual method, and CallVirtual picks the
    // override for the object's class.
    static const Method* base = ClassFindMethod(Object::StaticClass(), "ToString", 0);
    return CallVirtual<String*>(NotNull(object), base);
}

bool ObjectEquals(Object* object, Object* other) {
    static const Method* base = ClassFindMethod(Object::StaticClass(), "Equals", 1);
    return CallVirtual<bool>(NotNull(object), base, other);
}

int32_t ObjectGetHashCode(Object* object) {
    static const Method* base = ClassFindMethod(Object::StaticClass(), "GetHashCode", 0);
    return CallVirtual<int32_t>(NotNull(object), base);
}

bool DefaultEquals(Object* a, Object* b) {
    // Covers two nulls, and makes an object equal to itself without asking its Equals.
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return ObjectEquals(a, b);
}

// A shallow copy: references inside are copied as pointers, so both objects share what they point
// to. Arrays and strings go first, because their size varies by object and instanceSize alone does
// not describe it.
Object* MemberwiseClone(Object* object) {
    if (object == nullptr) return nullptr;
    Class* k = object->klass;
    size_t size;
    if (k->rank > 0) {
        auto* a = static_cast<ArrayBase*>(object);
        ArrayBase* copy = k->rank == 1 ? NewArray(k->elementClass, a->maxLength)
                                       : NewArray2D(k->elementClass, a->bounds[0].length, a->bounds[1].length);
        // Copies the elements only; the new array already has its own header and length. Ten
        // elements of 4 bytes make 40 bytes.
        std::memcpy(copy->Data(), a->Data(), a->maxLength * ArrayElementSize(a));
        return copy;
    }
    if (k == String::StaticClass()) return NewString(static_cast<String*>(object)->View());
    size = k->instanceSize;
    Object* copy = NewObject(k);
    // Starts after the header, so the copy keeps the one NewObject gave it.
    std::memcpy(reinterpret_cast<uint8_t*>(copy) + kObjectHeaderSize,
                reinterpret_cast<uint8_t*>(object) + kObjectHeaderSize, size - kObjectHeaderSize);
    return copy;
}

} // namespace brevix
