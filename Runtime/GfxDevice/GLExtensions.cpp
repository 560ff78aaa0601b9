/*
 * Answers extension queries from one kept copy of the extension text. The first query fetches it
 * through s_Source, and later ones search the copy by whole words. Setting a source drops the
 * copy, so that no answer comes from the old source's text.
 */
#include "Runtime/GfxDevice/GLExtensions.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <string>

namespace
{
const char* ReadContextExtensions()
{
    return (const char*)glGetString(GL_EXTENSIONS);
}

GLExtensionsSource s_Source = ReadContextExtensions;
// The text as it was read: the context's own string may not outlive the context.
std::string s_Extensions;
bool s_HaveExtensions = false;
} // namespace

bool FindGLExtension(const char* extensions, const char* name)
{
    if (extensions == nullptr || name == nullptr || *name == 0)
        return false;
    size_t length = strlen(name);
    // Looking for "GL_EXT_foo" in "GL_EXT_foo_bar GL_EXT_foo", the first hit is followed by "_"
    // and fails; the search resumes 10 characters on and accepts the second.
    for (const char* at = strstr(extensions, name); at != nullptr; at = strstr(at + length, name))
    {
        bool startsWord = at == extensions || at[-1] == ' ';
        bool endsWord = at[length] == ' ' || at[length] == 0;
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

bool QueryGLExtension(const char* name)
{
    // A name with a blank could match across two neighbouring words of the text.
    if (name == nullptr || *name == 0 || strchr(name, ' ') != nullptr)
        return false;
    if (!s_HaveExtensions)
    {
        const char* text = s_Source();
        if (text == nullptr)
            return false;
        s_Extensions = text;
        s_HaveExtensions = true;
    }
    return FindGLExtension(s_Extensions.c_str(), name);
}

void SetGLExtensionsSource(GLExtensionsSource source)
{
    s_Source = source != nullptr ? source : ReadContextExtensions;
    ForgetGLExtensions();
}

void ForgetGLExtensions()
{
    s_Extensions.clear();
    s_HaveExtensions = false;
}
