#pragma once
// A file on disk over a buffered stream, with the position the object believes the stream
// to be at. Positioned reads and writes seek only when the position differs, so sequential
// access through the positioned calls costs no seek. Opening reports its failure (unless
// silent); failures of reading, writing and seeking on an open stream are answered, not
// reported.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

enum FilePermission
{
    kReadPermission = 0,      // "rb"
    kWritePermission = 1,     // "wb": created or truncated
    kReadWritePermission = 2, // "r+b": an existing file
    kAppendPermission = 3     // "ab"
};

enum FileOpenFlags : uint32_t
{
    kFileFlagNone = 0,
    // No message when the file cannot be opened.
    kFileFlagSilent = 0x1,
    // A file still being written by another process may fail to open for a moment: try up
    // to 5 times in all, waiting 0.2 s before each further try.
    kFileFlagRetry = 0x2
};

const int kFileOpenTries = 5;
const double kFileOpenRetryWait = 0.2;

// The wait between tries; tests install one that does not sleep. Null restores
// Thread::Sleep.
typedef void (*FileRetryWaitFunction)(double seconds);
void SetFileRetryWait(FileRetryWaitFunction wait);

class File
{
public:
    File();
    // Closes a stream still open, so that a forgotten Close loses no handle.
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Closes an open stream first. A relative path resolves against the base folder; the
    // path as given is kept for messages.
    bool Open(const std::string& path, int permission, uint32_t flags = kFileFlagNone);
    // Always true; a stream that fails to close is reported.
    bool Close();

    // At the current position. A short read at the end of the file counts what came; a
    // stream error answers 0 and leaves the position.
    size_t Read(void* buffer, size_t length);
    // At a given position; a failed seek or a stream error leaves the position at -1 so that
    // the next positioned access seeks again.
    size_t Read(int64_t position, void* buffer, size_t length);
    bool Write(const void* data, size_t length);
    bool Write(int64_t position, const void* data, size_t length);

    bool IsOpen() const { return m_Stream != nullptr; }
    int64_t GetPosition() const { return m_Position; }
    const std::string& GetPath() const { return m_Path; }
    // The descriptor of the open stream, -1 when closed.
    int GetDescriptor() const;

private:
    enum Direction
    {
        kNoDirection,
        kReading,
        kWriting
    };
    bool SeekTo(int64_t position);
    // A stream open for update must be flushed or positioned between a write and a read.
    void TurnTo(Direction direction);

    int64_t m_Position;
    std::string m_Path;
    FILE* m_Stream;
    Direction m_Direction;
};
