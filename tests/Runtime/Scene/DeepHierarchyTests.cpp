// Hierarchies far deeper than a machine stack could walk by recursion: a chain of 200,000
// game objects is activated, asked about, moved, searched, cloned and destroyed.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Scene/CloneObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectQueries.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Scene/ComponentTestClasses.h"

using Ormel::GameObject;

namespace
{
const int kDepth = 200000;

// Each game object the only child of the one before, linked as a loaded file links them
// (parenting one by one would check and announce every link down the growing chain).
std::vector<InstanceID> MakeChain(int depth)
{
    std::vector<InstanceID> chain;
    chain.reserve((size_t)depth);
    Transform* parent = nullptr;
    for (int i = 0; i < depth; ++i)
    {
        GameObject* gameObject = MakeGameObject("Link");
        Transform* transform = gameObject->GetTransform();
        if (parent != nullptr)
        {
            transform->GetFatherInternal() = parent;
            parent->GetChildrenInternal().push_back(transform);
        }
        transform->SetLocalPosition(Vector3f(0.0f, 1.0f, 0.0f));
        parent = transform;
        chain.push_back(gameObject->GetInstanceID());
    }
    return chain;
}

GameObject* At(const std::vector<InstanceID>& chain, size_t index)
{
    return static_cast<GameObject*>(FindObjectByInstanceID(chain[index]));
}
}

TEST(DeepHierarchy, AChainOf200000ActivatesMovesIsSearchedClonedAndDestroyed)
{
    LogRecorder log;
    std::vector<InstanceID> chain = MakeChain(kDepth);
    GameObject* root = At(chain, 0);
    GameObject* leaf = At(chain, kDepth - 1);

    // Each link was active on its own: the whole chain is, and becomes inactive with its
    // root and active again.
    EXPECT_TRUE(leaf->IsActiveInHierarchy());
    root->Deactivate(kNormalDeactivate);
    EXPECT_FALSE(leaf->IsActiveInHierarchy());
    EXPECT_FALSE(At(chain, kDepth / 2)->IsActiveInHierarchy());
    root->Activate();
    EXPECT_TRUE(leaf->IsActiveInHierarchy());
    EXPECT_TRUE(At(chain, kDepth / 2)->IsActiveInHierarchy());

    // Moving the root moves the leaf; the change reaches every level.
    Transform* leafTransform = leaf->GetTransform();
    EXPECT_FLOAT_EQ(leafTransform->GetWorldPosition().y, (float)kDepth);
    leafTransform->SetHasChanged(false);
    root->GetTransform()->SetLocalPosition(Vector3f(5.0f, 1.0f, 0.0f));
    EXPECT_TRUE(leafTransform->GetHasChanged());
    EXPECT_FLOAT_EQ(leafTransform->GetWorldPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(leafTransform->GetLocalToWorldMatrix().Get(0, 3), 5.0f);
    leafTransform->SetWorldPosition(Vector3f(5.0f, (float)kDepth + 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(leafTransform->GetLocalPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(leafTransform->GetWorldToLocalMatrix().Get(0, 3), -5.0f);
    EXPECT_FLOAT_EQ(leafTransform->GetWorldScale().y, 1.0f);

    dynamic_array<Object*> transforms(kMemTempAlloc);
    GetComponentsInChildren(*root, false, kClassTransform, transforms);
    EXPECT_EQ(transforms.size(), (size_t)kDepth);
    MessageData data;
    root->GetTransform()->SendMessageToHierarchy(kTransformParentChanged, data);

    // The copy is whole: one link under the other all the way down, active, in place.
    Object* copy = CloneObject(*root);
    ASSERT_NE(copy, nullptr);
    Transform* level = static_cast<GameObject*>(copy)->GetTransform();
    int levels = 1;
    while (level->GetChildCount() == 1)
    {
        level = level->GetChild(0);
        ++levels;
    }
    EXPECT_EQ(levels, kDepth);
    EXPECT_TRUE(level->GetGameObject()->IsActiveInHierarchy());
    EXPECT_FLOAT_EQ(level->GetWorldPosition().y, (float)kDepth + 1.0f);

    DestroyObjectImmediateChecked(copy, false);
    DestroyObjectImmediateChecked(root, false);
    for (size_t index : {(size_t)0, (size_t)kDepth / 2, (size_t)kDepth - 1})
        EXPECT_EQ(FindObjectByInstanceID(chain[index]), nullptr);
    EXPECT_TRUE(log.Empty()) << log.Texts();
}
