#pragma once
// Recomputes the detail distances of data/objdat.dat from object sizes and four inputs.
#include <cstdint>
#include <string>

namespace roder {

struct TDetailRecord {
    std::uint32_t objType = 0;
    std::int32_t objSubtype = 0;
    float sizeA = 0;
    float sizeB = 0;
};

struct TDetailResult {
    std::uint32_t dist1 = 0, dist2 = 0, dist3 = 0, dist4 = 0; // written only when objType < 20
    std::int32_t param5 = 10;
    std::int32_t param6 = 0;
    std::int32_t param7 = 19;
    bool writesDistances = false;
    // Intermediate values, for tests.
    std::uint32_t base = 0, classDistance = 0, displayDistance = 0;
};

// The per-record arithmetic in 80-bit extended precision. Throws TFloatError
// "Invalid floating point operation" for a non-finite size or an unfit result.
TDetailResult ComputeDetail(const TDetailRecord& record, std::int32_t aircraftZoom, std::int32_t effectsZoom,
                            std::int32_t objectsZoom, std::int32_t sightRange);

// Rewrites every record of the file in place; file errors throw TInOutError.
void RecomputeDetailDistances(const std::string& objDatPath, std::int32_t aircraftZoom, std::int32_t effectsZoom,
                              std::int32_t objectsZoom, std::int32_t sightRange);

} // namespace roder
