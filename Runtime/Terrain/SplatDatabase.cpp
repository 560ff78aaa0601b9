#include "Runtime/Terrain/SplatDatabase.h"

#include "Runtime/Core/BaseClasses/Object.h"

void SplatDatabase::AfterLoad(int mode)
{
    if ((mode & kAfterLoadThreaded) == 0)
        m_BaseMapDirty = true;
}
