// The recomputation of the detail distances with each of its file calls failing in turn.
#include <gtest/gtest.h>

#include <iostream>

#include "Sweep.h"
#include "gamefiles/DetailDistances.h"
#include "platform/InOutError.h"
#include "support/TempFolder.h"
#include "tools/SyntheticGame.h"

namespace roder {
namespace {

TEST(SaveSweep, RecomputeDetailDistances)
{
    test::faults::PreferRamDisk();
    test::TempFolder folder;
    // The hand-picked records that cover every rule; all of them would only repeat.
    const auto& all = synthetic::SyntheticObjRecords();
    const std::vector<synthetic::TObjRecordDef> records(all.begin(),
                                                        all.begin() + std::min<std::size_t>(all.size(), 12));
    const test::faults::TSweepPath path{
        "RecomputeDetailDistances",
        [&] { folder.Write(synthetic::ObjDatName, synthetic::ObjDatBytes(records)); },
        [&] {
            try {
                RecomputeDetailDistances(folder.Path(synthetic::ObjDatName), 120, 80, 150, 3000);
            } catch (const TRoderError& e) {
                return std::string(e.what());
            }
            return std::string();
        },
    };
    const test::faults::TSweepFigures figures = test::faults::Sweep(folder.Root(), path);
    std::cout << path.name << ": " << figures.Summary() << "\n";
    EXPECT_EQ(figures.wrong, 0u) << testing::PrintToString(figures.wrongRuns);
    EXPECT_GT(figures.failed, 0u);
}

// The largest file the count allows, recomputed: one read of the whole file and one write
// of the span that changed, landing where the first changed field lies.
TEST(DetailFileCalls, TheLargestFileIsReadOnceAndWrittenOnce)
{
    test::TempFolder folder;
    std::vector<synthetic::TObjRecordDef> records;
    const auto& all = synthetic::SyntheticObjRecords();
    for (std::size_t i = 0; i < 65535; ++i)
        records.push_back(all[i % all.size()]);
    const std::string before = synthetic::ObjDatBytes(records);
    folder.Write(synthetic::ObjDatName, before);
    std::vector<test::faults::TCallRecord> calls;
    {
        test::faults::TFaultScope scope(folder.Root());
        RecomputeDetailDistances(folder.Path(synthetic::ObjDatName), 120, 80, 150, 3000);
        calls = scope.Calls();
    }
    std::size_t reads = 0;
    std::vector<const test::faults::TCallRecord*> writes;
    for (const auto& call : calls) {
        reads += call.call == test::faults::TCall::Read || call.call == test::faults::TCall::Pread;
        if (call.call == test::faults::TCall::Write || call.call == test::faults::TCall::Pwrite)
            writes.push_back(&call);
    }
    EXPECT_EQ(reads, 1u);
    ASSERT_EQ(writes.size(), 1u);
    const std::string after = folder.Read(synthetic::ObjDatName);
    ASSERT_EQ(after.size(), before.size()); // in place, never grown or cut
    std::size_t first = 0;
    while (first < before.size() && before[first] == after[first])
        ++first;
    std::size_t end = before.size();
    while (end > first && before[end - 1] == after[end - 1])
        --end;
    EXPECT_EQ(writes[0]->offset, first);
    EXPECT_EQ(writes[0]->data, after.substr(first, end - first));
}

} // namespace
} // namespace roder
