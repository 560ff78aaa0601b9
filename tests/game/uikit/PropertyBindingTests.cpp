// Property binding: the conversions between the members' types with their error, the two-way
// mode, the pass conditions, which member of a name is read and written, and a reference moved
// to another target forgetting the member it found on the first.
#include <gtest/gtest.h>

#include <string>

#include "game/GameScripts.h"
#include "game/uikit/PropertyBinding.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace propertybindingtest
{
using Game::PropertyBinding;
using Game::PropertyReference;

// Two script components with bindable members and a fixture drive property references and bindings
// on real objects. SetUp makes two holders, a and b; Bind points a binding's source at a member of
// a and its target at a member of b, and the tests change members, copy through UpdateTarget or a
// frame, and look at the holders. References find members by the names registered in the class
// definitions at the end. The last test calls the runtime's reflection and parsing directly.
struct BoundHolder : OrmelEngine::BrevixBehaviour
{
    int32_t count;
    float speed;
    brevix::String* caption;
    int32_t both;
    // Registered as private below, under another name than the property, so "level" can only be
    // reached through its accessors.
    int32_t mLevel;
    // Goes up only in set_both. The test on writing expects 0 without setting it, so a new
    // component must start with zeroed fields.
    int32_t bothWrites;

    int32_t get_level() { return mLevel; }
    void set_level(int32_t v) { mLevel = v; }
    // A property that shares its name with a field.
    int32_t get_both() { return 1000 + both; }
    void set_both(int32_t v)
    {
        ++bothWrites;
        both = v;
    }
    BREVIX_CLASS(BoundHolder)
};

// Another class with a member of the same name at another place.
struct OtherHolder : OrmelEngine::BrevixBehaviour
{
    // Both classes derive from the same base and count comes first in BoundHolder, so these 24
    // bytes put this count at a later offset. A member kept from one class and used on the other
    // would miss it.
    double pad0, pad1, pad2;
    int32_t count;
    BREVIX_CLASS(OtherHolder)
};

class PropertyBindings : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        a = MakeObject("A")->AddComponent<BoundHolder>();
        b = MakeObject("B")->AddComponent<BoundHolder>();
    }
    void TearDown() override
    {
        DestroyMade();
        UIKitTest::TearDown();
    }
    // The name is not checked here: a reference to a member that does not exist is made all the
    // same and shows it later, when Get answers null and Set answers false.
    static PropertyReference* Ref(OrmelEngine::Component* target, const char* name)
    {
        auto* r = Game::NewObject<PropertyReference>();
        r->ctor_target(target, Text(name));
        return r;
    }
    // The source is on a and the target on b in each binding; only the member names and the
    // direction vary. A test that needs another update condition stores it before it runs a frame.
    PropertyBinding* Bind(const char* from, const char* to,
                          PropertyBinding::Direction direction = PropertyBinding::Direction::SourceUpdatesTarget)
    {
        auto* binding = MakeObject("Binding")->AddComponent<PropertyBinding>();
        binding->source = Ref(a, from);
        binding->target = Ref(b, to);
        binding->direction = direction;
        binding->update = PropertyBinding::UpdateCondition::OnLateUpdate;
        return binding;
    }
    BoundHolder* a = nullptr;
    BoundHolder* b = nullptr;
};

TEST_F(PropertyBindings, ConvertsFloatsTextAndIntegersAndReportsWhatItCannotConvert)
{
    struct Case
    {
        const char* from;
        const char* to;
        float speed;
        const char* caption;
        int32_t count;
        // What the target reads afterwards (its text form), and the error, if any.
        const char* expected;
        const char* error;
    };
    // A float goes to an integer rounded, 2.6 to 3, not cut to 2. A failed conversion leaves the
    // target at its starting value, so "twelve" expects -7 and "1,5x" expects 4.25. An integer is
    // refused for a float member although the number 9 would fit.
    const Case cases[] = {
        {"speed", "count", 2.6f, nullptr, 0, "3", nullptr},
        {"caption", "count", 0, "12", 0, "12", nullptr},
        {"caption", "count", 0, "twelve", 0, "-7", "Unable to convert System.String to System.Int32"},
        {"caption", "speed", 0, "1.5", 0, "1.5", nullptr},
        {"caption", "speed", 0, "1,5x", 0, "4.25", "Unable to convert System.String to System.Single"},
        {"count", "caption", 0, nullptr, 7, "7", nullptr},
        {"speed", "caption", 2.5f, nullptr, 0, "2.5", nullptr},
        {"count", "speed", 0, nullptr, 9, "4.25", "Unable to convert System.Int32 to System.Single"},
        {"count", "level", 0, nullptr, 5, "5", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        a->speed = c.speed;
        a->caption = c.caption != nullptr ? Text(c.caption) : nullptr;
        a->count = c.count;
        // None of these starting values equals a converted result in the table, so an untouched
        // target cannot pass for a successful copy.
        b->count = -7;
        b->speed = 4.25f;
        b->caption = Text("old");
        b->mLevel = 0;
        PropertyBinding* binding = Bind(c.from, c.to);
        // Made after the binding, so it is the copy that the log is checked for. Bindings of
        // earlier cases still exist, but no frame runs here to make them copy.
        LogRecorder log;
        binding->UpdateTarget();
        EXPECT_EQ(Utf8(brevix::ObjectToString(binding->target->Get())), c.expected);
        if (c.error != nullptr)
            EXPECT_EQ(log.CountContaining(c.error), 1) << log.Texts();
        else
            EXPECT_TRUE(log.Empty()) << log.Texts();
    }
}

TEST_F(PropertyBindings, TwoWayCopiesEitherSideAndTheSourceWinsWhenBothChanged)
{
    PropertyBinding* binding = Bind("count", "count", PropertyBinding::Direction::BiDirectional);
    a->count = 1;
    binding->UpdateTarget();
    EXPECT_EQ(b->count, 1);
    b->count = 2;
    binding->UpdateTarget();
    EXPECT_EQ(a->count, 2) << "the target's change goes back to the source";
    a->count = 3;
    binding->UpdateTarget();
    EXPECT_EQ(b->count, 3);
    // Both sides were left at 3, so 4 and 5 are two changes at once, and the 5 is lost.
    a->count = 4;
    b->count = 5;
    binding->UpdateTarget();
    EXPECT_EQ(a->count, 4);
    EXPECT_EQ(b->count, 4) << "a change on both sides keeps the source's";
    // Members of different types are not copied both ways.
    PropertyBinding* mixed = Bind("count", "speed", PropertyBinding::Direction::BiDirectional);
    b->speed = 0.5f;
    mixed->UpdateTarget();
    EXPECT_EQ(b->speed, 0.5f);
}

TEST_F(PropertyBindings, StartCopiesOnceAndDisablesAnOnStartBindingWhileOthersCopyInTheirPass)
{
    PropertyBinding* once = Bind("count", "count");
    // Stored before the first frame, since that frame starts the binding and the condition decides
    // there on a single copy.
    once->update = PropertyBinding::UpdateCondition::OnStart;
    a->count = 11;
    ormel::support::RunFrame(1.0 / 30);
    EXPECT_EQ(b->count, 11);
    EXPECT_FALSE(once->get_enabled());
    a->count = 12;
    ormel::support::RunFrame(1.0 / 30);
    EXPECT_EQ(b->count, 11) << "a binding copied on start copies no more";

    PropertyBinding* every = Bind("speed", "speed");
    every->update = PropertyBinding::UpdateCondition::OnUpdate;
    // This frame gets the copy made at the start out of the way, so that 6.0 can only arrive
    // through the binding's own update pass.
    ormel::support::RunFrame(1.0 / 30);
    a->speed = 6.0f;
    ormel::support::RunFrame(1.0 / 30);
    EXPECT_EQ(b->speed, 6.0f);
    EXPECT_TRUE(every->get_enabled());
}

TEST_F(PropertyBindings, ReadingPrefersThePropertyAndWritingTheField)
{
    a->both = 3;
    PropertyReference* r = Ref(a, "both");
    // The getter adds 1000 to the field, so 1003 shows that the property was read; the field alone
    // would give 3.
    EXPECT_EQ(*static_cast<int32_t*>(brevix::Unbox(r->Get())), 1003);
    EXPECT_TRUE(r->Set(brevix::BoxValue<int32_t>(8)));
    // set_both would store 8 too, so this value alone does not show the path taken; bothWrites
    // still at 0 does.
    EXPECT_EQ(a->both, 8);
    EXPECT_EQ(a->bothWrites, 0) << "the field is written, not the property";
    EXPECT_FALSE(Ref(a, "missing")->Set(brevix::BoxValue<int32_t>(1)));
    EXPECT_EQ(Ref(a, "missing")->Get(), nullptr);
}

// A member found on one class and used on another would read whatever lies at its offset there.
TEST_F(PropertyBindings, MovingAReferenceForgetsTheMemberFoundBefore)
{
    auto* other = MakeObject("Other")->AddComponent<OtherHolder>();
    other->count = 77;
    a->count = 5;
    PropertyReference* r = Ref(a, "count");
    EXPECT_EQ(Utf8(brevix::ObjectToString(r->Get())), "5");
    r->Set(other, Text("count"));
    EXPECT_EQ(Utf8(brevix::ObjectToString(r->Get())), "77");
    // Written past Set, so the reference itself has to notice on the next Get that its target is
    // no longer the one the member was found on.
    r->mTarget = a;
    EXPECT_EQ(Utf8(brevix::ObjectToString(r->Get())), "5") << "a target stored into the field is looked up again";
    r->Clear();
    EXPECT_EQ(r->Get(), nullptr);
    EXPECT_FALSE(r->get_isValid());
    EXPECT_TRUE(r->Equals(nullptr));

    PropertyReference* named = Ref(a, "count");
    EXPECT_EQ(Utf8(named->ToString()), "BoundHolder.count");
    EXPECT_EQ(Utf8(PropertyReference::ToString(a, nullptr)), "BoundHolder.[property]");
    // Equality goes by target and name, not by which reference object it is: Ref makes a new one
    // each time.
    EXPECT_TRUE(named->Equals(Ref(a, "count")));
    EXPECT_FALSE(named->Equals(Ref(b, "count")));
    EXPECT_EQ(named->GetHashCode(), Ref(b, "speed")->GetHashCode());
}
// The runtime's reflection the binding stands on: setters, reference types, assignability and
// parsing that ignores the machine's culture.
TEST_F(PropertyBindings, TheRuntimesSetterTypeAndParsingServices)
{
    EXPECT_NE(brevix::FindPublicPropertySetter(BoundHolder::StaticClass(), "level"), nullptr);
    EXPECT_EQ(brevix::FindPublicPropertySetter(BoundHolder::StaticClass(), "count"), nullptr) << "a field";
    EXPECT_EQ(brevix::FindPublicPropertySetter(BoundHolder::StaticClass(), "isValid"), nullptr);
    brevix::Class* const text = brevix::ClassOf<brevix::String*>();
    brevix::Class* const integer = brevix::ClassOf<int32_t>();
    brevix::Class* const real = brevix::ClassOf<float>();
    brevix::Class* const object = brevix::ClassOf<brevix::Object*>();
    EXPECT_TRUE(brevix::IsReferenceType(text));
    EXPECT_TRUE(brevix::IsReferenceType(BoundHolder::StaticClass()));
    EXPECT_FALSE(brevix::IsReferenceType(integer));
    EXPECT_FALSE(brevix::IsReferenceType(nullptr));
    EXPECT_TRUE(brevix::IsAssignableFrom(object, integer));
    EXPECT_TRUE(brevix::IsAssignableFrom(integer, integer));
    // Numeric widening does not count as assignable, in line with the refused copy from count to
    // speed.
    EXPECT_FALSE(brevix::IsAssignableFrom(real, integer));
    EXPECT_TRUE(brevix::IsAssignableFrom(OrmelEngine::Component::StaticClass(), BoundHolder::StaticClass()));
    EXPECT_FALSE(brevix::IsAssignableFrom(BoundHolder::StaticClass(), OrmelEngine::Component::StaticClass()));
    EXPECT_FALSE(brevix::IsAssignableFrom(nullptr, integer));
    float f = 0;
    EXPECT_TRUE(brevix::Single::TryParse(Text("1.5"), f));
    EXPECT_EQ(f, 1.5f);
    EXPECT_FALSE(brevix::Single::TryParse(Text("1,5x"), f));
    int32_t n = 0;
    EXPECT_TRUE(brevix::Int32::TryParse(Text(" -12 "), n));
    EXPECT_EQ(n, -12);
    // One more than the largest int32_t, 2147483647: overflow answers false instead of wrapping
    // round.
    EXPECT_FALSE(brevix::Int32::TryParse(Text("2147483648"), n));
}
} // namespace propertybindingtest
} // namespace uikittest

BREVIX_DEFINE_CLASS(uikittest::propertybindingtest::BoundHolder, OrmelEngine::BrevixBehaviour, Game::kGameImage,
                    "UIKitTests", "BoundHolder", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = uikittest::propertybindingtest::BoundHolder;
    d.AddField("count", &Self::count, kFieldPublic);
    d.AddField("speed", &Self::speed, kFieldPublic);
    d.AddField("caption", &Self::caption, kFieldPublic);
    d.AddField("both", &Self::both, kFieldPublic);
    d.AddField("mLevel", &Self::mLevel, kFieldPrivate);
    d.AddField("bothWrites", &Self::bothWrites, kFieldPublic);
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_level>("get_level", kProperty);
    d.AddMethod<&Self::set_level>("set_level", kProperty, {"value"});
    d.AddMethod<&Self::get_both>("get_both", kProperty);
    d.AddMethod<&Self::set_both>("set_both", kProperty, {"value"});
}

BREVIX_DEFINE_CLASS(uikittest::propertybindingtest::OtherHolder, OrmelEngine::BrevixBehaviour, Game::kGameImage,
                    "UIKitTests", "OtherHolder", brevix::kTypePublic)
{
    using Self = uikittest::propertybindingtest::OtherHolder;
    // pad1 and pad2 are not registered; count still gets its right place, which is taken from the
    // member pointer and not from the order of these calls.
    d.AddField("pad0", &Self::pad0, brevix::kFieldPublic);
    d.AddField("count", &Self::count, brevix::kFieldPublic);
}
