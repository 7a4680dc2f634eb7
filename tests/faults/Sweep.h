#pragma once
// The sweep of one save path: a clean run learns the file calls it makes and the state
// of the game folder after each of them; then every call is failed with every errno
// (and each write made short) in a fresh copy of the starting state. A run is right
// when it failed with the error text of its cause and left exactly the state just
// before the failing call ("everything before done, nothing after"), temporary files
// gone; or when the program got over the failure and left the clean run's state.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FaultInjection.h"

namespace roder::test::faults {

struct TFileState {
    std::shared_ptr<const std::string> bytes;
    unsigned mode = 0; // the permission bits (on Windows: read-only or not)
    unsigned owner = 0;
    unsigned group = 0;
    bool operator==(const TFileState& other) const;
};
// Every file below the folder by relative name; links count as the file they name.
using TFolderState = std::map<std::string, TFileState>;

// previous lends its buffers to equal files, so a series of states costs little.
TFolderState ReadFolderState(const std::string& root, const TFolderState* previous = nullptr);
// Puts the folder back into the state: changed files rewritten, new ones removed.
void RestoreFolderState(const std::string& root, const TFolderState& state);

struct TSweepPath {
    std::string name;
    // Brings the folder into the starting state (unwatched).
    std::function<void()> reset;
    // Runs the save; returns the text of the error box, empty when none was shown.
    std::function<std::string()> run;
};

struct TSweepFigures {
    std::size_t calls = 0;     // learned from the clean run
    std::size_t runs = 0;      // one per call and failure
    std::size_t failed = 0;    // error shown, state just before the failing call
    std::size_t recovered = 0; // no error, the clean run's state
    std::size_t ignored = 0;   // an attribute step that may fail silently did
    std::size_t wrong = 0;
    std::vector<std::string> wrongRuns;            // the first few, described
    std::map<std::string, std::size_t> runsByKind; // "flock", "folder fsync"...
    std::string Summary() const;
};

TSweepFigures Sweep(const std::string& root, const TSweepPath& path);

// Puts this process's temporary folders on a RAM disk where there is one: a sweep syncs
// files thousands of times, which a real disk makes slow.
void PreferRamDisk();

} // namespace roder::test::faults
