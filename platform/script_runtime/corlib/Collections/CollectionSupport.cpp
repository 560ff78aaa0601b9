// The collections' errors, string order and the default comparer of objects.
#include "platform/script_runtime/corlib/Collections/CollectionSupport.h"

namespace brevix {

void RaiseCollectionModified() {
    RaiseInvalidOperation("Collection was modified; enumeration operation may not execute.");
}

void RaiseIndexOutOfCollection(const char* paramName) {
    RaiseArgumentOutOfRange(paramName, "Index was out of range. Must be non-negative and less than the size of the collection.");
}

void RaiseNeedNonNegative(const char* paramName) { RaiseArgumentOutOfRange(paramName, "Non-negative number required."); }

void RaiseInvalidOffsetLength() {
    RaiseArgument("Offset and length were out of bounds for the array or count is greater than the number of "
                  "elements from index to the end of the source collection.");
}

void RaiseConcurrentChange() {
    RaiseInvalidOperation("Operations that change non-concurrent collections must have exclusive access. A concurrent "
                          "update was performed on this collection and corrupted its state. The collection's state is "
                          "no longer correct.");
}

int32_t HashPrime(int32_t min) {
    auto isPrime = [](int32_t n) {
        for (int32_t d = 3; d <= n / d; d += 2)
            if (n % d == 0) return false;
        return true;
    };
    if (min <= 3) return 3;
    for (int32_t candidate = min | 1; candidate < INT32_MAX - 2; candidate += 2)
        if (isPrime(candidate)) return candidate;
    return min;
}

void CheckRange(int64_t length, int32_t index, int32_t count, const char* indexName, const char* countName) {
    if (index < 0) RaiseNeedNonNegative(indexName);
    if (count < 0) RaiseNeedNonNegative(countName);
    if (length - index < count) RaiseInvalidOffsetLength();
}

bool OrdinalEquals(const String* a, const String* b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return a->View() == b->View();
}

int32_t OrdinalCompare(const String* a, const String* b) {
    if (a == b) return 0;
    if (a == nullptr) return -1;
    if (b == nullptr) return 1;
    int32_t n = std::min(a->length, b->length);
    for (int32_t i = 0; i < n; ++i)
        if (a->chars[i] != b->chars[i]) return static_cast<int32_t>(a->chars[i]) - static_cast<int32_t>(b->chars[i]);
    return a->length - b->length;
}

namespace {

template <class T>
int32_t CompareUnboxed(Object* a, Object* b) {
    return ElementCompare(*static_cast<T*>(Unbox(a)), *static_cast<T*>(Unbox(b)));
}

// Boxed primitives (and enums, by their underlying values) of one class compare by value.
bool ComparePrimitives(Object* a, Object* b, int32_t& result) {
    Class* k = a->klass;
    if (b->klass != k || !k->valueType) return false;
    Class* base = k->enumType ? k->enumBase : k;
    switch (ClassElementKind(base)) {
    case ElementKind::Boolean: result = CompareUnboxed<bool>(a, b); return true;
    case ElementKind::Char: result = CompareUnboxed<char16_t>(a, b); return true;
    case ElementKind::I1: result = CompareUnboxed<int8_t>(a, b); return true;
    case ElementKind::U1: result = CompareUnboxed<uint8_t>(a, b); return true;
    case ElementKind::I2: result = CompareUnboxed<int16_t>(a, b); return true;
    case ElementKind::U2: result = CompareUnboxed<uint16_t>(a, b); return true;
    case ElementKind::I4: result = CompareUnboxed<int32_t>(a, b); return true;
    case ElementKind::U4: result = CompareUnboxed<uint32_t>(a, b); return true;
    case ElementKind::I8: result = CompareUnboxed<int64_t>(a, b); return true;
    case ElementKind::U8: result = CompareUnboxed<uint64_t>(a, b); return true;
    case ElementKind::R4: result = CompareUnboxed<float>(a, b); return true;
    case ElementKind::R8: result = CompareUnboxed<double>(a, b); return true;
    default: return false;
    }
}

// CompareTo(object) of the class or a parent: what IComparable.CompareTo dispatches to.
const Method* FindCompareTo(Class* klass) {
    for (Class* c = klass; c; c = c->parent) {
        for (const Method* m : ClassMethods(c)) {
            if (m->name == "CompareTo" && !m->IsStatic() && m->ParameterCount() == 1 &&
                m->parameters[0].type->klass == Object::StaticClass() && !m->parameters[0].type->byref)
                return m;
        }
    }
    return nullptr;
}

} // namespace

int32_t ObjectCompare(Object* a, Object* b) {
    if (a == b) return 0;
    if (a == nullptr) return -1;
    if (b == nullptr) return 1;
    if (a->klass == String::StaticClass() && b->klass == String::StaticClass())
        return OrdinalCompare(static_cast<String*>(a), static_cast<String*>(b));
    int32_t result;
    if (ComparePrimitives(a, b, result)) return result;
    if (const Method* m = FindCompareTo(a->klass)) return CallVirtual<int32_t>(a, m, b);
    if (const Method* m = FindCompareTo(b->klass)) {
        int32_t reversed = CallVirtual<int32_t>(b, m, a);
        return reversed > 0 ? -1 : (reversed < 0 ? 1 : 0);
    }
    RaiseArgument("At least one object must implement IComparable.");
}

namespace detail {
void RaiseComparerFailed(const ScriptException& cause) {
    Throw(NewException(InvalidOperationException::StaticClass(), "Failed to compare two elements in the array.",
                       cause.object()));
}
} // namespace detail

} // namespace brevix
