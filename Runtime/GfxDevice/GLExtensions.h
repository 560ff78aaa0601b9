#pragma once
// Whether the current OpenGL ES context offers an extension. The extension text is read
// once and kept; a context that cannot give it answers false and is asked again next time.

// False for a null or empty name and for one holding a blank.
bool QueryGLExtension(const char* name);

// Whether the name stands in the blank-separated text as a whole word: at the start or
// after a blank, and followed by a blank or the end. A longer name that begins with it
// does not count, and the search goes on behind it.
bool FindGLExtension(const char* extensions, const char* name);

// Where the extension text comes from: glGetString(GL_EXTENSIONS) of the current context
// unless a source is set (null goes back to it). Setting a source forgets the kept text.
typedef const char* (*GLExtensionsSource)();
void SetGLExtensionsSource(GLExtensionsSource source);
// Forgets the kept text: the next query reads it again.
void ForgetGLExtensions();
