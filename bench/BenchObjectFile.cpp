// The detail-distance recomputation over the largest object file the 16-bit count allows
// (65,535 records), timed from outside the process beside its floor: a bare program that
// reads the same file once and writes it back once, with nothing computed. Each run is a
// fresh process of this program, started on a fresh copy of the file; a run that does
// nothing gives the cost of starting one, taken off both. Medians of interleaved runs
// (RODER_BENCH_RUNS, default 21).
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchDisplay.h"
#include "BenchSamples.h"
#include "gamefiles/DetailDistances.h"
#include "tools/SyntheticGame.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace syn = roder::synthetic;
using Clock = std::chrono::steady_clock;

constexpr std::size_t Records = 65535;

// The floor: the whole file read in one call and written back in one call.
int Floor(const char* path)
{
    const int fd = ::open(path, O_RDWR | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return 1;
    std::vector<char> bytes(static_cast<std::size_t>(st.st_size));
    if (::pread(fd, bytes.data(), bytes.size(), 0) != st.st_size ||
        ::pwrite(fd, bytes.data(), bytes.size(), 0) != st.st_size)
        return 1;
    return ::close(fd) == 0 ? 0 : 1;
}

int Child(const std::string& mode, const char* path)
{
    if (mode == "--recompute") {
        try {
            roder::RecomputeDetailDistances(path, 150, 75, 120, 2500);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (mode == "--floor")
        return Floor(path);
    return mode == "--nothing" ? 0 : 2;
}

// One fresh process of this program in `mode`, from its start to its end; in ms, or -1.
double TimeRun(const std::string& self, const std::string& mode, const std::string& path)
{
    const char* args[] = {self.c_str(), mode.c_str(), path.c_str(), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, const_cast<char**>(args), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3)
        return Child(argv[1], argv[2]);
    const int runs = bench::EnvCount("RODER_BENCH_RUNS", 21, 1);
    const fs::path folder = fs::temp_directory_path() / ("roder-objdat-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "objdat.dat").string();

    std::vector<syn::TObjRecordDef> records;
    const auto& base = syn::SyntheticObjRecords();
    for (std::size_t i = 0; i < Records; ++i)
        records.push_back(base[i % base.size()]);
    const std::string bytes = syn::ObjDatBytes(records);
    auto freshCopy = [&] {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };

    const std::string self = fs::canonical("/proc/self/exe").string();
    for (int i = 0; i < runs; ++i) {
        const char* order[] = {"--recompute", "--floor", "--nothing"};
        for (int k = 0; k < 3; ++k) {
            const std::string mode = order[(i + k) % 3];
            freshCopy();
            const double ms = TimeRun(self, mode, path);
            if (ms < 0) {
                std::fprintf(stderr, "%s failed\n", mode.c_str());
                return 1;
            }
            bench::Samples()[mode].push_back(ms);
        }
    }
    // The recomputation changes the file: the same bytes every time from the same copy.
    freshCopy();
    const auto start = *bench::Median("--nothing");
    const double recompute = *bench::Median("--recompute") - start;
    const double floor = *bench::Median("--floor") - start;
    std::printf("\nObject file of %zu records (%zu bytes); medians of %d interleaved runs, each a fresh process,\n"
                "from its start to its end, less a process that does nothing (%.2f ms)\n",
                Records, bytes.size(), runs, start);
    std::printf("%-40s %9s %9s %7s   %s\n", "", "roder", "floor", "ratio", "goal");
    const double ratio = recompute / floor;
    std::printf("%-40s %6.2f ms %6.2f ms %6.2fx   %-26s %s\n", "recompute <-> read and write once", recompute, floor,
                ratio, "<= 2x the floor", ratio <= 2 ? "ok" : "MISSED");
    std::printf("%-40s %6.2f ms %9s %7s   %-26s %s\n", "recompute, the window waiting", recompute, "", "", "<= 100 ms",
                recompute <= 100 ? "ok" : "MISSED");
    fs::remove_all(folder);
    return ratio <= 2 && recompute <= 100 ? 0 : 1;
}
