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

// Tries odd numbers upwards from min: 8 becomes 9, which 3 divides, then 11, which is returned.
// Anything up to 3, negatives included, gives 3.
int32_t HashPrime(int32_t min) {
    auto isPrime = [](int32_t n) {
        // Comparing d with n / d rather than d * d with n avoids overflow for large n. Even
        // divisors are skipped because only odd candidates come in.
        for (int32_t d = 3; d <= n / d; d += 2)
            if (n % d == 0) return false;
        return true;
    };
    if (min <= 3) return 3;
    // The bound keeps candidate += 2 within int32_t; when no prime is found below it, min itself
    // is returned.
    for (int32_t candidate = min | 1; candidate < INT32_MAX - 2; candidate += 2)
        if (isPrime(candidate)) return candidate;
    return min;
}

void CheckRange(int64_t length, int32_t index, int32_t count, const char* indexName, const char* countName) {
    if (index < 0) RaiseNeedNonNegative(indexName);
    if (count < 0) RaiseNeedNonNegative(countName);
    // Subtracting cannot overflow as index + count could. With length 5 and index 3, a count of 2
    // passes and 3 raises; index 5 with count 0 is a valid empty range.
    if (length - index < count) RaiseInvalidOffsetLength();
}

namespace {

// CompareTo(object) of the class or a parent: what IComparable.CompareTo dispatches to.
const Method* FindCompareTo(Class* klass) {
    // Starts at the object's own class, so the most derived CompareTo is found first. An overload
    // taking a more specific type does not match.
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

// Null sorts before everything, and the same object equals itself without any script code being
// called.
int32_t ObjectCompare(Object* a, Object* b) {
    if (a == b) return 0;
    if (a == nullptr) return -1;
    if (b == nullptr) return 1;
    // Strings are handled before the CompareTo search so that they order ordinally.
    if (a->klass == String::StaticClass() && b->klass == String::StaticClass())
        return Strings::CompareOrdinal(static_cast<String*>(a), static_cast<String*>(b));
    if (const Method* m = FindCompareTo(a->klass)) return CallVirtual<int32_t>(a, m, b);
    if (const Method* m = FindCompareTo(b->klass)) {
        int32_t reversed = CallVirtual<int32_t>(b, m, a);
        // The answer came from b's side, so its sign is flipped, by cases because negating
        // INT32_MIN would overflow.
        return reversed > 0 ? -1 : (reversed < 0 ? 1 : 0);
    }
    RaiseArgument("At least one object must implement IComparable.");
}

namespace detail {
// SortArrayRange calls this from its catch block; the comparer's exception becomes the inner one.
void RaiseComparerFailed(const ScriptException& cause) {
    Throw(NewException(InvalidOperationException::StaticClass(), "Failed to compare two elements in the array.",
                       cause.object()));
}
} // namespace detail

} // namespace brevix
