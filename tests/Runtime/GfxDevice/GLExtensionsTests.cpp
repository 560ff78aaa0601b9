// The extension query: whole words of the extension text only, refused names, a text that
// cannot be read yet, and the text of a real OpenGL ES context on Mesa.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <GLES2/gl2.h>

#include "Runtime/GfxDevice/GLExtensions.h"
#include "support/GLESTestContext.h"

namespace
{
// GivenText hands this out at each call, so a test can change it halfway and see from the next
// query whether the text was read again.
const char* s_Text = nullptr;
int s_Reads = 0;

const char* GivenText()
{
    ++s_Reads;
    return s_Text;
}

// Answers with the given text while it lives; the context's own text afterwards.
class GivenExtensions
{
public:
    // The text and the count are set before the source is installed, so s_Reads counts only the
    // reads made under this object.
    explicit GivenExtensions(const char* text)
    {
        s_Text = text;
        s_Reads = 0;
        SetGLExtensionsSource(GivenText);
    }
    ~GivenExtensions() { SetGLExtensionsSource(nullptr); }
};
} // namespace

TEST(GLExtensions, OnlyWholeWordsOfTheTextCount)
{
    // Where the name first turns up inside a longer word, the search has to go on:
    // GL_OES_depth_texture is found after GL_OES_depth_texture_cube_map although the first match
    // is only a prefix.
    struct Case
    {
        const char* text;
        const char* name;
        bool found;
    } cases[] = {
        {"GL_OES_depth24 GL_OES_depth_texture", "GL_OES_depth24", true},
        {"GL_OES_depth24 GL_OES_depth_texture", "GL_OES_depth_texture", true},
        {"GL_OES_depth_texture_cube_map", "GL_OES_depth_texture", false},
        {"GL_OES_depth_texture_cube_map GL_OES_depth_texture", "GL_OES_depth_texture", true},
        {"GL_OES_depth_texture_cube_map GL_OES_depth_texture ", "GL_OES_depth_texture", true},
        {"XGL_EXT_sRGB GL_EXT_sRGBX", "GL_EXT_sRGB", false},
        {"GL_EXT_sRGB", "GL_EXT_sRG", false},
        {"", "GL_EXT_sRGB", false},
        {"  GL_A  ", "GL_A", true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(FindGLExtension(c.text, c.name), c.found) << '"' << c.name << "\" in \"" << c.text << '"';
        // Each turn installs the source anew, which must drop the text kept from the turn before;
        // otherwise the first case's text would answer for all the others.
        GivenExtensions given(c.text);
        EXPECT_EQ(QueryGLExtension(c.name), c.found) << '"' << c.name << "\" in \"" << c.text << '"';
    }
}

TEST(GLExtensions, NamesThatCannotBeExtensionsAreRefusedWhateverTheTextHolds)
{
    // The text holds "GL_A GL_B" and " GL_A" literally, so a plain substring search would find
    // both. The refusal has to come from looking at the name.
    GivenExtensions given("GL_A GL_B GL_A GL_B");
    EXPECT_FALSE(QueryGLExtension("GL_A GL_B")) << "a name with a blank";
    EXPECT_FALSE(QueryGLExtension(" GL_A"));
    EXPECT_FALSE(QueryGLExtension(""));
    EXPECT_FALSE(QueryGLExtension(nullptr));
    EXPECT_TRUE(QueryGLExtension("GL_B"));
}

TEST(GLExtensions, TheTextIsReadOnceAndAnUnreadableOneAgainAtTheNextQuery)
{
    GivenExtensions given(nullptr);
    EXPECT_FALSE(QueryGLExtension("GL_A"));
    EXPECT_FALSE(QueryGLExtension("GL_A"));
    EXPECT_EQ(s_Reads, 2) << "no text: asked again";
    s_Text = "GL_A";
    EXPECT_TRUE(QueryGLExtension("GL_A"));
    s_Text = "GL_B";
    EXPECT_TRUE(QueryGLExtension("GL_A")) << "the text read first is kept";
    EXPECT_FALSE(QueryGLExtension("GL_B"));
    // Two reads that got no text and one that got "GL_A"; the queries after that one add none.
    EXPECT_EQ(s_Reads, 3);
}

TEST(GLExtensions, AnswerForTheExtensionsOfAMesaContext)
{
    SetGLExtensionsSource(nullptr);
    // Without a current context there is no text yet: false, and asked again below.
    EXPECT_FALSE(QueryGLExtension("GL_OES_depth24"));
    GLESTestContext context;
    if (!context.IsCurrent())
        GTEST_SKIP() << "no OpenGL ES context on this machine (" << context.GetFailure() << ")";
    const char* text = (const char*)glGetString(GL_EXTENSIONS);
    ASSERT_NE(text, nullptr);
    std::vector<std::string> names;
    std::istringstream words(text);
    for (std::string word; words >> word;)
        names.push_back(word);
    ASSERT_FALSE(names.empty()) << context.Describe();

    for (const std::string& name : names)
        EXPECT_TRUE(QueryGLExtension(name.c_str())) << name;
    for (const std::string& name : names)
    {
        // Every listed name is found as it stands, but with a tail added it is no longer a word of
        // the text.
        std::string longer = name + "_X";
        EXPECT_FALSE(QueryGLExtension(longer.c_str())) << longer;
        // A shorter start of a name counts only when it is an extension itself.
        std::string shorter = name.substr(0, name.size() - 1);
        // If the text lists both GL_X_ab and GL_X_a, cutting the last letter of the first gives a
        // name that is rightly found, so the expected answer is looked up in the list.
        bool listed = false;
        for (const std::string& other : names)
            listed = listed || other == shorter;
        EXPECT_EQ(QueryGLExtension(shorter.c_str()), listed) << shorter;
    }
    EXPECT_FALSE(QueryGLExtension("GL_ORMEL_no_such_extension"));
    // The context ends with this test, so text read from it must not answer queries made later.
    ForgetGLExtensions();
}
