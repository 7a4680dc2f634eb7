// INI text read and updated the way the platform's profile routines do it, so that we
// read the line the game reads and change the line the game will read. The file is
// never rebuilt: a write rewrites or inserts one line and keeps every other byte.
#include "gamefiles/TIniFile.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/AtomicReplace.h"
#include "platform/Files.h"
#include "platform/InOutError.h"

namespace roder {

namespace {

constexpr std::string_view kNewLine = "\r\n";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

enum class TLineKind { Blank, Comment, Header, Entry, Other };

// One line of the file: its text without the line end, and where the line end stops.
struct TLine {
    std::size_t begin = 0;
    std::size_t end = 0;  // end of the text, start of the line end
    std::size_t next = 0; // after the line end
    TLineKind kind = TLineKind::Other;
    std::string_view name;  // section name of a header, key of an entry (trimmed)
    std::string_view value; // value of an entry, trimmed, quotes kept

    bool HasLineEnd() const { return next > end; }
};

TLine ClassifyLine(std::string_view text, std::size_t begin, std::size_t end, std::size_t next)
{
    TLine line;
    line.begin = begin;
    line.end = end;
    line.next = next;
    const std::string_view body = TrimBlanks(text.substr(begin, end - begin));
    if (body.empty()) {
        line.kind = TLineKind::Blank;
    } else if (body.front() == ';') {
        line.kind = TLineKind::Comment;
    } else if (body.front() == '[') {
        // The name stops at the first ']'; a header without one still counts.
        std::string_view name = body.substr(1);
        const std::size_t close = name.find(']');
        if (close != std::string_view::npos)
            name = name.substr(0, close);
        line.kind = TLineKind::Header;
        line.name = TrimBlanks(name);
    } else if (const std::size_t equals = body.find('='); equals != std::string_view::npos) {
        line.kind = TLineKind::Entry;
        line.name = TrimBlanks(body.substr(0, equals));
        line.value = TrimBlanks(body.substr(equals + 1));
    }
    return line;
}

// Lines end in CRLF, LF alone or CR alone; the last one may have no end.
std::vector<TLine> SplitLines(std::string_view text)
{
    std::vector<TLine> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = begin;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        std::size_t next = end;
        if (next < text.size()) {
            if (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n')
                next += 2;
            else
                next += 1;
        }
        lines.push_back(ClassifyLine(text, begin, end, next));
        begin = next;
    }
    return lines;
}

// The lines [first, last) of the first section of that name; nothing when missing.
struct TSectionRange {
    bool found = false;
    std::size_t header = 0;
    std::size_t first = 0;
    std::size_t last = 0;
};

TSectionRange FindSection(const std::vector<TLine>& lines, std::string_view section)
{
    TSectionRange range;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != TLineKind::Header)
            continue;
        if (range.found) {
            range.last = i;
            return range;
        }
        if (EqualNoCase(lines[i].name, section)) {
            range.found = true;
            range.header = i;
            range.first = i + 1;
        }
    }
    if (range.found)
        range.last = lines.size();
    return range;
}

// Index of the first entry of the key within the section, or lines.size().
std::size_t FindKey(const std::vector<TLine>& lines, const TSectionRange& range, std::string_view key)
{
    for (std::size_t i = range.first; i < range.last; ++i)
        if (lines[i].kind == TLineKind::Entry && EqualNoCase(lines[i].name, key))
            return i;
    return lines.size();
}

std::string_view Unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The integer rule trims every control character and space, not only the file's blanks.
std::string_view TrimSpace(std::string_view text)
{
    auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Digits only, in the given base; nothing when empty, another character or above limit.
std::optional<std::int64_t> ParseDigits(std::string_view digits, int base, std::int64_t limit)
{
    if (digits.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : digits) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && LowerAscii(c) >= 'a' && LowerAscii(c) <= 'f')
            digit = LowerAscii(c) - 'a' + 10;
        else
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

[[noreturn]] void FailWrite(const std::string& path)
{
    throw TRoderError("Unable to write to " + path);
}

// False for text that one entry of one section cannot hold: it would read back as something else.
bool Writable(const std::string& section, const std::string& key, const std::string& value)
{
    const auto hasLineBreak = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
    return !key.empty() && TrimBlanks(key) == key && key.front() != ';' && key.front() != '[' &&
           key.find('=') == std::string::npos && !hasLineBreak(key) && !hasLineBreak(value) &&
           TrimBlanks(section) == section && section.find(']') == std::string::npos && !hasLineBreak(section);
}

} // namespace

std::optional<std::int32_t> ParseIniInt(const std::string& text)
{
    constexpr std::int64_t maxValue = std::numeric_limits<std::int32_t>::max();
    const std::string_view trimmed = TrimSpace(text);
    std::optional<std::int64_t> value;
    if (trimmed.size() > 2 && trimmed[0] == '0' && LowerAscii(trimmed[1]) == 'x') {
        value = ParseDigits(trimmed.substr(2), 16, maxValue);
    } else if (!trimmed.empty() && trimmed[0] == '$') {
        value = ParseDigits(trimmed.substr(1), 16, maxValue);
    } else {
        std::string_view digits = trimmed;
        const bool negative = !digits.empty() && digits[0] == '-';
        if (!digits.empty() && (digits[0] == '-' || digits[0] == '+'))
            digits.remove_prefix(1);
        value = ParseDigits(digits, 10, negative ? maxValue + 1 : maxValue);
        if (value && negative)
            value = -*value;
    }
    if (!value)
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::string FormatIniFloat(double value)
{
    // to_chars never consults the locale: the game wants a point whatever the user's settings.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    if (result.ec != std::errc())
        return "0";
    return std::string(buffer, result.ptr);
}

std::optional<std::string> IniGetValue(const std::string& text, const std::string& section, const std::string& key)
{
    const std::vector<TLine> lines = SplitLines(text);
    const TSectionRange range = FindSection(lines, section);
    if (!range.found)
        return std::nullopt;
    const std::size_t index = FindKey(lines, range, key);
    if (index == lines.size())
        return std::nullopt;
    return std::string(Unquote(lines[index].value));
}

std::string IniSetValue(const std::string& text, const std::string& section, const std::string& key,
                        const std::string& value)
{
    const std::vector<TLine> lines = SplitLines(text);
    const TSectionRange range = FindSection(lines, section);
    const std::string entry = key + "=" + value;

    if (!range.found) {
        std::string result = text;
        if (!lines.empty() && !lines.back().HasLineEnd())
            result += kNewLine;
        result += "[" + section + "]";
        result += kNewLine;
        result += entry;
        result += kNewLine;
        return result;
    }

    const std::size_t index = FindKey(lines, range, key);
    if (index != lines.size()) {
        const TLine& line = lines[index];
        if (line.value == value)
            return text;
        std::string result = text.substr(0, line.begin);
        result += line.name;
        result += "=";
        result += value;
        if (line.HasLineEnd())
            result.append(text, line.end, line.next - line.end);
        else
            result += kNewLine;
        result.append(text, line.next, std::string::npos);
        return result;
    }

    // After the section's last line that is neither blank nor a comment, else after its header.
    std::size_t anchor = range.header;
    for (std::size_t i = range.first; i < range.last; ++i)
        if (lines[i].kind != TLineKind::Blank && lines[i].kind != TLineKind::Comment)
            anchor = i;
    const TLine& after = lines[anchor];
    std::string result = text.substr(0, after.next);
    if (!after.HasLineEnd())
        result += kNewLine;
    result += entry;
    result += kNewLine;
    result.append(text, after.next, std::string::npos);
    return result;
}

TIniFile::TIniFile(std::string path, std::string section) : m_path(std::move(path)), m_section(std::move(section)) {}

std::optional<std::string> TIniSection::ReadString(const std::string& key) const
{
    for (const auto& [name, value] : m_entries) // the first of a name wins
        if (EqualNoCase(name, key))
            return value;
    return std::nullopt;
}

std::int32_t TIniSection::ReadInt(const std::string& key, std::int32_t defaultValue) const
{
    const std::optional<std::string> text = ReadString(key);
    if (!text)
        return defaultValue;
    return ParseIniInt(*text).value_or(defaultValue);
}

TIniSection TIniFile::ReadSection() const
{
    TIniSection section;
    std::string text;
    if (!platform::FileExists(m_path) || !platform::ReadWholeFile(m_path, text))
        return section;
    const std::vector<TLine> lines = SplitLines(text);
    const TSectionRange range = FindSection(lines, m_section);
    if (!range.found)
        return section;
    for (std::size_t i = range.first; i < range.last; ++i)
        if (lines[i].kind == TLineKind::Entry)
            section.m_entries.emplace_back(lines[i].name, Unquote(lines[i].value));
    return section;
}

std::optional<std::string> TIniFile::ReadString(const std::string& key) const
{
    return ReadSection().ReadString(key);
}

std::int32_t TIniFile::ReadInt(const std::string& key, std::int32_t defaultValue) const
{
    return ReadSection().ReadInt(key, defaultValue);
}

void TIniFile::WriteString(const std::string& key, const std::string& value)
{
    if (!Writable(m_section, key, value))
        FailWrite(m_path);
    // Read, changed and replaced under one lock, so a second program saving the same
    // file at the same moment neither loses its key nor takes ours away. A file that
    // cannot be looked at is not a missing one, and a read-only one is refused even when
    // nothing would change (root could write it otherwise).
    const bool written = platform::UpdateFileAtomically(m_path, [&](const std::string* current) {
        const std::string updated = IniSetValue(current ? *current : std::string(), m_section, key, value);
        return current && updated == *current ? std::nullopt : std::optional<std::string>(updated);
    });
    if (!written)
        FailWrite(m_path);
}

void TIniFile::WriteInt(const std::string& key, std::int32_t value)
{
    WriteString(key, std::to_string(value));
}

void TIniFile::WriteFloat(const std::string& key, double value)
{
    WriteString(key, FormatIniFloat(value));
}

} // namespace roder
