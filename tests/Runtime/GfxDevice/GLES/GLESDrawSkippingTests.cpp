// The function table's skipping of drawing calls, on the recorder: what the judge names is not
// drawn, everything else is, and lifting the judge restores the table's own entries.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "support/GLESRecorder.h"

namespace gles_draw_skipping
{
bool SkipsFramebufferSeven(GLuint framebuffer)
{
    return framebuffer == 7;
}

GLESProfile BoundTo(GLint framebuffer)
{
    GLESProfile profile = GLESProfile::GLES30();
    profile.integers[GL_DRAW_FRAMEBUFFER_BINDING] = framebuffer;
    return profile;
}

// Each drawing call once, then how many of them the recorder saw.
int DrawingCallsThatReachedGL(GLESRecorder& recorder)
{
    recorder.Clear();
    gGL.glDrawArrays(GL_TRIANGLES, 0, 3);
    gGL.glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, nullptr);
    gGL.glClear(GL_COLOR_BUFFER_BIT);
    gGL.glBlitFramebuffer(0, 0, 4, 4, 0, 0, 4, 4, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return recorder.Count("glDrawArrays") + recorder.Count("glDrawElements") + recorder.Count("glClear") +
           recorder.Count("glBlitFramebuffer");
}

TEST(GLESDrawSkipping, CallsIntoTheNamedFramebufferAreSkippedOthersAndPointsAreDrawn)
{
    GLESRecorder recorder(BoundTo(7));
    SetGLESDrawSkipping(SkipsFramebufferSeven);
    EXPECT_EQ(DrawingCallsThatReachedGL(recorder), 0);
    // The skinning's transform feedback draws points with the rasteriser off; they always run.
    recorder.Clear();
    gGL.glDrawArrays(GL_POINTS, 0, 16);
    gGL.glDrawElements(GL_POINTS, 16, GL_UNSIGNED_SHORT, nullptr);
    EXPECT_EQ(recorder.Count("glDrawArrays") + recorder.Count("glDrawElements"), 2);
    // Calls that are not drawing go through untouched.
    recorder.Clear();
    gGL.glViewport(0, 0, 4, 4);
    EXPECT_EQ(recorder.Count("glViewport"), 1);

    // Another framebuffer bound: everything is drawn. (A new profile puts the recorder's table
    // in place again, so the judge is set anew.)
    recorder.SetProfile(BoundTo(3));
    SetGLESDrawSkipping(SkipsFramebufferSeven);
    EXPECT_EQ(DrawingCallsThatReachedGL(recorder), 4);

    // Setting the judge twice keeps the table's own entries to go back to.
    recorder.SetProfile(BoundTo(7));
    const GLESFunctions own = gGL;
    SetGLESDrawSkipping(SkipsFramebufferSeven);
    SetGLESDrawSkipping(SkipsFramebufferSeven);
    EXPECT_EQ(DrawingCallsThatReachedGL(recorder), 0);
    SetGLESDrawSkipping(nullptr);
    EXPECT_EQ(DrawingCallsThatReachedGL(recorder), 4);
    EXPECT_EQ(gGL.glDrawArrays, own.glDrawArrays);
    EXPECT_EQ(gGL.glDrawElements, own.glDrawElements);
    EXPECT_EQ(gGL.glClear, own.glClear);
    EXPECT_EQ(gGL.glBlitFramebuffer, own.glBlitFramebuffer);
}
} // namespace gles_draw_skipping
