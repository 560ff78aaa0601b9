// The kit's event delegates: the list executor under handlers that edit the list, one-shot and
// null entries; list editing and equality; binding by name through the class chain with its two
// reports; parameters read from objects and their members, with the argument report; the text
// form; and the runtime's look-ups the binding stands on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/uikit/EventDelegate.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Reflection.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace eventdelegatetest
{
using Game::EventDelegate;
using Log = std::vector<std::string>;

// The handlers are called through the runtime and have no access to the test's locals, so they
// write to this one shared log. It outlives each test and has to be cleared before the next.
Log& Calls()
{
    static Log calls;
    return calls;
}

// Supplies what a search must climb to: `BaseOnly`, which the derived class does not declare, and
// a single `Pick`, which the derived class overloads twice.
struct MenuBase : OrmelEngine::BrevixBehaviour
{
    void BaseOnly() { Calls().push_back("BaseOnly"); }
    void Pick() { Calls().push_back("base Pick"); }
    BREVIX_CLASS(MenuBase)
};

// "Game.Menu": a namespaced class, as the game's screens are.
struct Menu : MenuBase
{
    // The list that the handlers below edit while the executor is still walking it. The fixture
    // sets it after creating the component; `RemoveSelf` and `ClearAll` need it to be non-null.
    EventDelegate::List* list;
    int32_t goes;

    // Returns a value, which makes it unfit as an event handler. The counter shows whether it was
    // called all the same.
    int32_t Go() { return ++goes; }
    // Two overloads under one name, so that a look-up by name alone on this class is ambiguous.
    void Pick(int32_t) { Calls().push_back("Pick(int)"); }
    void Pick(float) { Calls().push_back("Pick(float)"); }
    void First() { Calls().push_back("First"); }
    void Second() { Calls().push_back("Second"); }
    void RemoveSelf()
    {
        // The name is logged before the edit, so the log shows the call whatever the edit does to
        // the rest of the pass.
        Calls().push_back("RemoveSelf");
        list->RemoveAt(0);
    }
    void ClearAll()
    {
        Calls().push_back("ClearAll");
        list->Clear();
    }
    // Accepts any engine object, so a component can be passed as it is, while `TakeText` needs a
    // string and lets the tests provoke a type mismatch.
    void Take(OrmelEngine::Object* o) { Calls().push_back("Take " + NameOf(o)); }
    void TakeText(brevix::String* s) { Calls().push_back("TakeText " + Utf8(s)); }
    BREVIX_CLASS(Menu)
};

// A holder of a public field and a public property of the same name in two classes.
struct FieldHolder : OrmelEngine::BrevixBehaviour
{
    brevix::String* caption;
    BREVIX_CLASS(FieldHolder)
};
struct PropertyHolder : OrmelEngine::BrevixBehaviour
{
    brevix::String* hidden;
    // The prefix shows which way a value came: "property value" can only come from this getter,
    // since the field behind it holds just "value".
    brevix::String* get_caption() { return brevix::NewStringUtf8("property " + Utf8(hidden)); }
    BREVIX_CLASS(PropertyHolder)
};

// A plain object's method, for callables whose target is no behaviour.
struct Plain : brevix::Object
{
    void ctor() {}
    void Run() { Calls().push_back("Plain.Run"); }
    BREVIX_CLASS(Plain)
};

// Gives each test an empty log and a new `Menu` component with its own empty list.
class EventDelegates : public UIKitTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, before any object is made.
        UIKitTest::SetUp();
        Calls().clear();
        menu = MakeObject("Menu")->AddComponent<Menu>();
        menu->list = EventDelegate::NewList();
    }
    // Makes a delegate from a target and a method name, with `menu` as the default target. A name
    // that doesn't exist is accepted here; the failure shows only on Execute.
    EventDelegate* Named(const char* method, OrmelEngine::BrevixBehaviour* target = nullptr)
    {
        auto* ev = Game::NewObject<EventDelegate>();
        ev->Set(target != nullptr ? target : menu, Text(method));
        return ev;
    }
    // Makes a callable from a method found on the target's runtime class. The method must be
    // registered in the class definitions at the end of the file and take no parameters, hence the
    // 0.
    EventDelegate::Callback* CallbackOf(brevix::Object* target, const char* method)
    {
        return brevix::NewDelegate<EventDelegate::Callback>(target, brevix::ClassFindMethod(target->klass, method, 0));
    }
    Menu* menu = nullptr;
};

TEST_F(EventDelegates, TheExecutorSurvivesHandlersThatEditTheListAndDropsOneShotsAfterTheirCall)
{
    // A handler removing its own entry: the next one, now at the same index, runs in the pass.
    for (const char* name : {"RemoveSelf", "First"})
        menu->list->Add(Named(name));
    // RemoveSelf deletes index 0, and First slides from 1 to 0. The executor may step on only when
    // the entry it has just called is still in place; otherwise First would be skipped.
    EventDelegate::Execute(menu->list);
    EXPECT_EQ(Calls(), (Log{"RemoveSelf", "First"}));

    // A handler clearing the list ends the pass.
    Calls().clear();
    menu->list->Clear();
    for (const char* name : {"First", "ClearAll", "Second"})
        menu->list->Add(Named(name));
    // After ClearAll the list is empty, so index 2 no longer exists. The executor has to look at
    // the current count after every call and not at the 3 it started with.
    EventDelegate::Execute(menu->list);
    EXPECT_EQ(Calls(), (Log{"First", "ClearAll"}));

    // A one-shot entry goes after its call, its neighbour stays; null entries are passed over.
    Calls().clear();
    menu->list->Add(nullptr);
    EventDelegate* once = Named("First");
    once->oneShot = true;
    menu->list->Add(once);
    menu->list->Add(Named("Second"));
    EventDelegate::Execute(menu->list);
    // The second pass proves the removal: First is gone and only Second runs again, which gives
    // First, Second, Second. The null entry is skipped but not removed, so two entries remain.
    EventDelegate::Execute(menu->list);
    EXPECT_EQ(Calls(), (Log{"First", "Second", "Second"}));
    ASSERT_EQ(menu->list->get_Count(), 2);
    EXPECT_EQ(menu->list->get_Item(0), nullptr);
    EXPECT_EQ(Utf8(menu->list->get_Item(1)->ToString()), "Menu/Second");
}

TEST_F(EventDelegates, EditingKeepsOneEntryPerCallbackAndEqualityIsTargetAndName)
{
    LogRecorder log;
    EventDelegate::Callback* first = CallbackOf(menu, "First");
    EventDelegate* entry = EventDelegate::Add(menu->list, first, true);
    // An equal callback is already in the list, so nothing is added, and the `false` passed here
    // does not overwrite the one-shot flag set by the first call.
    EXPECT_EQ(EventDelegate::Add(menu->list, first, false), entry);
    EXPECT_EQ(menu->list->get_Count(), 1);
    EXPECT_TRUE(entry->oneShot) << "the existing entry is returned unchanged";

    // A null list is answered with null and a logged message, not with an exception.
    EXPECT_EQ(EventDelegate::Add(nullptr, first), nullptr);
    EXPECT_EQ(log.CountContaining("Attempting to add a callback to a list that's null"), 1);

    // Equal whatever their parameters; Remove takes the first of two equal entries only.
    EventDelegate* a = Named("Take");
    EventDelegate* b = Named("Take");
    // Reading the parameters is what fills them in from the method's signature. Only `a` then gets
    // an object, so the two delegates differ in nothing but their arguments.
    ASSERT_NE(a->get_parameters(), nullptr);
    (*a->get_parameters())[0]->obj = menu;
    EXPECT_TRUE(a->Equals(b));
    EventDelegate::List* two = EventDelegate::NewList();
    two->Add(a);
    two->Add(b);
    // The delegate passed in is a third one, equal to both. The first match, `a`, goes; the
    // identity check below shows that `b` is the one left.
    EXPECT_TRUE(EventDelegate::Remove(two, Named("Take")));
    ASSERT_EQ(two->get_Count(), 1);
    EXPECT_EQ(two->get_Item(0), b);
    EXPECT_FALSE(EventDelegate::Remove(nullptr, a));

    EXPECT_TRUE(Game::NewObject<EventDelegate>()->Equals(nullptr)) << "an empty delegate equals null";
    EXPECT_FALSE(Named("First")->Equals(nullptr));
    // Unequal delegates may share a hash code; only equal ones must. A hashed collection therefore
    // has to rely on Equals to tell these two apart.
    EXPECT_EQ(Named("First")->GetHashCode(), Named("Second")->GetHashCode());
}

TEST_F(EventDelegates, BindingSearchesTheClassChainAndReportsMissingAndValueMethodsOnce)
{
    LogRecorder log;
    EXPECT_TRUE(Named("BaseOnly")->Execute());
    // Overloaded on the class, single on its base: the base's binds.
    EXPECT_TRUE(Named("Pick")->Execute());
    EXPECT_EQ(Calls(), (Log{"BaseOnly", "base Pick"}));

    EventDelegate* missing = Named("Gone");
    // Both calls return false but only one report is expected, so the failed look-up has to be
    // remembered; otherwise an event fired often would fill the log.
    EXPECT_FALSE(missing->Execute());
    EXPECT_FALSE(missing->Execute());
    EXPECT_EQ(log.CountContaining("Could not find method 'Gone' on Game.Menu"), 1) << log.Texts();
    ASSERT_FALSE(log.GetMessages().empty());
    EXPECT_EQ(log.GetMessages().back().instanceID, menu->GetInstanceID()) << "the target is the context";

    // The method exists but returns a number, so it is refused with its own report, again only
    // once. The counter staying at 0 shows the refusal comes before the call.
    EventDelegate* valued = Named("Go");
    EXPECT_FALSE(valued->Execute());
    EXPECT_FALSE(valued->Execute());
    EXPECT_EQ(log.CountContaining("Game.Menu.Go must have a 'void' return type."), 1);
    EXPECT_EQ(menu->goes, 0) << "nothing was called";
    // Changing the name has to drop the remembered failure, or this delegate would go on returning
    // false.
    valued->set_methodName(Text("First"));
    EXPECT_TRUE(valued->Execute()) << "a new name binds again";
}

TEST_F(EventDelegates, ParametersPassTheObjectOrItsMemberAndAWrongTypeIsReported)
{
    auto* fields = MakeObject("Fields")->AddComponent<FieldHolder>();
    fields->caption = Text("field text");
    auto* props = MakeObject("Props")->AddComponent<PropertyHolder>();
    props->hidden = Text("value");

    // No member name is set, so the object itself becomes the argument.
    EventDelegate* take = Named("Take");
    (*take->get_parameters())[0]->obj = fields;
    EXPECT_TRUE(take->Execute());
    EventDelegate* text = Named("TakeText");
    // The expected type comes from the signature of `TakeText`, before any object has been
    // assigned to the parameter.
    EventDelegate::Parameter* p = (*text->get_parameters())[0];
    EXPECT_EQ(p->expectedType->GetClass(), brevix::FindClass("System", "String"));
    p->obj = fields;
    // With a member name set, the value is read from that member of `obj` when the delegate runs,
    // and `obj` itself is not passed.
    p->field = Text("caption");
    EXPECT_TRUE(text->Execute());
    // The same parameter on an object of another class looks its member up again: there the
    // name is a property.
    p->obj = props;
    // Reusing the field found on `FieldHolder` would read the wrong member from this object, so a
    // change of class must discard it.
    EXPECT_TRUE(text->Execute());
    EXPECT_EQ(Calls(), (Log{"Take Fields", "TakeText field text", "TakeText property value"}));

    // A value of the wrong type: the report, nothing called, true, and the list goes on.
    LogRecorder log;
    Calls().clear();
    EventDelegate* wrong = Named("TakeText");
    (*wrong->get_parameters())[0]->obj = fields->get_gameObject();
    // Placed ahead of Second so that the run over the list shows a failed argument does not stop
    // the entries behind it.
    menu->list->Add(wrong);
    menu->list->Add(Named("Second"));
    // The result is true because the method was found; only its argument didn't fit. Unlike a
    // missing method, this is reported on every call: once here and once from the list, which
    // makes the 2 expected below.
    EXPECT_TRUE(wrong->Execute());
    EventDelegate::Execute(menu->list);
    EXPECT_EQ(Calls(), (Log{"Second"}));
    EXPECT_EQ(log.CountContaining("Error calling Game.Menu.TakeText: "), 2) << log.Texts();
    EXPECT_EQ(log.CountContaining("\n  Expected: System.String\n  Received: OrmelEngine.GameObject\n"), 2)
        << log.Texts();
    // An argument left in the array would stay reachable through the delegate after the call, even
    // though the call failed.
    EXPECT_EQ((*wrong->mArgs)[0], nullptr) << "the arguments are let go";
}

TEST_F(EventDelegates, TheTextFormNamesTheClassWithoutItsNamespaceAndTargetChangesClearParameters)
{
    // The text form needs only target and name, so it works for a method that Execute would
    // refuse. The reports say "Game.Menu", this form only "Menu".
    EXPECT_EQ(Utf8(Named("Go")->ToString()), "Menu/Go");
    auto* unnamed = Game::NewObject<EventDelegate>();
    unnamed->Set(menu, nullptr);
    EXPECT_EQ(Utf8(unnamed->ToString()), "Menu/[delegate]");
    auto* plain = Game::NewObject<Plain>();
    auto* raw = Game::NewObject<EventDelegate>();
    // The target is no behaviour, so it can't be kept as a target and a name. The delegate keeps
    // the callable itself, marks that in `mRawDelegate`, and has no name to show.
    raw->ctor_call(CallbackOf(plain, "Run"));
    EXPECT_TRUE(raw->mRawDelegate);
    EXPECT_EQ(Utf8(raw->ToString()), "[delegate]");
    EXPECT_TRUE(raw->Execute());
    EXPECT_EQ(Calls(), (Log{"Plain.Run"}));
    // With neither target nor callable there is no text at all: null, not an empty string.
    EXPECT_EQ(Game::NewObject<EventDelegate>()->ToString(), nullptr);

    EventDelegate* take = Named("Take");
    ASSERT_NE(take->get_parameters(), nullptr);
    // The target is the same object as before, and the parameters are cleared all the same.
    // Reading them first made sure there was something to clear.
    take->set_target(menu);
    EXPECT_EQ(take->mParameters, nullptr) << "setting the target clears the stored parameters";
}

TEST_F(EventDelegates, TheRuntimesMethodLookUpSeesNonPublicAndInheritedMethodsAndFailsOnAmbiguity)
{
    bool ambiguous = false;
    EXPECT_NE(brevix::FindInstanceMethod(Menu::StaticClass(), "BaseOnly", &ambiguous), nullptr);
    EXPECT_FALSE(ambiguous);
    // The look-up returns null on the two overloads and sets the flag, although the base has a
    // fitting `Pick`. Moving on to the base class is left to the caller.
    EXPECT_EQ(brevix::FindInstanceMethod(Menu::StaticClass(), "Pick", &ambiguous), nullptr);
    EXPECT_TRUE(ambiguous);
    EXPECT_NE(brevix::FindInstanceMethod(MenuBase::StaticClass(), "Pick", &ambiguous), nullptr);
    // The flag is optional and can be left out when the caller doesn't need to know why a look-up
    // failed.
    EXPECT_NE(brevix::FindInstanceMethod(Menu::StaticClass(), "RemoveSelf"), nullptr) << "a private method";
    EXPECT_NE(brevix::FindPublicPropertyGetter(PropertyHolder::StaticClass(), "caption"), nullptr);
    // Fields and properties have separate look-ups, so a public field named "caption" is not found
    // as a property.
    EXPECT_EQ(brevix::FindPublicPropertyGetter(FieldHolder::StaticClass(), "caption"), nullptr);
    EXPECT_NE(brevix::FindPublicInstanceField(FieldHolder::StaticClass(), "caption"), nullptr);
    EXPECT_EQ(brevix::FindPublicInstanceField(PropertyHolder::StaticClass(), "hidden"), nullptr)
        << "a non-public field";
}
} // namespace eventdelegatetest
} // namespace uikittest

// Registers the class and its methods with the runtime. Look-ups by name see only what is
// registered here, under the given strings and access flags, whatever the C++ declarations say.
BREVIX_DEFINE_CLASS(uikittest::eventdelegatetest::MenuBase, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Game",
                    "MenuBase", brevix::kTypePublic)
{
    using Self = uikittest::eventdelegatetest::MenuBase;
    // Registered as accessible to the class family only, so binding to it shows that non-public
    // methods are found.
    d.AddMethod<&Self::BaseOnly>("BaseOnly", brevix::kMethodFamily);
    d.AddMethod<&Self::Pick>("Pick", brevix::kMethodPublic);
}

// Naming `MenuBase` as the parent forms the chain the binding climbs, and the "Game" namespace is
// what appears in the reports as "Game.Menu".
BREVIX_DEFINE_CLASS(uikittest::eventdelegatetest::Menu, uikittest::eventdelegatetest::MenuBase, Game::kGameImage, "Game",
                    "Menu", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = uikittest::eventdelegatetest::Menu;
    d.AddField("goes", &Self::goes);
    d.AddMethod<&Self::Go>("Go", kMethodPublic);
    // The cast picks one C++ overload. Both are registered under the same string, which is what
    // makes the look-up ambiguous.
    d.AddMethod<static_cast<void (Self::*)(int32_t)>(&Self::Pick)>("Pick", kMethodPublic, {"value"});
    d.AddMethod<static_cast<void (Self::*)(float)>(&Self::Pick)>("Pick", kMethodPublic, {"value"});
    d.AddMethod<&Self::First>("First", kMethodPublic);
    d.AddMethod<&Self::Second>("Second", kMethodPublic);
    // Private only to the runtime; in C++ the struct member is public. The tests for non-public
    // binding depend on this flag.
    d.AddMethod<&Self::RemoveSelf>("RemoveSelf", kMethodPrivate);
    d.AddMethod<&Self::ClearAll>("ClearAll", kMethodPublic);
    d.AddMethod<&Self::Take>("Take", kMethodPublic, {"o"});
    d.AddMethod<&Self::TakeText>("TakeText", kMethodPublic, {"s"});
}

BREVIX_DEFINE_CLASS(uikittest::eventdelegatetest::FieldHolder, OrmelEngine::BrevixBehaviour, Game::kGameImage,
                    "UIKitTests", "FieldHolder", brevix::kTypePublic)
{
    d.AddField("caption", &uikittest::eventdelegatetest::FieldHolder::caption);
}

BREVIX_DEFINE_CLASS(uikittest::eventdelegatetest::PropertyHolder, OrmelEngine::BrevixBehaviour, Game::kGameImage,
                    "UIKitTests", "PropertyHolder", brevix::kTypePublic)
{
    using Self = uikittest::eventdelegatetest::PropertyHolder;
    // The private flag is what hides this field from the public field look-up.
    d.AddField("hidden", &Self::hidden, brevix::kFieldPrivate);
    // The `get_` prefix with the special-name flag follows the convention for property accessors,
    // so this method answers for a property called "caption".
    d.AddMethod<&Self::get_caption>("get_caption", brevix::kMethodPublic | brevix::kMethodSpecialName);
}

BREVIX_DEFINE_CLASS(uikittest::eventdelegatetest::Plain, brevix::Object, Game::kGameImage, "UIKitTests", "Plain",
                    brevix::kTypePublic)
{
    d.AddMethod<&uikittest::eventdelegatetest::Plain::Run>("Run", brevix::kMethodPublic);
}
