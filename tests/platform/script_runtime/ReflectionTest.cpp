// Reflection: types by name, members, invocation with boxed arguments, attributes.
#include <gtest/gtest.h>

#include "platform/script_runtime/corlib/AttributeUsage.h"
#include "platform/script_runtime/corlib/Reflection.h"
#include "tests/platform/script_runtime/RuntimeTestSupport.h"
#include "tests/platform/script_runtime/TestClasses.h"

namespace rtest {
using namespace brevix;

namespace {
// Attribute classes of each usage, and classes that carry them.
struct OnceMark : Attribute {
    void ctor() {}
    BREVIX_CLASS(OnceMark)
};
// The value tells one use of the attribute from another: 1 marks the base class's copy and 2 the
// derived class's.
struct RepeatMark : Attribute {
    int32_t value;
    void ctor(int32_t v) { value = v; }
    BREVIX_CLASS(RepeatMark)
};
// Has the same shape as OnceMark; only the usage registered for it below differs.
struct OwnMark : Attribute {
    void ctor() {}
    BREVIX_CLASS(OwnMark)
};
struct MarkedBase : Object {
    BREVIX_CLASS(MarkedBase)
};
struct MarkedDerived : MarkedBase {
    BREVIX_CLASS(MarkedDerived)
};
} // namespace

BREVIX_DEFINE_CLASS(OnceMark, Attribute, kImage, "Tests", "OnceMark", kTypePublic | kTypeSealed) {
    // With just the targets given, the other two settings keep their defaults: one use per class,
    // and inherited by derived classes.
    d.AddAttribute(AttributeUsageFor((int32_t)AttributeTargets::Class));
    d.AddCtor<&OnceMark::ctor>();
}
BREVIX_DEFINE_CLASS(RepeatMark, Attribute, kImage, "Tests", "RepeatMark", kTypePublic | kTypeSealed) {
    // The targets are bits combined with or, 4 | 64 = 68, and the true allows several uses on one
    // class.
    d.AddAttribute(AttributeUsageFor((int32_t)AttributeTargets::Class | (int32_t)AttributeTargets::Method, true));
    d.AddField("value", &RepeatMark::value);
    d.AddCtor<&RepeatMark::ctor>(kMethodPublic, {"v"});
}
BREVIX_DEFINE_CLASS(OwnMark, Attribute, kImage, "Tests", "OwnMark", kTypePublic | kTypeSealed) {
    // The two flags are allowMultiple and then inherited. The second false is what keeps this mark
    // off derived classes.
    d.AddAttribute(AttributeUsageFor((int32_t)AttributeTargets::Class, false, false));
    d.AddCtor<&OwnMark::ctor>();
}
BREVIX_DEFINE_CLASS(MarkedBase, Object, kImage, "Tests", "MarkedBase", kTypePublic) {
    d.AddAttribute(Attr<OnceMark>());
    // The 1 is the constructor argument and ends up in the attribute's value field.
    d.AddAttribute(CustomAttribute{RepeatMark::StaticClass(), {}, {1}, {}, {}});
    d.AddAttribute(Attr<OwnMark>());
}
// OnceMark and RepeatMark are repeated and OwnMark is left out, so each inheritance rule has a
// case: a duplicate that is dropped, a duplicate that is kept, and a mark that stays with the
// base.
BREVIX_DEFINE_CLASS(MarkedDerived, MarkedBase, kImage, "Tests", "MarkedDerived", kTypePublic) {
    d.AddAttribute(Attr<OnceMark>());
    d.AddAttribute(CustomAttribute{RepeatMark::StaticClass(), {}, {2}, {}, {}});
}

// An attribute class's usage reads back through reflection with its named arguments, and
// the inheriting look-ups follow it: a class inherits its bases' attributes unless their
// usage says otherwise, and of an attribute allowed once only the nearest is kept.
TEST(Reflection, AttributeUsageDecidesWhatADerivedClassInherits) {
    const struct {
        Class* attribute;
        int32_t validOn;
        bool allowMultiple;
        bool inherited;
    } usages[] = {
        {OnceMark::StaticClass(), 4, false, true},
        {RepeatMark::StaticClass(), 4 | 64, true, true},
        {OwnMark::StaticClass(), 4, false, false},
        {Counter::StaticClass(), 32767, false, true}, // none given: the defaults
    };
    for (const auto& u : usages) {
        // A class without a usage of its own still gets an answer: Counter, which is not even an
        // attribute, yields every target, single use, inherited.
        AttributeUsage usage = AttributeUsageOf(u.attribute);
        EXPECT_EQ(usage.validOn, u.validOn) << u.attribute->name;
        EXPECT_EQ(usage.allowMultiple, u.allowMultiple) << u.attribute->name;
        EXPECT_EQ(usage.inherited, u.inherited) << u.attribute->name;
    }
    Array<Object*>* declared = TypeOfClass(OwnMark::StaticClass())
                                   ->GetCustomAttributesOfType(TypeOfClass(AttributeUsageAttribute::StaticClass()), false);
    // The count is asserted before element 0 is read; the cast after it holds because the look-up
    // asked for this attribute type only.
    ASSERT_EQ(declared->Count(), 1);
    auto* usage = static_cast<AttributeUsageAttribute*>((*declared)[0]);
    EXPECT_EQ(usage->get_ValidOn(), AttributeTargets::Class);
    EXPECT_FALSE(usage->get_AllowMultiple());
    EXPECT_FALSE(usage->get_Inherited());

    Array<Object*>* own = TypeOfClass(MarkedDerived::StaticClass())->GetCustomAttributes(false);
    EXPECT_EQ(own->Count(), 2);
    Array<Object*>* inherited = TypeOfClass(MarkedDerived::StaticClass())->GetCustomAttributes(true);
    std::vector<std::string> seen;
    for (int32_t i = 0; i < inherited->Count(); ++i) {
        Object* attribute = (*inherited)[i];
        // RepeatMark gets its value appended, so the list below shows which class each copy came
        // from.
        seen.push_back(attribute->klass->name +
                       (attribute->klass == RepeatMark::StaticClass()
                            ? std::to_string(static_cast<RepeatMark*>(attribute)->value)
                            : std::string()));
    }
    // The class's own attributes come first, then those of its base. The base's OnceMark is
    // dropped because a nearer one exists, RepeatMark1 stays because several are allowed, and
    // OwnMark is not inherited.
    EXPECT_EQ(seen, (std::vector<std::string>{"OnceMark", "RepeatMark2", "RepeatMark1"}));
    // OwnMark is counted here: not being inherited hides it from derived classes, not from the
    // class that carries it.
    EXPECT_EQ(TypeOfClass(MarkedBase::StaticClass())->GetCustomAttributes(true)->Count(), 3);
}

// The assembly part of a name is optional, and a version and culture after it do not stop a match.
// When an assembly is given it has to be the right one: Tests.Counter exists, yet asking for it in
// OtherAssembly gives null.
TEST(Reflection, TypesByNameAndTheirNames) {
    struct Case {
        const char* text;
        Class* expected;
    };
    const Case cases[] = {
        {"Tests.Counter", Counter::StaticClass()},
        {"Tests.Counter, RuntimeTests", Counter::StaticClass()},
        {"Tests.Counter, RuntimeTests, Version=1.0.0.0, Culture=neutral", Counter::StaticClass()},
        {"System.Int32[]", ArrayClassOf(ClassOf<int32_t>())},
        {"System.Action`1[[System.Int32, mscorlib]]", ActionOf<int32_t>::StaticClass()},
        {"Tests.Counter, OtherAssembly", nullptr},
        {"Tests.Nothing", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassFromTypeName(c.text), c.expected) << c.text;

    SystemType* t = TypeOfClass(Counter::StaticClass());
    EXPECT_EQ(t, TypeOfClass(Counter::StaticClass())); // one object per class
    EXPECT_EQ(ToUtf8(t->get_Name()), "Counter");
    EXPECT_EQ(ToUtf8(t->get_FullName()), "Tests.Counter");
    EXPECT_EQ(ToUtf8(t->get_AssemblyQualifiedName()), "Tests.Counter, RuntimeTests");
    // Each generic argument is written with its own assembly inside its own brackets; the assembly
    // of the generic type itself follows at the end.
    EXPECT_EQ(AssemblyQualifiedName(ActionOf<int32_t>::StaticClass()), "System.Action`1[[System.Int32, mscorlib]], mscorlib");
    EXPECT_EQ(ClassOfTypeObject(TypeObjectOf(Counter::StaticClass())), Counter::StaticClass());
    // An object that is not a type object gives null, so the result has to be checked before use.
    EXPECT_EQ(ClassOfTypeObject(New<Counter>()), nullptr);
    EXPECT_EQ(SystemType::GetTypeByName(S("Tests.LoudCounter"))->get_BaseType(), t);
    // With true as the second argument a missing type throws, where the plain look-up by name
    // gives null.
    EXPECT_THROW(SystemType::GetTypeByNameChecked(S("Tests.Nothing"), true), ScriptException);
    // The question is put to the base type: a Counter variable can hold a LoudCounter.
    EXPECT_TRUE(t->IsAssignableFrom(TypeOfClass(LoudCounter::StaticClass())));
    EXPECT_TRUE(TypeOfClass(ClassOf<Mood>())->get_IsEnum());
    EXPECT_TRUE(TypeOfClass(ClassOf<float>())->get_IsPrimitive());
}

// Instances are looked up, not built at run time, so only argument lists already registered
// succeed. The definition is reached from a known instance through genericClass.
TEST(Reflection, GenericInstancesComeFromTheRegistry) {
    Class* definition = ActionOf<int32_t>::StaticClass()->genericClass;
    ASSERT_NE(definition, nullptr);
    EXPECT_TRUE(definition->genericDefinition);
    EXPECT_EQ(MakeGenericType(definition, {ClassOf<int32_t>()}), ActionOf<int32_t>::StaticClass());
    EXPECT_EQ(MakeGenericType(definition, {ClassOf<Vec2>()}), nullptr); // never compiled
    auto* args = NewArray<SystemType*>(1);
    (*args)[0] = TypeOfClass(ClassOf<Vec2>());
    // For the same missing instance, the method on the type object throws where the runtime
    // function above returns null.
    EXPECT_THROW(TypeOfClass(definition)->MakeGenericType(args), ScriptException);
}

TEST(Reflection, MethodsAndFieldsByName) {
    SystemType* t = TypeOfClass(Counter::StaticClass());
    // New does not run the constructor, so count starts at 0 and adding 5 gives exactly 5; a
    // constructed Counter would start at 7.
    auto* c = New<Counter>();
    MethodInfo* add = t->GetMethod(S("Add"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add, MethodInfoOf(ClassFindMethod(Counter::StaticClass(), "Add"))); // identity per method
    auto* args = NewArray<Object*>(1);
    (*args)[0] = BoxValue<int32_t>(5);
    add->Invoke(c, args);
    EXPECT_EQ(c->count, 5);
    (*args)[0] = NewStringUtf8("five");
    // Arguments are checked against the parameters before the call: a string for an int32, too few
    // arguments and a null target for an instance method each throw.
    EXPECT_THROW(add->Invoke(c, args), ScriptException);        // wrong argument type
    EXPECT_THROW(add->Invoke(c, NewArray<Object*>(0)), ScriptException); // wrong count
    EXPECT_THROW(add->Invoke(nullptr, NewArray<Object*>(1)), ScriptException);

    // Virtual methods run the target's override.
    MethodInfo* describe = t->GetMethod(S("Describe"));
    auto* loud = New<LoudCounter>();
    // Reflection resolves the override itself, unlike the runtime's plain Invoke, which runs the
    // method it is handed. A null argument array is accepted for a method without parameters.
    EXPECT_EQ(ToUtf8(static_cast<String*>(describe->Invoke(loud, nullptr))), "LOUD 0");

    auto* types = NewArray<SystemType*>(1);
    (*types)[0] = TypeOfClass(ClassOf<int32_t>());
    // The parameter types take part in the match: int32 finds Add, float finds nothing under the
    // same name.
    EXPECT_EQ(t->GetMethodWithTypes(S("Add"), kBindingInstance | kBindingPublic, types), add);
    (*types)[0] = TypeOfClass(ClassOf<float>());
    EXPECT_EQ(t->GetMethodWithTypes(S("Add"), kBindingInstance | kBindingPublic, types), nullptr);
    EXPECT_EQ(t->GetMethodWithFlags(S("Twice"), kBindingInstance | kBindingPublic), nullptr); // static refused

    FieldInfo* count = t->GetField(S("count"), kBindingInstance | kBindingPublic);
    ASSERT_NE(count, nullptr);
    count->SetValue(c, BoxValue<int32_t>(9));
    EXPECT_EQ(c->count, 9);
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(count->GetValue(c))), 9);
    // The flags have to fit both kind and access. label is a private instance field, so it shows
    // up only when non-public members are asked for.
    EXPECT_EQ(t->GetField(S("label"), kBindingInstance | kBindingPublic), nullptr);
    EXPECT_NE(t->GetField(S("label"), kBindingInstance | kBindingNonPublic), nullptr);
    // A constant belongs to no object, so the target is null; its value still comes back boxed.
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(t->GetField(S("Limit"), kBindingStatic | kBindingPublic)->GetValue(nullptr))), 99);

    Array<Object*>* attributes = t->GetCustomAttributes(false);
    ASSERT_EQ(attributes->Count(), 1);
    EXPECT_EQ((*attributes)[0]->klass, Attribute::StaticClass());
}

// Constructors are chosen by their parameter types, an empty array meaning the one without
// parameters. Construct allocates and runs the constructor, hence count is 7 here and not the 0
// that New alone leaves.
TEST(Reflection, ConstructorsBuildObjectsIncludingStrings) {
    auto* noArgs = NewArray<SystemType*>(0);
    ConstructorInfo* ctor = TypeOfClass(Counter::StaticClass())->GetConstructor(noArgs);
    ASSERT_NE(ctor, nullptr);
    Object* made = ctor->Construct(NewArray<Object*>(0));
    ASSERT_EQ(made->klass, Counter::StaticClass());
    EXPECT_EQ(static_cast<Counter*>(made)->count, 7);
    // Strings are made by their constructor, which returns the new string.
    auto* types = NewArray<SystemType*>(2);
    (*types)[0] = TypeOfClass(ClassOf<char16_t>());
    (*types)[1] = TypeOfClass(ClassOf<int32_t>());
    ConstructorInfo* repeat = TypeOfClass(String::StaticClass())->GetConstructor(types);
    ASSERT_NE(repeat, nullptr);
    auto* args = NewArray<Object*>(2);
    (*args)[0] = BoxValue<char16_t>(u'z');
    (*args)[1] = BoxValue<int32_t>(3);
    // The character u'z' repeated 3 times.
    EXPECT_EQ(ToUtf8(static_cast<String*>(repeat->Construct(args))), "zzz");
}

// The frame object stands for a running script method and stays in scope to the end of the test,
// so both traces capture it.
TEST(Reflection, StackTraceCapturesTheScriptFrames) {
    const Method* add = ClassFindMethod(Counter::StaticClass(), "Add");
    ScriptFrame frame(add, "Counter.cs", 12);
    auto* trace = New<StackTrace>();
    // New leaves the trace unconstructed, so its constructor is called by hand. The argument
    // decides whether file information is recorded.
    trace->ctor_info(true);
    ASSERT_EQ(trace->get_FrameCount(), 1);
    StackFrame* f = trace->GetFrame(0);
    EXPECT_EQ(f->GetMethod()->GetMethod(), add);
    EXPECT_EQ(ToUtf8(f->GetFileName()), "Counter.cs");
    EXPECT_EQ(f->GetFileLineNumber(), 12);
    // One line per frame: full type name and method, parameter types with their names, then file
    // and line.
    EXPECT_EQ(ToUtf8(trace->ToString()), "  at Tests.Counter.Add (System.Int32 n) [0x00000] in Counter.cs:12");
    auto* noFiles = New<StackTrace>();
    noFiles->ctor_info(false);
    EXPECT_EQ(noFiles->GetFrame(0)->GetFileName(), nullptr);
    // An index past the last frame gives null and does not throw.
    EXPECT_EQ(noFiles->GetFrame(5), nullptr);
}

} // namespace rtest
