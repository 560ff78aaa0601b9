#pragma once
// System.IO.File and System.IO.FileInfo: whole-file operations on the local file system, as
// scripts use them for small stores of their own. Paths are UTF-8 on the way out; failures
// raise IOException (FileNotFoundException for a missing file, UnauthorizedAccessException
// for a folder or a refused access) with the system's reason in the message.
//
//   brevix::File::WriteAllBytes(path, bytes);
//   brevix::Array<uint8_t>* back = brevix::File::ReadAllBytes(path);
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Core.h"

namespace brevix {

BREVIX_DECLARE_EXCEPTION(FileNotFoundException, IOException)

struct File : Object {
    // A regular file is there; false for a null or empty path and for a folder.
    static bool Exists(String* path);
    // A missing file is no error.
    static void Delete(String* path);
    static Array<uint8_t>* ReadAllBytes(String* path);
    // Creates the file or replaces its content.
    static void WriteAllBytes(String* path, Array<uint8_t>* bytes);
    // Renames the file; with `overwrite` a file at the destination is replaced in one step, so
    // a reader sees the old content or the new, never a part.
    static void Move(String* sourceFileName, String* destFileName, bool overwrite);
    static void Move(String* sourceFileName, String* destFileName) { Move(sourceFileName, destFileName, false); }
    BREVIX_CLASS(File)
};

struct FileInfo : Object {
    String* _path;

    void ctor(String* fileName);
    static FileInfo* Create(String* fileName);
    bool get_Exists();
    // In bytes; FileNotFoundException when there is no such file.
    int64_t get_Length();
    BREVIX_CLASS(FileInfo)
};

} // namespace brevix
