// What every internal call shares: one registered name of the engine's form (or of a plug-in's
// entry point) per call,
// resolution by the text with a parameter list cut at "(", a binding slot that resolves
// once, the conversion of a script twin into its engine object, string arguments and byte
// arrays.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Object.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

namespace
{
// One name and function pair as RegisterAllInternalCalls hands it to its callback.
struct Registered
{
    // Copied into a string of its own, so the entry does not depend on how long the callback's
    // text stays valid.
    std::string name;
    // Used only for comparing addresses; these tests do not call through it.
    const void* function;
};
// The collecting callback captures nothing, so it reaches its list through this pointer. It is set
// only while HandedInCalls runs.
std::vector<Registered>* s_Registered;

// Collects the pairs through a callback of its own instead of reading the registry. Entries are
// appended in the order given and duplicates are kept, which the check for names registered twice
// relies on.
std::vector<Registered> HandedInCalls()
{
    std::vector<Registered> calls;
    s_Registered = &calls;
    RegisterAllInternalCalls([](const char* name, const void* function) { s_Registered->push_back({name, function}); });
    // The list is a local of this function, so the pointer is cleared before it could refer to a
    // list that is gone.
    s_Registered = nullptr;
    return calls;
}

// Accepts a letter or underscore followed by letters, digits or underscores: "_x1" passes, "3D"
// and the empty text do not.
bool IsIdentifier(std::string_view text)
{
    // The empty test must come first because text[0] needs at least one character. The cast to
    // unsigned char matters too, as the cctype functions are undefined for negative char values.
    if (text.empty() || !(std::isalpha((unsigned char)text[0]) || text[0] == '_'))
        return false;
    for (char c : text)
        if (!(std::isalnum((unsigned char)c) || c == '_'))
            return false;
    return true;
}

// "OrmelEngine[.Namespace].Class::method": the class with its full namespace, then the
// method (property accessors and constructors alike), and no parameter list. The entry points
// of the statically linked native plug-ins are "__Internal::entryPoint".
bool HasEngineForm(std::string_view name)
{
    size_t separator = name.find("::");
    if (separator == std::string_view::npos)
        return false;
    // Takes everything after the first "::". A second separator would end up in here and fail,
    // since ":" is not an identifier character.
    std::string_view method = name.substr(separator + 2);
    // Plug-in entry points are settled before the other rules, because "__Internal" lacks the
    // engine prefix demanded further down.
    if (name.substr(0, separator) == "__Internal")
        return IsIdentifier(method);
    // ".ctor" needs its own exception, since its leading dot would fail the identifier check.
    if (method != ".ctor" && !IsIdentifier(method))
        return false;
    std::string_view owner = name.substr(0, separator);
    // The dot belongs to the prefix, so both "OrmelEngine" alone and "OrmelEngineExtra.Probe" are
    // turned down.
    if (!owner.starts_with("OrmelEngine."))
        return false;
    // Checks the owner piece by piece between dots. For "OrmelEngine.UI.Text" the pieces start at
    // 0, 12 and 15, and the last one finds no further dot and ends the loop with true. A trailing
    // or doubled dot leaves an empty piece, which IsIdentifier refuses.
    for (size_t start = 0;;)
    {
        size_t dot = owner.find('.', start);
        // Without a further dot, npos is passed on as the length, which substr takes as the rest
        // of the text.
        if (!IsIdentifier(owner.substr(start, dot == std::string_view::npos ? dot : dot - start)))
            return false;
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

// Returns a different number from AnswerTwo, so a test can tell from the result alone which
// function a slot holds.
int32_t AnswerOne()
{
    return 1;
}
int32_t AnswerTwo()
{
    return 2;
}
} // namespace

TEST(InternalCallConventions, EveryHandedInCallHasOneNameOfTheEngineFormAndResolvesWithAnyParameterList)
{
    std::vector<Registered> calls = HandedInCalls();
    // Without this the loop would pass on an empty list and prove nothing.
    ASSERT_FALSE(calls.empty());
    std::set<std::string> seen;
    for (const Registered& call : calls)
    {
        EXPECT_TRUE(HasEngineForm(call.name)) << call.name;
        // insert reports false in second when the name is already in the set, which is how a
        // duplicate shows up.
        EXPECT_TRUE(seen.insert(call.name).second) << "registered twice: " << call.name;
        EXPECT_NE(nullptr, call.function) << call.name;
        // The start-up registered every one of them: the binding's text with parameter
        // types finds the same function as the bare name.
        EXPECT_EQ(call.function, ResolveInternalCall(call.name.c_str())) << call.name;
        // The parameter list is made up and need not fit the call, because resolution drops
        // everything from "(" on.
        EXPECT_EQ(call.function, ResolveInternalCall((call.name + "(System.Object,System.Int32&)").c_str())) << call.name;
        EXPECT_EQ(call.function, ResolveInternalCall((call.name + "()").c_str())) << call.name;
    }
}

TEST(InternalCallConventions, ResolutionCutsAtTheFirstParenthesisAndFindsNothingUnregistered)
{
    // The probe name is made up for this file, so registering it does not replace a call of the
    // engine.
    RegisterInternalCall("OrmelEngine.ConventionProbe::get_childCount", InternalCallAddress(&AnswerOne));
    EXPECT_EQ(InternalCallAddress(&AnswerOne), ResolveInternalCall("OrmelEngine.ConventionProbe::get_childCount()"));
    // A shorter name must not find a longer entry: get_child and get_childCoun are both prefixes
    // of get_childCount, and both give null.
    EXPECT_EQ(nullptr, ResolveInternalCall("OrmelEngine.ConventionProbe::get_child()"));
    EXPECT_EQ(nullptr, ResolveInternalCall("OrmelEngine.ConventionProbe::get_childCoun()"));
    // The nested parentheses would matter to a cut at the last "(": that would leave
    // "get_childCount(A" and find nothing.
    EXPECT_EQ(InternalCallAddress(&AnswerOne),
              ResolveInternalCall("OrmelEngine.ConventionProbe::get_childCount(A(B),C)"));
    // The space before the parenthesis stays in the name, and names are not trimmed, so this is
    // another name.
    EXPECT_EQ(nullptr, ResolveInternalCall("OrmelEngine.ConventionProbe::get_childCount ()"));
    EXPECT_EQ(nullptr, ResolveInternalCall("OrmelEngine.ConventionProbe::Never()"));
}

TEST(InternalCallConventions, StringArgumentsReadNullAsEmptyAndByteArraysCopy)
{
    EXPECT_TRUE(ScriptStringArgIsNull(nullptr));
    // An empty string is not null, although both read as empty text through the two conversions.
    EXPECT_FALSE(ScriptStringArgIsNull(brevix::NewString(u"")));
    EXPECT_EQ(ScriptStringArgAsUtf8(nullptr), "");
    EXPECT_EQ(ScriptStringArgToUtf8(nullptr), "");
    // The accented letter U+00E9 is one UTF-16 unit but the two bytes C3 A9 in UTF-8, so seven
    // units become eight bytes.
    EXPECT_EQ(ScriptStringArgAsUtf8(brevix::NewString(u"r\u00e9ponse")), "r\xC3\xA9ponse");
    EXPECT_EQ(ScriptStringArgToUtf8(brevix::NewString(u"r\u00e9ponse")), "r\xC3\xA9ponse");

    // The zero in the middle would end a copy that treated the bytes as text; finding 255 behind
    // it shows that the length decides.
    const uint8_t bytes[3] = {1, 0, 255};
    auto* array = reinterpret_cast<brevix::Array<uint8_t>*>(NewScriptByteArray(bytes, 3));
    ASSERT_EQ(array->Length(), 3u);
    EXPECT_EQ((*array)[2], 255);
    // With null data the given length of 7 is ignored and the result is an empty array, not null.
    EXPECT_EQ(reinterpret_cast<brevix::Array<uint8_t>*>(NewScriptByteArray(nullptr, 7))->Length(), 0u);
}

TEST(InternalCallConventions, ABindingSlotResolvesOnceAndKeepsItsFunction)
{
    OrmelEngine::InternalCallSlot<int32_t()> slot("OrmelEngine.ConventionProbe::Answer()");
    // Not registered yet: the script sees why, and the slot stays empty for a later try.
    EXPECT_EQ("Exception: Internal call is not registered: OrmelEngine.ConventionProbe::Answer()",
              coretest::RaisedBy([&] { slot.Get(); }));
    // The same slot object is used again, so this shows that the failed attempt left it able to
    // resolve.
    RegisterInternalCall("OrmelEngine.ConventionProbe::Answer", InternalCallAddress(&AnswerOne));
    // Get returns the function and the second pair of parentheses calls it.
    EXPECT_EQ(1, slot.Get()());
    // A later entry under the name is not looked up again by a filled slot.
    RegisterInternalCall("OrmelEngine.ConventionProbe::Answer", InternalCallAddress(&AnswerTwo));
    EXPECT_EQ(1, slot.Get()());
    OrmelEngine::InternalCallSlot<int32_t()> fresh("OrmelEngine.ConventionProbe::Answer()");
    // A new slot gets 2, so the registry did take the replacement and the 1 above came from what
    // the first slot had stored.
    EXPECT_EQ(2, fresh.Get()());
}

// Gives each test a live game object together with the script twins of that object and of its
// transform.
class TwinConversion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_GameObject = CreateGameObjectFromScript("probe");
        m_Twin = ScriptObjectFor(m_GameObject);
        m_TransformTwin = ScriptObjectFor(m_GameObject->GetTransform());
        ASSERT_NE(nullptr, m_Twin);
        ASSERT_NE(nullptr, m_TransformTwin);
    }
    void TearDown() override
    {
        // Looks the object up by identifier instead of using m_GameObject, because a test may
        // already have destroyed it and left that pointer dangling. After such a test the lookup
        // gives null and nothing is destroyed twice.
        if (Object* gameObject = FindObjectByInstanceID(Identifier()))
            DestroyObjectHighLevel(gameObject);
    }
    // Read from the twin, which keeps its identifier after the native object is gone.
    InstanceID Identifier() { return ScriptObjectInstanceId(m_Twin); }

    // Must not be dereferenced once a test has destroyed the object; the twins below can still be
    // used then.
    Ormel::GameObject* m_GameObject = nullptr;
    ScriptingObject* m_Twin = nullptr;
    ScriptingObject* m_TransformTwin = nullptr;
};

TEST_F(TwinConversion, ATwinGivesItsObjectOnlyForAClassTheObjectIsOrDerivesFrom)
{
    // Only allocated, with no constructor run, so it has neither a native object nor an identifier
    // to find one by.
    ScriptingObject* unbound = ScriptNewObject(OrmelEngine::GameObject::StaticClass());
    Object* transform = m_GameObject->GetTransform();
    // Each row asks for the twin as classID. A null expectation covers missing objects and objects
    // of the wrong class alike, since GetNativeObject reports both in the same way.
    struct Case
    {
        const char* what;
        ScriptingObject* twin;
        ClassID classID;
        Object* expected;
    } cases[] = {
        {"null", nullptr, kClassObject, nullptr},
        {"never bound", unbound, kClassObject, nullptr},
        {"game object as itself", m_Twin, kClassGameObject, m_GameObject},
        {"game object as Object", m_Twin, kClassObject, m_GameObject},
        {"transform as Component", m_TransformTwin, kClassComponent, transform},
        // The cached address is there, but the object is of another class.
        {"game object as Component", m_Twin, kClassComponent, nullptr},
        {"transform as GameObject", m_TransformTwin, kClassGameObject, nullptr},
        {"transform as RectTransform", m_TransformTwin, kClassRectTransform, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GetNativeObject(c.twin, c.classID)) << c.what;
}

TEST_F(TwinConversion, ATwinWithoutItsCachedAddressFindsTheObjectByIdentifier)
{
    // With the address cleared, the identifier is the only way left from the twin to its object.
    ScriptObjectSetCachedPtr(m_Twin, nullptr);
    EXPECT_EQ(m_GameObject, GetNativeGameObjectOrThrow(m_Twin));
    // The class check holds on the identifier path too: the object is found, but it is not a
    // Component.
    EXPECT_EQ(nullptr, GetNativeObject<Ormel::Component>(m_Twin));
    // Puts the address back, so the twin is left as SetUp made it.
    ScriptObjectSetCachedPtr(m_Twin, m_GameObject);
}

TEST_F(TwinConversion, ATwinOfADestroyedOrUnboundObjectRaisesNullReferenceWithAnEmptyMessage)
{
    ScriptingObject* unbound = ScriptNewObject(OrmelEngine::GameObject::StaticClass());
    EXPECT_EQ("NullReferenceException: ", coretest::RaisedBy([&] { GetNativeGameObjectOrThrow(unbound); }));
    EXPECT_EQ("NullReferenceException: ", coretest::RaisedBy([&] { GetNativeGameObjectOrThrow(nullptr); }));
    // The game object is alive here; asking for it as a transform raises the same error as a
    // missing object.
    EXPECT_EQ("NullReferenceException: ", coretest::RaisedBy([&] { GetNativeTransformOrThrow(m_Twin); }));

    // Taken before the destruction, so that the value can be compared with what the twin holds
    // afterwards.
    InstanceID identifier = Identifier();
    DestroyObjectHighLevel(m_GameObject);
    EXPECT_EQ(identifier, ScriptObjectInstanceId(m_Twin));
    // The cached address is cleared although the identifier stays, so the conversion falls back to
    // a lookup that finds nothing.
    EXPECT_EQ(nullptr, ScriptObjectCachedPtr(m_Twin));
    EXPECT_EQ(nullptr, GetNativeObject<Object>(m_Twin));
    EXPECT_EQ("NullReferenceException: ", coretest::RaisedBy([&] { GetNativeGameObjectOrThrow(m_Twin); }));
    // The transform went with its game object, and its twin fails the same way without having been
    // destroyed by name.
    EXPECT_EQ("NullReferenceException: ", coretest::RaisedBy([&] { GetNativeTransformOrThrow(m_TransformTwin); }));
}
