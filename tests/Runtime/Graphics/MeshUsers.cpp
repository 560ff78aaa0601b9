#include "tests/Runtime/Graphics/MeshUsers.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"

namespace
{
void Hear(Object* receiver, int messageID, MessageData& data)
{
    MeshUser& user = *static_cast<MeshUser*>(receiver);
    std::string name = GetMessageRegistry()->GetMessageName(messageID);
    user.heard.push_back(name);
    if (messageID == kDidModifyMeshDelete.messageID)
    {
        EXPECT_EQ(data.type, kClassMesh);
        EXPECT_EQ(data.GetData<Mesh*>(), user.mesh);
        user.LetGo();
    }
    else if (messageID == kDidModifyMesh.messageID && user.letGoWhenModified)
        user.LetGo();
}

void InitializeMeshUser()
{
    RegisterMessageHandler(kClassMeshCollider, kDidModifyMesh, Hear, kMessageParameterNone);
    RegisterMessageHandler(kClassMeshCollider, kDidModifyMeshBounds, Hear, kMessageParameterNone);
    RegisterMessageHandler(kClassMeshCollider, kDidModifyMeshDelete, Hear, kClassMesh);
    // What a renderer on the same game object sends when cameras start or stop seeing it.
    RegisterMessageHandler(kClassMeshCollider, kBecameVisible, Hear, kMessageParameterNone);
    RegisterMessageHandler(kClassMeshCollider, kBecameInvisible, Hear, kMessageParameterNone);
}
} // namespace

ORMEL_IMPLEMENT_CLASS(MeshUser, InitializeMeshUser, nullptr, nullptr);

namespace
{
// The stand-in borrows the mesh collider's class, whose real implementation programs that link
// the physics module bring too: it enters again once every static initialiser has run, so that
// it is the class made.
void ReenterMeshUser()
{
    AddClassImplementation(MeshUser::kClassID, ClassImplementation{&ProduceObject<MeshUser>, (int32_t)sizeof(MeshUser),
                                                                   InitializeMeshUser, nullptr, nullptr});
}
const bool s_MeshUserReentered = (AddStartupCallback(ReenterMeshUser, nullptr, 0), true);
} // namespace
