// Transforms found by a path of game-object names, and the repair of a transform and its
// child list after loading.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Scene/PluginMessageQueue.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "support/GameObjectTestSupport.h"
#include "tests/Runtime/Scene/TransformTestSupport.h"

using Ormel::GameObject;

namespace
{
// Builds small hierarchies and checks which object a path of names reaches, how CheckConsistency
// repairs broken values and child links, and how a lazy reference turns an identifier into an
// object. FindByPath starts from a given transform and also finds inactive objects, while
// FindGameObjectByPath searches the whole scene and skips them; plug-in messages are matched to
// their targets by path as well. Scene-wide lookups see every live object, so tests use
// distinctive names and destroy their hierarchies at the end.
GameObject* Child(const char* name, GameObject* parent, bool activate = true)
{
    GameObject* child = MakeGameObject(name, {}, activate);
    Parent(child, parent);
    return child;
}

// Matches do not overlap, since each search resumes behind the last one. The part must not be
// empty, or the search would never move on.
size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
}

TEST(TransformPath, RelativePathTable)
{
    GameObject* root = MakeGameObject("PathRoot");
    GameObject* firstA = Child("a", root);
    // Both children are named "a", but only this one has a child b. The path "a" gives the first,
    // whereas "a/b" gives up on the first and goes on to this one.
    GameObject* secondA = Child("a", root);
    GameObject* b = Child("b", secondA);
    GameObject* hidden = Child(".hidden", root);
    GameObject* c = Child("c", root);
    GameObject* d = Child("d", c);
    GameObject* sleeping = Child("sleeping", root, false);

    // Names are compared with case, so "C" does not find c. A slash at the end changes nothing,
    // and an empty path gives the starting transform itself.
    struct Case
    {
        Transform* from;
        // Two dots step up only when they are a whole component: "c/d/.." leads back to c, but
        // "..hidden" finds nothing, although ".hidden" exists.
        const char* path;
        // Null means not found, which is also the result of stepping above the root.
        Transform* expected;
    } cases[] = {
        {T(root), "", T(root)},
        {T(root), "..", nullptr},
        {T(root), "../c", nullptr},
        {T(c), "..", T(root)},
        {T(d), "../..", T(root)},
        {T(root), "a", T(firstA)},
        {T(root), "a/b", T(b)},
        {T(root), ".hidden", T(hidden)},
        {T(root), "..hidden", nullptr},
        {T(root), "c/d", T(d)},
        {T(root), "c/", T(c)},
        {T(root), "c/d/..", T(c)},
        {T(c), "../a/b", T(b)},
        {T(root), "C", nullptr},
        {T(root), "x", nullptr},
        {T(root), "c/x", nullptr},
        // An inactive game object is still found relative to a transform.
        {T(root), "sleeping", T(sleeping)},
        // After "c/" the rest "/PathRoot" is rooted and finds the root by name.
        {T(root), "c//PathRoot", T(root)},
        // After "a/" the rest "/b" is rooted: b has a parent, so no root named b exists.
        {T(root), "a//b", nullptr},
        {T(d), "/PathRoot/c/d", T(d)},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.from->FindByPath(test.path), test.expected) << test.path;

    DestroyHierarchy(root);
}

TEST(TransformPath, FromTheRoots)
{
    GameObject* rootPlayer = MakeGameObject("PathPlayer");
    GameObject* holder = MakeGameObject("PathHolder");
    // Shares its name with a root, which separates rooted paths from free ones: only a path
    // without a leading slash can reach this one by its name alone.
    GameObject* childPlayer = Child("PathPlayer", holder);
    GameObject* gun = Child("Gun", childPlayer);
    Child("Off", holder, false);
    GameObject* crate = MakeGameObject("PathCrate", {}, false);
    // Created active under an inactive parent, so its parent's state alone keeps it from being
    // found until the crate is activated.
    GameObject* lid = Child("Lid", crate);
    GameObject* cart = MakeGameObject("PathCart");
    // In "PathCartwheel" the name PathCart matches the beginning and leaves "wheel", which then
    // finds this child although no slash stands between them.
    GameObject* wheel = Child("wheel", cart);

    EXPECT_EQ(FindGameObjectByPath("/PathPlayer"), T(rootPlayer));
    EXPECT_EQ(FindGameObjectByPath("PathPlayer"), T(rootPlayer));
    // The root PathPlayer has no Gun, so the search goes on to the one below PathHolder. With a
    // leading slash, as in the next check, only roots can match the first name and the search ends
    // there.
    EXPECT_EQ(FindGameObjectByPath("PathPlayer/Gun"), T(gun));
    EXPECT_EQ(FindGameObjectByPath("/PathPlayer/Gun"), nullptr);
    EXPECT_EQ(FindGameObjectByPath("/PathHolder/PathPlayer/Gun"), T(gun));
    EXPECT_EQ(FindGameObjectByPath("Gun"), T(gun));
    EXPECT_EQ(FindGameObjectByPath("/Gun"), nullptr);
    // Inactive game objects are found neither by name nor through a path.
    EXPECT_EQ(FindGameObjectByPath("Off"), nullptr);
    EXPECT_EQ(FindGameObjectByPath("PathHolder/Off"), nullptr);
    EXPECT_EQ(FindGameObjectByPath("PathCrate"), nullptr);
    EXPECT_EQ(FindGameObjectByPath("PathCrate/Lid"), nullptr);
    EXPECT_EQ(FindGameObjectByPath("Lid"), nullptr);
    // Only the game object's name is compared: it may be a prefix of the first component.
    EXPECT_EQ(FindGameObjectByPath("PathCartwheel"), T(wheel));
    // An empty path has no starting object here, unlike the relative lookup, where it returns the
    // transform it was called on.
    EXPECT_EQ(FindGameObjectByPath(""), nullptr);
    EXPECT_EQ(FindGameObjectByPath("/"), nullptr);
    EXPECT_EQ(FindGameObjectByPath("pathplayer"), nullptr);

    // With the root one inactive, the name finds the child one; the rooted path nothing.
    rootPlayer->SetActive(false);
    EXPECT_EQ(FindGameObjectByPath("PathPlayer"), T(childPlayer));
    EXPECT_EQ(FindGameObjectByPath("/PathPlayer"), nullptr);
    // Activating the crate makes it and its lid findable.
    crate->Activate();
    EXPECT_EQ(FindGameObjectByPath("PathCrate/Lid"), T(lid));

    DestroyHierarchy(rootPlayer);
    DestroyHierarchy(holder);
    DestroyHierarchy(crate);
    DestroyHierarchy(cart);
}

namespace
{
std::vector<Object*> s_MessageTargets;

// Answering true counts as received, so a failure line in this test can only come from the lookup.
bool RecordMessageTarget(Object* gameObject, const char*, const char*, uint32_t)
{
    s_MessageTargets.push_back(gameObject);
    return true;
}
}

TEST(TransformPath, PluginMessagesFindTheirGameObjectByPath)
{
    GameObject* holder = MakeGameObject("MessageHolder");
    GameObject* target = Child("MessageTarget", holder);
    // Joins the scene's own lookup to a recording stub. The table is static because it is handed
    // over by address.
    static const PluginMessageDeliveryHooks hooks = {FindGameObjectForPluginMessage, RecordMessageTarget};
    SetPluginMessageDeliveryHooks(&hooks);
    s_MessageTargets.clear();

    ConsoleCapture capture;
    OrmelSendMessage("MessageHolder/MessageTarget", "OnPlugin", "x");
    OrmelSendMessage("MessageTarget", "OnPlugin", "y");
    // With the leading slash the name must belong to a root, and MessageTarget is a child, so this
    // message is dropped with a line.
    OrmelSendMessage("/MessageTarget", "OnPlugin", "z");
    DeliverPluginMessages(GetPluginMessageQueue());
    // Done before the checks, because a failed ASSERT leaves the test at once and would keep the
    // stub installed for later tests.
    SetPluginMessageDeliveryHooks(nullptr);

    ASSERT_EQ(s_MessageTargets.size(), 2u);
    EXPECT_EQ(s_MessageTargets[0], target);
    EXPECT_EQ(s_MessageTargets[1], target);
    EXPECT_TRUE(capture.Contains("SendMessage: object /MessageTarget not found!")) << capture.GetText();
    EXPECT_EQ(FindGameObjectForPluginMessage("MessageHolder"), holder);
    EXPECT_EQ(FindGameObjectForPluginMessage("Nowhere"), nullptr);
    DestroyHierarchy(holder);
}

TEST(TransformPath, NestingIsLimitedTo2000Lookups)
{
    GameObject* root = MakeGameObject("PathDeep");
    GameObject* a = Child("a", root);
    std::string allowed;
    // Each round steps down into a and back up, so 1000 rounds make 2000 components out of two
    // game objects and end at the root again.
    for (int i = 0; i < 1000; ++i)
        allowed += i == 0 ? "a/.." : "/a/..";
    // 2000 components nest 2000 lookups: allowed; two more are not.
    EXPECT_EQ(T(root)->FindByPath(allowed.c_str()), T(root));
    std::string tooDeep = allowed + "/a/..";
    // One more round makes 2002 components, and the whole lookup then fails instead of returning
    // the place it had reached.
    EXPECT_EQ(T(root)->FindByPath(tooDeep.c_str()), nullptr);
    // The counter is back to zero afterwards.
    EXPECT_EQ(T(root)->FindByPath(allowed.c_str()), T(root));
    EXPECT_EQ(T(root)->FindByPath("a"), T(a));
    DestroyHierarchy(root);
}

TEST(TransformRepair, ValuesThatAreNotFiniteBecomeZero)
{
    GameObject* gameObject = MakeGameObject("Repaired");
    Transform* transform = T(gameObject);
    transform->SetLocalPosition(Vector3f(kInf, -kInf, 3.0f));
    transform->SetLocalScale(Vector3f(kNaN, 1.0f, 1.0f));
    // Two things are wrong here: x is not a number, and w would be too long for a unit rotation
    // even without it.
    transform->SetLocalRotation(Quaternionf(kNaN, 0.0f, 0.0f, 2.0f));
    // Shows that the setter stores the value as given, so the repair below has something to
    // repair.
    ASSERT_TRUE(std::isnan(transform->GetLocalScale().x));

    transform->CheckConsistency();
    EXPECT_EQ(transform->GetLocalPosition().x, 0.0f);
    EXPECT_EQ(transform->GetLocalPosition().y, 0.0f);
    // Each component is judged on its own, so the finite z keeps its value beside two infinite
    // neighbours.
    EXPECT_EQ(transform->GetLocalPosition().z, 3.0f);
    // A broken scale becomes 0, not the neutral 1.
    EXPECT_EQ(transform->GetLocalScale().x, 0.0f);
    EXPECT_EQ(transform->GetLocalScale().y, 1.0f);
    EXPECT_EQ(transform->GetLocalScale().z, 1.0f);
    const Quaternionf& rotation = transform->GetLocalRotation();
    EXPECT_EQ(rotation.x, 0.0f);
    EXPECT_EQ(rotation.y, 0.0f);
    EXPECT_EQ(rotation.z, 0.0f);
    // With x at 0 the rotation would be (0, 0, 0, 2), of length 2; at unit length it is (0, 0, 0,
    // 1).
    EXPECT_EQ(rotation.w, 1.0f);

    // The second round puts the bad values into components that were sound in the first.
    transform->SetLocalScale(Vector3f(2.0f, kInf, 2.0f));
    transform->SetLocalPosition(Vector3f(1.0f, 2.0f, kNaN));
    transform->CheckConsistency();
    EXPECT_EQ(transform->GetLocalScale().y, 0.0f);
    EXPECT_EQ(transform->GetLocalScale().x, 2.0f);
    EXPECT_EQ(transform->GetLocalPosition().z, 0.0f);
    EXPECT_EQ(transform->GetLocalPosition().y, 2.0f);
    DestroyHierarchy(gameObject);
}

TEST(TransformRepair, ChildListRepairs)
{
    GameObject* parent = MakeGameObject("RepairParent");
    GameObject* other = MakeGameObject("RepairOther");
    GameObject* first = Child("first", parent);
    GameObject* second = Child("second", parent);
    GameObject* stranger = Child("stranger", other);
    // This is the live list, so the entries pushed below bypass the parent links that normal
    // parenting keeps in step.
    Transform::TransformChildren& children = T(parent)->GetChildrenInternal();
    ASSERT_EQ(children.size(), 2u);

    // first listed three times, a reference that loads nothing, a child of another parent.
    children.push_back(LazyObjectPtr<Transform>(T(first)));
    LazyObjectPtr<Transform> missing;
    // No object has this identifier, so the entry stays a reference that resolves to nothing.
    missing.SetInstanceID(987654320);
    children.push_back(missing);
    children.push_back(LazyObjectPtr<Transform>(T(stranger)));
    children.push_back(LazyObjectPtr<Transform>(T(first)));

    ConsoleCapture capture;
    T(parent)->CheckConsistency();
    // Of six entries two remain: the first mention of each real child, in the original order.
    ASSERT_EQ(T(parent)->GetChildCount(), 2);
    EXPECT_EQ(T(parent)->GetChild(0), T(first));
    EXPECT_EQ(T(parent)->GetChild(1), T(second));
    const std::string& text = capture.GetText();
    // Two surplus links to the same child are reported by a single line, not one line for each.
    EXPECT_EQ(Count(text, "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links "
                          "from parent"),
              1u)
        << text;
    EXPECT_EQ(Count(text, "CheckConsistency: Transform child can't be loaded"), 1u) << text;
    EXPECT_EQ(Count(text, "CheckConsistency: Transform child has another parent"), 1u) << text;
    // The stranger is dropped from the wrong list only; its real parent still lists it.
    EXPECT_EQ(T(other)->GetChildCount(), 1);

    // A father that does not list its child lists it after the child's repair.
    Transform::TransformChildren& otherChildren = T(other)->GetChildrenInternal();
    // Breaks the link on one side: the stranger still has this parent, but the parent no longer
    // lists it.
    otherChildren.erase(otherChildren.begin());
    ASSERT_EQ(T(other)->GetChildCount(), 0);
    capture.Clear();
    T(stranger)->CheckConsistency();
    ASSERT_EQ(T(other)->GetChildCount(), 1);
    EXPECT_EQ(T(other)->GetChild(0), T(stranger));
    // A second repair of a sound link must not list the child again.
    T(stranger)->CheckConsistency();
    EXPECT_EQ(T(other)->GetChildCount(), 1);
    // Neither of the last two repairs prints anything, not even the one that put the child back.
    EXPECT_EQ(capture.GetText().find("CheckConsistency"), std::string::npos) << capture.GetText();

    DestroyHierarchy(parent);
    DestroyHierarchy(other);
}

TEST(LazyReferences, AnIdentifierOfAnObjectOfAnotherClassResolvesToNothing)
{
    GameObject* holder = MakeGameObject("LazyHolder");
    LazyObjectPtr<Transform> wrongClass;
    // The identifier belongs to a live game object, which is not a Transform, so resolving has to
    // compare classes rather than just find the object.
    wrongClass.SetInstanceID(holder->GetInstanceID());
    EXPECT_EQ(wrongClass.Resolve(), nullptr);
    // The reference counts as null although an identifier was set, so callers can test it without
    // knowing why it failed.
    EXPECT_TRUE(wrongClass.IsNull());
    LazyObjectPtr<Transform> right;
    right.SetInstanceID(T(holder)->GetInstanceID());
    EXPECT_EQ(right.Resolve(), T(holder));
    // Object is the common base, so a reference to it accepts the same identifier that the
    // Transform reference refused.
    LazyObjectPtr<Object> any;
    any.SetInstanceID(holder->GetInstanceID());
    EXPECT_EQ(any.Resolve(), holder);
    DestroyHierarchy(holder);
}
