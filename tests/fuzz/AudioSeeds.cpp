/*
 * Fills a serialized file with audio settings and one animation clip, then works the objects once
 * they are read back. Well-formed objects are built by the engine and handed over with AddObject;
 * the settings with odd values are laid out byte by byte and go in through AddObjectData, so no
 * setter touches them. Both Add functions number their objects from 1, so identifiers 1 and 2
 * occur in each and the two need separate writers. UseAudioObject is the other half: it picks its
 * calls by the object's class.
 */
#include "tests/fuzz/AudioSeeds.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "tests/common/StoredFormBuilder.h"

namespace
{
// The settings in their stored order: six 4-byte values and the disable byte.
std::vector<uint8_t> AudioSettingsBytes(float volume, float rolloffScale, float speedOfSound, float doppler,
                                        int32_t speakerMode, int32_t bufferSize, uint8_t disable, bool whole = true)
{
    // A whole record is 6 * 4 + 1 = 25 bytes, with no padding after the last byte. With whole
    // false it stops after 8 bytes and the remaining arguments are ignored.
    StoredFormBuilder stored;
    stored.Floats({volume, rolloffScale});
    if (whole)
        stored.Floats({speedOfSound, doppler}).Int(speakerMode).Int(bufferSize).Byte(disable);
    // The bytes are copied out because the builder ends with this function.
    const dynamic_array<uint8_t>& bytes = stored.Bytes();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The class is passed beside the bytes, and nothing here checks that the two belong together.
void AddAudioSettings(SerializedFileWriter& writer, LocalIdentifierInFile identifier, const std::vector<uint8_t>& bytes)
{
    writer.AddObjectData(identifier, kClassAudioManager, bytes.data(), bytes.size());
}

// The wrap modes are plain integers so that seeds can pass values outside the kCurveWrap
// constants. Keys are handed on in the order given.
FloatCurve SeedCurve(const char* attribute, std::initializer_list<Keyframe> keys, int32_t pre, int32_t post)
{
    FloatCurve curve;
    curve.path = "Kart/Engine";
    curve.attribute = attribute;
    curve.classID = 82;
    // An initializer list holds constant elements; the vector gives SetKeys an array of its own.
    // For the empty curve the size is 0.
    std::vector<Keyframe> stored(keys);
    curve.curve.SetKeys(stored.data(), stored.size());
    curve.curve.SetPreInfinity(pre);
    curve.curve.SetPostInfinity(post);
    return curve;
}

// The slopes are set after KeyframeInit, so the arguments stand whatever it puts there.
Keyframe SeedKey(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe key;
    KeyframeInit(key, time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}
} // namespace

void AddAudioSeeds(SerializedFileWriter& writer)
{
    // Identifier 1 is the plain case: a manager with its default values. It is deleted right after
    // AddObject, so the writer must not need the object later.
    AudioManager* manager =
        static_cast<AudioManager*>(CreateObjectOfClass(kClassAudioManager, 0, kMemManager, kCreateObjectDefault));
    writer.AddObject(1, *manager);
    DeleteObject(manager);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Not numbers, a speaker mode the kit does not have, buffers it refuses.
    AddAudioSettings(writer, 2, AudioSettingsBytes(nan, -infinity, 1e30f, nan, 99, -7, 0xFF));
    // 1 << 30 asks for a buffer of 1073741824. The speed of sound is zero here and negative in the
    // next record, whose volume is finite but huge.
    AddAudioSettings(writer, 3, AudioSettingsBytes(-2.0f, 0.0f, 0.0f, infinity, 7, 1 << 30, 1));
    AddAudioSettings(writer, 4, AudioSettingsBytes(1e30f, 1e-30f, -1.0f, -1.0f, -1, 100000, 0));

    // The rolloff curve as sources keep it, an empty one, keys out of order and with slopes
    // that are not numbers, a single key, unknown wrap modes.
    AnimationClip* clip =
        static_cast<AnimationClip*>(CreateObjectOfClass(kClassAnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName("engine");
    // A reference to the clip's own list, so the curves pushed below land in the clip that is
    // written.
    AnimationClip::FloatCurves& curves = clip->GetFloatCurves();
    curves.push_back(SeedCurve("rolloff", {SeedKey(0, 1), SeedKey(1, 0)}, kCurveWrapClamp, kCurveWrapClamp));
    curves.push_back(SeedCurve("empty", {}, kCurveWrapClamp, kCurveWrapClamp));
    // Time 2 occurs twice, so even in sorted order two keys have no time between them, a zero
    // divisor for anything that interpolates by key distance.
    curves.push_back(SeedCurve("unsorted", {SeedKey(2, 1, nan, infinity), SeedKey(-1, 3), SeedKey(2, 0)}, kCurveWrapPingPong,
                               kCurveWrapRepeat));
    curves.push_back(SeedCurve("single", {SeedKey(0.5f, 7, 1e30f, -1e30f)}, 17, -3));
    writer.AddObject(5, *clip);
    DeleteObject(clip);
}

void AddDamagedAudio(SerializedFileWriter& writer)
{
    AddAudioSettings(writer, 1, AudioSettingsBytes(0.5f, 1.0f, 347.0f, 1.0f, 2, 0, 0));
    // Only 0.5 and 1.0 reach this record; the zeros fill the parameters that a cut record skips.
    AddAudioSettings(writer, 2, AudioSettingsBytes(0.5f, 1.0f, 0.0f, 0.0f, 0, 0, 0, false));
}

// Objects of other classes pass through untouched, so it can be called on whatever a file holds.
// The values the calls return are dropped: the point is that they come back at all.
void UseAudioObject(Object& object)
{
    if (AudioManager* manager = dynamic_pptr_cast<AudioManager>(&object))
    {
        // The updates run on the settings as loaded. The pause is taken back before the stored
        // volume, which may be NaN or infinite, is fed in as the listener's volume.
        manager->Update();
        manager->FixedUpdate();
        manager->SetPause(true);
        manager->SetPause(false);
        manager->SetListenerVolume(manager->GetVolume());
        return;
    }
    if (AnimationClip* clip = dynamic_pptr_cast<AnimationClip>(&object))
        for (FloatCurve& curve : clip->GetFloatCurves())
        {
            // The times lie before, at, between and after the ends, so both wrap modes come into
            // play. Keys at 0 and 1 give -1.5, 0, 0.5, 1 and 3.25; time 0 is tried on every curve
            // whatever its range.
            const std::pair<float, float> range = AnimationCurveGetRange(curve.curve);
            for (float t : {range.first - 1.5f, range.first, (range.first + range.second) * 0.5f, range.second,
                            range.second + 2.25f, 0.0f})
            {
                AnimationCurveEvaluate(curve.curve, t);
                AnimationCurveEvaluateClamp(curve.curve, t);
            }
        }
}
