#pragma once
// The present's stretch of an off-screen picture over the system surface, for both interfaces:
// the window rectangle is the system size meanwhile; the blit texture, which the caller
// attaches to its native texture first, is drawn after a clear to transparent black with no
// depth test or write. Nothing happens without a texture or a device.

#include <functional>

class GfxDevice;
class Texture2D;

void BlitOverSystemSurface(Texture2D* blit, int systemWidth, int systemHeight,
                           const std::function<void(Texture2D&, GfxDevice&)>& attach);
