#pragma once
// The script side of the unused-asset collection: reports the engine objects whose script
// twins (OrmelEngine.Object) script objects reach. The player installs it with
// SetUnusedAssetScriptWalk; the bridge only supplies it and does not link the player.

#include "Runtime/Misc/UnusedAssetCollection.h"

const UnusedAssetScriptWalk* GetBrevixUnusedAssetScriptWalk();
