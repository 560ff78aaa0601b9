#include "Runtime/Core/Files/File.h"

#include <atomic>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Threads/Thread.h"

namespace
{
std::atomic<FileRetryWaitFunction> s_RetryWait(nullptr);

const char* ModeText(int permission)
{
    switch (permission)
    {
    case kWritePermission:
        return "wb";
    case kReadWritePermission:
        return "r+b";
    case kAppendPermission:
        return "ab";
    default:
        return "rb";
    }
}

void WaitBeforeRetry()
{
    FileRetryWaitFunction wait = s_RetryWait.load(std::memory_order_acquire);
    if (wait != nullptr)
        wait(kFileOpenRetryWait);
    else
        Thread::Sleep(kFileOpenRetryWait);
}
}

void SetFileRetryWait(FileRetryWaitFunction wait)
{
    s_RetryWait.store(wait, std::memory_order_release);
}

File::File() : m_Position(0), m_Stream(nullptr), m_Direction(kNoDirection)
{
}

File::~File()
{
    if (m_Stream != nullptr)
        Close();
}

bool File::Open(const std::string& path, int permission, uint32_t flags)
{
    Close();
    m_Path = path;

    std::string absolute = MakeAbsolutePath(path);
    const char* mode = ModeText(permission);
    m_Stream = fopen(absolute.c_str(), mode);
    m_Position = 0;
    m_Direction = kNoDirection;
    for (int attempt = 1; m_Stream == nullptr && (flags & kFileFlagRetry) != 0 && attempt < kFileOpenTries; ++attempt)
    {
        WaitBeforeRetry();
        m_Stream = fopen(absolute.c_str(), mode);
    }

    if (m_Stream == nullptr)
    {
        if ((flags & kFileFlagSilent) == 0)
            ErrorString(("Failed to open file at path: " + path).c_str());
        return false;
    }
    if (permission == kAppendPermission)
    {
        // Appending streams may report 0 until the first write: ask for the end itself.
        fseeko(m_Stream, 0, SEEK_END);
        m_Position = (int64_t)ftello(m_Stream);
    }
    return true;
}

bool File::Close()
{
    if (m_Stream != nullptr)
    {
        if (fclose(m_Stream) != 0)
            ErrorString(("Closing file " + m_Path).c_str());
        m_Stream = nullptr;
    }
    m_Path.clear();
    return true;
}

int File::GetDescriptor() const
{
    return m_Stream != nullptr ? fileno(m_Stream) : -1;
}

bool File::SeekTo(int64_t position)
{
    if (position == m_Position)
        return true;
    if (fseeko(m_Stream, (off_t)position, SEEK_SET) != 0)
    {
        m_Position = -1;
        return false;
    }
    m_Position = position;
    m_Direction = kNoDirection;
    return true;
}

void File::TurnTo(Direction direction)
{
    if (m_Direction != kNoDirection && m_Direction != direction)
        fseeko(m_Stream, 0, SEEK_CUR);
    m_Direction = direction;
}

size_t File::Read(void* buffer, size_t length)
{
    if (m_Stream == nullptr)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    TurnTo(kReading);
    size_t count = fread(buffer, 1, length, m_Stream);
    if (count != length && ferror(m_Stream))
    {
        clearerr(m_Stream);
        return 0;
    }
    m_Position += (int64_t)count;
    return count;
}

size_t File::Read(int64_t position, void* buffer, size_t length)
{
    if (m_Stream == nullptr)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    if (!SeekTo(position))
        return 0;
    TurnTo(kReading);
    size_t count = fread(buffer, 1, length, m_Stream);
    if (count != length && ferror(m_Stream))
    {
        clearerr(m_Stream);
        m_Position = -1;
        return 0;
    }
    m_Position += (int64_t)count;
    return count;
}

bool File::Write(const void* data, size_t length)
{
    if (m_Stream == nullptr)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    TurnTo(kWriting);
    // Nothing to write may come without data: fwrite must not see the null.
    if (length != 0 && fwrite(data, 1, length, m_Stream) != length)
        return false;
    m_Position += (int64_t)length;
    return true;
}

bool File::Write(int64_t position, const void* data, size_t length)
{
    if (m_Stream == nullptr)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (!SeekTo(position))
        return false;
    TurnTo(kWriting);
    if (length != 0 && fwrite(data, 1, length, m_Stream) != length)
    {
        m_Position = -1;
        return false;
    }
    m_Position += (int64_t)length;
    return true;
}
