// The panel measured beside bare Qt, in one run, on an X server of its own (Xvfb):
//  - process start to the intro window mapped (and first painted), against a bare window;
//  - each page: button click to the page painted, the first time and again, against a plain
//    page in the same host with the same controls made of plain Qt widgets;
//  - resident memory once every page and window has been opened, against the bare window;
//  - the time the UI thread spends starting the menu sound.
// Every figure but the start comes from a fresh run of roder_bench_child, which links only
// what the panel links; every figure comes from a fresh process, so that nothing is warm that would not be warm
// for a player. Runs per figure: RODER_BENCH_RUNS (default 5); the summary gives medians.
// The sound uses whatever server the environment names (PULSE_SERVER).
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BenchDisplay.h"
#include "BenchSamples.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The page kinds the child opens, by the key it takes.
const char* const kPageKeys[] = {"gameplay", "graphics", "flynow", "sound"};

using bench::Median;
using bench::Samples;

// Runs a program and reads the key=value lines it prints; nothing when it fails or hangs.
std::map<std::string, double> RunAndRead(const std::string& command)
{
    std::map<std::string, double> values;
    FILE* pipe = popen(("timeout 60 " + command).c_str(), "r");
    if (!pipe)
        return values;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        const char* eq = std::strchr(line, '=');
        if (eq)
            values[std::string(line, static_cast<std::size_t>(eq - line))] = std::atof(eq + 1);
    }
    if (pclose(pipe) != 0)
        values.clear();
    return values;
}

struct TMapTimes {
    double mapped = -1;
    double painted = -1;
};

// Start of the process to its 800 x 600 window mapped, and to the first pixels at its centre.
TMapTimes StartToMapped(const char* program)
{
    TMapTimes times;
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x))
        return times;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    char* args[] = {const_cast<char*>(program), nullptr};
    pid_t pid = 0;
    const auto start = Clock::now();
    if (posix_spawn(&pid, program, nullptr, nullptr, args, environ) != 0) {
        xcb_disconnect(x);
        return times;
    }
    xcb_window_t window = 0;
    const auto end = start + std::chrono::seconds(20);
    while (!window && Clock::now() < end) {
        pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
        poll(&fd, 1, 100);
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY && !window) {
                const auto now = Clock::now();
                const xcb_window_t mapped = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(x, xcb_get_geometry(x, mapped), nullptr);
                if (g && g->width == 800 && g->height == 600) {
                    window = mapped;
                    times.mapped = Ms(now - start);
                }
                std::free(g);
            }
            std::free(event);
        }
    }
    while (window && Clock::now() < end) {
        xcb_get_image_reply_t* image =
            xcb_get_image_reply(x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 396, 296, 8, 8, ~0u), nullptr);
        bool drawn = false;
        if (image) {
            const std::uint8_t* data = xcb_get_image_data(image);
            drawn = std::any_of(data, data + xcb_get_image_data_length(image), [](std::uint8_t b) { return b != 0; });
            std::free(image);
        }
        if (drawn) {
            times.painted = Ms(Clock::now() - start);
            break;
        }
        usleep(500);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(x);
    return times;
}

void Record(benchmark::State& state, const std::string& name, double value, double seconds)
{
    Samples()[name].push_back(value);
    state.SetIterationTime(std::max(seconds, 1e-9));
}

void BM_StartToIntroMapped(benchmark::State& state, const char* program, const std::string& who)
{
    for (auto _ : state) {
        const TMapTimes t = StartToMapped(program);
        if (t.mapped < 0) {
            state.SkipWithError("no window mapped");
            break;
        }
        Record(state, "start_mapped/" + who, t.mapped, t.mapped / 1000);
        Samples()["start_painted/" + who].push_back(t.painted);
        state.counters["painted_ms"] = t.painted;
    }
}

void BM_PageOpen(benchmark::State& state, const char* key)
{
    for (auto _ : state) {
        const auto v = RunAndRead(std::string(CHILD_BIN) + " --child=pages " + key);
        if (v.empty()) {
            state.SkipWithError("page child failed");
            break;
        }
        Record(state, std::string("page_first/") + key, v.at("first_ms"), v.at("first_ms") / 1000);
        Samples()[std::string("page_again/") + key].push_back(v.at("again_ms"));
        Samples()[std::string("page_plain/") + key].push_back(v.at("plain_ms"));
        Samples()[std::string("page_cold/") + key].push_back(v.at("cold_ms"));
        state.counters["again_ms"] = v.at("again_ms");
        state.counters["plain_ms"] = v.at("plain_ms");
        state.counters["controls"] = v.at("controls");
    }
}

void BM_Resident(benchmark::State& state, const std::string& command, const std::string& who)
{
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto v = RunAndRead(command);
        if (v.empty()) {
            state.SkipWithError("child failed");
            break;
        }
        Record(state, "rss/" + who, v.at("rss_kib") / 1024, Ms(Clock::now() - start) / 1000);
        state.counters["rss_MiB"] = v.at("rss_kib") / 1024;
    }
}

void BM_MenuSoundStart(benchmark::State& state)
{
    for (auto _ : state) {
        const auto v = RunAndRead(std::string(CHILD_BIN) + " --child=sound");
        if (v.empty()) {
            state.SkipWithError("sound child failed or hung");
            break;
        }
        Record(state, "sound_start", v.at("start_ms"), v.at("start_ms") / 1000);
        Samples()["sound_output"].push_back(v.at("audio_output"));
        state.counters["audio_output"] = v.at("audio_output");
    }
}

std::string Figure(const std::optional<double>& v, const char* unit)
{
    char text[64];
    if (!v)
        return "(none)";
    std::snprintf(text, sizeof text, "%.2f %s", *v, unit);
    return text;
}

void Row(const char* measure, const std::optional<double>& roder, const std::optional<double>& base, const char* unit,
         const char* goal)
{
    char ratio[32] = "-";
    if (roder && base && *base > 0)
        std::snprintf(ratio, sizeof ratio, "%.2fx", *roder / *base);
    std::printf("%-34s %14s %14s %8s   %s\n", measure, Figure(roder, unit).c_str(), Figure(base, unit).c_str(), ratio,
                goal);
}

void PrintSummary()
{
    std::printf("\nMedians of %zu runs each        %14s %14s %8s   %s\n", Samples()["start_mapped/roder"].size(),
                "roder", "baseline", "ratio", "goal");
    Row("start -> intro mapped", Median("start_mapped/roder"), Median("start_mapped/bare"), "ms",
        "<= 1.5x bare window");
    Row("start -> intro painted", Median("start_painted/roder"), Median("start_painted/bare"), "ms", "(bare window)");
    for (const char* k : kPageKeys) {
        const std::string key = k;
        Row(("page " + key + ": first open").c_str(), Median("page_first/" + key), Median("page_plain/" + key), "ms",
            "<= 2x plain page, <= 10 ms");
        Row(("page " + key + ": opened again").c_str(), Median("page_again/" + key), Median("page_plain/" + key), "ms",
            "<= 2x plain page, <= 10 ms");
        Row(("page " + key + ": caches cleared").c_str(), Median("page_cold/" + key), Median("page_again/" + key), "ms",
            "(opened again, caches kept)");
    }
    Row("resident, all opened", Median("rss/roder"), Median("rss/bare"), "MiB", "(bare window; goal: the probe's)");
    Row("resident, windows open together", Median("rss/roder-all-open"), Median("rss/bare-all-open"), "MiB",
        "(bare windows of the same sizes)");
    Row("menu sound start (UI thread)", Median("sound_start"), std::nullopt, "ms", "<= 2 ms");
    const auto output = Median("sound_output");
    std::printf("audio output found: %s\n", output ? (*output > 0 ? "yes" : "no") : "unknown");
}

} // namespace

int main(int argc, char** argv)
{
    const pid_t display = bench::StartDisplayForQt();
    if (display < 0)
        return 1;
    const int runs = bench::EnvCount("RODER_BENCH_RUNS", 5, 1);
    auto fix = [runs](benchmark::internal::Benchmark* b) {
        b->Iterations(1)->Repetitions(runs)->UseManualTime()->Unit(benchmark::kMillisecond);
    };
    fix(benchmark::RegisterBenchmark("StartToIntroMapped/roder", BM_StartToIntroMapped, RODER_BIN, "roder"));
    fix(benchmark::RegisterBenchmark("StartToIntroMapped/bare", BM_StartToIntroMapped, BARE_BIN, "bare"));
    for (const char* k : kPageKeys)
        fix(benchmark::RegisterBenchmark((std::string("PageOpen/") + k).c_str(), BM_PageOpen, k));
    fix(benchmark::RegisterBenchmark("Resident/roder", BM_Resident, std::string(CHILD_BIN) + " --child=resident",
                                     "roder"));
    fix(benchmark::RegisterBenchmark("Resident/bare", BM_Resident, std::string(BARE_BIN) + " --rss", "bare"));
    fix(benchmark::RegisterBenchmark("ResidentAllOpen/roder", BM_Resident,
                                     std::string(CHILD_BIN) + " --child=resident-all-open", "roder-all-open"));
    // The same windows on screen at once, at the panel's sizes, in the bare program.
    fix(benchmark::RegisterBenchmark("ResidentAllOpen/bare", BM_Resident,
                                     std::string(BARE_BIN) + " --rss 825x716 800x600 800x600 800x600",
                                     "bare-all-open"));
    fix(benchmark::RegisterBenchmark("MenuSoundStart", BM_MenuSoundStart));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    if (display > 0) {
        kill(display, SIGTERM);
        waitpid(display, nullptr, 0);
    }
    return 0;
}
