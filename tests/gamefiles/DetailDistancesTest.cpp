// The detail-distance recomputation on real object data files.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "gamefiles/DetailDistances.h"
#include "platform/InOutError.h"
#include "support/FileChecks.h"
#include "support/LoweredFpuPrecision.h"
#include "support/ResourceLimit.h"
#include "support/TempFolder.h"
#include "tools/SyntheticGame.h"

using namespace roder;
namespace syn = roder::synthetic;

namespace {

// Runs RecomputeDetailDistances on object data files in temporary folders and calls ComputeDetail
// directly with the same zooms and sight range. Table rows with equal inputs share one file, which
// is recomputed in one call and read back at fixed offsets from each record's start. WrittenRanges
// lists the bytes a run may alter, and comparing the file before and after against it catches
// stray writes as well as wrong values. Other tests end a run early, by a short file, a full disk
// or sizes that cannot be computed, and check which records were already rewritten.
struct Inputs {
    // The zooms are percentages, so 150 multiplies by 1.5. The aircraft or objects zoom scales the
    // base in the class step, the effects zoom scales the step after it, and the sight range is an
    // offset in plain distance units.
    std::int32_t aircraftZoom, effectsZoom, objectsZoom, sightRange;
};
// Zooms of 100 turn each factor into 1, so these rows show the bare formula: a base of 1407
// becomes 1407 + 2000 = 3407.
constexpr Inputs kDefaults{100, 100, 100, 2000};
// The three zooms all differ, so a record that takes the wrong one gives a wrong number: a base of
// 800 becomes 800 x 1.5 + 2500 = 3700 with the aircraft zoom but 800 x 1.2 + 2500 = 3460 with the
// objects zoom.
constexpr Inputs kRaised{150, 75, 120, 2500};
// Only the sight range differs from kRaised, yet that is enough to put these rows in a group, and
// so in a file, of their own.
constexpr Inputs kBoundary{150, 75, 120, 2700};

// The seven written fields +40 to +64; distances absent when the record keeps them.
struct Expected {
    // Intermediate values that are checked on ComputeDetail's result, not in the file. In the rows
    // that write distances, display is also the first distance, at +40.
    std::uint32_t base, classDistance, display;
    // An empty optional means the four fields and +56 must still hold what they held before the
    // run, whatever that was; it does not mean zero.
    std::optional<std::array<std::uint32_t, 4>> distances; // +40 +44 +48 +52, +56 is 10
    // Expected at +60. It follows from the second size alone, without its sign: 9.0 x 2.5 = 22.5
    // gives 22, and -10.0 gives 25.
    std::int32_t param6;
};

// One record with the inputs it is computed under. Rows are grouped by their inputs, so their
// place in the table decides only the order of records within a file.
struct Row {
    Inputs in;
    syn::TObjRecordDef record;
    Expected expected;
    // Shown through SCOPED_TRACE when a check fails, which is the only way to tell which row a
    // failure in the loop belongs to.
    const char* why;
};

// Used in the rows of type 20 and above, whose distance fields are left alone while +60 and +64
// are still written.
constexpr auto kSame = std::nullopt;

// The first row, traced: sizes 5.5 and 9 give base trunc(sqrt(5.5 x 9 x 4) x 100) = 1407. Type 1
// takes the aircraft zoom, 1407 x 1 + 2000 = 3407. The effects step gives 3407 / 3 + 2000 =
// 3135.67, so 3135. From the truncated 3135 come 4702 (x 1.5), 6270 (x 2) and 7837 (x 2.5). In the
// row where B + S wraps, 4294966000 + 2000 passes 2^32 = 4294967296 and leaves 704, and the later
// steps go on from that small number.
const std::vector<Row> kRows = {
    // At the defaults.
    {kDefaults, {1, 0, 5.5f, 9.0f}, {1407, 3407, 3135, {{3135, 4702, 6270, 7837}}, 22}, "worked example"},
    {kDefaults, {2, 2, 5.5f, 9.0f}, {1407, 3407, 8814, {{8814, 13221, 17628, 22035}}, 22}, "subtype 2 after zoom"},
    {kDefaults, {4, 0, 2.0f, 8.0f}, {800, 800, 2266, {{2266, 3399, 4532, 5665}}, 20}, "type 4: no class step"},
    {kDefaults, {6, 3, 12.0f, 20.0f}, {3098, 5098, 3699, {{3699, 5548, 7398, 9247}}, 50}, "object zoom"},
    {kDefaults, {6, 7, 1.5f, 2.0f}, {346, 2346, 2782, {{2782, 4173, 5564, 6955}}, 5}, "subtype 7"},
    {kDefaults, {8, 8, 6.0f, 6.0f}, {1200, 3200, 3066, {{3066, 4599, 6132, 7665}}, 15}, "type 8 subtype 8"},
    {kDefaults, {8, 99, 3.0f, 4.0f}, {692, 2500, 2833, {{2833, 4249, 5666, 7082}}, 10}, "type 8 subtype 99"},
    {kDefaults, {11, 2, 1.0f, 1.0f}, {200, 200, 2400, {{2400, 3600, 4800, 6000}}, 2}, "type 11 subtype 2"},
    {kDefaults, {13, 1, 2.0f, 2.0f}, {400, 400, 2800, {{2800, 4200, 5600, 7000}}, 5}, "type 13 subtype 1"},
    {kDefaults, {15, 0, 10.0f, -10.0f}, {2000, 2000, 2666, {{2666, 3999, 5332, 6665}}, 25}, "negative size"},
    {kDefaults, {25, 0, 7.0f, 3.0f}, {916, 916, 2305, kSame, 7}, "type 25 keeps distances"},
    {kDefaults, {1, 0, 0.0f, 0.0f}, {0, 2000, 2666, {{2666, 3999, 5332, 6665}}, 0}, "size 0 aircraft"},
    {kDefaults, {4, 0, 0.0f, 0.0f}, {0, 0, 2000, {{2000, 3000, 4000, 5000}}, 0}, "size 0, no class step"},
    {kDefaults, {8, 99, 0.0f, 0.0f}, {0, 2500, 2833, {{2833, 4249, 5666, 7082}}, 0}, "subtype 99 whatever the size"},
    // The 32-bit wraps: trunc keeps the low 32 bits (B is 2e10), distances of 2^31 and
    // more enter as unsigned, adding S and doubling D wrap around.
    {kDefaults,
     {4, 0, 1e8f, 1e8f},
     {2820130816u, 2820130816u, 940045605, {{940045605, 1410068407, 1880091210, 2350114012u}}, 250000000},
     "B beyond 32 bits"},
    {kDefaults,
     {11, 2, 1.65e7f, 1.65e7f},
     {3300000000u, 3300000000u, 2305034704u, {{2305034704u, 3457552056u, 315102112, 1467619464}}, 41250000},
     "D beyond 31 bits, 2 x D wraps"},
    {kDefaults,
     {1, 0, 21474830.0f, 21474830.0f},
     {4294966000u, 704, 2234, {{2234, 3351, 4468, 5585}}, 53687075},
     "B + S wraps"},
    // 105 / 100 lies just below 1.05 in extended precision: 209, not 210.
    {{100, 105, 100, 2000}, {4, 0, 3.0f, 3.0f}, {600, 600, 2209, {{2209, 3313, 4418, 5522}}, 7}, "FZ 105"},
    // AZ 150, FZ 75, OZ 120, S 2500.
    {kRaised, {1, 0, 5.5f, 9.0f}, {1407, 4610, 3652, {{3652, 5478, 7304, 9130}}, 22}, "aircraft zoom"},
    {kRaised, {6, 3, 12.0f, 20.0f}, {3098, 6217, 4054, {{4054, 6081, 8108, 10135}}, 50}, "object zoom"},
    {kRaised, {8, 8, 6.0f, 6.0f}, {1200, 4300, 3575, {{3575, 5362, 7150, 8937}}, 15}, "8/8 takes AZ"},
    {kRaised, {8, 99, 3.0f, 4.0f}, {692, 4250, 3562, {{3562, 5343, 7124, 8905}}, 10}, "8/99 from S and AZ"},
    {kRaised, {13, 1, 2.0f, 2.0f}, {400, 400, 3100, {{3100, 4650, 6200, 7750}}, 5}, "FZ / 50"},
    {kRaised, {25, 0, 7.0f, 3.0f}, {916, 916, 2729, kSame, 7}, "type 25"},
    {kRaised, {6, 7, 4.0f, 4.0f}, {800, 3700, 3425, {{3425, 5137, 6850, 8562}}, 10}, "6/7 takes AZ"},
    {kRaised, {6, 8, 4.0f, 4.0f}, {800, 3460, 3365, {{3365, 5047, 6730, 8412}}, 10}, "6/8 takes OZ"},
    {kRaised, {19, 3, 4.0f, 4.0f}, {800, 800, 2700, {{2700, 4050, 5400, 6750}}, 10}, "type 19: S only once"},
    {kRaised, {20, 0, 4.0f, 4.0f}, {800, 800, 2700, kSame, 10}, "type 20 keeps distances"},
    {kRaised, {0x80000001u, 0, 4.0f, 4.0f}, {800, 800, 2700, kSame, 10}, "high bit: unsigned compare"},
    {kRaised, {2, 2, 4.0f, 4.0f}, {800, 3700, 8050, {{8050, 12075, 16100, 20125}}, 10}, "2/2 with AZ"},
    // Every edge between the classes, worked by hand with AZ 150, FZ 75, OZ 120, S 2700 and
    // both sizes 4.5, so that each class gives a value of its own:
    //   B = trunc(sqrt(4.5 x ((4.5 x 2) x 2)) x 100) = trunc(sqrt(81) x 100) = 900; +60 = trunc(4.5 x 2.5) = 11.
    //   Class step: aircraft zoom 900 x 1.5 + 2700 = 4050; objects zoom 900 x 1.2 + 2700 = 3780 (120 / 100
    //   lies just above 1.2, and 1080 is the nearest value to the product, so no 1079); none: 900;
    //   8/99: trunc(2700 x 1.5 + 500) = 4550.
    //   Effects step, C / 3 x 0.75 + 2700: 4050 -> 1350 x 0.75 = 1012.5 -> 3712; 3780 -> 945 -> 3645;
    //   900 -> 225 -> 2925; 4550 -> 1516.67 x 0.75 = 1137.5 -> 3837. C x 1.5 + 2700 (FZ / 50):
    //   4050 -> 8775; 3780 -> 8370; 900 -> 4050.
    //   Distances D, trunc(1.5 D), 2 D, trunc(2.5 D): 3712 -> 5568, 7424, 9280; 3645 -> 5467, 7290, 9112;
    //   2925 -> 4387, 5850, 7312; 3837 -> 5755, 7674, 9592; 8775 -> 13162, 17550, 21937;
    //   8370 -> 12555, 16740, 20925; 4050 -> 6075, 8100, 10125.
    // Types: 0 to 3 aircraft zoom, 4 none, 5 to 9 objects zoom, 10 to 19 none, 20 on kept.
    {kBoundary, {0, 0, 4.5f, 4.5f}, {900, 4050, 3712, {{3712, 5568, 7424, 9280}}, 11}, "type 0: aircraft zoom"},
    {kBoundary, {3, 0, 4.5f, 4.5f}, {900, 4050, 3712, {{3712, 5568, 7424, 9280}}, 11}, "type 3: aircraft zoom"},
    {kBoundary, {4, 0, 4.5f, 4.5f}, {900, 900, 2925, {{2925, 4387, 5850, 7312}}, 11}, "type 4: no class step"},
    {kBoundary, {5, 0, 4.5f, 4.5f}, {900, 3780, 3645, {{3645, 5467, 7290, 9112}}, 11}, "type 5: objects zoom"},
    {kBoundary, {9, 0, 4.5f, 4.5f}, {900, 3780, 3645, {{3645, 5467, 7290, 9112}}, 11}, "type 9: objects zoom"},
    {kBoundary, {10, 0, 4.5f, 4.5f}, {900, 900, 2925, {{2925, 4387, 5850, 7312}}, 11}, "type 10: no class step"},
    {kBoundary, {19, 0, 4.5f, 4.5f}, {900, 900, 2925, {{2925, 4387, 5850, 7312}}, 11}, "type 19: written"},
    {kBoundary, {20, 0, 4.5f, 4.5f}, {900, 900, 2925, kSame, 11}, "type 20: kept"},
    {kBoundary, {0x80000000u, 0, 4.5f, 4.5f}, {900, 900, 2925, kSame, 11}, "type 2^31: kept"},
    {kBoundary, {0xFFFFFFFFu, 0, 4.5f, 4.5f}, {900, 900, 2925, kSame, 11}, "type 2^32 - 1: kept"},
    // Subtype 7 takes the aircraft zoom in 5 to 9 only; 8/8 only at type 8.
    {kBoundary, {5, 7, 4.5f, 4.5f}, {900, 4050, 3712, {{3712, 5568, 7424, 9280}}, 11}, "5/7: aircraft zoom"},
    {kBoundary, {9, 7, 4.5f, 4.5f}, {900, 4050, 3712, {{3712, 5568, 7424, 9280}}, 11}, "9/7: aircraft zoom"},
    {kBoundary, {5, 6, 4.5f, 4.5f}, {900, 3780, 3645, {{3645, 5467, 7290, 9112}}, 11}, "5/6: objects zoom"},
    {kBoundary, {5, 8, 4.5f, 4.5f}, {900, 3780, 3645, {{3645, 5467, 7290, 9112}}, 11}, "5/8: objects zoom"},
    {kBoundary, {4, 7, 4.5f, 4.5f}, {900, 900, 2925, {{2925, 4387, 5850, 7312}}, 11}, "4/7: no class step"},
    {kBoundary, {10, 7, 4.5f, 4.5f}, {900, 900, 2925, {{2925, 4387, 5850, 7312}}, 11}, "10/7: no class step"},
    {kBoundary, {8, 8, 4.5f, 4.5f}, {900, 4050, 3712, {{3712, 5568, 7424, 9280}}, 11}, "8/8: aircraft zoom"},
    {kBoundary, {7, 8, 4.5f, 4.5f}, {900, 3780, 3645, {{3645, 5467, 7290, 9112}}, 11}, "7/8: objects zoom"},
    {kBoundary, {9, 8, 4.5f, 4.5f}, {900, 3780, 3645, {{3645, 5467, 7290, 9112}}, 11}, "9/8: objects zoom"},
    // The 8/99 replacement: type 8 and subtype 99 both.
    {kBoundary, {8, 99, 4.5f, 4.5f}, {900, 4550, 3837, {{3837, 5755, 7674, 9592}}, 11}, "8/99: S x AZ + 500"},
    {kBoundary, {7, 99, 4.5f, 4.5f}, {900, 3780, 3645, {{3645, 5467, 7290, 9112}}, 11}, "7/99: objects zoom"},
    {kBoundary, {9, 99, 4.5f, 4.5f}, {900, 3780, 3645, {{3645, 5467, 7290, 9112}}, 11}, "9/99: objects zoom"},
    {kBoundary, {8, 98, 4.5f, 4.5f}, {900, 3780, 3645, {{3645, 5467, 7290, 9112}}, 11}, "8/98: objects zoom"},
    {kBoundary, {8, 100, 4.5f, 4.5f}, {900, 3780, 3645, {{3645, 5467, 7290, 9112}}, 11}, "8/100: objects zoom"},
    {kBoundary, {3, 99, 4.5f, 4.5f}, {900, 4050, 3712, {{3712, 5568, 7424, 9280}}, 11}, "3/99: aircraft zoom"},
    // The FZ / 50 rule: subtype 2 at any type, or 13/1.
    {kBoundary, {0, 2, 4.5f, 4.5f}, {900, 4050, 8775, {{8775, 13162, 17550, 21937}}, 11}, "0/2: FZ / 50"},
    {kBoundary, {4, 2, 4.5f, 4.5f}, {900, 900, 4050, {{4050, 6075, 8100, 10125}}, 11}, "4/2: FZ / 50"},
    {kBoundary, {5, 2, 4.5f, 4.5f}, {900, 3780, 8370, {{8370, 12555, 16740, 20925}}, 11}, "5/2: FZ / 50"},
    {kBoundary, {19, 2, 4.5f, 4.5f}, {900, 900, 4050, {{4050, 6075, 8100, 10125}}, 11}, "19/2: FZ / 50"},
    {kBoundary, {20, 2, 4.5f, 4.5f}, {900, 900, 4050, kSame, 11}, "20/2: FZ / 50, kept"},
    {kBoundary, {0, 1, 4.5f, 4.5f}, {900, 4050, 3712, {{3712, 5568, 7424, 9280}}, 11}, "0/1: FZ / 100"},
    {kBoundary, {0, 3, 4.5f, 4.5f}, {900, 4050, 3712, {{3712, 5568, 7424, 9280}}, 11}, "0/3: FZ / 100"},
    {kBoundary, {13, 1, 4.5f, 4.5f}, {900, 900, 4050, {{4050, 6075, 8100, 10125}}, 11}, "13/1: FZ / 50"},
    {kBoundary, {12, 1, 4.5f, 4.5f}, {900, 900, 2925, {{2925, 4387, 5850, 7312}}, 11}, "12/1: FZ / 100"},
    {kBoundary, {14, 1, 4.5f, 4.5f}, {900, 900, 2925, {{2925, 4387, 5850, 7312}}, 11}, "14/1: FZ / 100"},
    {kBoundary, {13, 0, 4.5f, 4.5f}, {900, 900, 2925, {{2925, 4387, 5850, 7312}}, 11}, "13/0: FZ / 100"},
    {kBoundary, {13, 3, 4.5f, 4.5f}, {900, 900, 2925, {{2925, 4387, 5850, 7312}}, 11}, "13/3: FZ / 100"},
};

// All four fields must be compared. If one were left out, rows with different inputs would land in
// the same file and be recomputed with the inputs of the first row of the group.
bool SameInputs(const Inputs& a, const Inputs& b)
{
    // Exact comparison is enough here because the inputs are integers.
    return a.aircraftZoom == b.aircraftZoom && a.effectsZoom == b.effectsZoom && a.objectsZoom == b.objectsZoom &&
           a.sightRange == b.sightRange;
}

// Reads the same four bytes as Int32At but as unsigned, because expected distances go past 2^31:
// 2350114012 would come back negative from the signed reader.
std::uint32_t U32At(const std::string& bytes, std::size_t offset)
{
    // Converting a negative int32 to uint32 is defined as wrapping modulo 2^32, so the bit pattern
    // is kept.
    return static_cast<std::uint32_t>(test::Int32At(bytes, offset));
}

// Start of record i, counted from 0: the records follow the header without gaps and have a fixed
// size. The offsets +40 to +64 in the tests are added to this.
std::size_t RecordBase(std::size_t i)
{
    return syn::ObjHeaderSize + syn::ObjRecordSize * i;
}

// Keeps the argument order in one place. The four values share one type, so swapped zooms would
// still compile and only show up as wrong distances.
void Recompute(const std::string& path, const Inputs& in)
{
    RecomputeDetailDistances(path, in.aircraftZoom, in.effectsZoom, in.objectsZoom, in.sightRange);
}

// The bytes a record may change: +40 to +59 when distances are written, +60 to +67 always.
std::vector<test::ByteRange> WrittenRanges(const std::vector<syn::TObjRecordDef>& records, std::size_t count)
{
    // The count may be smaller than the number of records: a test whose run stops early passes the
    // number of completed records, and a change in any later one then fails the comparison.
    std::vector<test::ByteRange> ranges;
    for (std::size_t i = 0; i < count; ++i) {
        // Must agree with the code under test on which types keep their distances. Types with the
        // high bit set, such as 0x80000001, have to count as large numbers here and not as
        // negative ones, or their distances would be allowed to change.
        if (records[i].objType < 20)
            ranges.push_back({RecordBase(i) + 40, 20});
        // Two 4-byte fields, +60 and +64, that are rewritten for kept records too.
        ranges.push_back({RecordBase(i) + 60, 8});
    }
    return ranges;
}

} // namespace

// Each row is checked twice, once through ComputeDetail and once through the bytes in the file, so
// an error in the arithmetic can be told from one in reading or writing the records.
TEST(DetailDistances, TableOfRecordsOnRealFiles)
{
    test::TempFolder dir;
    // One file per set of inputs, holding every row of that set in table order.
    std::vector<bool> done(kRows.size(), false);
    // Every row not yet taken starts a new group and pulls in all later rows with the same inputs.
    // The row with effects zoom 105 forms a group of one.
    for (std::size_t first = 0; first < kRows.size(); ++first) {
        if (done[first])
            continue;
        std::vector<std::size_t> members;
        std::vector<syn::TObjRecordDef> records;
        for (std::size_t i = first; i < kRows.size(); ++i)
            if (!done[i] && SameInputs(kRows[i].in, kRows[first].in)) {
                // Marking the row here keeps it from starting a group of its own later. The first
                // row of a group matches itself, so it is marked here too.
                done[i] = true;
                // Record k of the file belongs to row members[k]; both vectors must grow together
                // for the checks below to find the right expectation.
                members.push_back(i);
                records.push_back(kRows[i].record);
            }
        // The index of the group's first row makes the name unique within the shared folder:
        // objdat0.dat, objdat17.dat and so on.
        const std::string name = "objdat" + std::to_string(first) + ".dat";
        const std::string before = syn::ObjDatBytes(records, 77);
        dir.Write(name, before);
        Recompute(dir.Path(name), kRows[first].in);
        const std::string after = dir.Read(name);
        // Checked before the offsets are used, and fatal, since reads at fixed offsets say nothing
        // about a file whose length changed.
        ASSERT_EQ(after.size(), before.size());
        // Covers what the loop below does not look at: the header, the bytes of each record before
        // +40 and those from +68 on.
        EXPECT_TRUE(test::OnlyChangedWithin(before, after, WrittenRanges(records, records.size())));

        for (std::size_t k = 0; k < members.size(); ++k) {
            const Row& row = kRows[members[k]];
            SCOPED_TRACE(row.why);
            const std::size_t base = RecordBase(k);
            const Inputs& in = row.in;
            const TDetailResult r =
                ComputeDetail({row.record.objType, row.record.objSubtype, row.record.sizeA, row.record.sizeB},
                              in.aircraftZoom, in.effectsZoom, in.objectsZoom, in.sightRange);
            EXPECT_EQ(r.base, row.expected.base);
            EXPECT_EQ(r.classDistance, row.expected.classDistance);
            EXPECT_EQ(r.displayDistance, row.expected.display);

            const std::size_t distanceOffsets[] = {40, 44, 48, 52};
            for (std::size_t f = 0; f < 4; ++f) {
                // For a row that keeps its distances the wanted value comes from the file as it
                // was before the run, so any write there shows.
                const std::uint32_t want =
                    row.expected.distances ? (*row.expected.distances)[f] : U32At(before, base + distanceOffsets[f]);
                EXPECT_EQ(U32At(after, base + distanceOffsets[f]), want) << "+" << distanceOffsets[f];
            }
            // +56 is written together with the distances, as the constant 10, and is left alone
            // with them.
            EXPECT_EQ(U32At(after, base + 56), row.expected.distances ? 10u : U32At(before, base + 56));
            EXPECT_EQ(test::Int32At(after, base + 60), row.expected.param6);
            // +64 gets the constant 19 in every row, whatever the type, sizes or zooms.
            EXPECT_EQ(test::Int32At(after, base + 64), 19);
        }
    }
}

// Uses the records of the synthetic game folder instead of the table. The expected values come
// from ComputeDetail, so this test proves that file and function agree, not that the numbers are
// right; the table does that.
TEST(DetailDistances, SyntheticFileChangesOnlyDetailFieldsAndIsRepeatable)
{
    test::TempFolder dir;
    syn::MakeSyntheticGameFolder(dir.Root());
    const std::string path = dir.Path(syn::ObjDatName);
    const std::string before = dir.Read(syn::ObjDatName);
    const auto& records = syn::SyntheticObjRecords();

    Recompute(path, kRaised);
    const std::string once = dir.Read(syn::ObjDatName);
    EXPECT_TRUE(test::OnlyChangedWithin(before, once, WrittenRanges(records, records.size())));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& rec = records[i];
        // The literals repeat kRaised and have to change with it.
        const TDetailResult r = ComputeDetail({rec.objType, rec.objSubtype, rec.sizeA, rec.sizeB}, 150, 75, 120, 2500);
        if (rec.objType < 20) {
            ASSERT_EQ(U32At(once, RecordBase(i) + 40), r.dist1) << "record " << i;
        }
        ASSERT_EQ(test::Int32At(once, RecordBase(i) + 60), r.param6) << "record " << i;
    }

    // The computation starts from the sizes, never from the distances in the file.
    Recompute(path, kDefaults);
    // The run with the defaults in between puts other distances in the file. Only if these have no
    // influence can the second raised run give the same bytes as the first.
    Recompute(path, kRaised);
    EXPECT_EQ(dir.Read(syn::ObjDatName), once);
}

TEST(DetailDistances, ZeroObjectsReadsNothingPastTheCount)
{
    test::TempFolder dir;
    // The file ends right after ObjCount: any further read would fail.
    std::string bytes = syn::FillerBytes(22, 5);
    // Bytes 20 and 21 hold the object count; the rest stays filler, so the test does not depend on
    // other header content.
    bytes[20] = bytes[21] = '\0';
    dir.Write("objdat.dat", bytes);
    EXPECT_NO_THROW(Recompute(dir.Path("objdat.dat"), kDefaults));
    EXPECT_EQ(dir.Read("objdat.dat"), bytes);
}

// The three errors are provoked in turn on one path: first the folder is absent, then the folder
// exists without the file, then the file exists but is read-only.
TEST(DetailDistances, OpenFailures)
{
    test::TempFolder dir;
    EXPECT_EQ(test::ErrorText<TInOutError>([&] { Recompute(dir.Path("data/objdat.dat"), kDefaults); }),
              "Invalid filename"); // no data folder
    // Writing a different file creates the data folder, which moves the failure from the folder to
    // the file name.
    dir.Write("data/other.dat", "x");
    EXPECT_EQ(test::ErrorText<TInOutError>([&] { Recompute(dir.Path("data/objdat.dat"), kDefaults); }),
              "File not found");

    // A read-only file is refused, not made writable: its attribute stays set.
    const std::string bytes = syn::SyntheticObjDatBytes();
    dir.Write("data/objdat.dat", bytes);
    test::PermissionsGuard guard(dir.Path("data/objdat.dat"));
    // Fatal when it fails, because a writable file would simply be recomputed and the checks below
    // would prove nothing.
    ASSERT_TRUE(guard.MakeReadOnly());
    EXPECT_EQ(test::ErrorText<TInOutError>([&] { Recompute(dir.Path("data/objdat.dat"), kDefaults); }),
              "File access denied");
    EXPECT_TRUE(test::IsReadOnly(dir.Path("data/objdat.dat")));
    EXPECT_EQ(dir.Read("data/objdat.dat"), bytes);
}

TEST(DetailDistances, CountBeyondRecordsStopsWithEarlierRecordsRewritten)
{
    test::TempFolder dir;
    const std::vector<syn::TObjRecordDef> records = {{1, 0, 5.5f, 9.0f}, {25, 0, 7.0f, 3.0f}, {4, 0, 2.0f, 8.0f}};
    // The header announces five objects while only three records follow, so the read of the fourth
    // hits the end of the file.
    const std::string before = syn::ObjDatBytes(records, 9, 5);
    dir.Write("objdat.dat", before);
    EXPECT_EQ(test::ErrorText<TInOutError>([&] { Recompute(dir.Path("objdat.dat"), kDefaults); }),
              "Read beyond end of file");
    const std::string after = dir.Read("objdat.dat");
    ASSERT_EQ(after.size(), before.size()); // nothing written past the last record
    EXPECT_EQ(U32At(after, RecordBase(0) + 40), 3135u);
    // Type 25 keeps its distances, so +60 is the field that shows this record was processed: 3 x
    // 2.5 = 7.5 gives 7.
    EXPECT_EQ(test::Int32At(after, RecordBase(1) + 60), 7);
    // The last of the four distances of the last record present, 2266 x 2.5 = 5665, shows that it
    // was finished before the failing read.
    EXPECT_EQ(U32At(after, RecordBase(2) + 52), 5665u);
    EXPECT_TRUE(test::OnlyChangedWithin(before, after, WrittenRanges(records, records.size())));
}

#ifndef _WIN32
TEST(DetailDistances, FullDiskStopsAtTheFirstWriteThatDoesNotFit)
{
    // The second record ends before its detail fields, so its writes extend the file;
    // the disk has room up to +48 of it. Reads come first, then the writes in field order.
    test::TempFolder dir;
    const std::vector<syn::TObjRecordDef> records = {{1, 0, 5.5f, 9.0f}, {2, 2, 5.5f, 9.0f}};
    const std::string full = syn::ObjDatBytes(records, 13);
    // Cuts the file exactly at +40 of the second record: all that the computation reads is still
    // there, and the first write to that record starts at the end of the file.
    const std::string before = full.substr(0, RecordBase(1) + 40);
    dir.Write("objdat.dat", before);
    std::string text;
    {
        // Two 4-byte fields fit between +40 and +48, so the third write is the one that fails. The
        // limit holds for the whole process, which is why the results are compared outside this
        // block.
        test::ResourceLimit disk(RLIMIT_FSIZE, RecordBase(1) + 48);
        ASSERT_TRUE(disk.Applied());
        text = test::ErrorText<TInOutError>([&] { Recompute(dir.Path("objdat.dat"), kDefaults); });
    }
    EXPECT_EQ(text, "Disk full");
    const std::string after = dir.Read("objdat.dat");
    // The file grew by exactly the two fields that fitted.
    ASSERT_EQ(after.size(), RecordBase(1) + 48);
    EXPECT_EQ(U32At(after, RecordBase(0) + 52), 7837u); // the first record is done
    EXPECT_EQ(test::Int32At(after, RecordBase(0) + 64), 19);
    EXPECT_EQ(U32At(after, RecordBase(1) + 40), 8814u); // +40 and +44 written before +48 failed
    EXPECT_EQ(U32At(after, RecordBase(1) + 44), 13221u);
    EXPECT_TRUE(test::OnlyChangedWithin(before, after, WrittenRanges(records, 2)));
}
#endif

// A size that gives no usable number raises TFloatError and ends the run, leaving both the bad
// record and the one after it untouched.
TEST(DetailDistances, UnfitSizeStopsAtThatRecord)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float huge = std::numeric_limits<float>::max(); // sqrt(4ab) x 100 does not fit 64 bits
    // NaN is tried in both positions because the second size also feeds +60. Negative infinity
    // with 0 makes the product NaN.
    const std::pair<float, float> badSizes[] = {{nan, 1.0f}, {1.0f, nan}, {inf, 2.0f}, {-inf, 0.0f}, {huge, huge}};
    for (const auto& [a, b] : badSizes) {
        SCOPED_TRACE(std::to_string(a) + ", " + std::to_string(b));
        test::TempFolder dir;
        // The bad record has type 30, which keeps its distances, so the error has to come even
        // where no distance would be written. It sits between two good records to show both sides
        // of the stop.
        const std::vector<syn::TObjRecordDef> records = {{1, 0, 5.5f, 9.0f}, {30, 0, a, b}, {2, 2, 5.5f, 9.0f}};
        const std::string before = syn::ObjDatBytes(records, 11);
        dir.Write("objdat.dat", before);
        EXPECT_EQ(test::ErrorText<TFloatError>([&] { Recompute(dir.Path("objdat.dat"), kDefaults); }),
                  "Invalid floating point operation");
        const std::string after = dir.Read("objdat.dat");
        EXPECT_EQ(U32At(after, RecordBase(0) + 40), 3135u); // the record before it stands
        // A count of 1 allows changes in the first record only.
        EXPECT_TRUE(test::OnlyChangedWithin(before, after, WrittenRanges(records, 1)));
    }
}

#ifdef RODER_TEST_HAS_X87_CONTROL
TEST(DetailDistances, LoweredFpuPrecisionIsRaisedForTheComputationAndRestored)
{
    // At double precision 105 / 100 rounds to 1.05 exactly and the result would be 2210.
    const test::LoweredFpuPrecision lowered;
    const TDetailResult r = ComputeDetail({4, 0, 3.0f, 3.0f}, 100, 105, 100, 2000);
    // The caller's control word must be back after the call; otherwise later floating point work
    // would run at a precision its caller did not choose.
    EXPECT_EQ(test::FpuControlWord(), lowered.Lowered());
    // 600 / 3 = 200, and 200 times a quotient just below 1.05 gives a little under 210, which
    // truncates to 209; adding 2000 makes 2209.
    EXPECT_EQ(r.displayDistance, 2209u);
}
#endif
