// Rectangle transforms: always listening, telling their hierarchy when removed, and keeping
// their anchors and world position across re-parenting.

#include <gtest/gtest.h>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/UI/RectTransform.h"
#include "support/GameObjectTestSupport.h"

using Ormel::GameObject;

namespace
{
typedef std::vector<std::string> Strings;

UI::RectTransform* MakeRect(GameObject* gameObject)
{
    CreateAndAddComponent(*gameObject, kClassRectTransform, nullptr);
    Events().clear();
    return static_cast<UI::RectTransform*>(gameObject->GetTransform());
}
}

TEST(RectTransform, AlwaysWantsTransformChangedMessages)
{
    GameObject* gameObject = MakeGameObject("panel", {kClassRigidbody});
    UI::RectTransform* rect = MakeRect(gameObject);
    EXPECT_EQ(gameObject->GetSupportedMessages(), 0u);
    EXPECT_TRUE(rect->WantsTransformChanged());
    rect->SupportedMessagesChanged(0);
    EXPECT_TRUE(rect->WantsTransformChanged());
    DestroyHierarchy(gameObject);
}

TEST(RectTransform, RemovalIsAnnouncedToTheWholeHierarchy)
{
    GameObject* panel = MakeGameObject("panel", {kClassMeshFilter});
    GameObject* label = MakeGameObject("label", {kClassMeshFilter});
    UI::RectTransform* rect = MakeRect(panel);
    Parent(label, panel);
    Events().clear();
    rect->Deactivate(kNormalDeactivate);
    EXPECT_TRUE(Events().empty());
    rect->Deactivate(kWillDestroySingleComponentDeactivate);
    EXPECT_EQ(Events(), (Strings{"panel/MeshFilter OnRectTransformRemoved", "label/MeshFilter OnRectTransformRemoved"}));
    DestroyHierarchy(panel);
}

TEST(RectTransform, ReparentingKeepsAnchorsAndTheWorldPosition)
{
    GameObject* canvas = MakeGameObject("canvas");
    GameObject* button = MakeGameObject("button", {kClassMeshFilter});
    UI::RectTransform* rect = MakeRect(button);
    rect->SetAnchors(Vector2f(0.0f, 0.25f), Vector2f(1.0f, 0.75f));
    canvas->GetTransform()->SetLocalPosition(Vector3f(100.0f, 50.0f, 0.0f));
    UI::RectTransformSetAnchoredPosition(*rect, Vector2f(7.0f, 8.0f));
    rect->SetLocalPosition(Vector3f(7.0f, 8.0f, 0.0f));

    Events().clear();
    ASSERT_TRUE(rect->SetParent(canvas->GetTransform(), kWorldPositionStays));
    EXPECT_EQ(rect->GetAnchorMin().y, 0.25f);
    EXPECT_EQ(rect->GetAnchorMax().x, 1.0f);
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, -93.0f);
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().y, -42.0f);
    EXPECT_FLOAT_EQ(rect->GetWorldPosition().x, 7.0f);
    EXPECT_EQ(EventsWith("button/MeshFilter OnTransformChanged"),
              (Strings{"button/MeshFilter OnTransformChanged 65", "button/MeshFilter OnTransformChanged 32"}));

    // Setting the same anchored position again changes nothing and tells nobody.
    Events().clear();
    UI::RectTransformSetAnchoredPosition(*rect, rect->GetAnchoredPosition());
    EXPECT_TRUE(Events().empty());
    DestroyHierarchy(canvas);
}
