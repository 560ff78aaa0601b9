#include "Runtime/Serialize/GlobalManagerLoading.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Scene/ObjectActivationQueue.h"

void PlayerLoadFirstLevel()
{
    {
        ObjectActivationQueue queue;
        CollectAndCheckGlobalManagers(queue);
    }
    ResetLevelLoadState(0);
    {
        PreloadLevelOperation* operation =
            CreateLevelLoadOperation("mainData", "sharedassets0.assets", 0, kLevelLoadMainData, true);
        GetPreloadManager().WaitForAll();
        AsyncOperationRelease(operation);
        if (TimeManager* time = GetTimeManagerPtr())
            time->ResetTime();
    }
    if (TimeManager* time = GetTimeManagerPtr())
        time->ResetTime();
}
