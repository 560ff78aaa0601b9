// The attribute classes, the component rules read from a script class's attributes, and
// calls of script methods by name.
#include <gtest/gtest.h>

#include "platform/script_runtime/corlib/Core.h"
#include "scriptapi/Core/AttributeHelperEngine.h"
#include "scriptapi/Core/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/SetupCoroutine.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

using namespace OrmelEngine;
using brevix::SystemType;

namespace coretest
{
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

// Methods called by name, private ones included.
struct Callee : BrevixBehaviour
{
    int32_t plainCalls;
    brevix::Object* lastArgument;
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
    d.AddAttribute(brevix::Attr<DisallowMultipleComponent>());
}
BREVIX_DEFINE_CLASS(Callee, BrevixBehaviour, kImage, "Tests", "Callee", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&Callee::Ping>("Ping", kMethodPrivate);
    d.AddMethod<&Callee::PingWith>("Ping", kMethodPrivate, {"value"});
    d.AddMethod<&Callee::Count>("Count", kMethodPrivate, {"by"});
    d.AddMethod<&Callee::Fail>("Fail", kMethodPublic);
}
BREVIX_DEFINE_CLASS(Hinted, brevix::Object, kImage, "Tests", "Hinted", brevix::kTypePublic)
{
    brevix::Field& field = d.AddField("spaced", &Hinted::spaced);
    field.customAttributes.push_back(brevix::CustomAttribute{SpaceAttribute::StaticClass(), {}, {5.0}, {}});
    field.customAttributes.push_back(brevix::CustomAttribute{TooltipAttribute::StaticClass(), {"tip"}, {}, {}});
    field.customAttributes.push_back(brevix::CustomAttribute{SpaceAttribute::StaticClass(), {}, {10.0}, {}});
}
} // namespace coretest

namespace
{
using namespace coretest;

template <class T>
SystemType* TypeOf()
{
    return brevix::TypeOfClass(T::StaticClass());
}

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
    EXPECT_EQ(1, callee->plainCalls);

    Callee::s_StaticCalls = 0;
    SetupCoroutine::InvokeStatic(TypeOf<Callee>(), brevix::NewStringUtf8("Count"), brevix::BoxValue<int32_t>(3));
    EXPECT_EQ(3, Callee::s_StaticCalls);

    EXPECT_EQ("NullReferenceException: ",
              RaisedBy([] { SetupCoroutine::InvokeMember(nullptr, brevix::NewStringUtf8("Ping"), nullptr); }));
    EXPECT_EQ(0u, RaisedBy([&] { SetupCoroutine::InvokeMember(callee, brevix::NewStringUtf8("Missing"), nullptr); })
                      .rfind("MissingMethodException", 0));
    // An instance method is not found as a static one.
    EXPECT_EQ(0u, RaisedBy([] { SetupCoroutine::InvokeStatic(TypeOf<Callee>(), brevix::NewStringUtf8("Ping"), nullptr); })
                      .rfind("MissingMethodException", 0));
    // The method's own exception reaches the caller.
    EXPECT_EQ("InvalidOperationException: from the method",
              RaisedBy([&] { SetupCoroutine::InvokeMember(callee, brevix::NewStringUtf8("Fail"), nullptr); }));
}

TEST(ScriptAttributes, DefaultValuesCompareByTheirValue)
{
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

TEST(ScriptAttributes, TypeInferenceRulesAreKeptByName)
{
    auto* attribute = brevix::New<OrmelEngineInternal::TypeInferenceRuleAttribute>();
    attribute->ctor_rule(OrmelEngineInternal::TypeInferenceRules::ArrayOfTypeReferencedByFirstArgument);
    EXPECT_EQ("ArrayOfTypeReferencedByFirstArgument", brevix::ToUtf8(brevix::ObjectToString(attribute)));
    attribute->ctor_text(brevix::NewStringUtf8("custom"));
    EXPECT_EQ("custom", brevix::ToUtf8(attribute->ToString()));
}
