/*
 * Turns a filmed shot into bytes and back. Encode and Decode walk the same sequence: magic,
 * version, header fields, bone names, counts, samples, then one block per track. A change to one
 * must be made in the other, with a new version number. Writer and Reader handle single values
 * beneath them. Decode treats its input as untrustworthy: it checks counts before sizing
 * containers by them, and returns an error instead of a partly filled replay.
 */
#include "game/level/ShotReplay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

constexpr char kMagic[4] = {'R', 'G', 'S', 'R'};
// A 16-bit offset reaches 32767 steps, or about 65.5 m, to either side of the anchor. Files store
// only step counts, so another value here would rescale every replay already saved.
constexpr float kPositionStep = 0.002f;  // metres per unit of a track's offsets
constexpr float kRotationScale = 32767.0f;
// No level reaches this far from its middle; a file that says so is damaged.
constexpr float kFarthest = 100000.0f;

// Appends values low byte first by shifting, so the layout doesn't depend on the machine's byte
// order: 0x1234 is stored as 0x34, 0x12.
class Writer {
public:
    void U8(uint8_t v) { out.push_back(v); }
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void F32(float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Vec(const engine::Vector3& v) {
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }
    void Quat(const engine::Quaternion& q) {
        F32(q.w);
        F32(q.x);
        F32(q.y);
        F32(q.z);
    }
    // The length goes first in two bytes. Longer text is cut to 65535 bytes in both places, so the
    // stored length matches what follows.
    void Text(std::string_view s) {
        U16(static_cast<uint16_t>(std::min<size_t>(s.size(), 0xFFFF)));
        out.insert(out.end(), s.begin(), s.begin() + std::min<size_t>(s.size(), 0xFFFF));
    }
    std::vector<uint8_t> out;
};

// Reads what Writer wrote. A read past the end gives zero or empty text and sets a flag that stays
// set, so callers can read several fields and check once afterwards.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> b) : bytes(b) {}
    // The position never passes the end, so this subtraction can't wrap; adding n to the position
    // instead could overflow for a huge n.
    bool Need(size_t n) {
        if (bytes.size() - at >= n) return true;
        truncated = true;
        return false;
    }
    uint8_t U8() { return Need(1) ? bytes[at++] : 0; }
    uint16_t U16() {
        const uint16_t lo = U8();
        return static_cast<uint16_t>(lo | (U8() << 8));
    }
    uint32_t U32() {
        const uint32_t lo = U16();
        return lo | (static_cast<uint32_t>(U16()) << 16);
    }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    float F32() {
        const uint32_t bits = U32();
        float v = 0.0f;
        std::memcpy(&v, &bits, 4);
        // Infinity and NaN are only noted here; the value is still returned, and Decode refuses
        // the file at its end.
        if (!std::isfinite(v)) damaged = true;
        return v;
    }
    engine::Vector3 Vec() {
        const float x = F32(), y = F32();
        return {x, y, F32()};
    }
    // Kept as stored: whoever poses with it normalises (see ShotReplay::Unit).
    engine::Quaternion Quat() {
        const float w = F32(), x = F32(), y = F32();
        return {w, x, y, F32()};
    }
    std::string Text() {
        const uint16_t n = U16();
        if (!Need(n)) return {};
        std::string s(reinterpret_cast<const char*>(bytes.data() + at), n);
        at += n;
        return s;
    }
    std::span<const uint8_t> bytes;
    size_t at = 0;
    bool truncated = false;
    bool damaged = false;
};

// Rounds to the nearest step and clamps evenly about zero. An offset of 1.2345 m is 617.25 steps,
// stored as 617 and read back as 1.234 m.
int16_t Quantize(float v, float scale) {
    return static_cast<int16_t>(std::clamp(std::lround(v * scale), -32767L, 32767L));
}

}  // namespace

// Each track must hold one presence flag per sample and a full set of bones per sample, absent
// ones included, because both are indexed by sample number.
std::vector<uint8_t> ShotReplay::Encode() const {
    Writer w;
    // A sample takes 45 bytes: 4 for time, 1 flag, 12 for the bullet and 28 for the eye. A bone
    // takes 14, seven values of two bytes. Names aren't counted exactly; the vector grows if they
    // need more.
    w.out.reserve(64 + samples.size() * (45 + tracks.size() * (1 + boneNames.size() * 14)));
    for (char c : kMagic) w.U8(static_cast<uint8_t>(c));
    w.U16(kVersion);
    w.U32(static_cast<uint32_t>(level));
    w.Text(kind);
    w.F32(distance);
    w.U32(hitSample);
    w.U16(static_cast<uint16_t>(boneNames.size()));
    for (const std::string& name : boneNames) w.Text(name);
    w.U16(static_cast<uint16_t>(tracks.size()));
    w.U32(static_cast<uint32_t>(samples.size()));
    for (const Sample& s : samples) {
        w.F32(s.time);
        w.U8(s.bulletInFlight ? 1 : 0);
        // Written even with no bullet in flight, which keeps each sample at the fixed 45 bytes
        // that Decode's length check counts on.
        w.Vec(s.bullet);
        w.Vec(s.eye.position);
        w.Quat(s.eye.rotation);
    }
    const size_t nb = boneNames.size();
    for (const Track& t : tracks) {
        w.U8(t.killed ? 1 : 0);
        // The anchor: the first pose's first bone, so every offset stays within ±65 m.
        engine::Vector3 anchor(0.0f);
        for (size_t s = 0; s < samples.size(); ++s)
            if (t.present[s] && nb > 0) {
                anchor = t.bones[s * nb].position;
                break;
            }
        w.Vec(anchor);
        for (size_t s = 0; s < samples.size(); ++s) {
            w.U8(t.present[s]);
            // An absent animal costs just its flag byte in this sample; Decode leaves default
            // poses in the gap.
            if (!t.present[s]) continue;
            for (size_t b = 0; b < nb; ++b) {
                const Pose& p = t.bones[s * nb + b];
                const engine::Vector3 d = (p.position - anchor) / kPositionStep;
                w.I16(Quantize(d.x, 1.0f));
                w.I16(Quantize(d.y, 1.0f));
                w.I16(Quantize(d.z, 1.0f));
                // q and -q are the same rotation: keep w positive for a steady sign.
                const engine::Quaternion q = p.rotation.w < 0.0f ? -p.rotation : p.rotation;
                w.I16(Quantize(q.w, kRotationScale));
                w.I16(Quantize(q.x, kRotationScale));
                w.I16(Quantize(q.y, kRotationScale));
                w.I16(Quantize(q.z, kRotationScale));
            }
        }
    }
    // The buffer is a member of a local, not a local itself, so without the move it would be
    // copied.
    return std::move(w.out);
}

// Rounding to 16 bits leaves stored rotations slightly off unit length. NaN fails the first
// comparison and infinity the second test, so both give the identity as well.
engine::Quaternion ShotReplay::Unit(const engine::Quaternion& q) {
    const float len = glm::length(q);
    return len > 1e-3f && std::isfinite(len) ? q / len : engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

engine::Result<ShotReplay> ShotReplay::Decode(std::span<const uint8_t> bytes) {
    using engine::Error;
    if (bytes.size() > kMaxFileBytes)
        return Error("the replay file is larger than any shot could be; it is not one of ours");
    Reader r(bytes);
    char magic[4];
    for (char& c : magic) c = static_cast<char>(r.U8());
    if (r.truncated || std::memcmp(magic, kMagic, 4) != 0)
        return Error("not a replay file (it does not start as one); it was left as it is");
    // Checked before any later field is read, because the version decides how the rest is laid
    // out.
    const uint16_t version = r.U16();
    if (version > kVersion)
        return Error("the replay file is of version " + std::to_string(version) +
                     ", newer than this game reads (" + std::to_string(kVersion) +
                     "); a later game plays it");
    if (version == 0) return Error("the replay file is damaged (version 0)");
    ShotReplay out;
    out.level = static_cast<int32_t>(r.U32());
    out.kind = r.Text();
    out.distance = r.F32();
    out.hitSample = r.U32();
    const size_t nb = r.U16();
    if (nb > kMaxBones) return Error("the replay file is damaged (too many bones)");
    for (size_t b = 0; b < nb && !r.truncated; ++b) out.boneNames.push_back(r.Text());
    const size_t nt = r.U16();
    const size_t ns = r.U32();
    // These limits come before the resizes below and also keep the products in the length check
    // small.
    if (nt > kMaxTracks || ns > kMaxSamples)
        return Error("the replay file is damaged (more tracks or samples than a shot has)");
    // Each sample and each present pose takes at least this many bytes: a short file
    // that claims more is refused before anything is reserved for it.
    if (!r.truncated && (bytes.size() - r.at) < ns * 45 + nt * (13 + ns))
        return Error("the replay file is truncated; it was left as it is");
    out.samples.resize(ns);
    for (Sample& s : out.samples) {
        s.time = r.F32();
        s.bulletInFlight = r.U8() != 0;
        s.bullet = r.Vec();
        s.eye.position = r.Vec();
        s.eye.rotation = r.Quat();
    }
    out.tracks.resize(nt);
    for (Track& t : out.tracks) {
        t.killed = r.U8() != 0;
        const engine::Vector3 anchor = r.Vec();
        if (glm::any(glm::greaterThan(glm::abs(anchor), engine::Vector3(kFarthest))))
            r.damaged = true;
        // Space is set aside for absent samples too, so that sample times bones plus bone finds a
        // pose directly, as BoneAt does.
        t.present.assign(ns, 0);
        t.bones.assign(ns * nb, Pose{});
        for (size_t s = 0; s < ns && !r.truncated; ++s) {
            t.present[s] = r.U8() != 0 ? 1 : 0;
            if (!t.present[s]) continue;
            // One check covers the whole pose of 14 bytes a bone. Leaving the loop is enough, as
            // the flag it sets makes Decode fail below.
            if (!r.Need(nb * 14)) break;
            for (size_t b = 0; b < nb; ++b) {
                Pose& p = t.bones[s * nb + b];
                const float x = r.I16(), y = r.I16(), z = r.I16();
                p.position = anchor + engine::Vector3(x, y, z) * kPositionStep;
                const float qw = r.I16(), qx = r.I16(), qy = r.I16(), qz = r.I16();
                // Only scaled back, not normalised: 32767 becomes 1.0. Unit does the rest when a
                // pose is used.
                p.rotation = engine::Quaternion(qw, qx, qy, qz) / kRotationScale;
            }
        }
    }
    if (r.truncated) return Error("the replay file is truncated; it was left as it is");
    // Bytes left over mean that the counts and the content disagree. A hit sample must name an
    // existing sample, unless there are none at all.
    if (r.damaged || r.at != bytes.size() || (ns > 0 && out.hitSample >= ns))
        return Error("the replay file is damaged; it was left as it is");
    // Equal neighbouring times pass; only a step backwards is refused.
    for (size_t s = 1; s < ns; ++s)
        if (!(out.samples[s].time >= out.samples[s - 1].time))
            return Error("the replay file is damaged (its times run backwards)");
    return out;
}
