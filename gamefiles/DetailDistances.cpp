/*
 * Derives four detail distances and three parameters for each record of an object data file and
 * writes them back in place. RecomputeDetailDistances walks the records one at a time, reading
 * type, subtype and two sizes. ComputeDetail sets the FPU state around ComputeInExtended, which
 * does the arithmetic without touching the file. A record is written only after its arithmetic has
 * succeeded, so a calculation error leaves that record as it was while earlier ones are already
 * changed.
 */
#include "gamefiles/DetailDistances.h"

#include <cmath>

#include "gamefiles/TExtendedPrecision.h"
#include "gamefiles/TFieldFile.h"
#include "platform/InOutError.h"

namespace roder {

namespace {

constexpr std::uint32_t ObjCountOffset = 20;
constexpr std::uint32_t FirstRecordOffset = 100;
constexpr std::uint32_t RecordSize = 100;
constexpr std::uint32_t FirstClassWithoutDistances = 20;

using Extended = long double; // the 80-bit format, checked at configure time

// Truncation toward zero to a signed 64-bit integer, keeping the low 32 bits; what
// does not fit (or is not a number) is the FPU's invalid operation.
std::uint32_t Trunc(Extended x)
{
    constexpr Extended limit = 9223372036854775808.0L; // 2^63
    // The negated form also catches a NaN, for which both comparisons are false.
    if (!(x < limit && x >= -limit))
        throw TFloatError("Invalid floating point operation");
    // The step through 64 bits makes large and negative values wrap: 4294967301.7 gives 5 and -1.5
    // gives 4294967295.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(x));
}

Extended Percent(std::int32_t zoom, Extended divisor)
{
    return static_cast<Extended>(zoom) / divisor;
}

[[gnu::noinline]] TDetailResult ComputeInExtended(const TDetailRecord& record, std::int32_t aircraftZoom,
                                                  std::int32_t effectsZoom, std::int32_t objectsZoom,
                                                  std::int32_t sightRange)
{
    const std::uint32_t t = record.objType;
    const std::int32_t u = record.objSubtype;
    const Extended a = std::fabs(static_cast<Extended>(record.sizeA));
    const Extended b = std::fabs(static_cast<Extended>(record.sizeB));
    const auto s = static_cast<std::uint32_t>(sightRange);

    TDetailResult result;
    // The absolute values keep the root's argument from going negative. Sizes 4 and 9 give sqrt(9
    // * 16) = 12, so 1200.
    const std::uint32_t base = Trunc(std::sqrt(b * ((a * 2) * 2)) * 100);

    std::uint32_t classDistance = base;
    // Type 4 and types from 10 up match neither branch and keep the plain base, with no zoom or
    // sight range. Base 1200 at zoom 150 and sight range 2000 becomes 1800 + 2000 = 3800.
    if (t <= 3) {
        classDistance = Trunc(static_cast<Extended>(base) * Percent(aircraftZoom, 100)) + s;
    } else if (t >= 5 && t <= 9) {
        // Subtype 7 takes the aircraft zoom for all of types 5 to 9, subtype 8 only for type 8.
        const bool aircraftLike = (t == 8 && u == 8) || u == 7;
        const std::int32_t zoom = aircraftLike ? aircraftZoom : objectsZoom;
        classDistance = Trunc(static_cast<Extended>(base) * Percent(zoom, 100)) + s;
        // This pair drops the size-based result: sight range 2000 at zoom 100 gives 2500 whatever
        // the sizes.
        if (t == 8 && u == 99)
            classDistance = Trunc(static_cast<Extended>(sightRange) * Percent(aircraftZoom, 100) + 500);
    }

    std::uint32_t display;
    // Subtype 2 qualifies with any type. Before the sight range is added, this branch gives six
    // times the other: 3000 at zoom 100 becomes 6000 instead of 1000.
    if ((t == 13 && u == 1) || u == 2)
        display = Trunc(static_cast<Extended>(classDistance) * Percent(effectsZoom, 50)) + s;
    else
        display = Trunc((static_cast<Extended>(classDistance) / 3) * Percent(effectsZoom, 100)) + s;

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
    // Must outlive the call below; its destructor restores the caller's control word even when the
    // arithmetic throws.
    const TExtendedPrecision precision;
    return ComputeInExtended(record, aircraftZoom, effectsZoom, objectsZoom, sightRange);
}

void RecomputeDetailDistances(const std::string& objDatPath, std::int32_t aircraftZoom, std::int32_t effectsZoom,
                              std::int32_t objectsZoom, std::int32_t sightRange)
{
    // Opened as it is: unlike the prefs file, its attributes are left alone. A failure
    // below releases the handle through the destructor; the records done so far stand.
    TFieldFile file;
    file.Open(objDatPath);
    const std::uint16_t count = file.ReadUInt16(ObjCountOffset);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The 16-bit count keeps this offset far below the 32-bit limit; record 3 starts at 400.
        const std::uint32_t base = FirstRecordOffset + RecordSize * i;
        TDetailRecord record;
        record.objType = file.ReadUInt32(base + 0);
        record.objSubtype = static_cast<std::int32_t>(file.ReadUInt32(base + 4));
        record.sizeA = file.ReadFloat32(base + 28);
        record.sizeB = file.ReadFloat32(base + 32);

        const TDetailResult r = ComputeDetail(record, aircraftZoom, effectsZoom, objectsZoom, sightRange);
        // Types from 20 up keep the bytes at 40 to 59 as they are in the file, but still get the
        // two parameters below.
        if (r.writesDistances) {
            file.WriteUInt32(base + 40, r.dist1);
            file.WriteUInt32(base + 44, r.dist2);
            file.WriteUInt32(base + 48, r.dist3);
            file.WriteUInt32(base + 52, r.dist4);
            file.WriteUInt32(base + 56, static_cast<std::uint32_t>(r.param5));
        }
        file.WriteUInt32(base + 60, static_cast<std::uint32_t>(r.param6));
        file.WriteUInt32(base + 64, static_cast<std::uint32_t>(r.param7));
    }
    file.Close();
}

} // namespace roder
