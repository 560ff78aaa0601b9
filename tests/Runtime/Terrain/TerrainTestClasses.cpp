/*
 * Registers TerrainUser as an engine class whose init hook ties kTerrainChanged to Hear, which
 * appends the message's flags to the receiver's list and then runs the test's own check, so the
 * check already sees them there.
 */
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "tests/Runtime/Terrain/TerrainTestSupport.h"

namespace terraintestclasses
{
void Hear(Object* receiver, int, MessageData& data)
{
    TerrainUser& user = *static_cast<TerrainUser*>(receiver);
    EXPECT_EQ(data.type, kMessageParameterInt);
    const int flags = data.GetData<int>();
    user.heard.push_back(flags);
    if (user.onHeard)
        user.onHeard(flags);
}

void InitializeTerrainUser()
{
    RegisterMessageHandler(kClassOffMeshLink, kTerrainChanged, Hear, kMessageParameterInt);
}
} // namespace terraintestclasses

ORMEL_IMPLEMENT_CLASS(TerrainUser, terraintestclasses::InitializeTerrainUser, nullptr, nullptr);
