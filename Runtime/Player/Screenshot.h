#pragma once
// The finished frame into a PNG file, at the window's size or at a whole multiple of it
// (super-size: the frame rendered again per tile with the cameras' projections shifted by a
// fraction of a pixel, the tiles interleaved pixel by pixel). A request names the file and the
// factor; the capture runs once, when the frame is presented, and the encoding and the write
// run on the module's save thread so that the frame does not wait for them. A capture waits
// for the previous save before handing over its image. Main thread only, except the save.
//
// Failures go to the log as errors: "Failed to capture screen shot" when the back buffer
// cannot be read (or the factor is refused), "Failed to store screen shot" when encoding or
// writing fails.

#include <string>

// Factors above this are refused: the image would be 256 renders of the frame.
constexpr int kMaxScreenshotSuperSize = 16;

// Copies the path and stores the factor (below 2: the window's size), replacing a pending
// request.
void RequestScreenshot(const std::string& path, int superSize);
bool IsScreenshotPending();
// Nothing without a request; otherwise reads the frame, hands it to the save thread, and
// clears the request in every case.
void CaptureScreenshotIfPending();
// The same for a frame on screen that the engine did not render (a full-screen movie over the
// paused game): read as it is shown, at the window's size whatever the factor, since it cannot
// be rendered again.
void CaptureShownScreenshotIfPending();
// Until the last save has finished.
void WaitForScreenshotThread();
