// The text work before a GLSL program reaches the driver: sections of a stage with their
// nested blocks, the fragment stage's head and precision line, and the rewrite of the cube
// functions some drivers refuse.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/GLES/GLSLSourceGLES.h"
#include "Runtime/GfxDevice/GLSLUtilities.h"

// The section starts right after the marker's name, so its first line break stays in it. The
// remainder joins the text before the marker to the text after the matching #endif, minus one
// character: "A\n" and "B\n" become "A\nB\n". Nested #if, #ifdef and #ifndef each need their own
// #endif first. In the unbalanced case the only #endif closes the inner #if, so no section is
// found.
TEST(GLSLSections, ASectionEndsAtItsMatchingEndifAndLeavesTheRestBehind)
{
    struct Case
    {
        const char* what;
        const char* name;
        std::string text;
        std::string section;
        // "untouched": the remainder keeps what it held.
        std::string remainder;
    } cases[] = {
        {"no such section", "VERTEX", "void main() {}\n", "", "untouched"},
        {"plain", "VERTEX", "A\n#ifdef VERTEX\nv;\n#endif\nB\n", "\nv;\n", "A\nB\n"},
        {"nested blocks stay inside", "VERTEX",
         "#ifdef VERTEX\n#if X\na\n#else\nb\n#endif\n#ifndef Y\n#ifdef Z\nc\n#endif\n#endif\nd\n#endif\nrest",
         "\n#if X\na\n#else\nb\n#endif\n#ifndef Y\n#ifdef Z\nc\n#endif\n#endif\nd\n", "rest"},
        {"the second of two sections", "FRAGMENT", "#ifdef VERTEX\nv\n#endif\n#ifdef FRAGMENT\nf\n#endif\n",
         "\nf\n", "#ifdef VERTEX\nv\n#endif\n"},
        {"an #endif that ends the text", "FRAGMENT", "x#ifdef FRAGMENT\nf\n#endif", "\nf\n", "x"},
        {"the character after #endif goes with it", "VERTEX", "#ifdef VERTEX v #endif;tail", " v ", "tail"},
        {"unbalanced", "VERTEX", "#ifdef VERTEX\n#if X\nv\n#endif\n", "", "untouched"},
        {"no #endif at all", "VERTEX", "#ifdef VERTEX\nv\n", "", "untouched"},
        {"the marker's name is matched as text", "VERTEX", "#ifdef VERTEXES\nv\n#endif\n", "ES\nv\n", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Set again for each case, so a call that must leave the remainder alone cannot pass on an
        // earlier result.
        std::string remainder = "untouched";
        EXPECT_EQ(ExtractShaderSection(c.name, c.text, &remainder), c.section);
        EXPECT_EQ(remainder, c.remainder);
        EXPECT_EQ(ExtractShaderSection(c.name, c.text, nullptr), c.section);
    }

    // The remainder may be the text itself, as the program's split does.
    std::string common = "head\n#ifdef FRAGMENT\nf\n#endif\ntail";
    // Input and output are the same string here, so the section must be taken out before the
    // remainder is written over it.
    EXPECT_EQ(ExtractShaderSection("FRAGMENT", common, &common), "\nf\n");
    EXPECT_EQ(common, "head\ntail");
    EXPECT_EQ(ExtractShaderSection(nullptr, common, &common), "");
}

TEST(GLSLFragmentHead, ThePrecisionLineFollowsTheBlanksAndDirectivesInFront)
{
    struct Case
    {
        std::string source;
        // Offset of the first character that is neither blank nor part of a directive line. In the
        // #define case that is 15 + 9 = 24, just before "uniform"; the later #endif no longer
        // counts. GLSL wants #version ahead of everything else, so the precision line cannot
        // simply go first.
        size_t headEnd;
    } cases[] = {
        {"", 0},
        {"void main() {}\n", 0},
        {"\n\t  void main() {}", 4},
        {"#version 300 es\n#extension GL_EXT_shadow_samplers : enable\r\n\nout vec4 c;\n", 61},
        {"  # define A 1\n#ifdef A\nuniform float a;\n#endif\n", 24},
        {"#version 100", 12},
        {"#version 100\n   ", 16},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(FindGLSLHeadEnd(c.source), c.headEnd);
        std::string head = c.source.substr(0, c.headEnd), body = c.source.substr(c.headEnd);
        EXPECT_EQ(PrepareFragmentSource(c.source, true), head + "precision highp float;\n" + body);
        EXPECT_EQ(PrepareFragmentSource(c.source, false), head + "precision mediump float;\n" + body);
    }
}

TEST(GLSLCubeLodRewrite, TheExtensionsCubeFunctionsBecomeCoreNamesOfTheSameLength)
{
    struct Case
    {
        std::string source;
        // The replacement is padded to the old length: "textureCubeLod" and three blanks make the
        // 17 characters of "textureCubeLodEXT". GLSL allows blanks before the parenthesis, and
        // nothing behind the name has to move.
        std::string rewritten;
        // True only if something was replaced. Core names do not count, nor does a name cut short
        // by the end of the text.
        bool found;
    } cases[] = {
        {"textureCubeLodEXT(s, v, 0.0)", "textureCubeLod   (s, v, 0.0)", true},
        {"a = textureCubeGradEXT(s, v, dx, dy) + textureCubeLodEXT(s, v, 1.0);",
         "a = textureCubeGradARB(s, v, dx, dy) + textureCubeLod   (s, v, 1.0);", true},
        {"textureCube(s, v); textureCubeLod(s, v, 0.0)", "textureCube(s, v); textureCubeLod(s, v, 0.0)", false},
        {"textureCubeLodEX", "textureCubeLodEX", false},
        {"textureCube", "textureCube", false},
    };
    for (const Case& c : cases)
    {
        // The rewrite works in place, so each case runs on a copy of its source.
        std::string source = c.source;
        EXPECT_EQ(ReplaceCubeLodExtensionFunctions(source), c.found) << c.source;
        EXPECT_EQ(source, c.rewritten);
    }
}
