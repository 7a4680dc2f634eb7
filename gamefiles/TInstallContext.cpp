/*
 * Turns a game folder into the paths, names and mode the start-up code needs, kept in a
 * TInstallContext that the caller owns and hands to each function. Paths are joined by plain
 * concatenation, so GameFolder must already end in a separator. EnsureSimIni fills the SimIniPath
 * that LaunchFolder later cuts back to a folder, and the two Choose functions set the mode that
 * LaunchProgram reads. The percent functions stand apart from the context and share one truncating
 * helper.
 */
#include "gamefiles/TInstallContext.h"

#include <cstdint>
#include <limits>

#include "gamefiles/IniKeys.h"
#include "gamefiles/TExtendedPrecision.h"
#include "gamefiles/TPanelIniFile.h"
#include "gamefiles/TSimIniFile.h"
#include "platform/Files.h"

namespace roder {

namespace {

const char* const kGameExeVariants[] = {"baron.exe", "baroni.exe", "barons.exe", "barong.exe", "baronf.exe"};

// Kept out of line so the precision switch of the caller stays around it. Every 32-bit and
// 64-bit count converts to long double exactly (64-bit significand).
[[gnu::noinline]] std::int64_t TruncatedPercentUsed(long double totalKb, long double freeKb)
{
    // The order of operations decides the last digit: 300 / 500 rounds to just above 0.6, so the
    // product lands just under 40 and truncates to 39, where multiplying first would give 40.
    const long double quotient = freeKb / totalKb;
    const long double used = (1.0L - quotient) * 100.0L;
    // Converting a value outside the int64 range is undefined, so the low end is cut off first.
    // The high end needs no check, since a free count of zero or more keeps the result at 100 or
    // below.
    if (used <= static_cast<long double>(std::numeric_limits<std::int64_t>::min()))
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(used);
}

} // namespace

std::string DetectGameExeName(const std::string& gameFolder)
{
    std::string found;
    // No break on a hit: with baron.exe and barong.exe both present, the result is barong.exe.
    for (const char* name : kGameExeVariants)
        if (platform::FileExists(gameFolder + name))
            found = name;
    return found;
}

bool InstallationValid(const TInstallContext& context)
{
    // With an empty GameExeName this tests the folder path itself, which is no file, so a failed
    // detection ends up false here.
    return platform::FileExists(context.GameFolder + context.GameExeName);
}

void SetObjDatPath(TInstallContext& context)
{
    context.ObjDatPath = context.GameFolder + "data/objdat.dat";
}

bool EnsurePanelIni(const TInstallContext& context)
{
    if (platform::FileExists(context.GameFolder + panelini::kFileName))
        return false;
    TPanelIniFile(context.GameFolder).WriteDefaults();
    return true;
}

bool EnsureSimIni(TInstallContext& context)
{
    // Set before the early return, so LaunchFolder has its path whether or not the file existed.
    context.SimIniPath = context.GameFolder + simini::kFileName;
    if (platform::FileExists(context.SimIniPath))
        return false;
    TSimIniFile(context.GameFolder).WriteDefaults();
    return true;
}

std::string MenuSoundPath(const TInstallContext& context)
{
    return context.GameFolder + "shellsnd\\menu2.wav";
}

void ChooseSinglePlayer(TInstallContext& context)
{
    context.PrefsPath = context.GameFolder + "data/rbprefs.dat";
    context.SinglePlayer = 1;
}

void ChooseMultiPlayer(TInstallContext& context)
{
    context.SinglePlayer = 0;
    context.PrefsPath = context.GameFolder + "data/multi/mpprefs.dat";
}

std::string LaunchProgram(const TInstallContext& context)
{
    // Any value other than 1 means multiplayer, including the initial 0 before a choice is made.
    return context.SinglePlayer == 1 ? context.GameExeName : std::string("baronmmp.exe");
}

std::string LaunchFolder(const TInstallContext& context)
{
    if (context.SimIniPath.empty())
        return context.GameFolder;
    const auto separator = context.SimIniPath.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : context.SimIniPath.substr(0, separator + 1);
}

std::int32_t PercentUsed(std::int32_t totalKb, std::int32_t freeKb)
{
    if (totalKb == 0)
        return 0;
    // Has to live until the helper has returned, as the division and multiplication happen there.
    const TExtendedPrecision precision;
    // |used| stays far below 2^63 for any 32-bit inputs; the int32 bounds only matter
    // for a free amount many times the total, which the OS never reports.
    const std::int64_t truncated =
        TruncatedPercentUsed(static_cast<long double>(totalKb), static_cast<long double>(freeKb));
    if (truncated > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    // Reached with a total of 1 and 2147483647 free, which gives -214748364600.
    if (truncated < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(truncated);
}

std::int64_t PercentUsed64(std::uint64_t totalKb, std::uint64_t freeKb)
{
    if (totalKb == 0)
        return 0;
    const TExtendedPrecision precision;
    // More free than total gives a negative result: 100 and 150 yield -50.
    return TruncatedPercentUsed(static_cast<long double>(totalKb), static_cast<long double>(freeKb));
}

} // namespace roder
