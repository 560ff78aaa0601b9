#pragma once
// Users of a mesh for the tests that watch what it tells them: a component that holds a mesh
// and hears its messages, and an intermediate renderer's side of its mesh; a fixture that
// frees the users a test makes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Scene/Component.h"
#include "tests/Runtime/Graphics/MeshTestSupport.h"

// Stands in for the mesh collider (which the graphics tests do not link). What it heard of the
// mesh's messages and of a renderer's visibility messages goes into its list; one may let the
// mesh go from inside its handler, as a component that re-reads its mesh does.
class MeshUser : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(MeshCollider, Ormel::Component)
public:
    MeshUser(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode), node(this) {}

    void Take(Mesh& taken)
    {
        mesh = &taken;
        taken.AddObjectUser(node);
    }
    void LetGo()
    {
        mesh = nullptr;
        node.RemoveFromList();
    }

    ListNode<Object> node;
    Mesh* mesh = nullptr;
    std::vector<std::string> heard;
    bool letGoWhenModified = false;
};

// An intermediate renderer as far as its mesh goes: it lets go when told "deleted".
class DrawingUser : public IntermediateUser
{
public:
    void Take(Mesh& taken)
    {
        mesh = &taken;
        taken.GetIntermediateUsers().PushBack(GetUserNode());
    }
    void OnAssetDeleted() override
    {
        heard.push_back("deleted");
        mesh = nullptr;
        GetUserNode().RemoveFromList();
    }
    void OnAssetChanged() override { heard.push_back("changed"); }

    Mesh* mesh = nullptr;
    std::vector<std::string> heard;
};

class MeshUsers : public MeshTest
{
protected:
    MeshUser* NewUser(Mesh& mesh)
    {
        MeshUser* user = static_cast<MeshUser*>(CreateObjectOfClass(kClassMeshCollider, 0, kMemBaseObject, kCreateObjectDefault));
        m_Users.push_back(user);
        user->Take(mesh);
        return user;
    }
    void TearDown() override
    {
        for (MeshUser* user : m_Users)
            DeleteObject(user);
        MeshTest::TearDown();
    }

private:
    std::vector<MeshUser*> m_Users;
};

typedef std::vector<std::string> Heard;
