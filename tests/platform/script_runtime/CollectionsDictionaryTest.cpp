// System.Collections.Generic.Dictionary`2 and System.Collections.Hashtable: keys by the
// default equality, errors, order, enumeration and what the collector sees.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "platform/script_runtime/corlib/Collections/Hashtable.h"
#include "tests/platform/script_runtime/CollectionsTestSupport.h"
#include "tests/platform/script_runtime/RuntimeTestSupport.h"
#include "tests/platform/script_runtime/TestClasses.h"

namespace rtest {
using namespace brevix;

// A key with value equality whose hash is only its x, so that keys share chains. A key
// may be told to change a dictionary from inside its Equals.
struct GridKey : Object {
    int32_t x;
    int32_t y;
    Object* meddle; // a Dictionary<Object*, int32_t> to add to once, while comparing

    bool Equals(Object* other) {
        // Cleared before the insertion, so that a comparison reached from inside set_Item finds
        // null and does not insert again. It makes the change happen once each time the field is
        // set.
        if (Object* target = meddle) {
            meddle = nullptr;
            static_cast<Dictionary<Object*, int32_t>*>(target)->set_Item(NewStringUtf8("intruder"), 0);
        }
        // The class is compared before the cast, since a Dictionary<Object*, ...> may hold strings
        // and boxed numbers beside these keys.
        if (other == nullptr || other->klass != klass) return false;
        auto* o = static_cast<GridKey*>(other);
        return o->x == x && o->y == y;
    }
    int32_t GetHashCode() { return x; }
    static GridKey* Make(int32_t x, int32_t y) {
        // The field meddle is not set here and must come from New as null, or the first comparison
        // would follow it.
        auto* k = New<GridKey>();
        k->x = x;
        k->y = y;
        return k;
    }
    BREVIX_CLASS(GridKey)
};

// The C++ methods are not virtual themselves. Describing them as virtual under the names of
// Object's methods is what lets a dictionary that knows its keys only as Object* reach them.
BREVIX_DEFINE_CLASS(GridKey, Object, kImage, "Tests.Collections", "GridKey", kTypePublic) {
    d.AddField("x", &GridKey::x);
    d.AddField("y", &GridKey::y);
    d.AddField("meddle", &GridKey::meddle);
    d.AddMethod<&GridKey::Equals>("Equals", kMethodPublic | kMethodVirtual, {"obj"});
    d.AddMethod<&GridKey::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
}

namespace {

// Copies the entries out in the order of enumeration, with the keys as text, so that content and
// order can be compared in one go.
template <class V>
std::vector<std::pair<std::string, V>> Pairs(Dictionary<String*, V>* d) {
    std::vector<std::pair<std::string, V>> out;
    for (KeyValuePair<String*, V> kv : *d) out.emplace_back(ToUtf8(kv.key), kv.value);
    return out;
}

} // namespace

TEST(Dictionary, AddsFindsReplacesAndRemoves) {
    auto* d = Dictionary<String*, int32_t>::Create();
    d->Add(S("kart"), 1);
    d->Add(S("track"), 2);
    EXPECT_EQ(d->get_Item(S("kart")), 1); // another string object with the same text
    d->set_Item(S("kart"), 10);
    d->set_Item(S("lap"), 3);
    EXPECT_EQ(d->get_Count(), 3);
    int32_t value = -1;
    EXPECT_TRUE(d->TryGetValue(S("lap"), value));
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(d->TryGetValue(S("Lap"), value)); // ordinal: case matters
    // A failed lookup also resets the out value; it does not keep the 3 from the call before.
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(d->ContainsKey(S("track")));
    EXPECT_TRUE(d->ContainsValue(10));
    EXPECT_FALSE(d->ContainsValue(1));
    EXPECT_TRUE(d->Remove(S("track")));
    EXPECT_FALSE(d->Remove(S("track")));
    // Replacing the value of "kart" left it in its first place, and the removed "track" is
    // skipped.
    EXPECT_EQ(Pairs(d), (std::vector<std::pair<std::string, int32_t>>{{"kart", 10}, {"lap", 3}}));
    d->Clear();
    EXPECT_EQ(d->get_Count(), 0);
    EXPECT_FALSE(d->ContainsKey(S("kart")));
    d->Add(S("kart"), 5); // usable after clearing
    EXPECT_EQ(d->get_Item(S("kart")), 5);

    // Each row holds a call that must raise, with the class and the exact text of the exception
    // expected from it.
    struct Case {
        const char* what;
        std::function<void()> call;
        Class* klass;
        std::string message;
    };
    Class* nullKey = ArgumentNullException::StaticClass();
    const Case cases[] = {
        {"duplicate", [&] { d->Add(S("kart"), 6); }, ArgumentException::StaticClass(),
         "An element with the same key already exists in the dictionary."},
        {"missing", [&] { d->get_Item(S("pit")); }, KeyNotFoundException::StaticClass(),
         "The given key was not present in the dictionary."},
        {"add null", [&] { d->Add(nullptr, 1); }, nullKey, "Argument cannot be null."},
        {"get null", [&] { d->get_Item(nullptr); }, nullKey, "Argument cannot be null."},
        {"set null", [&] { d->set_Item(nullptr, 1); }, nullKey, "Argument cannot be null."},
        {"try null", [&] { d->TryGetValue(nullptr, value); }, nullKey, "Argument cannot be null."},
        {"contains null", [&] { d->ContainsKey(nullptr); }, nullKey, "Argument cannot be null."},
        {"remove null", [&] { d->Remove(nullptr); }, nullKey, "Argument cannot be null."},
        {"negative capacity", [&] { Dictionary<String*, int32_t>::Create(-1); },
         ArgumentOutOfRangeException::StaticClass(), "Non-negative number required."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Raised r = RaisedBy(c.call);
        EXPECT_EQ(r.klass, c.klass);
        EXPECT_EQ(r.message, c.message);
    }
    // None of the refused calls may have left anything behind, so the one entry added after Clear
    // is still alone.
    EXPECT_EQ(d->get_Count(), 1);
}

TEST(Dictionary, EnumeratesInInsertionOrderUntilAKeyIsRemoved) {
    auto* d = Dictionary<String*, int32_t>::Create();
    std::vector<std::pair<std::string, int32_t>> expected;
    for (int32_t i = 0; i < 40; ++i) { // several resizes
        // Since 7 and 40 share no factor, the products run through all of k0 to k39 once, but out
        // of order: k0, k7, k14 and so on to k33. Order of insertion can thus not be mistaken for
        // order of keys.
        std::string key = "k" + std::to_string((i * 7) % 40);
        d->Add(NewStringUtf8(key), i);
        expected.emplace_back(key, i);
    }
    EXPECT_EQ(Pairs(d), expected);
    std::vector<std::string> keys;
    for (String* k : *d->get_Keys()) keys.push_back(ToUtf8(k));
    EXPECT_EQ(keys.front(), "k0");
    EXPECT_EQ(keys.back(), expected.back().first);
    // One longer than the 40 values, so copying from index 1 just fits, while from index 2 there
    // are only 39 places and the copy is refused.
    auto* values = NewArray<int32_t>(41);
    d->get_Values()->CopyTo(values, 1);
    EXPECT_EQ((*values)[1], 0);
    EXPECT_EQ((*values)[40], 39);
    EXPECT_EQ(RaisedBy([&] { d->get_Values()->CopyTo(values, 2); }).klass, ArgumentException::StaticClass());

    // A removed entry's slot is taken by the next key.
    d->Remove(S("k7"));
    d->Add(S("new"), 99);
    std::vector<std::pair<std::string, int32_t>> after = Pairs(d);
    // "k7" was the second key added, so its slot has index 1. That is where enumeration now meets
    // the new key, which is why insertion order holds only until a removal.
    EXPECT_EQ(after[1], (std::pair<std::string, int32_t>{"new", 99}));
    EXPECT_EQ(after.size(), 40u);

    // Script enumeration yields boxed KeyValuePair`2 values.
    Object* e = GetEnumerator(d);
    ASSERT_TRUE(EnumeratorMoveNext(e));
    Object* current = EnumeratorCurrent(e);
    EXPECT_EQ(current->klass, (KeyValuePair<String*, int32_t>::StaticClass()));
    Object* exception = nullptr;
    // A method of a value type works on the value inside the box, so Invoke is given the unboxed
    // address and not the object.
    Object* key = Invoke(ClassFindMethod(current->klass, "get_Key"), Unbox(current), nullptr, &exception);
    EXPECT_EQ(ToUtf8(static_cast<String*>(key)), "k0");
    // Replacing the value of a key that is already there counts as a change too, although no entry
    // is added or moved.
    d->set_Item(S("k0"), -1);
    EXPECT_EQ(RaisedBy([&] { EnumeratorMoveNext(e); }).klass, InvalidOperationException::StaticClass());
    // The enumerator belongs to the key collection, yet it must notice a change made to the
    // dictionary behind it.
    Object* keysEnumerator = GetEnumerator(d->get_Keys());
    d->Remove(S("k0"));
    EXPECT_EQ(RaisedBy([&] { EnumeratorMoveNext(keysEnumerator); }).klass, InvalidOperationException::StaticClass());
    // The C++ range loop makes the same check: the first pass removes an entry, and the next
    // advance raises.
    EXPECT_EQ(RaisedBy([&] {
        for (auto kv : *d) d->Remove(kv.key);
    }).klass, InvalidOperationException::StaticClass());
}

// Runs the same random operations on the dictionary and on a std::map and compares their answers.
// The seed is fixed, so a failure comes back at the same step in each run.
TEST(Dictionary, AgreesWithAnOrderedMapUnderChurn) {
    auto* d = Dictionary<int32_t, int32_t>::Create();
    std::map<int32_t, int32_t> reference;
    uint32_t seed = 99;
    for (int32_t step = 0; step < 20000; ++step) {
        seed = seed * 1664525u + 1013904223u;
        // The shifted seed is below 2^24 and so not negative as an int. The remainder lies in 0 to
        // 599 and the key in -300 to 299, few enough keys that replacing and removing often hit.
        int32_t key = static_cast<int32_t>(seed >> 8) % 600 - 300; // negative keys too
        // Picks the operation from two bits that the key does not use: half the cases write, a
        // quarter remove and a quarter look up.
        switch ((seed >> 4) % 4) {
        case 0:
        case 1:
            d->set_Item(key, step);
            reference[key] = step;
            break;
        case 2:
            EXPECT_EQ(d->Remove(key), reference.erase(key) == 1);
            break;
        default: {
            int32_t value;
            bool found = d->TryGetValue(key, value);
            auto it = reference.find(key);
            ASSERT_EQ(found, it != reference.end()) << key;
            if (found) {
                EXPECT_EQ(value, it->second);
            }
        }
        }
    }
    EXPECT_EQ(d->get_Count(), static_cast<int32_t>(reference.size()));
    std::map<int32_t, int32_t> seen;
    // emplace answers false for a key already seen, so an entry that hangs in the table twice is
    // caught here and not hidden by the map.
    for (auto kv : *d) EXPECT_TRUE(seen.emplace(kv.key, kv.value).second);
    EXPECT_EQ(seen, reference);
}

// A table grown far beyond what it holds empties only the buckets its entries hang from: after
// each clear nothing old is found, and new keys (sharing chains, some removed before the clear)
// are found, replaced and removed as in a fresh dictionary.
TEST(Dictionary, ClearsATableFarLargerThanItsEntries) {
    auto* d = Dictionary<int32_t, int32_t>::Create();
    // Grows the table to thousands of entries; the rounds below use at most 40 keys in it.
    for (int32_t key = 0; key < 5000; ++key) d->Add(key, key);
    d->Clear();
    EXPECT_EQ(d->get_Count(), 0);
    uint32_t seed = 7;
    // Each round starts from what the last Clear left, so a bucket it missed would show up as an
    // old key or a broken chain in a later round.
    for (int32_t round = 0; round < 50; ++round) {
        std::map<int32_t, int32_t> reference;
        for (int32_t step = 0; step < 200; ++step) {
            seed = seed * 1664525u + 1013904223u;
            // Multiples of the table's likely sizes land in shared buckets; negative keys too.
            const int32_t key = static_cast<int32_t>(seed >> 8) % 40 * 10007 - 100000;
            // A third of the steps remove. With 40 possible keys, from -100000 to 39 * 10007 -
            // 100000 = 290273, and 200 steps, the same key is usually added, replaced and removed
            // several times.
            if ((seed >> 4) % 3 == 0) {
                EXPECT_EQ(d->Remove(key), reference.erase(key) == 1);
            } else {
                d->set_Item(key, step);
                reference[key] = step;
            }
        }
        ASSERT_EQ(d->get_Count(), static_cast<int32_t>(reference.size()));
        for (auto [key, value] : reference) EXPECT_EQ(d->get_Item(key), value);
        d->Clear();
        ASSERT_EQ(d->get_Count(), 0);
        // Looks for the keys of this round, and the loop after it for samples of the first 5000,
        // since either could survive in a bucket that was not emptied.
        for (auto entry : reference) EXPECT_FALSE(d->ContainsKey(entry.first)) << entry.first;
        for (int32_t key = 0; key < 5000; key += 499) EXPECT_FALSE(d->ContainsKey(key)) << key;
    }
}

TEST(Dictionary, BucketModuloIsTheRemainder) {
    // The values sit around the edges where a remainder computed another way would go wrong: a
    // divisor of 1, a hash one below the divisor or equal to it, and the largest 32-bit numbers.
    // For instance, 4294967295 % 2147483647 must be 1.
    for (uint32_t divisor : {1u, 2u, 3u, 7u, 10007u, 2147483647u, 4294967295u})
        for (uint32_t hash : {0u, 1u, 2u, 10006u, 10007u, 123456789u, 2147483647u, 4294967295u})
            EXPECT_EQ(BucketModulo(divisor)(hash), hash % divisor) << hash << " % " << divisor;
}

TEST(Dictionary, KeysCompareByTheirOwnEqualsAndHash) {
    auto* d = Dictionary<Object*, int32_t>::Create();
    // These ten keys all hash to 1 and differ only in y, so a lookup has to walk the chain and ask
    // Equals.
    for (int32_t y = 0; y < 10; ++y) d->Add(GridKey::Make(1, y), y); // one chain
    d->Add(GridKey::Make(2, 0), 100);
    EXPECT_EQ(d->get_Item(GridKey::Make(1, 7)), 7);
    EXPECT_EQ(d->get_Item(GridKey::Make(2, 0)), 100);
    EXPECT_TRUE(d->Remove(GridKey::Make(1, 0))); // the head of the chain
    EXPECT_TRUE(d->Remove(GridKey::Make(1, 5))); // the middle
    EXPECT_FALSE(d->ContainsKey(GridKey::Make(1, 5)));
    EXPECT_EQ(d->get_Item(GridKey::Make(1, 9)), 9);
    // Eleven keys were added and two removed.
    EXPECT_EQ(d->get_Count(), 9);
    // Boxed values compare by value, strings by text, even among other objects.
    d->Add(BoxValue(int32_t{5}), 1);
    // The text "5" and the boxed number 5 are different keys and must not find each other.
    d->Add(S("5"), 2);
    EXPECT_EQ(d->get_Item(BoxValue(int32_t{5})), 1);
    EXPECT_EQ(d->get_Item(S("5")), 2);

    // A stored key that changes the dictionary from its Equals is caught, not followed.
    GridKey* meddler = GridKey::Make(1, 50);
    // Its hash of 1 puts it on the chain that the probes for (1, 99) walk, so its Equals is
    // called.
    d->Add(meddler, 50);
    for (auto change : std::initializer_list<std::function<void()>>{[&] { d->set_Item(GridKey::Make(1, 99), 0); },
                                                                    [&] { d->Remove(GridKey::Make(1, 99)); }}) {
        // Set again for each change, because Equals clears it on first use.
        meddler->meddle = d;
        EXPECT_EQ(RaisedBy(change).klass, InvalidOperationException::StaticClass());
    }
    EXPECT_FALSE(d->ContainsKey(GridKey::Make(1, 99)));
    // The insertion made from inside Equals stands, while the outer call that met it was given up:
    // (1, 99) is not there.
    EXPECT_EQ(d->get_Item(S("intruder")), 0);

    // Floating keys: NaN finds NaN, and -0 is 0.
    auto* f = Dictionary<double, int32_t>::Create();
    f->Add(std::nan(""), 1);
    f->Add(0.0, 2);
    // By the usual comparison NaN differs even from itself, so the default equality has to treat
    // it specially for the key to be found again.
    EXPECT_EQ(f->get_Item(std::nan("")), 1);
    // The two zeros compare equal but differ in their sign bit, so a hash taken from the raw bits
    // would look in the wrong place.
    EXPECT_EQ(f->get_Item(-0.0), 2);
}

TEST(Dictionary, DescribedToTheRuntime) {
    Class* definition = Dictionary<String*, Object*>::StaticClass()->genericClass;
    // Starts from the definition behind one instance and builds another from it with type
    // arguments chosen at run time.
    EXPECT_NE(MakeGenericType(definition, {String::StaticClass(), ClassOf<int32_t>()}), nullptr);
    Class* k = Dictionary<String*, int32_t>::StaticClass();
    EXPECT_EQ(ClassTypeName(k), "System.Collections.Generic.Dictionary`2<System.String,System.Int32>");
    EXPECT_TRUE(ClassIsSubclassOf(k, IEnumerable::StaticClass()));
    Class* pair = KeyValuePair<String*, int32_t>::StaticClass();
    EXPECT_TRUE(pair->valueType);
    EXPECT_EQ(ClassTypeName(pair), "System.Collections.Generic.KeyValuePair`2<System.String,System.Int32>");
    // The key is a reference of 8 bytes and the fields begin at 16, so the value follows at 24.
    EXPECT_EQ(ClassFieldByName(pair, "value")->offset, 16 + 8);
    // The entries are a script array of a value type that holds references, so the
    // collector scans it.
    EXPECT_EQ(ClassFieldByName(k, "_entries")->type->klass, ArrayClassOf(HashEntry<String*, int32_t>::StaticClass()));

    // TryGetValue through the metadata, with its out parameter.
    auto* d = Dictionary<String*, int32_t>::Create();
    d->Add(S("laps"), 3);
    String* key = S("laps");
    int32_t out = 0;
    // A reference argument is passed as the object itself, and an out argument as the address of
    // the variable to fill.
    void* args[] = {key, &out};
    Object* exception = nullptr;
    const Method* tryGet = ClassFindMethod(k, "TryGetValue", 2);
    EXPECT_TRUE(tryGet->parameters[1].type->byref);
    Object* found = Invoke(tryGet, d, args, &exception);
    EXPECT_TRUE(*static_cast<bool*>(Unbox(found)));
    EXPECT_EQ(out, 3);
    void* missing[] = {S("pits")};
    Invoke(ClassFindMethod(k, "get_Item", 1), d, missing, &exception);
    // Invoke hands an exception back through its last argument instead of letting it pass through
    // the C++ caller.
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(exception->klass, KeyNotFoundException::StaticClass());
}

namespace {
// Kept out of line so that the pointers to the new objects stay in a stack frame that is gone by
// the time of the collection. Inlined, they could linger in the test's own frame and keep the
// objects alive whatever the handle does.
[[gnu::noinline]] uint32_t FillTrackedDictionary() {
    auto* d = Dictionary<String*, Object*>::Create();
    for (int32_t i = 0; i < 300; ++i) d->Add(NewStringUtf8("key" + std::to_string(i)), Tracked::Make(20000 + i));
    auto* byObject = Dictionary<Object*, int32_t>::Create();
    for (int32_t i = 0; i < 300; ++i) byObject->Add(Tracked::Make(30000 + i), i);
    // From here on the second dictionary is reachable only as a value of the first, so its keys
    // survive only if the collector follows both.
    d->Add(NewStringUtf8("byObject"), byObject);
    return GCHandleNew(d);
}
// Makes the same shapes and sizes as the held dictionaries but returns nothing, so all of it is
// garbage. The ids run from firstId to firstId + 599.
[[gnu::noinline]] void DropTracked(int32_t firstId) {
    auto* d = Dictionary<String*, Object*>::Create();
    for (int32_t i = 0; i < 300; ++i) d->Add(NewStringUtf8("key" + std::to_string(i)), Tracked::Make(firstId + i));
    auto* byObject = Dictionary<Object*, int32_t>::Create();
    for (int32_t i = 0; i < 300; ++i) byObject->Add(Tracked::Make(firstId + 300 + i), i);
}
} // namespace

TEST(Dictionary, KeepsKeysAndValuesAliveAcrossCollections) {
    uint32_t handle = FillTrackedDictionary();
    // Between and after the collections, dictionaries like it that nothing holds: memory the
    // collector took back from the held one would be handed out to these and written over.
    for (int32_t garbage : {40000, 50000}) {
        CollectThoroughly();
        DropTracked(garbage);
    }
    // The held objects have ids 20000 to 20299 and 30000 to 30299, while the garbage starts at
    // 40000, so only a held object can fall in this range.
    for (int32_t id : Tracked::Finalized())
        EXPECT_FALSE(id >= 20000 && id < 40000) << "held by the dictionary, yet finalized: " << id;
    auto* d = static_cast<Dictionary<String*, Object*>*>(GCHandleTarget(handle));
    // Looks up with a newly made string, so the stored key's text must still be intact for its
    // hash and comparison to match.
    for (int32_t i = 0; i < 300; ++i)
        EXPECT_EQ(static_cast<Tracked*>(d->get_Item(NewStringUtf8("key" + std::to_string(i))))->id, 20000 + i);
    int32_t seen = 0;
    for (auto kv : *static_cast<Dictionary<Object*, int32_t>*>(d->get_Item(S("byObject")))) {
        // Each value is the number its key's id was made from, so a mixed-up or overwritten entry
        // shows as a wrong sum.
        EXPECT_EQ(static_cast<Tracked*>(kv.key)->id, 30000 + kv.value);
        ++seen;
    }
    // Without the count, an emptied dictionary would pass the loop above unnoticed.
    EXPECT_EQ(seen, 300);
    // The handle is the root that holds everything made here; once it is freed, later collections
    // can take the objects.
    GCHandleFree(handle);
}

TEST(Hashtable, ObjectKeysWithNullForMissing) {
    Hashtable* table = Hashtable::Create();
    table->Add(S("speed"), BoxValue(12.5));
    // Keys of different types live side by side in one table, here a string and a boxed number.
    table->set_Item(BoxValue(int32_t{3}), S("three"));
    EXPECT_EQ(*static_cast<double*>(Unbox(table->get_Item(S("speed")))), 12.5);
    EXPECT_EQ(ToUtf8(static_cast<String*>(table->get_Item(BoxValue(int32_t{3})))), "three");
    // A missing key answers null here, where the generic dictionary raises KeyNotFoundException.
    EXPECT_EQ(table->get_Item(S("missing")), nullptr);
    EXPECT_TRUE(table->Contains(S("speed")));
    EXPECT_TRUE(table->ContainsValue(S("three")));
    table->Remove(S("missing")); // no error
    EXPECT_EQ(table->get_Count(), 2);

    // The null value is not what is refused; the error comes from the key, which a different
    // string object with the same text already holds.
    Raised duplicate = RaisedBy([&] { table->Add(S("speed"), nullptr); });
    EXPECT_EQ(duplicate.klass, ArgumentException::StaticClass());
    EXPECT_EQ(duplicate.message, "Item has already been added. Key in dictionary: 'speed'  Key being added: 'speed'");
    for (auto call : std::initializer_list<std::function<void()>>{[&] { table->get_Item(nullptr); },
                                                                  [&] { table->set_Item(nullptr, nullptr); },
                                                                  [&] { table->Remove(nullptr); }}) {
        Raised r = RaisedBy(call);
        EXPECT_EQ(r.klass, ArgumentNullException::StaticClass());
        EXPECT_EQ(r.paramName, "key");
    }

    // Enumeration yields DictionaryEntry values, in insertion order.
    Object* e = GetEnumerator(table);
    ASSERT_TRUE(EnumeratorMoveNext(e));
    Object* current = EnumeratorCurrent(e);
    ASSERT_EQ(current->klass, DictionaryEntry::StaticClass());
    // The entry is a value type, so it comes out of the enumerator boxed and has to be unboxed
    // before its field is read.
    EXPECT_EQ(ToUtf8(static_cast<String*>(static_cast<DictionaryEntry*>(Unbox(current))->_key)), "speed");
    std::vector<Object*> keys;
    for (DictionaryEntry entry : *table) keys.push_back(entry._key);
    ASSERT_EQ(keys.size(), 2u);
    // The number was added second and comes second.
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(keys[1])), 3);
    EXPECT_EQ(table->get_Keys()->get_Count(), 2);
    table->Clear();
    EXPECT_EQ(table->get_Item(S("speed")), nullptr);
    EXPECT_EQ(ClassTypeName(Hashtable::StaticClass()), "System.Collections.Hashtable");
}

TEST(Hashtable, AnswersTheNonGenericDictionaryInterface) {
    Hashtable* table = Hashtable::Create();
    EXPECT_TRUE(IsInstanceOf(table, IDictionary::StaticClass()));
    EXPECT_TRUE(IsInstanceOf(table, ICollection::StaticClass()));
    EXPECT_TRUE(IsInstanceOf(table, IEnumerable::StaticClass()));
    // A string is no dictionary, which shows that the check can also say no.
    EXPECT_FALSE(IsInstanceOf(S("text"), IDictionary::StaticClass()));
    // Called through the interface's methods, the table's own run.
    Class* dictionary = IDictionary::StaticClass();
    // The argument types are deduced from the call, so the string is cast to Object*, the type
    // that the interface's method declares.
    CallVirtual<void>(table, ClassFindMethod(dictionary, "Add", 2), static_cast<Object*>(S("k")),
                      BoxValue(int32_t{7}));
    EXPECT_TRUE(CallVirtual<bool>(table, ClassFindMethod(dictionary, "Contains", 1), static_cast<Object*>(S("k"))));
    Object* value = CallVirtual<Object*>(table, ClassFindMethod(dictionary, "get_Item", 1), static_cast<Object*>(S("k")));
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(value)), 7);
    EXPECT_EQ(CallVirtual<int32_t>(table, ClassFindMethod(ICollection::StaticClass(), "get_Count", 0)), 1);
    CallVirtual<void>(table, ClassFindMethod(dictionary, "Clear", 0));
    // Read from the table itself, so the clearing done through the interface is seen to have
    // reached it.
    EXPECT_EQ(table->get_Count(), 0);
}

} // namespace rtest
