// The primitive value types of the core library.
#include <limits>

#include "platform/script_runtime/corlib/Core.h"

namespace brevix {
namespace {

Class* CreatePrimitive(const char* name, ElementKind kind, uint32_t size, DescribeFn describe) {
    Class* k = detail::CreateClassShell(kCorlibImageName, "System", name,
                                        kTypePublic | kTypeSealed | kTypeSerializable,
                                        ValueTypeBase::StaticClass(), size, detail::Shape::ValueType, describe);
    k->type.kind = kind;
    k->byrefType.kind = kind;
    k->hasReferences = false;
    return k;
}

void AddConstant(Class* k, const char* name, int64_t value) {
    Field* f = detail::AddField(k, name, &k->type, 0, kFieldPublic | kFieldStatic | kFieldLiteral);
    f->hasConstant = true;
    f->constantValue = value;
}

template <class T>
void DescribeNumber(Class* k) {
    detail::AddField(k, "m_value", TypeOf<T>(), static_cast<int32_t>(kObjectHeaderSize), kFieldPrivate);
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t>) {
        AddConstant(k, "MaxValue", static_cast<int64_t>(std::numeric_limits<T>::max()));
        AddConstant(k, "MinValue", static_cast<int64_t>(std::numeric_limits<T>::min()));
    }
}

void DescribeVoid(Class*) {}

} // namespace

#define BREVIX_DEFINE_PRIMITIVE(T, name, kind, size, describe)                                  \
    Class* ClassTraits<T>::Get() {                                                              \
        static Class* const k = CreatePrimitive(name, ElementKind::kind, size, describe);        \
        return k;                                                                               \
    }                                                                                           \
    static const detail::Registration BREVIX_CONCAT(s_primitive, __COUNTER__)(&ClassTraits<T>::Get);

BREVIX_DEFINE_PRIMITIVE(void, "Void", Void, 0, &DescribeVoid)
BREVIX_DEFINE_PRIMITIVE(bool, "Boolean", Boolean, 1, &DescribeNumber<bool>)
BREVIX_DEFINE_PRIMITIVE(char16_t, "Char", Char, 2, &DescribeNumber<char16_t>)
BREVIX_DEFINE_PRIMITIVE(int8_t, "SByte", I1, 1, &DescribeNumber<int8_t>)
BREVIX_DEFINE_PRIMITIVE(uint8_t, "Byte", U1, 1, &DescribeNumber<uint8_t>)
BREVIX_DEFINE_PRIMITIVE(int16_t, "Int16", I2, 2, &DescribeNumber<int16_t>)
BREVIX_DEFINE_PRIMITIVE(uint16_t, "UInt16", U2, 2, &DescribeNumber<uint16_t>)
BREVIX_DEFINE_PRIMITIVE(int32_t, "Int32", I4, 4, &DescribeNumber<int32_t>)
BREVIX_DEFINE_PRIMITIVE(uint32_t, "UInt32", U4, 4, &DescribeNumber<uint32_t>)
BREVIX_DEFINE_PRIMITIVE(int64_t, "Int64", I8, 8, &DescribeNumber<int64_t>)
BREVIX_DEFINE_PRIMITIVE(uint64_t, "UInt64", U8, 8, &DescribeNumber<uint64_t>)
BREVIX_DEFINE_PRIMITIVE(float, "Single", R4, 4, &DescribeNumber<float>)
BREVIX_DEFINE_PRIMITIVE(double, "Double", R8, 8, &DescribeNumber<double>)
BREVIX_DEFINE_PRIMITIVE(void*, "IntPtr", I, 8, &DescribeNumber<void*>)

} // namespace brevix
