// INI write: a random file (or none) and a random sequence of writes. Each write must
// give exactly the model's text (so every byte outside the edited or added line stays)
// and read back as written. Through the real file (one input in four, file calls being
// slow) it must also leave the file untouched when the value is already there, refuse
// text an entry cannot hold, and leave no temporary file.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "IniModel.h"
#include "gamefiles/TIniFile.h"
#include "platform/AtomicReplace.h"
#include "platform/Files.h"
#include "platform/InOutError.h"

namespace {

using namespace roder::fuzz;

// Names and values mostly from a small alphabet so that they meet the file's own.
std::string Text(TInput& input, bool wide)
{
    static const char alphabet[] = "aBk= ;[]\"'\t\r\nx1";
    const std::size_t length = input.Below(wide ? 12 : 6);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t b = input.Byte();
        text += b < 0xF0 ? alphabet[b % (sizeof alphabet - 1)] : static_cast<char>(input.Byte());
    }
    return text;
}

ino_t Inode(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

namespace {

void TextOnly(TInput& input, std::optional<std::string> file, std::size_t writes)
{
    for (std::size_t i = 0; i < writes; ++i) {
        const std::string section = i % 2 ? "baron" : Text(input, false);
        const std::string key = Text(input, false);
        const std::string value = Text(input, true);
        if (!model::Writable(section, key, value))
            continue;
        const std::string now = roder::IniSetValue(file.value_or(""), section, key, value);
        const std::string want = model::Set(file, section, key, value);
        if (now != want)
            Broken("the write gives the model's text", "--- got\n" + now + "\n--- model\n" + want);
        if (roder::IniGetValue(now, section, key) != model::Unquote(model::Trim(value)))
            Broken("the value reads back as written", key + "=" + value);
        file = now;
    }
}

void ThroughFile(TInput& input, std::optional<std::string> file, std::size_t writes)
{
    const std::string path = ScratchFolder() + "fuzz.ini";
    RemoveFile(path);
    if (file)
        WriteFile(path, *file);
    for (std::size_t i = 0; i < writes; ++i) {
        const std::string section = i % 2 ? "baron" : Text(input, false);
        const std::string key = Text(input, false);
        const std::string value = Text(input, true);
        roder::TIniFile ini(path, section);
        const ino_t before = Inode(path);
        std::string error;
        try {
            ini.WriteString(key, value);
        } catch (const roder::TRoderError& e) {
            error = e.what();
        }
        const std::string now = ReadFile(path);
        if (!model::Writable(section, key, value)) {
            if (error != "Unable to write to " + path || (file ? now != *file : roder::platform::FileExists(path)))
                Broken("text an entry cannot hold is refused and changes nothing", key + "=" + value);
            continue;
        }
        const std::string want = model::Set(file, section, key, value);
        if (!error.empty() || now != want)
            Broken("the write gives the model's text", error + "\n--- got\n" + now + "\n--- model\n" + want);
        if (file && want == *file && Inode(path) != before)
            Broken("an equal value leaves the file as it was");
        if (roder::TIniFile(path, section).ReadString(key) != model::Unquote(model::Trim(value)))
            Broken("the value reads back as written", key + "=" + value);
        if (roder::platform::ProbePath(path + roder::platform::TempSuffix) != roder::platform::TPathKind::Missing)
            Broken("no temporary file is left");
        file = now;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TInput input(data, size);
    const std::uint8_t flags = input.Byte();
    const std::size_t writes = 1 + input.Below(8);
    std::optional<std::string> file;
    if (flags & 1)
        file = input.Bytes(input.Below(1024));
    if ((flags & 6) == 0)
        ThroughFile(input, file, writes);
    else
        TextOnly(input, file, writes);
    return 0;
}
