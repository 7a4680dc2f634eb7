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

} // namespace
} // namespace roder
