// Where a channel's sound goes in the output: its 2D pan and volume, and for a 3D channel the
// listener's view of it (rolloff, cone, direction, spread, Doppler), blended by the 3D pan level.
//
// The 2D part: a mono sound is balanced by the pan (left min(1, 1 - pan), right min(1, 1 + pan));
// a sound of more channels is first folded down to its stereo pair (the front sides as they are,
// centre and surrounds at -3 dB into their sides, the centre into both, the LFE left out) and the
// pair is balanced by the pan.
//
// The 3D part: the direction to the sound in the listener's frame gives x (toward the right) and
// z (toward the front), each the offset's share of the distance. The spread S opens the sound
// into two points at half of S either side of that direction, pans sin(a - S/2) and sin(a + S/2),
// each balanced as above: a mono sound sounds half from each, the left and right of a stereo pair
// (or of a fold-down) each from its own side, at a level from 1/2 (the pair at one point, S 0 or
// 360) to 1 (the pair apart, S 180): (1 + |sin(S/2)|) / 2. The rolloff and the cone scale it.
//
// The pan level P blends the two: P × the 3D part + (1 - P) × the 2D part, so at 0 a 3D
// channel sounds as a 2D one, unattenuated.

#include <algorithm>
#include <cmath>

#include "platform/audio_kit/KitInternal.h"

namespace kit_placement
{
constexpr float kMinus3dB = 0.70710678f;
constexpr float kDegrees = 3.14159265358979f / 180.0f;

struct Sides
{
    float left;
    float right;
};

// The share of channel `c` of an `n`-channel sound in each side of its stereo fold-down. Channel
// orders: 3 L R C; 4 L R BL BR; 5 L R C BL BR; 6 L R C LFE BL BR; 7 L R C LFE BC SL SR;
// 8 L R C LFE BL BR SL SR.
Sides FoldDown(int32_t n, int32_t c)
{
    if (n <= 2 || c < 2)
        return c == 0 ? Sides{1.0f, 0.0f} : Sides{0.0f, 1.0f};
    enum Role
    {
        kCentre,
        kLfe,
        kLeftSurround,
        kRightSurround
    };
    static const Role kThree[] = {kCentre};
    static const Role kFour[] = {kLeftSurround, kRightSurround};
    static const Role kFive[] = {kCentre, kLeftSurround, kRightSurround};
    static const Role kSix[] = {kCentre, kLfe, kLeftSurround, kRightSurround};
    static const Role kSeven[] = {kCentre, kLfe, kCentre, kLeftSurround, kRightSurround};
    static const Role kEight[] = {kCentre, kLfe, kLeftSurround, kRightSurround, kLeftSurround, kRightSurround};
    static const Role* const kRoles[] = {kThree, kFour, kFive, kSix, kSeven, kEight};
    const Role role = kRoles[n - 3][c - 2];
    switch (role)
    {
    case kCentre: return {kMinus3dB, kMinus3dB};
    case kLeftSurround: return {kMinus3dB, 0.0f};
    case kRightSurround: return {0.0f, kMinus3dB};
    default: return {0.0f, 0.0f};
    }
}

Sides Balance(float pan)
{
    return {std::min(1.0f, 1.0f - pan), std::min(1.0f, 1.0f + pan)};
}

float Dot(const FmodVector& a, const FmodVector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float Length(const FmodVector& v)
{
    return std::sqrt(Dot(v, v));
}

// 1 inside the inner cone, the outside volume beyond the outer one, linear in the angle between.
float ConeGain(const audiokit::ChannelSlot& slot, const FmodVector& toListener, float distance)
{
    if (slot.coneOutsideVolume >= 1.0f || slot.coneInside >= 360.0f || distance <= 1e-6f)
        return 1.0f;
    const float length = Length(slot.coneOrientation);
    if (!(length > 1e-6f))
        return 1.0f;
    const float cosine = std::clamp(Dot(slot.coneOrientation, toListener) / (length * distance), -1.0f, 1.0f);
    const float angle = std::acos(cosine) / kDegrees;
    const float inside = slot.coneInside * 0.5f;
    const float outside = slot.coneOutside * 0.5f;
    if (angle <= inside)
        return 1.0f;
    if (angle >= outside)
        return slot.coneOutsideVolume;
    return 1.0f + (slot.coneOutsideVolume - 1.0f) * (angle - inside) / (outside - inside);
}

// Relative speeds are held within half the speed of sound, so the ratio stays in 1/3 ... 3.
float DopplerRatio(const FmodSystem& system, const audiokit::ChannelSlot& slot, const FmodVector& offset,
                   float distance)
{
    const float scale = system.dopplerScale * slot.dopplerLevel;
    if (!(distance > 1e-6f) || !(scale > 0.0f))
        return 1.0f;
    const float speed = audiokit::kSpeedOfSound * std::max(system.distanceFactor, 1e-6f);
    const FmodVector away = {offset.x / distance, offset.y / distance, offset.z / distance};
    // The listener closing in raises the pitch, the source moving away lowers it.
    const float listener = std::clamp(scale * Dot(system.listenerVelocity, away), -0.5f * speed, 0.5f * speed);
    const float source = std::clamp(scale * Dot(slot.velocity3D, away), -0.5f * speed, 0.5f * speed);
    const float ratio = (speed + listener) / (speed + source);
    return std::isfinite(ratio) ? ratio : 1.0f;
}
} // namespace kit_placement

namespace audiokit
{
Placement PlaceChannel(const FmodSystem& system, ChannelSlot& slot, FmodChannel* handle)
{
    Placement placement;
    placement.gain = slot.muted ? 0.0f : slot.volume;
    placement.pan = slot.pan;
    slot.doppler = 1.0f;
    if ((slot.mode & kFmod3D) == 0)
        return placement;
    placement.threeD = true;
    placement.panLevel = slot.panLevel;
    const FmodVector offset = {slot.position3D.x - system.listenerPosition.x,
                               slot.position3D.y - system.listenerPosition.y,
                               slot.position3D.z - system.listenerPosition.z};
    const float distance = kit_placement::Length(offset);
    float attenuation;
    if ((slot.mode & kFmod3DCustomRolloff) != 0 && system.rolloffCallback != nullptr)
        attenuation = system.rolloffCallback(handle, distance);
    else
    {
        // Inverse distance beyond the minimum, held from the maximum on.
        const float clamped = std::clamp(distance, slot.minDistance, std::max(slot.minDistance, slot.maxDistance));
        attenuation = clamped > 0.0f ? slot.minDistance / clamped : 1.0f;
    }
    attenuation = std::isfinite(attenuation) ? std::clamp(attenuation, 0.0f, 1.0f) : 0.0f;
    const FmodVector toListener = {-offset.x, -offset.y, -offset.z};
    attenuation *= kit_placement::ConeGain(slot, toListener, distance);
    slot.audibility = attenuation;
    placement.attenuation = attenuation;
    const FmodVector& f = system.listenerForward;
    const FmodVector& u = system.listenerUp;
    // Left-handed: right = up × forward.
    const FmodVector right = {u.y * f.z - u.z * f.y, u.z * f.x - u.x * f.z, u.x * f.y - u.y * f.x};
    const float rightLength = kit_placement::Length(right);
    const float forwardLength = kit_placement::Length(f);
    if (distance > 1e-6f && rightLength > 1e-6f && forwardLength > 1e-6f)
    {
        placement.x = kit_placement::Dot(offset, right) / (distance * rightLength);
        placement.z = kit_placement::Dot(offset, f) / (distance * forwardLength);
    }
    placement.halfSpread = slot.spread * 0.5f * kit_placement::kDegrees;
    slot.doppler = kit_placement::DopplerRatio(system, slot, offset, distance);
    return placement;
}

void BuildMixMatrix(const Placement& placement, int32_t in, int32_t out, MixMatrix& matrix)
{
    in = std::clamp(in, 1, kMaxMixChannels);
    out = std::clamp(out, 1, kMaxMixChannels);
    matrix.in = in;
    matrix.out = out;
    for (auto& row : matrix.gains)
        for (float& gain : row)
            gain = 0.0f;
    const float flat = placement.threeD ? 1.0f - placement.panLevel : 1.0f;
    const float spatial = placement.threeD ? placement.panLevel * placement.attenuation : 0.0f;
    // Each input channel's two sides: the 2D part, then the 3D part added on.
    const kit_placement::Sides balance = kit_placement::Balance(placement.pan);
    const float c = std::cos(placement.halfSpread), s = std::sin(placement.halfSpread);
    const kit_placement::Sides leftPoint =
        kit_placement::Balance(std::clamp(placement.x * c - placement.z * s, -1.0f, 1.0f));
    const kit_placement::Sides rightPoint =
        kit_placement::Balance(std::clamp(placement.x * c + placement.z * s, -1.0f, 1.0f));
    const float pairLevel = 0.5f * (1.0f + std::fabs(s));
    float stereo[kMaxMixChannels][2] = {};
    for (int32_t i = 0; i < in; ++i)
    {
        float left, right;
        if (in == 1)
        {
            left = flat * balance.left + spatial * 0.5f * (leftPoint.left + rightPoint.left);
            right = flat * balance.right + spatial * 0.5f * (leftPoint.right + rightPoint.right);
        }
        else
        {
            const kit_placement::Sides share = kit_placement::FoldDown(in, i);
            left = flat * share.left * balance.left +
                   spatial * pairLevel * (share.left * leftPoint.left + share.right * rightPoint.left);
            right = flat * share.right * balance.right +
                    spatial * pairLevel * (share.left * leftPoint.right + share.right * rightPoint.right);
        }
        stereo[i][0] = placement.gain * left;
        stereo[i][1] = placement.gain * right;
    }
    if (out == 1)
        for (int32_t i = 0; i < in; ++i)
            matrix.gains[i][0] = 0.5f * (stereo[i][0] + stereo[i][1]);
    else if (out > 2 && in > 2 && in <= out)
    {
        // A surround sound on as many speakers: each channel to its own, the pair balanced.
        const float level = placement.gain * (flat + spatial);
        for (int32_t i = 0; i < in; ++i)
            matrix.gains[i][i] = level;
        matrix.gains[0][0] *= flat + spatial > 0.0f ? (flat * balance.left + spatial) / (flat + spatial) : 0.0f;
        matrix.gains[1][1] *= flat + spatial > 0.0f ? (flat * balance.right + spatial) / (flat + spatial) : 0.0f;
    }
    else
        for (int32_t i = 0; i < in; ++i)
        {
            matrix.gains[i][0] = stereo[i][0];
            matrix.gains[i][1] = stereo[i][1];
        }
    matrix.diagonal = false;
    if (in == out)
    {
        matrix.diagonal = true;
        for (int32_t i = 0; i < in && matrix.diagonal; ++i)
            for (int32_t o = 0; o < out; ++o)
                if (o != i && matrix.gains[i][o] != 0.0f)
                {
                    matrix.diagonal = false;
                    break;
                }
    }
}

void AddMixed(const float* in, float* out, uint32_t at, uint32_t frames, const MixMatrix& matrix, float scale)
{
    const int32_t inChannels = matrix.in;
    const int32_t outChannels = matrix.out;
    float* target = out + (size_t)at * outChannels;
    // The two common shapes walk plain pointers with a size_t count: with 32-bit frame indices
    // (2 * i may wrap) and buffers that might overlap, the compiler kept them one float at a
    // time. A channel's input never overlaps the buffer it is mixed into.
    if (inChannels == 1 && outChannels == 2)
    {
        const float left = matrix.gains[0][0] * scale, right = matrix.gains[0][1] * scale;
        const float* __restrict source = in;
        float* __restrict into = target;
        for (size_t i = 0; i < (size_t)frames; ++i)
        {
            into[2 * i] += source[i] * left;
            into[2 * i + 1] += source[i] * right;
        }
        return;
    }
    if (matrix.diagonal && inChannels == 2)
    {
        const float left = matrix.gains[0][0] * scale, right = matrix.gains[1][1] * scale;
        const float* __restrict source = in;
        float* __restrict into = target;
        for (size_t i = 0; i < 2 * (size_t)frames; i += 2)
        {
            into[i] += source[i] * left;
            into[i + 1] += source[i + 1] * right;
        }
        return;
    }
    float gains[kMaxMixChannels][kMaxMixChannels];
    for (int32_t c = 0; c < inChannels; ++c)
        for (int32_t o = 0; o < outChannels; ++o)
            gains[c][o] = matrix.gains[c][o] * scale;
    for (uint32_t i = 0; i < frames; ++i)
    {
        const float* frame = in + (size_t)i * inChannels;
        float* into = target + (size_t)i * outChannels;
        for (int32_t o = 0; o < outChannels; ++o)
        {
            float sum = 0.0f;
            for (int32_t c = 0; c < inChannels; ++c)
                sum += frame[c] * gains[c][o];
            into[o] += sum;
        }
    }
}
} // namespace audiokit
