// Preferences file and executable tables: files of random sizes and contents read and
// written field by field through their access objects. A field beyond the end reads
// as "Read beyond end of file"; written fields hold exactly what was written, nothing
// else changes, and the preferences file ends read-only.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "gamefiles/TPrefsFile.h"
#include "patches/TExePatchFile.h"
#include "platform/InOutError.h"
#include "tools/SyntheticGame.h"

namespace {

using namespace roder::fuzz;

struct TWrite {
    std::size_t offset;
    std::string bytes;
};

// The expected file: the old bytes with every write laid over them, zeros in any gap.
std::string Expected(std::string bytes, const std::vector<TWrite>& writes)
{
    for (const TWrite& w : writes) {
        if (bytes.size() < w.offset + w.bytes.size())
            bytes.resize(w.offset + w.bytes.size(), '\0');
        bytes.replace(w.offset, w.bytes.size(), w.bytes);
    }
    return bytes;
}

std::string Le32(std::uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    return s;
}

void Prefs(TInput& input)
{
    const bool multi = input.Byte() & 1;
    const std::string before = input.Bytes(input.Below(roder::synthetic::PrefsFileSize + 64));
    const std::string path = ScratchFolder() + "prefs.dat";
    RemoveFile(path);
    WriteFile(path, before);
    if (input.Byte() & 1)
        ::chmod(path.c_str(), 0444);
    std::vector<TWrite> writes;
    roder::TPrefsFile prefs;
    prefs.Open(path);
    for (const roder::synthetic::TPrefsValue& field : roder::synthetic::SyntheticPrefsValues(multi)) {
        std::int32_t value = 0;
        const bool inFile = field.offset + 4 <= before.size();
        try {
            value = prefs.ReadInt32(field.offset);
            if (!inFile)
                Broken("a field past the end is not read");
        } catch (const roder::TInOutError& e) {
            if (inFile || e.Code() != roder::ioerr::ReadBeyondEnd)
                Broken("a field past the end reads as beyond the end", e.what());
        }
        if (input.Byte() & 1) {
            value = static_cast<std::int32_t>(input.UInt32());
            prefs.WriteInt32(field.offset, value);
            writes.push_back({field.offset, Le32(static_cast<std::uint32_t>(value))});
        }
    }
    const std::uint32_t mask = input.UInt32();
    prefs.WriteUInt16(2, mask);
    writes.push_back({2, Le32(mask).substr(0, 2)});
    prefs.Close();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || (st.st_mode & 0222) != 0)
        Broken("the preferences file ends read-only");
    if (ReadFile(path) != Expected(before, writes))
        Broken("only the written fields change");
}

// A sparse file: only the tables' surroundings hold data, so a run stays fast.
struct TSparseFile {
    std::size_t size;
    std::size_t from; // no data before this offset
    std::string tail; // the bytes from `from` to the end
};

void WriteSparse(const std::string& path, const TSparseFile& file)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(file.size)) != 0 ||
        ::pwrite(fd, file.tail.data(), file.tail.size(), static_cast<off_t>(file.from)) !=
            static_cast<ssize_t>(file.tail.size()) ||
        ::close(fd) != 0)
        Broken("scratch executable written");
}

// The file's size and bytes from `from` on; false when data lies before `from`.
bool ReadSparse(const std::string& path, TSparseFile& file)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        Broken("scratch executable read");
    file.size = static_cast<std::size_t>(st.st_size);
    const off_t data = ::lseek(fd, 0, SEEK_DATA);
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    bool ok = data < 0 || static_cast<std::size_t>(data) >= file.from / page * page;
    // Any byte of the page before `from` must still be zero.
    const std::size_t start = file.from / page * page;
    std::string bytes(file.size > start ? file.size - start : 0, '\0');
    if (::pread(fd, bytes.data(), bytes.size(), static_cast<off_t>(start)) != static_cast<ssize_t>(bytes.size()))
        Broken("scratch executable read");
    ::close(fd);
    for (std::size_t i = 0; i < file.from - start && i < bytes.size(); ++i)
        ok = ok && bytes[i] == 0;
    file.tail = bytes.size() > file.from - start ? bytes.substr(file.from - start) : std::string();
    return ok;
}

void Executable(TInput& input)
{
    // Sizes around the tables, contents at the tables from the input, zeros elsewhere.
    const std::size_t from = roder::GunnerTableOffset - 16;
    const std::size_t end = roder::CheckValueOffset + 16;
    const std::size_t size = input.Byte() & 1 ? input.Below(static_cast<std::uint32_t>(end))
                                              : from + input.Below(static_cast<std::uint32_t>(end - from));
    const std::string folder = ScratchFolder() + "game/";
    ::mkdir(folder.c_str(), 0700);
    const std::string path = folder + "baron.exe";
    RemoveFile(path);
    // A backup is a copy of the executable's size: one left by an input before would
    // refuse the change of an executable of another size.
    RemoveFile(folder + roder::ExeBackupName);
    std::string before(end - from, '\0');
    const std::uint8_t known = input.Byte();
    for (const std::uint32_t at : {roder::GunnerTableOffset, roder::MissionTableOffset, roder::CheckValueOffset}) {
        const std::string bytes = at == roder::CheckValueOffset && known & 1
                                      ? Le32(roder::ExpectedCheckValue)
                                      : input.Bytes(at == roder::MissionTableOffset ? 112 : 48);
        before.replace(at - from, bytes.size(), bytes);
    }
    before.resize(size > from ? size - from : 0);
    WriteSparse(path, {size, from, before});

    bool knownBuild = false;
    try {
        knownBuild = roder::CheckVersion(folder);
    } catch (const roder::TInOutError& e) {
        if (roder::CheckValueOffset + 4 <= size || e.Code() != roder::ioerr::ReadBeyondEnd)
            Broken("a short executable fails the check as beyond the end", e.what());
        return;
    }
    if (knownBuild != (before.substr(roder::CheckValueOffset - from, 4) == Le32(roder::ExpectedCheckValue)))
        Broken("the check tells the known build");
    if (!knownBuild)
        return;
    std::vector<TWrite> writes;
    // Nothing else can hold the harness's own file; the check would scan every process.
    roder::TExePatchFile exe(folder, [](const std::string&) { return false; });
    exe.Open();
    std::vector<std::uint32_t> offsets;
    for (std::uint32_t i = 0; i < roder::synthetic::MissionValueCount; ++i)
        offsets.push_back(roder::MissionTableOffset + 4 * i);
    for (const roder::synthetic::TGunnerValue& g : roder::synthetic::DefaultGunnerTable)
        offsets.push_back(g.offset);
    for (const std::uint32_t offset : offsets) {
        const float old = exe.ReadFloat32(offset);
        if (std::memcmp(&old, before.data() + (offset - from), 4) != 0)
            Broken("a table value reads as stored");
        const std::uint32_t bits = input.UInt32();
        float value;
        std::memcpy(&value, &bits, 4);
        if (value != value) // a NaN need not keep its payload through long double
            continue;
        exe.WriteFloat32(offset, value);
        writes.push_back({offset - from, std::string(reinterpret_cast<const char*>(&value), 4)});
    }
    exe.Close();
    TSparseFile after{0, from, {}};
    if (!ReadSparse(path, after) || after.size != size || after.tail != Expected(before, writes))
        Broken("only the written table values change");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TInput input(data, size);
    if (input.Byte() & 1)
        Executable(input);
    else
        Prefs(input);
    return 0;
}
