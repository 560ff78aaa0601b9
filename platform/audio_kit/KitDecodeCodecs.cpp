// The decoders over Debian's libraries: Ogg Vorbis (libvorbisfile over our byte source),
// MPEG layers 2 and 3 (libmpg123 fed from the source, so that a download that has not
// arrived yet only starves the stream) and the tracker modules IT, XM, S3M and MOD
// (libopenmpt over the whole file, rendered at the kit's rate in stereo).

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include <libopenmpt/libopenmpt.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include "platform/audio_kit/KitDecoders.h"
#include "platform/audio_kit/KitInternal.h"

namespace kit_codecs
{
// Ends an opening whose decoder could not be allocated. The openers own the source they are given,
// and with no decoder to delete it, it has to go here. The null return lets the caller leave in
// one statement.
audiokit::Decoder* DropSource(audiokit::ByteSource* source, FmodResult code, FmodResult* result)
{
    audiokit::KitDelete(source);
    *result = code;
    return nullptr;
}

size_t VorbisRead(void* buffer, size_t size, size_t count, void* user)
{
    auto* source = static_cast<audiokit::ByteSource*>(user);
    // The cap of 2^30 bytes keeps the cast to 32 bits lossless. vorbisfile accepts a short read
    // and asks again for the rest.
    const uint64_t bytes = std::min<uint64_t>((uint64_t)size * count, 1u << 30);
    uint32_t got = 0;
    source->Read(buffer, (uint32_t)bytes, &got);
    // Counted in whole items, as fread does: 10 bytes of 4-byte items give 2. The test keeps an
    // item size of 0 from dividing.
    return size > 0 ? got / size : 0;
}

int VorbisSeek(void* user, ogg_int64_t offset, int whence)
{
    auto* source = static_cast<audiokit::ByteSource*>(user);
    // For SEEK_SET the offset is already the target; the other two add their base to it. In a
    // source of 1000 bytes, SEEK_END with -58 gives 942.
    int64_t target = offset;
    if (whence == SEEK_CUR)
        target += source->Position();
    else if (whence == SEEK_END)
        target += source->Size();
    // The sum is signed and 64 bits wide, so a target before the start is caught before it is
    // narrowed. The position just past the last byte is allowed, because vorbisfile seeks to the
    // end to learn the length.
    if (target < 0 || target > (int64_t)source->Size())
        return -1;
    return source->Seek((uint32_t)target) == kFmodOk ? 0 : -1;
}

long VorbisTell(void* user)
{
    return (long)static_cast<audiokit::ByteSource*>(user)->Position();
}

class KitVorbisDecoder final : public audiokit::Decoder
{
public:
    explicit KitVorbisDecoder(audiokit::ByteSource* source) : m_Source(source) {}
    ~KitVorbisDecoder() override
    {
        // Only a file that opened is cleared: ov_open_callbacks cleans up after itself when it
        // fails.
        if (m_Open)
            ov_clear(&m_File);
        audiokit::KitDelete(m_Source);
    }
    FmodResult Open()
    {
        // The close callback stays null, so ov_clear leaves the source alone and the destructor
        // deletes it exactly once.
        const ov_callbacks callbacks = {VorbisRead, VorbisSeek, nullptr, VorbisTell};
        if (ov_open_callbacks(m_Source, &m_File, nullptr, 0, callbacks) != 0)
            return kFmodErrFileBad;
        // Set before the layout is checked, so that the destructor also clears the vorbisfile
        // state of a stream refused below.
        m_Open = true;
        const vorbis_info* info = ov_info(&m_File, -1);
        if (info == nullptr || info->channels < 1 || info->channels > audiokit::kMaxInputChannels || info->rate < 100 ||
            info->rate > 768000)
            return kFmodErrFileBad;
        m_Format.type = kFmodSoundTypeOggVorbis;
        // The reported format is 16-bit PCM although Decode writes floats; the MPEG and tracker
        // decoders report the same.
        m_Format.format = kFmodFormatPcm16;
        m_Format.bits = 16;
        m_Format.channels = info->channels;
        m_Format.frequency = (float)info->rate;
        // Negative when the length cannot be known, as for a stream that cannot seek; the frame
        // count is then 0.
        const ogg_int64_t total = ov_pcm_total(&m_File, -1);
        m_Format.frames = total > 0 ? (uint64_t)total : 0;
        return kFmodOk;
    }
    FmodResult Decode(float* out, uint32_t frames, uint32_t* got) override
    {
        *got = 0;
        while (*got < frames)
        {
            float** pcm = nullptr;
            int section = 0;
            // One call may return fewer frames than asked for, hence the loop around it.
            const long count = ov_read_float(&m_File, &pcm, (int)std::min<uint32_t>(frames - *got, 4096), &section);
            if (count == 0)
                return kFmodErrFileEof;
            if (count < 0)
            {
                // A hole in the stream is skipped; anything else is damage.
                if (count == OV_HOLE)
                    continue;
                return kFmodErrFileBad;
            }
            // A chained stream may change its layout: what the first section set is kept.
            const vorbis_info* info = ov_info(&m_File, -1);
            if (info == nullptr || info->channels != m_Format.channels)
                return kFmodErrFileBad;
            // vorbisfile gives one array per channel, while out is interleaved. In a stereo stream
            // with *got at 0, frame 3 of the second channel lands in out[7].
            for (long i = 0; i < count; ++i)
                for (int32_t c = 0; c < m_Format.channels; ++c)
                    out[(size_t)(*got + i) * m_Format.channels + c] = pcm[c][i];
            *got += (uint32_t)count;
        }
        return kFmodOk;
    }
    FmodResult Rewind() override { return ov_pcm_seek(&m_File, 0) == 0 ? kFmodOk : kFmodErrFileCouldNotSeek; }
    FmodResult Seek(uint64_t frame) override
    {
        return ov_pcm_seek(&m_File, (ogg_int64_t)frame) == 0 ? kFmodOk : kFmodErrFileCouldNotSeek;
    }

private:
    audiokit::ByteSource* m_Source;
    OggVorbis_File m_File = {};
    bool m_Open = false;
};

class KitMpegDecoder final : public audiokit::Decoder
{
public:
    explicit KitMpegDecoder(audiokit::ByteSource* source) : m_Source(source) {}
    ~KitMpegDecoder() override
    {
        if (m_Handle != nullptr)
            mpg123_delete(m_Handle);
        audiokit::KitDelete(m_Source);
    }
    FmodResult Open()
    {
        static std::once_flag s_Init;
        // The library is set up once per process, before the first handle is made. A second thread
        // opening at the same time waits here until that is done.
        std::call_once(s_Init, [] { mpg123_init(); });
        if (FmodResult result = Start())
            return result;
        // The first frame tells the layout.
        for (;;)
        {
            size_t done = 0;
            // A read of no bytes makes mpg123 parse as far as the first frame header without
            // handing out samples, so Decode still starts at the first one.
            const int status = mpg123_read(m_Handle, nullptr, 0, &done);
            if (status == MPG123_NEW_FORMAT)
                break;
            if (status == MPG123_NEED_MORE)
            {
                // A source that ends before any frame header was found is not MPEG audio, hence
                // the format error. Other codes, such as data that has not arrived, go back
                // unchanged and the opening fails with them.
                const FmodResult fed = Feed();
                if (fed == kFmodErrFileEof)
                    return kFmodErrFormat;
                if (fed != kFmodOk)
                    return fed;
                continue;
            }
            if (status != MPG123_OK)
                return kFmodErrFormat;
        }
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_getformat(m_Handle, &rate, &channels, &encoding) != MPG123_OK || channels < 1 || channels > 2)
            return kFmodErrFileBad;
        m_Format.type = kFmodSoundTypeMpeg;
        m_Format.format = kFmodFormatPcm16;
        m_Format.bits = 16;
        m_Format.channels = channels;
        m_Format.frequency = (float)rate;
        // Negative when unknown, which becomes 0. For a stream that does not state its own length
        // this is an estimate from the file size set in Start.
        const off_t length = mpg123_length(m_Handle);
        m_Format.frames = length > 0 ? (uint64_t)length : 0;
        return kFmodOk;
    }
    FmodResult Decode(float* out, uint32_t frames, uint32_t* got) override
    {
        *got = 0;
        // A frame here is one sample for each channel: 8 bytes in stereo, so 9216 bytes from
        // mpg123 count as 1152 frames.
        const size_t frameBytes = sizeof(float) * (size_t)m_Format.channels;
        while (*got < frames)
        {
            size_t done = 0;
            // What was written is added to *got before the status is looked at, since mpg123 can
            // deliver samples and ask for more input in the same call.
            const int status = mpg123_read(m_Handle, reinterpret_cast<unsigned char*>(out + (size_t)*got * m_Format.channels),
                                           (size_t)(frames - *got) * frameBytes, &done);
            *got += (uint32_t)(done / frameBytes);
            if (status == MPG123_OK || status == MPG123_DONE)
            {
                if (status == MPG123_DONE)
                    return *got < frames ? kFmodErrFileEof : kFmodOk;
                continue;
            }
            // A new handle announces its format again after Rewind, so this status alone is no
            // error. A changed channel count is, because out is laid out for the count found in
            // Open.
            if (status == MPG123_NEW_FORMAT)
            {
                long rate = 0;
                int channels = 0;
                int encoding = 0;
                mpg123_getformat(m_Handle, &rate, &channels, &encoding);
                if (channels != m_Format.channels)
                    return kFmodErrFileBad;
                continue;
            }
            if (status != MPG123_NEED_MORE)
                return kFmodErrFileBad;
            // The first time the source ends, the loop goes round once more so that mpg123 can
            // give out what it still holds. Only when it asks for input again is the stream over.
            if (m_SourceEnded)
                return kFmodErrFileEof;
            const FmodResult fed = Feed();
            if (fed == kFmodErrFileEof)
                m_SourceEnded = true;
            else if (fed != kFmodOk)
                return fed;
        }
        return kFmodOk;
    }
    FmodResult Rewind() override
    {
        // The source moves first, so a failed seek leaves the old handle in place. The handle is
        // then replaced, which drops the input it had buffered from the old position.
        if (FmodResult result = m_Source->Seek(0))
            return result;
        mpg123_delete(m_Handle);
        m_Handle = nullptr;
        m_SourceEnded = false;
        return Start();
    }

private:
    FmodResult Start()
    {
        int error = 0;
        m_Handle = mpg123_new(nullptr, &error);
        if (m_Handle == nullptr)
            return kFmodErrMemory;
        mpg123_param(m_Handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT, 0.0);
        // All output formats are cleared, then only 32-bit float is allowed, at each rate mpg123
        // supports. Decode relies on this when it turns bytes into frames with sizeof(float).
        mpg123_format_none(m_Handle);
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(m_Handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
        if (mpg123_open_feed(m_Handle) != MPG123_OK)
            return kFmodErrFormat;
        // A handle that is fed cannot see how long the file is; mpg123_length needs the size for
        // its estimate.
        mpg123_set_filesize(m_Handle, (off_t)m_Source->Size());
        return kFmodOk;
    }
    // Hands the decoder the next bytes: 22 when the source has none left, 54 when they have
    // not arrived yet.
    FmodResult Feed()
    {
        uint8_t bytes[4096];
        uint32_t got = 0;
        const FmodResult result = m_Source->Read(bytes, sizeof(bytes), &got);
        if (got > 0 && mpg123_feed(m_Handle, bytes, got) != MPG123_OK)
            return kFmodErrFileBad;
        // Bytes that came count for more than the code that came with them: an end or a delay is
        // reported only by a call that got nothing.
        if (got > 0)
            return kFmodOk;
        return result == kFmodOk ? kFmodErrFileEof : result;
    }

    audiokit::ByteSource* m_Source;
    // Null before Start and, during Rewind, between the delete and the new handle, so the
    // destructor tests it.
    mpg123_handle* m_Handle = nullptr;
    bool m_SourceEnded = false;
};

class KitTrackerDecoder final : public audiokit::Decoder
{
public:
    // Takes over the bytes. They must have been allocated as kFmodMemorySampleData, the type the
    // destructor frees them under.
    KitTrackerDecoder(uint8_t* bytes, uint32_t size) : m_Bytes(bytes), m_Size(size) {}
    ~KitTrackerDecoder() override
    {
        if (m_Module != nullptr)
            openmpt_module_destroy(m_Module);
        audiokit::KitFree(m_Bytes, kFmodMemorySampleData);
    }
    FmodResult Open(int32_t suggestedType)
    {
        int error = 0;
        m_Module = openmpt_module_create_from_memory2(m_Bytes, m_Size, openmpt_log_func_silent, nullptr,
                                                      openmpt_error_func_ignore, nullptr, &error, nullptr, nullptr);
        if (m_Module == nullptr)
            return kFmodErrFormat;
        // The caller's type stands unless libopenmpt names one of the four below. A module of some
        // other type keeps the suggestion, and an unknown one is reported as MOD.
        m_Format.type = suggestedType;
        if (const char* type = openmpt_module_get_metadata(m_Module, "type"))
        {
            const struct
            {
                const char* name;
                int32_t type;
            } kTypes[] = {{"it", kFmodSoundTypeIt}, {"xm", kFmodSoundTypeXm}, {"s3m", kFmodSoundTypeS3m},
                          {"mod", kFmodSoundTypeMod}};
            for (const auto& known : kTypes)
                if (std::strcmp(type, known.name) == 0)
                    m_Format.type = known.type;
            // The string belongs to the caller and goes back to libopenmpt, after the last
            // comparison that reads it.
            openmpt_free_string(type);
        }
        if (m_Format.type == kFmodSoundTypeUnknown)
            m_Format.type = kFmodSoundTypeMod;
        m_Format.format = kFmodFormatPcm16;
        m_Format.bits = 16;
        m_Format.channels = 2;
        m_Format.frequency = (float)audiokit::kDefaultSampleRate;
        // An infinite or undefined length gives 0 frames. The cap of 1e9 seconds keeps the product
        // within what the cast to 64 bits can hold.
        const double seconds = openmpt_module_get_duration_seconds(m_Module);
        // However long: a module longer than a sound decoded whole may hold is refused from it.
        m_Format.frames =
            seconds > 0.0 && std::isfinite(seconds) ? (uint64_t)(std::min(seconds, 1e9) * audiokit::kDefaultSampleRate) : 0;
        return kFmodOk;
    }
    FmodResult Decode(float* out, uint32_t frames, uint32_t* got) override
    {
        *got = 0;
        while (*got < frames)
        {
            // Rendered in interleaved stereo, hence the factor 2: after 4096 frames the next block
            // starts at out + 8192. A count of 0 means that the song has ended.
            const size_t count = openmpt_module_read_interleaved_float_stereo(
                m_Module, audiokit::kDefaultSampleRate, std::min<size_t>(frames - *got, 4096), out + (size_t)*got * 2);
            if (count == 0)
                return kFmodErrFileEof;
            *got += (uint32_t)count;
        }
        return kFmodOk;
    }
    FmodResult Rewind() override
    {
        openmpt_module_set_position_seconds(m_Module, 0.0);
        return kFmodOk;
    }

private:
    uint8_t* m_Bytes;
    uint32_t m_Size;
    openmpt_module* m_Module = nullptr;
};

// The decoder's Open has already run by the time this is entered, as its code is an argument.
// Deleting a failed decoder also frees the source or bytes it owns, so the openers must not drop
// them again.
template <class T>
audiokit::Decoder* Opened(T* decoder, FmodResult code, FmodResult* result)
{
    *result = code;
    if (code == kFmodOk)
        return decoder;
    audiokit::KitDelete(decoder);
    return nullptr;
}
} // namespace kit_codecs

namespace audiokit
{
Decoder* OpenVorbisDecoder(ByteSource* source, FmodResult* result)
{
    auto* decoder = KitNew<kit_codecs::KitVorbisDecoder>(source);
    if (decoder == nullptr)
        return kit_codecs::DropSource(source, kFmodErrMemory, result);
    return kit_codecs::Opened(decoder, decoder->Open(), result);
}

Decoder* OpenMpegDecoder(ByteSource* source, FmodResult* result)
{
    auto* decoder = KitNew<kit_codecs::KitMpegDecoder>(source);
    if (decoder == nullptr)
        return kit_codecs::DropSource(source, kFmodErrMemory, result);
    return kit_codecs::Opened(decoder, decoder->Open(), result);
}

Decoder* OpenTrackerDecoder(ByteSource* source, int32_t type, FmodResult* result)
{
    // Modules are read whole: their patterns refer anywhere in the file.
    uint32_t size = 0;
    // At most 64 MiB (67,108,864 bytes) are accepted. The source is not needed after this and is
    // deleted whether or not the read succeeded; on null, *result is left as ReadWholeSource set
    // it.
    uint8_t* bytes = ReadWholeSource(*source, 64u << 20, &size, result);
    KitDelete(source);
    if (bytes == nullptr)
        return nullptr;
    auto* decoder = KitNew<kit_codecs::KitTrackerDecoder>(bytes, size);
    if (decoder == nullptr)
    {
        // No decoder has taken the bytes over yet, so they are freed here.
        KitFree(bytes, kFmodMemorySampleData);
        *result = kFmodErrMemory;
        return nullptr;
    }
    return kit_codecs::Opened(decoder, decoder->Open(type), result);
}
} // namespace audiokit
