// The attribute classes, the component rules read from a script class's attributes, and
// calls of script methods by name.
#include <gtest/gtest.h>

#include "platform/script_runtime/corlib/AttributeUsage.h"
#include "platform/script_runtime/corlib/Core.h"
#include "scriptapi/Core/AttributeHelperEngine.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/OrmelAction.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/SetupCoroutine.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Math/Bounds.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Math/Matrix4x4.h"
#include "scriptapi/Math/Vector4.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

namespace attributetest
{
using namespace OrmelEngine;
using namespace coretest;
using brevix::SystemType;

// Components that script classes may require.
struct PartA : Component
{
    BREVIX_CLASS(PartA)
};
struct PartB : Component
{
    BREVIX_CLASS(PartB)
};
struct PartC : Component
{
    BREVIX_CLASS(PartC)
};

// [RequireComponent(PartA)] directly below BrevixBehaviour, and a class that inherits it.
struct RequiresOne : BrevixBehaviour
{
    BREVIX_CLASS(RequiresOne)
};
struct InheritsOne : RequiresOne
{
    BREVIX_CLASS(InheritsOne)
};
// [RequireComponent(PartB)] on a class further down.
struct AddsOne : RequiresOne
{
    BREVIX_CLASS(AddsOne)
};
// [RequireComponent(PartA)] [RequireComponent(PartB, PartC)].
struct RequiresTwo : BrevixBehaviour
{
    BREVIX_CLASS(RequiresTwo)
};
struct RequiresNothing : BrevixBehaviour
{
    BREVIX_CLASS(RequiresNothing)
};
// [DisallowMultipleComponent] on both, [ExecuteInEditMode] on the base.
struct OnlyOnceBase : BrevixBehaviour
{
    BREVIX_CLASS(OnlyOnceBase)
};
struct OnlyOnceDerived : OnlyOnceBase
{
    BREVIX_CLASS(OnlyOnceDerived)
};
// Nothing of its own below OnlyOnceBase.
struct BelowOnlyOnce : OnlyOnceBase
{
    BREVIX_CLASS(BelowOnlyOnce)
};

// Methods called by name, private ones included.
struct Callee : BrevixBehaviour
{
    // Counts runs of the form without an argument. Read together with lastArgument it tells which
    // of the two methods named Ping was chosen.
    int32_t plainCalls;
    brevix::Object* lastArgument;
    // Shared by all Callee objects and kept between tests, so a test that reads it sets it to 0
    // first.
    static int32_t s_StaticCalls;

    void Ping() { ++plainCalls; }
    void PingWith(brevix::Object* value) { lastArgument = value; }
    static void Count(int32_t by) { s_StaticCalls += by; }
    void Fail() { brevix::RaiseInvalidOperation("from the method"); }
    BREVIX_CLASS(Callee)
};
int32_t Callee::s_StaticCalls;

// Inspector hints on fields.
struct Hinted : brevix::Object
{
    float spaced;
    BREVIX_CLASS(Hinted)
};

namespace
{
// Builds the record of one RequireComponent attribute: after the attribute class come its strings,
// its numbers and its types, so the types go last. One call is one attribute however many types it
// names, and two calls give a class two attributes.
brevix::CustomAttribute Requires(std::vector<brevix::Class*> types)
{
    return brevix::CustomAttribute{RequireComponent::StaticClass(), {}, {}, std::move(types)};
}
}

BREVIX_DEFINE_CLASS(PartA, Component, kImage, "Tests", "PartA", brevix::kTypePublic) {}
BREVIX_DEFINE_CLASS(PartB, Component, kImage, "Tests", "PartB", brevix::kTypePublic) {}
BREVIX_DEFINE_CLASS(PartC, Component, kImage, "Tests", "PartC", brevix::kTypePublic) {}
BREVIX_DEFINE_CLASS(RequiresOne, BrevixBehaviour, kImage, "Tests", "RequiresOne", brevix::kTypePublic)
{
    d.AddAttribute(Requires({PartA::StaticClass()}));
}
BREVIX_DEFINE_CLASS(InheritsOne, RequiresOne, kImage, "Tests", "InheritsOne", brevix::kTypePublic) {}
BREVIX_DEFINE_CLASS(AddsOne, RequiresOne, kImage, "Tests", "AddsOne", brevix::kTypePublic)
{
    d.AddAttribute(Requires({PartB::StaticClass()}));
}
BREVIX_DEFINE_CLASS(RequiresTwo, BrevixBehaviour, kImage, "Tests", "RequiresTwo", brevix::kTypePublic)
{
    d.AddAttribute(Requires({PartA::StaticClass()}));
    d.AddAttribute(Requires({PartB::StaticClass(), PartC::StaticClass()}));
}
BREVIX_DEFINE_CLASS(RequiresNothing, BrevixBehaviour, kImage, "Tests", "RequiresNothing", brevix::kTypePublic) {}
BREVIX_DEFINE_CLASS(OnlyOnceBase, BrevixBehaviour, kImage, "Tests", "OnlyOnceBase", brevix::kTypePublic)
{
    d.AddAttribute(brevix::Attr<DisallowMultipleComponent>());
    d.AddAttribute(brevix::Attr<ExecuteInEditMode>());
}
BREVIX_DEFINE_CLASS(OnlyOnceDerived, OnlyOnceBase, kImage, "Tests", "OnlyOnceDerived", brevix::kTypePublic)
{
    // Repeats the base's mark. As the mark is not inherited, a lookup that includes the bases
    // counts 1 here, not 2, while the search for the outermost marked class still goes past this
    // one to OnlyOnceBase.
    d.AddAttribute(brevix::Attr<DisallowMultipleComponent>());
}
BREVIX_DEFINE_CLASS(BelowOnlyOnce, OnlyOnceBase, kImage, "Tests", "BelowOnlyOnce", brevix::kTypePublic) {}
BREVIX_DEFINE_CLASS(Callee, BrevixBehaviour, kImage, "Tests", "Callee", brevix::kTypePublic)
{
    using namespace brevix;
    // The name given here is what a call by name looks up, not the C++ name. Ping and PingWith
    // share the name "Ping" and differ in the number of parameters, so a lookup has to compare
    // that number too.
    d.AddMethod<&Callee::Ping>("Ping", kMethodPrivate);
    d.AddMethod<&Callee::PingWith>("Ping", kMethodPrivate, {"value"});
    d.AddMethod<&Callee::Count>("Count", kMethodPrivate, {"by"});
    d.AddMethod<&Callee::Fail>("Fail", kMethodPublic);
}
BREVIX_DEFINE_CLASS(Hinted, brevix::Object, kImage, "Tests", "Hinted", brevix::kTypePublic)
{
    brevix::Field& field = d.AddField("spaced", &Hinted::spaced);
    // Two space hints stand around a tooltip: 5, then "tip", then 10. A reader that sorted or
    // grouped by class, or kept one attribute per class, would give a different list, so the order
    // of these three pushes is part of the test.
    field.customAttributes.push_back(brevix::CustomAttribute{SpaceAttribute::StaticClass(), {}, {5.0}, {}});
    field.customAttributes.push_back(brevix::CustomAttribute{TooltipAttribute::StaticClass(), {"tip"}, {}, {}});
    field.customAttributes.push_back(brevix::CustomAttribute{SpaceAttribute::StaticClass(), {}, {10.0}, {}});
}

namespace
{
// Gives the script type object of a C++ class. The tests compare the results as pointers, so they
// rely on one type object per class.
template <class T>
SystemType* TypeOf()
{
    return brevix::TypeOfClass(T::StaticClass());
}

// Turns the type array into a vector of classes, which EXPECT_EQ compares element by element. An
// empty slot becomes nullptr and keeps its place, as in {a, nullptr, nullptr}. The array itself is
// dereferenced, so null results are checked on their own and do not pass through here.
std::vector<brevix::Class*> Classes(brevix::Array<SystemType*>* types)
{
    std::vector<brevix::Class*> classes;
    for (SystemType* type : *types)
        classes.push_back(type != nullptr ? type->GetClass() : nullptr);
    return classes;
}
}

TEST(AttributeHelperEngine, RequiredComponents)
{
    brevix::Class* a = PartA::StaticClass();
    brevix::Class* b = PartB::StaticClass();
    brevix::Class* c = PartC::StaticClass();
    struct Case
    {
        SystemType* klass;
        std::vector<brevix::Class*> required;
    } cases[] = {
        // One attribute directly below BrevixBehaviour: its three slots as they stand.
        {TypeOf<RequiresOne>(), {a, nullptr, nullptr}},
        {TypeOf<InheritsOne>(), {a, nullptr, nullptr}},
        // Otherwise a compact list, the class's own attributes first, then its bases'.
        {TypeOf<AddsOne>(), {b, a}},
        {TypeOf<RequiresTwo>(), {a, b, c}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.required, Classes(AttributeHelperEngine::GetRequiredComponents(test.klass)))
            << brevix::ToUtf8(test.klass->get_Name());
    // A type without the attribute gives null, not an array of length zero, so callers have to
    // test for null before they read it.
    EXPECT_EQ(nullptr, AttributeHelperEngine::GetRequiredComponents(TypeOf<RequiresNothing>()));
    EXPECT_EQ(nullptr, AttributeHelperEngine::GetRequiredComponents(TypeOf<BrevixBehaviour>()));
    EXPECT_EQ(nullptr, AttributeHelperEngine::GetRequiredComponents(nullptr));
}

TEST(AttributeHelperEngine, DisallowedMultiplesAndEditorScripts)
{
    // The outermost class below BrevixBehaviour that carries the attribute.
    EXPECT_EQ(TypeOf<OnlyOnceBase>(), AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf<OnlyOnceDerived>()));
    EXPECT_EQ(TypeOf<OnlyOnceBase>(), AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf<OnlyOnceBase>()));
    EXPECT_EQ(nullptr, AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(TypeOf<RequiresTwo>()));
    EXPECT_EQ(nullptr, AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(nullptr));

    // OnlyOnceDerived has no ExecuteInEditMode of its own, so this answer has to come from its
    // base.
    EXPECT_TRUE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<OnlyOnceDerived>()));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<RequiresTwo>()));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(nullptr));
}

TEST(SetupCoroutine, MethodsAreCalledByNameWithOrWithoutTheirArgument)
{
    auto* callee = brevix::New<Callee>();
    SetupCoroutine::InvokeMember(callee, brevix::NewStringUtf8("Ping"), nullptr);
    EXPECT_EQ(1, callee->plainCalls);
    brevix::Object* value = brevix::NewStringUtf8("payload");
    SetupCoroutine::InvokeMember(callee, brevix::NewStringUtf8("Ping"), value);
    EXPECT_EQ(value, callee->lastArgument);
    // Still 1 after two calls: the second went to the one-parameter method and did not run the
    // other as well.
    EXPECT_EQ(1, callee->plainCalls);

    Callee::s_StaticCalls = 0;
    // The number travels boxed and must be unboxed for the int32_t parameter: 0 + 3 gives the 3
    // expected next. Count is registered as private, which does not stop the call.
    SetupCoroutine::InvokeStatic(TypeOf<Callee>(), brevix::NewStringUtf8("Count"), brevix::BoxValue<int32_t>(3));
    EXPECT_EQ(3, Callee::s_StaticCalls);

    // RaisedBy joins the class name, a colon with a blank, and the message. The message is empty
    // here, so the text ends after the blank.
    EXPECT_EQ("NullReferenceException: ",
              RaisedBy([] { SetupCoroutine::InvokeMember(nullptr, brevix::NewStringUtf8("Ping"), nullptr); }));
    // rfind with start position 0 can match at the very front and nowhere else, so a result of 0
    // means the text begins with this class name. The rest of the message is left open.
    EXPECT_EQ(0u, RaisedBy([&] { SetupCoroutine::InvokeMember(callee, brevix::NewStringUtf8("Missing"), nullptr); })
                      .rfind("MissingMethodException", 0));
    // An instance method is not found as a static one.
    EXPECT_EQ(0u, RaisedBy([] { SetupCoroutine::InvokeStatic(TypeOf<Callee>(), brevix::NewStringUtf8("Ping"), nullptr); })
                      .rfind("MissingMethodException", 0));
    // The method's own exception reaches the caller.
    EXPECT_EQ("InvalidOperationException: from the method",
              RaisedBy([&] { SetupCoroutine::InvokeMember(callee, brevix::NewStringUtf8("Fail"), nullptr); }));
}

// OrmelAction is called later on the runtime's thread by BeginInvoke; EndInvoke waits
// for it, and raises what it raised.
TEST(OrmelAction, BeginInvokeRunsTheActionAndEndInvokeWaitsForIt)
{
    auto* callee = brevix::New<Callee>();
    auto* ping = brevix::NewDelegate<Events::OrmelAction>(callee, brevix::ClassFindMethod(Callee::StaticClass(), "Ping", 0));
    brevix::AsyncResult* result = ping->BeginInvoke(nullptr, callee);
    // Has to come before the count is read: until EndInvoke returns, the other thread may not have
    // run Ping yet.
    ping->EndInvoke(result);
    EXPECT_EQ(1, callee->plainCalls);
    EXPECT_TRUE(result->get_IsCompleted());
    EXPECT_EQ(callee, result->get_AsyncState());

    auto* fail = brevix::NewDelegate<Events::OrmelAction>(callee, brevix::ClassFindMethod(Callee::StaticClass(), "Fail", 0));
    brevix::AsyncResult* failed = fail->BeginInvoke(nullptr, nullptr);
    // BeginInvoke itself returned normally for the failing method; the exception surfaces on the
    // thread that calls EndInvoke.
    EXPECT_EQ("InvalidOperationException: from the method", RaisedBy([&] { fail->EndInvoke(failed); }));
    // The script class describes both, as every delegate class does.
    EXPECT_NE(nullptr, brevix::ClassFindMethod(Events::OrmelAction::StaticClass(), "BeginInvoke", 2));
    EXPECT_NE(nullptr, brevix::ClassFindMethod(Events::OrmelAction::StaticClass(), "EndInvoke", 1));
}

TEST(ScriptAttributes, DefaultValuesCompareByTheirValue)
{
    // Each call makes a new attribute, so two of them that compare equal cannot do so by being the
    // same object. A null text is passed on as a null value.
    auto make = [](const char* text) {
        auto* attribute = brevix::New<Internal::DefaultValueAttribute>();
        attribute->ctor(text != nullptr ? brevix::NewStringUtf8(text) : nullptr);
        return attribute;
    };
    Internal::DefaultValueAttribute* up = make("Vector3.up");
    Internal::DefaultValueAttribute* up2 = make("Vector3.up");
    Internal::DefaultValueAttribute* none = make(nullptr);
    EXPECT_TRUE(brevix::ObjectEquals(up, up2));
    EXPECT_EQ(brevix::ObjectGetHashCode(up), brevix::ObjectGetHashCode(up2));
    EXPECT_FALSE(brevix::ObjectEquals(up, make("Time.deltaTime")));
    EXPECT_TRUE(brevix::ObjectEquals(none, make(nullptr)));
    // Checked in both directions, because a comparison that calls a method on its own value has to
    // handle null on that side as well as on the other.
    EXPECT_FALSE(brevix::ObjectEquals(none, up));
    EXPECT_FALSE(brevix::ObjectEquals(up, none));
    EXPECT_FALSE(brevix::ObjectEquals(up, brevix::NewStringUtf8("Vector3.up")));
    EXPECT_FALSE(brevix::ObjectEquals(up, nullptr));
    EXPECT_EQ(brevix::ObjectGetHashCode(none), brevix::ObjectGetHashCode(none));
}

TEST(ScriptAttributes, FieldHintsComeBackInDeclarationOrder)
{
    brevix::FieldInfo* field = TypeOf<Hinted>()->GetField(brevix::NewStringUtf8("spaced"), brevix::kBindingPublic | brevix::kBindingInstance);
    ASSERT_NE(nullptr, field);
    brevix::Array<brevix::Object*>* attributes = field->GetCustomAttributes(true);
    ASSERT_EQ(3, attributes->Count());
    ASSERT_EQ(SpaceAttribute::StaticClass(), (*attributes)[0]->klass);
    EXPECT_EQ(5.0f, static_cast<SpaceAttribute*>((*attributes)[0])->height);
    EXPECT_EQ("tip", brevix::ToUtf8(static_cast<TooltipAttribute*>((*attributes)[1])->tooltip));
    EXPECT_EQ(10.0f, static_cast<SpaceAttribute*>((*attributes)[2])->height);
}

// Each attribute class carries its usage: the members it may stand on, whether it may
// stand more than once, and whether derived classes inherit it.
TEST(ScriptAttributes, EachAttributeClassCarriesItsUsage)
{
    // These are single bits that can be combined in one mask. The table's 1516 contains all three
    // (4 + 64 + 256 = 324, with 1192 left for other targets), and 0x4800 is two bits, 0x4000 and
    // 0x0800.
    const int32_t kField = 256, kClass = 4, kMethod = 64;
    // Two rows allow repetition, SpaceAttribute and RequireComponent, so Hinted can carry two
    // spaces and RequiresTwo two requirements. One row is not inherited,
    // DisallowMultipleComponent, and the counts at the end of the test depend on it.
    const struct
    {
        brevix::Class* attribute;
        int32_t validOn;
        bool allowMultiple;
        bool inherited;
    } cases[] = {
        {PropertyAttribute::StaticClass(), kField, false, true},
        {TooltipAttribute::StaticClass(), kField, false, true},
        {SpaceAttribute::StaticClass(), kField, true, true},
        {RangeAttribute::StaticClass(), kField, false, true},
        {MultilineAttribute::StaticClass(), kField, false, true},
        {TextAreaAttribute::StaticClass(), kField, false, true},
        {SelectionBaseAttribute::StaticClass(), kClass, false, true},
        {Internal::DefaultValueAttribute::StaticClass(), 0x4800, false, true},
        {Internal::ExcludeFromDocsAttribute::StaticClass(), kMethod, false, true},
        {NotRenamedAttribute::StaticClass(), 1516, false, true},
        {RequireComponent::StaticClass(), kClass, true, true},
        {DisallowMultipleComponent::StaticClass(), kClass, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attribute->name);
        brevix::AttributeUsage usage = brevix::AttributeUsageOf(c.attribute);
        EXPECT_EQ(c.validOn, usage.validOn);
        EXPECT_EQ(c.allowMultiple, usage.allowMultiple);
        EXPECT_EQ(c.inherited, usage.inherited);
    }
    // A class marked DisallowMultipleComponent does not pass the mark on (it passes on what
    // has the default usage); RequireComponent is passed on, a base's beside the class's own.
    auto marks = [](brevix::SystemType* type, brevix::SystemType* attribute) {
        // The true asks for the bases' attributes too, so a count of 0 means that inheritance was
        // refused and not that the bases were left out.
        return type->GetCustomAttributesOfType(attribute, true)->Count();
    };
    EXPECT_EQ(0, marks(TypeOf<BelowOnlyOnce>(), TypeOf<DisallowMultipleComponent>()));
    EXPECT_EQ(1, marks(TypeOf<BelowOnlyOnce>(), TypeOf<ExecuteInEditMode>()));
    EXPECT_EQ(1, marks(TypeOf<OnlyOnceDerived>(), TypeOf<DisallowMultipleComponent>()));
    EXPECT_EQ(1, marks(TypeOf<InheritsOne>(), TypeOf<RequireComponent>()));
    // PartB from the class itself and PartA from RequiresOne: an attribute that is inherited and
    // may stand more than once adds up along the bases instead of being replaced by the nearest
    // one.
    EXPECT_EQ(2, marks(TypeOf<AddsOne>(), TypeOf<RequireComponent>()));
}

TEST(ScriptAttributes, TypeInferenceRulesAreKeptByName)
{
    // New makes the object and a ctor function is called on it afterwards. The second one further
    // down runs on the same object, and its text replaces the rule's name.
    auto* attribute = brevix::New<OrmelEngineInternal::TypeInferenceRuleAttribute>();
    attribute->ctor_rule(OrmelEngineInternal::TypeInferenceRules::ArrayOfTypeReferencedByFirstArgument);
    EXPECT_EQ("ArrayOfTypeReferencedByFirstArgument", brevix::ToUtf8(brevix::ObjectToString(attribute)));
    attribute->ctor_text(brevix::NewStringUtf8("custom"));
    EXPECT_EQ("custom", brevix::ToUtf8(attribute->ToString()));
}

TEST(ScriptAttributes, TheApiMarksItsOwnMembers)
{
    // Finds a method by name and parameter count, which tells overloads apart. It uses EXPECT
    // because gtest's ASSERT macros return without a value and so do not compile in a function
    // that returns one.
    auto methodOf = [](brevix::Class* klass, const char* name, int32_t parameters) {
        const brevix::Method* method = brevix::ClassFindMethod(klass, name, parameters);
        EXPECT_NE(nullptr, method) << klass->name << "." << name;
        return method;
    };
    // Describes the attributes of one parameter as text: the class name, then a blank and the
    // first string if there is one. WritableAttribute has no string and stays a bare name. The
    // index starts at 0, so 1 is the second parameter.
    auto parameterAttributes = [](const brevix::Method* method, int32_t index) {
        std::vector<std::string> names;
        for (const brevix::CustomAttribute& attribute : brevix::ParameterAttributes(method, index))
            names.push_back(attribute.klass->name + (attribute.strings.empty() ? "" : " " + attribute.strings[0]));
        return names;
    };
    using Names = std::vector<std::string>;
    brevix::Class* quaternion = Quaternion::StaticClass();
    brevix::Class* mathf = Mathf::StaticClass();
    EXPECT_EQ(Names{"DefaultValueAttribute Vector3.up"}, parameterAttributes(methodOf(quaternion, "LookRotation", 2), 1));
    EXPECT_EQ(Names{"DefaultValueAttribute Vector3.up"}, parameterAttributes(methodOf(quaternion, "SetLookRotation", 2), 1));
    const brevix::Method* smoothDamp = methodOf(mathf, "SmoothDamp", 6);
    EXPECT_EQ(Names{"DefaultValueAttribute Mathf.Infinity"}, parameterAttributes(smoothDamp, 4));
    EXPECT_EQ(Names{"DefaultValueAttribute Time.deltaTime"}, parameterAttributes(smoothDamp, 5));
    EXPECT_EQ(Names{"DefaultValueAttribute Time.deltaTime"}, parameterAttributes(methodOf(mathf, "SmoothDampAngle", 6), 5));
    EXPECT_EQ(Names{"WritableAttribute"}, parameterAttributes(methodOf(Debug::StaticClass(), "Internal_Log", 3), 2));
    // The parameter next to it carries nothing, so the mark belongs to that one position and not
    // to the whole method.
    EXPECT_EQ(Names{}, parameterAttributes(methodOf(Debug::StaticClass(), "Internal_Log", 3), 1));

    // Min(float[]) and Max(float[]) take their values as a parameter array.
    for (const brevix::Method* method : brevix::ClassMethods(mathf))
        if ((method->name == "Min" || method->name == "Max") && method->ParameterCount() == 1)
        {
            // The filter on one parameter leaves out the forms of Min and Max that take their
            // values separately.
            EXPECT_EQ(Names{"ParamArrayAttribute"}, parameterAttributes(method, 0)) << method->name;
        }

    auto has = [](const brevix::Method* method, brevix::Class* attribute) {
        return brevix::MethodHasAttribute(method, attribute);
    };
    brevix::Class* docs = Internal::ExcludeFromDocsAttribute::StaticClass();
    // The short overload is kept out of the documentation and the full one is not, since the full
    // one carries the default value as an attribute.
    EXPECT_TRUE(has(methodOf(quaternion, "LookRotation", 1), docs));
    EXPECT_FALSE(has(methodOf(quaternion, "LookRotation", 2), docs));
    EXPECT_TRUE(has(methodOf(mathf, "SmoothDampAngle", 4), docs));
    brevix::Class* wrapperless = WrapperlessIcall::StaticClass();
    // Compares two booleans for every method of these classes, so it fails both for an internal
    // call without the mark and for a mark on an ordinary method. The flag test yields a bool to
    // match the result of has.
    for (brevix::Class* klass : {Quaternion::StaticClass(), Matrix4x4::StaticClass(), Bounds::StaticClass(),
                                 Time::StaticClass(), Random::StaticClass(), PlayerPrefs::StaticClass()})
        for (const brevix::Method* method : brevix::ClassMethods(klass))
            EXPECT_EQ((method->flags & brevix::kMethodInternalCall) != 0, has(method, wrapperless))
                << klass->name << "." << method->name;
    // The loop is also satisfied when both sides are false, so this pair fixes one method that
    // must be marked and its namesake without the prefix, which must not be.
    EXPECT_TRUE(has(methodOf(Quaternion::StaticClass(), "INTERNAL_CALL_Slerp", 3), wrapperless));
    EXPECT_FALSE(has(methodOf(Quaternion::StaticClass(), "Slerp", 3), wrapperless));

    for (brevix::Class* klass : {Vector2::StaticClass(), Vector3::StaticClass(), Vector4::StaticClass(),
                                 Color::StaticClass(), Quaternion::StaticClass(), Matrix4x4::StaticClass()})
    {
        // Types with an indexer name it as their default member, and "Item" is the name script
        // code sees for it.
        const brevix::CustomAttribute* member =
            brevix::FindAttribute(klass->customAttributes, brevix::DefaultMemberAttribute::StaticClass());
        ASSERT_NE(nullptr, member) << klass->name;
        auto* instance = static_cast<brevix::DefaultMemberAttribute*>(brevix::InstantiateAttribute(*member));
        EXPECT_EQ("Item", brevix::ToUtf8(instance->get_MemberName())) << klass->name;
    }
    EXPECT_TRUE(brevix::ClassHasAttribute(NotRenamedAttribute::StaticClass(), NotConvertedAttribute::StaticClass()));
}
} // namespace attributetest
