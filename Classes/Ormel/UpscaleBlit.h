#pragma once
// The present's stretch of an off-screen picture over the system surface, for both interfaces:
// the window rectangle is the system size meanwhile; the blit texture, which the caller
// attaches to its native texture first, is drawn after a clear to transparent black with no
// depth test or write. Nothing happens without a texture or a device.

#include <functional>

class GfxDevice;
class LowerResBlitTexture;

// The screen manager's lower-resolution blit texture; null when it cannot be made.
LowerResBlitTexture* ShellLowerResBlitTexture();
// The same when it was made already; never makes one.
LowerResBlitTexture* FindShellLowerResBlitTexture();

// The blit texture takes the off-screen surface's size and texel size (negative height: its rows
// run from the top) before attach points it at the native texture.
void BlitOverSystemSurface(LowerResBlitTexture* blit, int renderWidth, int renderHeight, bool rowsFromTop,
                           int systemWidth, int systemHeight,
                           const std::function<void(LowerResBlitTexture&, GfxDevice&)>& attach);
