// Object data: random files, with any record count (also more records than the file
// holds), and inputs within the controls' ranges. The recomputation may stop with its
// error, but may change nothing outside the written fields of the records it reached.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "gamefiles/DetailDistances.h"
#include "platform/InOutError.h"

namespace {

using namespace roder::fuzz;

constexpr std::size_t kFirstRecord = 100;
constexpr std::size_t kRecordSize = 100;
constexpr std::size_t kFieldsBegin = 40; // detail distances up to the last parameter
constexpr std::size_t kFieldsEnd = 68;

bool InWrittenField(std::size_t offset, std::size_t records)
{
    if (offset < kFirstRecord)
        return false;
    const std::size_t record = (offset - kFirstRecord) / kRecordSize;
    const std::size_t within = (offset - kFirstRecord) % kRecordSize;
    return record < records && within >= kFieldsBegin && within < kFieldsEnd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TInput input(data, size);
    const std::int32_t aircraft = input.InRange(50, 200);
    const std::int32_t effects = input.InRange(50, 200);
    const std::int32_t objects = input.InRange(50, 200);
    const std::int32_t sight = input.InRange(500, 10000);
    const std::string before = input.Rest();
    const std::string path = ScratchFolder() + "objdat.dat";
    WriteFile(path, before);
    try {
        roder::RecomputeDetailDistances(path, aircraft, effects, objects, sight);
    } catch (const roder::TRoderError&) {
        // A short file or an unfit size ends the work; what was written stands.
    }
    const std::string after = ReadFile(path);
    const std::size_t count =
        before.size() >= 22 ? static_cast<std::uint8_t>(before[20]) | static_cast<std::uint8_t>(before[21]) << 8 : 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const bool same = i < before.size() ? after[i] == before[i] : after[i] == 0;
        if (!same && !InWrittenField(i, count))
            Broken("bytes outside the written fields stay", "offset " + std::to_string(i));
    }
    if (after.size() < before.size())
        Broken("the file is never cut");
    return 0;
}
