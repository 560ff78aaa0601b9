// System.IO.File and System.IO.FileInfo over POSIX calls.
#include "platform/script_runtime/corlib/IO/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "platform/script_runtime/corlib/IO/MemoryStream.h"

namespace brevix {

namespace {
// Null and empty paths raise different exceptions, both naming the caller's own parameter, so
// paramName must match the name registered for the script method.
std::string PathText(String* path, const char* paramName) {
    if (path == nullptr) RaiseArgumentNull(paramName);
    if (path->length == 0) RaiseArgument("Empty file name is not legal.", paramName);
    return ToUtf8(path);
}

// The exception for the system's error after an operation on `path`.
[[noreturn]] void RaiseFileError(const char* what, const std::string& path, int error) {
    // The error code is a parameter because building strings may overwrite errno, and because
    // callers also pass codes no system call produced, such as ENOENT for a directory where a file
    // was wanted.
    const std::string message = std::string(what) + " \"" + path + "\": " + std::strerror(error);
    if (error == ENOENT) Raise(FileNotFoundException::StaticClass(), message);
    if (error == EACCES || error == EPERM || error == EISDIR) Raise(UnauthorizedAccessException::StaticClass(), message);
    Raise(IOException::StaticClass(), message);
}

// Closes the descriptor on every way out, including when a Raise function throws. A negative fd
// means there is nothing to close. It must not be copied, as both copies would close the same
// number.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};
} // namespace

// Never raises for a bad path: null, empty, missing and unreachable paths all give false. So do
// directories, while a symbolic link to a regular file gives true because stat follows links.
bool File::Exists(String* path) {
    if (path == nullptr || path->length == 0) return false;
    struct stat info {};
    return ::stat(ToUtf8(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void File::Delete(String* path) {
    const std::string name = PathText(path, "path");
    // A file that is already missing counts as deleted. ENOENT also covers a missing parent
    // directory, so that case is silent too.
    if (::unlink(name.c_str()) != 0 && errno != ENOENT) RaiseFileError("Could not delete", name, errno);
}

Array<uint8_t>* File::ReadAllBytes(String* path) {
    const std::string name = PathText(path, "path");
    Descriptor file{::open(name.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) RaiseFileError("Could not open", name, errno);
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) RaiseFileError("Could not read", name, errno);
    // Opening a directory read-only succeeds on POSIX, so it has to be turned away here; EISDIR
    // makes it an UnauthorizedAccessException.
    if (S_ISDIR(info.st_mode)) RaiseFileError("Could not read", name, EISDIR);
    // Checked before the allocation, since array lengths are limited to int32_t: 2147483647 bytes
    // pass and one more raises.
    if (info.st_size > std::numeric_limits<int32_t>::max())
        Raise(IOException::StaticClass(), "The file \"" + name + "\" is too long: a byte array holds at most 2 GB.");
    auto* bytes = NewArray<uint8_t>(static_cast<uint64_t>(info.st_size));
    size_t done = 0;
    const size_t size = static_cast<size_t>(info.st_size);
    // read may return less than asked, so the loop goes on from done: a 10-byte file may arrive as
    // 6 and then 4. If the second read gives 0 instead, the result is a 6-byte array. Bytes
    // appended after fstat are not read.
    while (done < size) {
        const ssize_t got = ::read(file.fd, bytes->data() + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) RaiseFileError("Could not read", name, errno);
        // The file shrank while it was read: what is there is the content.
        if (got == 0) {
            auto* shorter = NewArray<uint8_t>(done);
            if (done != 0) std::memcpy(shorter->data(), bytes->data(), done);
            return shorter;
        }
        done += static_cast<size_t>(got);
    }
    return bytes;
}

void File::WriteAllBytes(String* path, Array<uint8_t>* bytes) {
    const std::string name = PathText(path, "path");
    // Has to precede open, because O_TRUNC would already have emptied an existing file by the time
    // the null was noticed.
    if (bytes == nullptr) RaiseArgumentNull("bytes");
    Descriptor file{::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (file.fd < 0) RaiseFileError("Could not create", name, errno);
    size_t done = 0;
    const size_t size = static_cast<size_t>(bytes->Count());
    while (done < size) {
        const ssize_t put = ::write(file.fd, bytes->data() + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) RaiseFileError("Could not write", name, errno);
        done += static_cast<size_t>(put);
    }
    const int fd = file.fd;
    // Ownership leaves the guard before close, so its destructor does not close the number again,
    // even when the line below raises. Closing by hand matters because some file systems report a
    // failed write only at close.
    file.fd = -1;
    if (::close(fd) != 0) RaiseFileError("Could not write", name, errno);
}

void File::Move(String* sourceFileName, String* destFileName, bool overwrite) {
    const std::string from = PathText(sourceFileName, "sourceFileName");
    const std::string to = PathText(destFileName, "destFileName");
    // Exists accepts regular files only, so moving a directory is reported as a file not found.
    if (!Exists(sourceFileName)) RaiseFileError("Could not move", from, ENOENT);
    if (!overwrite) {
        struct stat info {};
        // Anything at the destination blocks the move, directories included. The test is needed
        // because rename silently replaces an existing file.
        if (::stat(to.c_str(), &info) == 0) Raise(IOException::StaticClass(), "Cannot move to \"" + to + "\": the file exists.");
    }
    if (::rename(from.c_str(), to.c_str()) != 0) RaiseFileError("Could not move to", to, errno);
}

// Only null is refused here. An empty name is accepted and shows later: get_Exists returns false
// and get_Length raises.
void FileInfo::ctor(String* fileName) {
    if (fileName == nullptr) RaiseArgumentNull("fileName");
    _path = fileName;
}

FileInfo* FileInfo::Create(String* fileName) {
    auto* info = New<FileInfo>();
    info->ctor(fileName);
    return info;
}

bool FileInfo::get_Exists() { return File::Exists(_path); }

// Asks the file system on each call, so the result follows changes to the file. Anything but a
// regular file is reported as not found, in line with get_Exists.
int64_t FileInfo::get_Length() {
    const std::string name = PathText(_path, "fileName");
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) RaiseFileError("Could not find file", name, errno);
    if (!S_ISREG(info.st_mode)) RaiseFileError("Could not find file", name, ENOENT);
    return static_cast<int64_t>(info.st_size);
}

BREVIX_DEFINE_CLASS(FileNotFoundException, IOException, kCorlibImageName, "System.IO", "FileNotFoundException",
                    kTypePublic | kTypeSerializable) {}

BREVIX_DEFINE_CLASS(File, Object, kCorlibImageName, "System.IO", "File", kTypePublic | kTypeSealed | kTypeAbstract) {
    d.AddMethod<&File::Exists>("Exists", kMethodPublic | kMethodStatic, {"path"});
    d.AddMethod<&File::Delete>("Delete", kMethodPublic | kMethodStatic, {"path"});
    d.AddMethod<&File::ReadAllBytes>("ReadAllBytes", kMethodPublic | kMethodStatic, {"path"});
    d.AddMethod<&File::WriteAllBytes>("WriteAllBytes", kMethodPublic | kMethodStatic, {"path", "bytes"});
    // Move is overloaded, so the cast picks which function's address is registered; both go under
    // the same script name and differ in their parameter lists.
    d.AddMethod<static_cast<void (*)(String*, String*, bool)>(&File::Move)>(
        "Move", kMethodPublic | kMethodStatic, {"sourceFileName", "destFileName", "overwrite"});
    d.AddMethod<static_cast<void (*)(String*, String*)>(&File::Move)>("Move", kMethodPublic | kMethodStatic,
                                                                      {"sourceFileName", "destFileName"});
}

BREVIX_DEFINE_CLASS(FileInfo, Object, kCorlibImageName, "System.IO", "FileInfo", kTypePublic | kTypeSealed) {
    d.AddField("_path", &FileInfo::_path, kFieldPrivate);
    d.AddCtor<&FileInfo::ctor>(kMethodPublic, {"fileName"});
    d.AddMethod<&FileInfo::get_Exists>("get_Exists", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&FileInfo::get_Length>("get_Length", kMethodPublic | kMethodSpecialName);
}

} // namespace brevix
