#include "gamefiles/DetailDistances.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "gamefiles/TExtendedPrecision.h"
#include "platform/Files.h"
#include "platform/InOutError.h"

namespace roder {

namespace {

constexpr std::uint32_t ObjCountOffset = 20;
constexpr std::uint32_t FirstRecordOffset = 100;
constexpr std::uint32_t RecordSize = 100;
constexpr std::uint32_t FirstClassWithoutDistances = 20;

using Extended = long double; // the 80-bit format, checked at configure time

[[noreturn, gnu::noinline, gnu::cold]] void FailInvalidOperation()
{
    throw TFloatError("Invalid floating point operation");
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// The processor's truncating store where it has one: the plain conversion switches the
// x87 unit's rounding mode there and back each time, which made up most of a record's time.
const bool HasTruncatingStore = [] {
    __builtin_cpu_init(); // may run before the library's own set-up
    return __builtin_cpu_supports("sse3") != 0;
}();
#endif

// Truncation toward zero to a signed 64-bit integer, keeping the low 32 bits; what
// does not fit (or is not a number) is the FPU's invalid operation.
inline std::uint32_t Trunc(Extended x)
{
    constexpr Extended limit = 9223372036854775808.0L; // 2^63
    if (!(x < limit && x >= -limit))
        FailInvalidOperation();
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    if (HasTruncatingStore) {
        std::int64_t value;
        __asm__("fisttpll %0" : "=m"(value) : "t"(x) : "st");
        return static_cast<std::uint32_t>(value);
    }
#endif
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(x));
}

Extended Percent(std::int32_t zoom, Extended divisor)
{
    return static_cast<Extended>(zoom) / divisor;
}

// The four inputs as the arithmetic uses them, the same for every record: worked out once.
struct TInputs {
    TInputs(std::int32_t aircraftZoom, std::int32_t effectsZoom, std::int32_t objectsZoom, std::int32_t sightRange)
        : aircraft(Percent(aircraftZoom, 100)), objects(Percent(objectsZoom, 100)),
          effectsDoubled(Percent(effectsZoom, 50)), effects(Percent(effectsZoom, 100)),
          aircraftSight(Trunc(static_cast<Extended>(sightRange) * Percent(aircraftZoom, 100) + 500)),
          sight(static_cast<std::uint32_t>(sightRange))
    {
    }
    Extended aircraft, objects, effectsDoubled, effects;
    std::uint32_t aircraftSight; // the class distance of subtype 99 of class 8; 32-bit inputs always fit
    std::uint32_t sight;
};

[[gnu::noinline]] TDetailResult ComputeInExtended(const TDetailRecord& record, const TInputs& in)
{
    const std::uint32_t t = record.objType;
    const std::int32_t u = record.objSubtype;
    const Extended a = std::fabs(static_cast<Extended>(record.sizeA));
    const Extended b = std::fabs(static_cast<Extended>(record.sizeB));
    const std::uint32_t s = in.sight;

    TDetailResult result;
    // The absolute values keep the root's argument from going negative. Sizes 4 and 9 give sqrt(9
    // * 16) = 12, so 1200.
    const std::uint32_t base = Trunc(std::sqrt(b * ((a * 2) * 2)) * 100);

    std::uint32_t classDistance = base;
    if (t <= 3) {
        classDistance = Trunc(static_cast<Extended>(base) * in.aircraft) + s;
    } else if (t >= 5 && t <= 9) {
        const bool aircraftLike = (t == 8 && u == 8) || u == 7;
        classDistance = Trunc(static_cast<Extended>(base) * (aircraftLike ? in.aircraft : in.objects)) + s;
        if (t == 8 && u == 99)
            classDistance = in.aircraftSight;
    }

    std::uint32_t display;
    if ((t == 13 && u == 1) || u == 2)
        display = Trunc(static_cast<Extended>(classDistance) * in.effectsDoubled) + s;
    else
        display = Trunc((static_cast<Extended>(classDistance) / 3) * in.effects) + s;

    result.param6 = static_cast<std::int32_t>(Trunc(b * 2.5L));
    result.writesDistances = t < FirstClassWithoutDistances;
    if (result.writesDistances) {
        result.dist1 = display;
        // Fractions are cut separately for each distance: 1001 gives 1501, 2002 and 2502.
        result.dist2 = Trunc(static_cast<Extended>(display) * 1.5L);
        result.dist3 = 2 * display;
        result.dist4 = Trunc(static_cast<Extended>(display) * 2.5L);
        result.param5 = 10;
    }
    result.param7 = 19;
    result.base = base;
    result.classDistance = classDistance;
    result.displayDistance = display;
    return result;
}

} // namespace

TDetailResult ComputeDetail(const TDetailRecord& record, std::int32_t aircraftZoom, std::int32_t effectsZoom,
                            std::int32_t objectsZoom, std::int32_t sightRange)
{
    const TExtendedPrecision precision;
    return ComputeInExtended(record, TInputs(aircraftZoom, effectsZoom, objectsZoom, sightRange));
}

namespace {

// The largest file the 16-bit record count can describe.
constexpr std::size_t MaxObjDatBytes = FirstRecordOffset + std::size_t{RecordSize} * 65535;

std::uint32_t Le32(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

float LeFloat(const unsigned char* bytes)
{
    const std::uint32_t bits = Le32(bytes);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The file's first bytes as they will be, and the span that differs from what is on disk.
// Left uninitialised beyond what was read: the pages of a small file's buffer are never touched.
class TChangedBytes {
public:
    TChangedBytes() : m_bytes(new unsigned char[MaxObjDatBytes]) {}
    void Read(platform::TFile& file) { m_size = m_onDisk = file.ReadUpTo(0, m_bytes.get(), MaxObjDatBytes); }
    std::size_t OnDisk() const { return m_onDisk; }
    const unsigned char* At(std::size_t at) const { return m_bytes.get() + at; }

    // Within the buffer: no record's fields reach past the largest file.
    void Put32(std::size_t at, std::uint32_t value)
    {
        if (m_size < at + 4) { // past the end the file grows with zeros, as a write there makes it
            std::memset(m_bytes.get() + m_size, 0, at + 4 - m_size);
            m_size = at + 4;
        }
        for (std::size_t i = at; i < at + 4; ++i, value >>= 8) {
            const auto byte = static_cast<unsigned char>(value);
            if (m_bytes[i] == byte && i < m_onDisk)
                continue;
            m_bytes[i] = byte;
            m_first = std::min(m_first, i);
            m_end = std::max(m_end, i + 1);
        }
    }
    // One write of the span that changed, if any.
    void WriteTo(platform::TFile& file) const
    {
        if (m_first < m_end)
            file.WriteAt(m_first, m_bytes.get() + m_first, m_end - m_first);
    }

private:
    std::unique_ptr<unsigned char[]> m_bytes;
    std::size_t m_size = 0, m_onDisk = 0;
    std::size_t m_first = SIZE_MAX, m_end = 0;
};

// Every record's new fields into `out`, in file order; what the first record that cannot be
// read or computed throws is passed on once the records before it are in `out`.
[[gnu::noinline]] void ComputeAll(TChangedBytes& out, std::int32_t aircraftZoom, std::int32_t effectsZoom,
                                  std::int32_t objectsZoom, std::int32_t sightRange)
{
    const std::size_t readable = out.OnDisk();
    if (readable < ObjCountOffset + 2)
        throw TInOutError(ioerr::ReadBeyondEnd);
    const auto count = static_cast<std::uint16_t>(*out.At(ObjCountOffset) | (*out.At(ObjCountOffset + 1) << 8));
    const TExtendedPrecision precision;
    const TInputs inputs(aircraftZoom, effectsZoom, objectsZoom, sightRange);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t base = FirstRecordOffset + std::size_t{RecordSize} * i;
        if (base + 36 > readable) // its sizes lie past the end; the records before it stand
            throw TInOutError(ioerr::ReadBeyondEnd);
        TDetailRecord record;
        record.objType = Le32(out.At(base + 0));
        record.objSubtype = static_cast<std::int32_t>(Le32(out.At(base + 4)));
        record.sizeA = LeFloat(out.At(base + 28));
        record.sizeB = LeFloat(out.At(base + 32));

        const TDetailResult r = ComputeInExtended(record, inputs);
        if (r.writesDistances) {
            out.Put32(base + 40, r.dist1);
            out.Put32(base + 44, r.dist2);
            out.Put32(base + 48, r.dist3);
            out.Put32(base + 52, r.dist4);
            out.Put32(base + 56, static_cast<std::uint32_t>(r.param5));
        }
        out.Put32(base + 60, static_cast<std::uint32_t>(r.param6));
        out.Put32(base + 64, static_cast<std::uint32_t>(r.param7));
    }
}

} // namespace

void RecomputeDetailDistances(const std::string& objDatPath, std::int32_t aircraftZoom, std::int32_t effectsZoom,
                              std::int32_t objectsZoom, std::int32_t sightRange)
{
    // Opened as it is: unlike the prefs file, its attributes are left alone. Read whole in one
    // go, computed in memory, and what changed written back in place in one go: record by
    // record, field by field, a large file took seconds. A failure after the read leaves the
    // records before it done, as when each was written in turn; the handle goes with `file`.
    platform::TFile file = platform::TFile::OpenExisting(objDatPath);
    TChangedBytes changed;
    changed.Read(file);
    try {
        ComputeAll(changed, aircraftZoom, effectsZoom, objectsZoom, sightRange);
    } catch (const TRoderError&) {
        changed.WriteTo(file);
        throw;
    }
    changed.WriteTo(file);
    file.Close();
}

} // namespace roder
