// What events bind with: methods selected by name and argument types through a class and
// its bases, generic classes whose reference-type instances share one compiled body and are
// made on request, private interface implementations, and type names that fail quietly.
#include <gtest/gtest.h>

#include <string>

#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "platform/script_runtime/corlib/Reflection.h"
#include "tests/platform/script_runtime/RuntimeTestSupport.h"
#include "tests/platform/script_runtime/TestClasses.h"

namespace rtest {
using namespace brevix;

namespace {
// Overloads to choose among. Take(object) in Picker and private Take(int) in its base: a
// look-up on Picker with an int sees only the former.
struct PickerBase : Object {
    // Each overload stores a number of its own here, so it can be told which one ran and no two
    // bodies are alike.
    int32_t taken;
    void TakeInt(int32_t) { taken = 1; }
    void Protect(float) { taken = 2; }
    BREVIX_CLASS(PickerBase)
};
struct Picker : PickerBase {
    void TakeObject(Object*) { taken = 10; }
    void Wide(double) { taken = 11; }
    // Registered as "Number" together with Narrow. The C++ names differ so that a member pointer
    // picks one function without a cast.
    void Long(int64_t) { taken = 12; }
    void Narrow(int16_t) { taken = 13; }
    void Counted(Counter*) { taken = 14; }
    void Any(Object*) { taken = 15; }
    // Pair and Pair2 are mirror images. Two Counters fit both, and each is the closer match in one
    // position, so neither can win.
    void Pair(Counter*, Object*) { taken = 16; }
    void Pair2(Object*, Counter*) { taken = 17; }
    BREVIX_CLASS(Picker)
};

// A one-argument generic class whose reference instances share the body of Slot<SharedReference*>.
template <class T>
struct Slot : Object {
    // Value, array and delegate fields each depend on T in a different way, so a made instance has
    // to work out three kinds of member type.
    T value;
    Array<T>* many;
    ActionOf<T>* changed;
    // An ordinary C++ function that AddCtor registers as the script constructor. Allocating a Slot
    // does not run it.
    void ctor(T initial) { value = initial; }
    T Get() { return value; }
    static Class* StaticClass() {
        // The local static builds the class on the first call and keeps it, so each instantiation
        // has one Class for the whole process.
        static Class* const k = GenericInstance<Slot, Object>(kImage, "Tests", "Slot`1", kTypePublic, {ClassOf<T>()});
        return k;
    }
    static void BrevixDescribe(ClassBuilder<Slot>& d) {
        d.AddField("value", &Slot::value);
        d.AddField("many", &Slot::many);
        d.AddField("changed", &Slot::changed);
        // The word template is needed because the type of d depends on T; without it the < would
        // be read as a comparison.
        d.template AddCtor<&Slot::ctor>(kMethodPublic, {"initial"});
        d.template AddMethod<&Slot::Get>("Get");
    }
};
// Its subclass, generic in the same argument.
template <class T>
struct NamedSlot : Slot<T> {
    String* name;
    static Class* StaticClass() {
        // The parent is Slot<T> with the same argument, so building this class also brings its
        // base into being.
        static Class* const k = GenericInstance<NamedSlot, Slot<T>>(kImage, "Tests", "NamedSlot`1", kTypePublic,
                                                                     {ClassOf<T>()});
        return k;
    }
    static void BrevixDescribe(ClassBuilder<NamedSlot>& d) { d.AddField("name", &NamedSlot::name); }
};

// An interface implemented privately, under the interface's name.
struct IReceiver : Object {
    BREVIX_CLASS(IReceiver)
};
struct PrivateReceiver : Object {
    int32_t received;
    // Counts calls, so the dispatch test can see that the body ran exactly once.
    void Receive() { ++received; }
    BREVIX_CLASS(PrivateReceiver)
};
} // namespace

// Take is private and Guard is family, which gives the look-ups from Picker one base method they
// must skip and one they must find.
BREVIX_DEFINE_CLASS(PickerBase, Object, kImage, "Tests", "PickerBase", kTypePublic) {
    d.AddField("taken", &PickerBase::taken);
    d.AddMethod<&PickerBase::TakeInt>("Take", kMethodPrivate);
    d.AddMethod<&PickerBase::Protect>("Guard", kMethodFamily);
}
// Selection goes by the names given here, not by the C++ ones: Number, Thing and Pair have two
// overloads each, while Take hides nothing but an unseen private method.
BREVIX_DEFINE_CLASS(Picker, PickerBase, kImage, "Tests", "Picker", kTypePublic) {
    d.AddMethod<&Picker::TakeObject>("Take");
    d.AddMethod<&Picker::Wide>("Wide");
    d.AddMethod<&Picker::Long>("Number");
    d.AddMethod<&Picker::Narrow>("Number");
    d.AddMethod<&Picker::Counted>("Thing");
    d.AddMethod<&Picker::Any>("Thing");
    d.AddMethod<&Picker::Pair>("Pair");
    d.AddMethod<&Picker::Pair2>("Pair");
}
BREVIX_DEFINE_INTERFACE(IReceiver, kImage, "Tests", "IReceiver") {
    // Declared without a body, so a call must be resolved to an implementation on the receiver's
    // class.
    d.AddAbstractMethod<void()>("Receive");
}
BREVIX_DEFINE_CLASS(PrivateReceiver, Object, kImage, "Tests", "PrivateReceiver", kTypePublic) {
    d.AddInterface(IReceiver::StaticClass());
    d.AddField("received", &PrivateReceiver::received);
    // The name is the interface's full name plus the method, which is how the private method is
    // matched to the interface's Receive. A search for plain "Receive" on this class would not
    // match that text.
    d.AddMethod<&PrivateReceiver::Receive>("Tests.IReceiver.Receive", kMethodPrivate | kMethodVirtual | kMethodFinal);
}
// These are the closed instances with compiled code. Slot<float> is not among them, and a test
// below depends on that.
BREVIX_GENERIC_INSTANCE(Slot<SharedReference*>)
BREVIX_GENERIC_INSTANCE(NamedSlot<SharedReference*>)
BREVIX_GENERIC_INSTANCE(Slot<int32_t>)
BREVIX_GENERIC_INSTANCE(ActionOf<SharedReference*>)

namespace {
// Covers public and non-public instance methods. Static ones are left out.
constexpr int32_t kInstanceAll = kBindingInstance | kBindingPublic | kBindingNonPublic;

// Turns the selected method into text such as "Picker.Take(Object)", so failures read well. It
// shows the first parameter only, which is enough for the one-argument overloads it is used on.
std::string Selected(Class* k, const char* name, std::vector<Class*> types) {
    const Method* m = SelectMethod(k, name, kInstanceAll, types);
    if (m == nullptr) return "none";
    return m->klass->name + "." + m->name + "(" + (m->parameters.empty() ? "" : m->parameters[0].type->klass->name) + ")";
}
} // namespace

TEST(MethodSelection, ExactMatchesWinThenWideningsObjectAndBaseClasses) {
    Class* picker = Picker::StaticClass();
    Class* i32 = ClassOf<int32_t>();
    struct Case {
        const char* name;
        std::vector<Class*> types;
        const char* expected;
    };
    // An exact match comes first, as with Int16 for Number. Otherwise a widening is accepted: int
    // to float, float to double, uint8_t to Int16. Narrowing from double and converting from bool
    // are not. A LoudCounter goes to the Counter overload and a String falls back to Object.
    const Case cases[] = {
        // The base's private Take(int) is not seen from Picker: object takes the int.
        {"Take", {i32}, "Picker.Take(Object)"},
        // The base's protected methods are seen; an int widens to its float.
        {"Guard", {ClassOf<float>()}, "PickerBase.Guard(Single)"},
        {"Guard", {i32}, "PickerBase.Guard(Single)"},
        {"Wide", {ClassOf<float>()}, "Picker.Wide(Double)"},
        {"Wide", {ClassOf<bool>()}, "none"},
        {"Number", {ClassOf<int16_t>()}, "Picker.Number(Int16)"},
        {"Number", {ClassOf<uint8_t>()}, "Picker.Number(Int16)"}, // both take it; Int16 is the more specific
        {"Number", {ClassOf<double>()}, "none"},
        {"Thing", {LoudCounter::StaticClass()}, "Picker.Thing(Counter)"},
        {"Thing", {String::StaticClass()}, "Picker.Thing(Object)"},
        {"Missing", {}, "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(Selected(picker, c.name, c.types), c.expected) << c.name;
    // From the base itself its private method is seen and matches exactly.
    EXPECT_EQ(Selected(PickerBase::StaticClass(), "Take", {i32}), "PickerBase.Take(Int32)");
    // Static or public-only look-ups leave the instance and private methods out.
    EXPECT_EQ(SelectMethod(PickerBase::StaticClass(), "Take", kBindingInstance | kBindingPublic, {i32}), nullptr);
    EXPECT_EQ(SelectMethod(picker, "Take", kBindingStatic | kBindingPublic | kBindingNonPublic, {i32}), nullptr);
}

TEST(MethodSelection, TwoEquallySpecificMethodsAreAmbiguousAndNullTypesRaise) {
    Class* counter = Counter::StaticClass();
    try {
        SelectMethod(Picker::StaticClass(), "Pair", kInstanceAll, {counter, counter});
        // Reached only when the selection returns, which would mean one of the two had been
        // preferred without reason.
        ADD_FAILURE() << "no exception";
    } catch (const ScriptException& e) {
        EXPECT_EQ(e.object()->klass, AmbiguousMatchException::StaticClass());
    }
    SystemType* type = TypeOfClass(Picker::StaticClass());
    // The new array holds a null type, which must raise rather than act as a wildcard. Filling the
    // slot makes the same call succeed.
    auto* types = NewArray<SystemType*>(1);
    EXPECT_THROW(type->GetMethodWithTypes(S("Thing"), kInstanceAll, types), ScriptException);
    (*types)[0] = TypeOfClass(counter);
    MethodInfo* found = type->GetMethodWithTypes(S("Thing"), kInstanceAll, types);
    ASSERT_NE(found, nullptr);
    // Both Thing overloads accept a Counter, and the one that names it exactly wins over Object.
    EXPECT_EQ(found->GetMethod()->parameters[0].type->klass, counter);
}

TEST(SharedGenericBody, AReferenceArgumentGetsItsInstanceOnRequestWithItsOwnMemberTypes) {
    // The compiled placeholder instance leads to the open definition, from which further instances
    // are made.
    Class* definition = Slot<SharedReference*>::StaticClass()->genericClass;
    ASSERT_NE(definition, nullptr);
    Class* counter = Counter::StaticClass();
    Class* made = MakeGenericType(definition, {counter});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(MakeGenericType(definition, {counter}), made) << "made once";
    // The new class runs the placeholder's compiled code, while its name and member types are its
    // own.
    EXPECT_EQ(made->sharedBody, Slot<SharedReference*>::StaticClass());
    EXPECT_EQ(ClassTypeName(made), "Tests.Slot`1<Tests.Counter>");
    // A type name with an assembly-qualified argument must find the same Class object and not make
    // a second one.
    EXPECT_EQ(ClassFromTypeName("Tests.Slot`1[[Tests.Counter, RuntimeTests]]"), made);

    // The members name the argument where the shared body names the placeholder.
    EXPECT_EQ(ClassFieldByName(made, "value")->type->klass, counter);
    EXPECT_EQ(ClassFieldByName(made, "many")->type->klass, ArrayClassOf(counter));
    EXPECT_EQ(ClassFieldByName(made, "changed")->type->klass,
              MakeGenericType(ActionOf<SharedReference*>::StaticClass()->genericClass, {counter}));
    auto* types = NewArray<SystemType*>(1);
    (*types)[0] = TypeOfClass(counter);
    // Constructors are looked up by the real argument type, so Counter matches although the
    // compiled body takes a SharedReference pointer.
    ConstructorInfo* ctor = TypeOfClass(made)->GetConstructor(types);
    ASSERT_NE(ctor, nullptr);
    auto* argument = New<Counter>();
    auto* args = NewArray<Object*>(1);
    (*args)[0] = argument;
    Object* slot = ctor->Construct(args);
    // The object must carry the made class and not the placeholder's, or its argument type could
    // not be recovered below.
    ASSERT_EQ(slot->klass, made);
    // The cast goes to the placeholder type because no Slot<Counter*> was compiled; the instances
    // share its layout and code.
    EXPECT_EQ(static_cast<Object*>(static_cast<Slot<SharedReference*>*>(slot)->Get()), argument);
    EXPECT_EQ(GenericArgumentOf(slot->klass, definition), counter);

    // A subclass made for the argument derives from the base made for it.
    Class* named = MakeGenericType(NamedSlot<SharedReference*>::StaticClass()->genericClass, {String::StaticClass()});
    ASSERT_NE(named, nullptr);
    // The base is made for String too, and asking for it again returns the same class, so
    // comparing pointers is enough.
    EXPECT_EQ(named->parent, MakeGenericType(definition, {String::StaticClass()}));
    EXPECT_EQ(GenericArgumentOf(named, definition), String::StaticClass());
    EXPECT_TRUE(ClassIsSubclassOf(named, named->parent));
}

TEST(SharedGenericBody, ValueArgumentsNeedTheirOwnCompiledInstance) {
    Class* definition = Slot<SharedReference*>::StaticClass()->genericClass;
    // An int is stored by value, so the pointer-sized body cannot serve it; the instance compiled
    // for int32_t is returned.
    EXPECT_EQ(MakeGenericType(definition, {ClassOf<int32_t>()}), Slot<int32_t>::StaticClass());
    // Nothing is compiled for float, and null is returned instead of an exception. A null argument
    // ends the same way.
    EXPECT_EQ(MakeGenericType(definition, {ClassOf<float>()}), nullptr);
    EXPECT_EQ(MakeGenericType(definition, {IReceiver::StaticClass()}), nullptr) << "interfaces are not made";
    EXPECT_EQ(MakeGenericType(definition, {nullptr}), nullptr);
}

TEST(InterfaceDispatch, APrivateImplementationNamedAfterTheInterfaceAnswersTheInterfaceMethod) {
    auto* receiver = New<PrivateReceiver>();
    const Method* declared = ClassFindMethod(IReceiver::StaticClass(), "Receive");
    ASSERT_NE(declared, nullptr);
    const Method* resolved = VirtualMethod(receiver, declared);
    // Getting the declaration back would mean no implementation was found, and the call below
    // would have no body to run.
    ASSERT_NE(resolved, declared);
    CallVirtual<void>(receiver, declared);
    EXPECT_EQ(receiver->received, 1);
}

TEST(TypeNames, DeepOrBrokenNamesResolveToNothingWithoutRaising) {
    std::string deep = "Tests.Slot`1[[";
    std::string tail = "]]";
    std::string name = "Tests.Counter";
    // Each round wraps the name in one more Slot, and a single round would resolve. Forty levels
    // must be refused for their depth, not for their spelling.
    for (int i = 0; i < 40; ++i) name = deep + name + ", RuntimeTests" + tail;
    const std::string cases[] = {name, "Tests.Slot`1[[", "[[]]", "]", "[]", ",", "Tests.Slot`1[[Tests.Nothing]]",
                                 "Tests.Counter[][]", std::string(5000, '[')};
    // The 5000 brackets would exhaust the stack if the parser recursed without a limit. Failure
    // output is cut to 60 characters because the names are long.
    for (const std::string& text : cases) EXPECT_EQ(ClassFromTypeName(text), nullptr) << text.substr(0, 60);
    // The look-up offered to scripts must also answer null for an unknown argument and raise
    // nothing.
    EXPECT_EQ(SystemType::GetTypeByName(S("Tests.Slot`1[[Tests.Nothing]]")), nullptr);
}

} // namespace rtest
