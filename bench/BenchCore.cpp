// Timings of the core's file work: the recomputation over the largest object file the
// 16-bit count allows, and one graphics page load and save through TPrefsFile.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gamefiles/DetailDistances.h"
#include "gamefiles/TPrefsFile.h"
#include "tools/SyntheticGame.h"

namespace fs = std::filesystem;
namespace syn = roder::synthetic;

namespace {

// A game folder for the whole run, removed at exit.
class BenchFolder {
public:
    // The clock's tick count in the name keeps runs from sharing a folder in practice.
    BenchFolder()
        : m_root(fs::temp_directory_path() /
                 ("roder-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
    {
        syn::TSyntheticOptions options;
        options.exeNames.clear();
        syn::MakeSyntheticGameFolder(m_root.string(), options);

        // This must follow the folder's creation: the stream below makes no directories, and
        // truncating replaces any object file already there. The base records repeat in order, so
        // index base.size() takes base[0] again.
        std::vector<syn::TObjRecordDef> records;
        const auto& base = syn::SyntheticObjRecords();
        for (std::size_t i = 0; i < 65535; ++i)
            records.push_back(base[i % base.size()]);
        const std::string bytes = syn::ObjDatBytes(records);
        std::ofstream(m_root / "data" / "objdat.dat", std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The error_code overloads keep filesystem errors from throwing out of the destructor. Write
    // permission is added first because some platforms refuse to delete a read-only file.
    ~BenchFolder()
    {
        std::error_code ec;
        fs::permissions(Path(syn::SinglePrefsName), fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove_all(m_root, ec);
    }
    std::string Path(const char* relative) const { return (m_root / relative).string(); }

private:
    fs::path m_root;
};

// Built on the first call and shared by the benchmarks that use files, so a run filtered to
// BM_ComputeDetail creates no folder.
const BenchFolder& Folder()
{
    static const BenchFolder folder;
    return folder;
}

// The graphics page's fields in its load order; offset 44 is written only.
const std::uint32_t kGraphicsLoad[] = {36, 48, 52, 64, 76, 84, 244, 224, 4, 8, 12, 16, 40, 212, 216, 220};
// 17 writes against the load's 16 reads, with 44 going in between 216 and 220.
const std::uint32_t kGraphicsSave[] = {36, 48, 52, 64, 76, 84, 244, 224, 4, 8, 12, 16, 40, 212, 216, 44, 220};

void BM_RecomputeDetailDistances65535(benchmark::State& state)
{
    // Taken before the loop, where timing starts, so building the folder is not measured.
    const std::string path = Folder().Path(syn::ObjDatName);
    for (auto _ : state)
        roder::RecomputeDetailDistances(path, 150, 75, 120, 2500);
    // Reports records per second: a 10 ms iteration would show about 6.55 million.
    state.SetItemsProcessed(state.iterations() * 65535);
}
BENCHMARK(BM_RecomputeDetailDistances65535)->Unit(benchmark::kMillisecond);

// The arithmetic alone, without the file transfers.
void BM_ComputeDetail(benchmark::State& state)
{
    const auto& records = syn::SyntheticObjRecords();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& r = records[i++ % records.size()];
        // Without DoNotOptimize the compiler could drop the unused result and the calculation with
        // it.
        benchmark::DoNotOptimize(roder::ComputeDetail({r.objType, r.objSubtype, r.sizeA, r.sizeB}, 150, 75, 120, 2500));
    }
}
BENCHMARK(BM_ComputeDetail);

void BM_GraphicsPageLoad(benchmark::State& state)
{
    const std::string path = Folder().Path(syn::SinglePrefsName);
    for (auto _ : state) {
        // A new object each iteration, so opening and closing count in the figure along with the
        // reads.
        roder::TPrefsFile prefs;
        prefs.Open(path);
        std::int32_t sum = 0;
        for (std::uint32_t offset : kGraphicsLoad)
            sum += prefs.ReadInt32(offset);
        prefs.Close();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GraphicsPageLoad)->Unit(benchmark::kMicrosecond);

void BM_GraphicsPageSave(benchmark::State& state)
{
    const std::string path = Folder().Path(syn::SinglePrefsName);
    for (auto _ : state) {
        roder::TPrefsFile prefs;
        prefs.Open(path);
        // The file is not restored afterwards, so later iterations open what earlier ones wrote.
        for (std::uint32_t offset : kGraphicsSave)
            prefs.WriteInt32(offset, static_cast<std::int32_t>(offset % 2));
        prefs.Close();
    }
}
BENCHMARK(BM_GraphicsPageSave)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
