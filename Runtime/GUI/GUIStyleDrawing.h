#pragma once
// The immediate-mode GUI styles' drawing access is installed by GUIStyleDrawing.cpp when the
// program starts. Its resources (clip texture, the three GUI materials) live for the process;
// programs that change graphics devices destroy them in between, to be made again on first use.

void ReleaseGUIStyleResources();
