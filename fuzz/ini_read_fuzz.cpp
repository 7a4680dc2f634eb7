// INI read, differential: arbitrary bytes as a file, looked up under section and key
// names taken from the file itself (in changed letter case too) and from the input,
// through the program's parser and through the model; both must agree, also on the
// integer rule.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "IniModel.h"
#include "gamefiles/TIniFile.h"

namespace {

using namespace roder::fuzz;

// Letter case changed where the input says so.
std::string Recase(const std::string& name, TInput& input)
{
    std::string result = name;
    const std::uint8_t mask = input.Byte();
    for (std::size_t i = 0; i < result.size(); ++i)
        if (mask >> (i % 8) & 1)
            result[i] = static_cast<char>(result[i] ^ 0x20 * ((result[i] | 0x20) >= 'a' && (result[i] | 0x20) <= 'z'));
    return result;
}

void Check(const std::string& file, const std::vector<model::Parsed>& lines, const std::string& section,
           const std::string& key)
{
    const std::optional<std::string> got = roder::IniGetValue(file, section, key);
    const std::optional<std::string> want = model::Get(lines, section, key);
    if (got != want)
        Broken("lookup agrees with the model",
               "[" + section + "] " + key + ": got " + got.value_or("<none>") + ", model " + want.value_or("<none>"));
    if (want && roder::ParseIniInt(*want) != model::Integer(*want))
        Broken("integer rule agrees with the model", *want);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TInput input(data, size);
    const std::size_t cut = input.Byte();
    const std::string names = input.Bytes(cut % 32);
    const std::string file = input.Rest();

    // Names: the first few headers and keys of the file, and pieces of the input.
    std::set<std::string> sections{"baron"}, keys{"bulletmassfactor"};
    const std::vector<model::Parsed> lines = model::ParseAll(model::Lines(file));
    for (const model::Parsed& p : lines) {
        if (p.kind == model::Kind::Header && sections.size() < 4)
            sections.insert(p.name);
        else if (p.kind == model::Kind::Entry && keys.size() < 5)
            keys.insert(p.name);
    }
    const std::size_t half = names.size() / 2;
    sections.insert(names.substr(0, half));
    keys.insert(names.substr(half));

    TInput caseChoices(data, size);
    for (const std::string& section : sections)
        for (const std::string& key : keys)
            Check(file, lines, Recase(section, caseChoices), Recase(key, caseChoices));
    return 0;
}
