#pragma once
// libjpeg's standard error manager with a way back. The library's own error exit ends the
// process; this one formats the library's message into the manager and jumps back to the
// function that set `jump` with setjmp, which destroys its codec and answers false. Warnings
// (a file that ends early, say) go to the log through the library's message output, after
// the name of what was being read or written when one is given.
//
// The function that calls setjmp must keep its automatic objects trivially destructible
// and read after the jump only what it set before it: the jump skips every frame between.

// libjpeg's headers need size_t and FILE first.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

struct JPEGErrorManager
{
    jpeg_error_mgr manager;
    jmp_buf jump;
    // The library's message of the error that jumped back; empty before one.
    char message[JMSG_LENGTH_MAX];
    // What warnings name, e.g. "texture 'Avatar'"; may be null.
    const char* subject;
};

// Sets the manager up (the library's defaults, then the jumping exit and the logging
// output) and answers what a codec's err field takes.
jpeg_error_mgr* InitJPEGErrorManager(JPEGErrorManager& errors, const char* subject);
