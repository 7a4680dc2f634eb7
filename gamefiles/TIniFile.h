#pragma once
// One section of a Windows INI file, read and updated in place the way the
// platform's profile routines do it. Nothing is cached between operations.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace roder {

// A section as the file held it when it was read: any number of keys looked up for one read
// of the file, by the same rules as TIniFile's reads.
class TIniSection {
public:
    std::optional<std::string> ReadString(const std::string& key) const;
    std::int32_t ReadInt(const std::string& key, std::int32_t defaultValue) const;

private:
    friend class TIniFile;
    std::vector<std::pair<std::string, std::string>> m_entries; // in file order, values unquoted
};

class TIniFile {
public:
    TIniFile(std::string path, std::string section);

    const std::string& Path() const { return m_path; }

    // One read of the file for all the section's keys; empty when file or section is missing.
    TIniSection ReadSection() const;
    // The trimmed, unquoted value text of a key, or nothing when file, section or key is missing.
    std::optional<std::string> ReadString(const std::string& key) const;
    // Integer rule: decimal with sign, "0x"/"$" hex, 32-bit range, else the default.
    std::int32_t ReadInt(const std::string& key, std::int32_t defaultValue) const;

    // Throws TRoderError "Unable to write to <path>" on failure.
    void WriteString(const std::string& key, const std::string& value);
    void WriteInt(const std::string& key, std::int32_t value);
    void WriteFloat(const std::string& key, double value); // always a point as separator

private:
    std::string m_path;
    std::string m_section;
};

// Pure text helpers, exposed for tests.
std::optional<std::int32_t> ParseIniInt(const std::string& text);
std::string FormatIniFloat(double value);
// Returns the updated text for setting key=value in section (the update rules).
std::string IniSetValue(const std::string& text, const std::string& section, const std::string& key,
                        const std::string& value);
std::optional<std::string> IniGetValue(const std::string& text, const std::string& section, const std::string& key);

} // namespace roder
