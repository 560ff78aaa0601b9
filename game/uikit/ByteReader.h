#pragma once
// ByteReader: the kit's reader of UTF-8 text resources and files: lines, "key = value"
// dictionaries and comma-separated records whose quoted cells may run over several lines. Every
// ReadCSV call clears and refills the one class-wide list it returns, so callers copy what they
// keep. A reader never reads past its buffer. A damaged record (a quote inside an unquoted cell,
// text after a closing quote, a quoted cell still open at the end) is answered as null and the
// reader keeps what went wrong and on which line in `mError`, so a caller can tell a table that
// ended from one that broke and keep the records read before it.
#include "game/uikit/BetterList.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct ByteReader : brevix::Object
{
    brevix::Array<uint8_t>* mBuffer;
    int32_t mOffset;
    int32_t mLineStart;   // where the last line read began
    brevix::String* mError; // "line <n>: <what>" once a record was damaged; null before
    static BetterList<brevix::String*>* mTemp;

    void ctor(brevix::Array<uint8_t>* bytes) { mBuffer = bytes; }
    void ctor_asset(OrmelEngine::TextAsset* asset);
    static ByteReader* Create(brevix::Array<uint8_t>* bytes);
    // The whole file read; null when it cannot be opened.
    static ByteReader* Open(brevix::String* path);

    bool get_canRead() { return mBuffer != nullptr && mOffset < mBuffer->Count(); }
    brevix::String* ReadLine() { return ReadLine(true); }
    brevix::String* ReadLine(bool skipEmptyLines);
    brevix::Dictionary<brevix::String*, brevix::String*>* ReadDictionary();
    BetterList<brevix::String*>* ReadCSV();
    // The line (from 1) holding the byte at that offset.
    int32_t LineAt(int32_t offset);
    BREVIX_CLASS(ByteReader)
};
} // namespace Game
