/*
 * Splits INI text into lines that keep their own ends, sorts each line into a kind, and from that
 * looks up an entry or rewrites it. A lookup in a whole file runs through Lines, ParseAll and Get;
 * Set changes the split lines and joins them again, so the bytes it does not touch stay as they
 * were. Names match without regard to ASCII case, and the first match wins. Nothing is remembered
 * between calls.
 */
#pragma once
// A small second reading of the INI rules, written straight from their description and
// kept apart from the program's parser: the fuzz targets compare the two.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace roder::fuzz::model {

struct Line {
    std::string text; // without its end
    std::string end;  // "\r\n", "\n", "\r" or "" (last line only)
};

// "a\r\nb" gives "a" with "\r\n" and "b" with no end. The ends are kept so that Join restores the
// exact input; an empty file gives no lines, and a final line end adds no empty line after it.
inline std::vector<Line> Lines(const std::string& file)
{
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < file.size()) {
        const std::size_t stop = std::min(file.find_first_of("\r\n", begin), file.size());
        std::string end;
        // The pair has to be tried first, or "\r\n" would count as two line ends.
        if (stop < file.size())
            end = file.compare(stop, 2, "\r\n") == 0 ? "\r\n" : file.substr(stop, 1);
        lines.push_back({file.substr(begin, stop - begin), end});
        begin = stop + end.size();
    }
    return lines;
}

inline std::string Trim(const std::string& s)
{
    std::size_t first = 0, last = s.size();
    while (first < last && (s[first] == ' ' || s[first] == '\t'))
        ++first;
    while (last > first && (s[last - 1] == ' ' || s[last - 1] == '\t'))
        --last;
    return s.substr(first, last - first);
}

inline bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

enum class Kind { Blank, Comment, Header, Entry, Text };

struct Parsed {
    Kind kind = Kind::Text;
    std::string name;  // header name or key
    std::string value; // entry value, trimmed, quotes kept
};

// The first character is looked at before any '=', so ";a=b" is a comment and "[a=b" a header. A
// line that fits nothing keeps the default kind, Text.
inline Parsed Parse(const std::string& text)
{
    Parsed p;
    const std::string t = Trim(text);
    if (t.empty()) {
        p.kind = Kind::Blank;
    } else if (t[0] == ';') {
        p.kind = Kind::Comment;
    } else if (t[0] == '[') {
        p.kind = Kind::Header;
        const std::size_t close = t.find(']');
        // A header with no ']' takes the rest of the line as its name; otherwise the text after
        // the first ']' is dropped, so "[ a ] x" is named "a".
        p.name = Trim(close == std::string::npos ? t.substr(1) : t.substr(1, close - 1));
    } else if (t.find('=') != std::string::npos) {
        p.kind = Kind::Entry;
        p.name = Trim(t.substr(0, t.find('=')));
        // Only the first '=' splits: "a=b=c" has the value "b=c".
        p.value = Trim(t.substr(t.find('=') + 1));
    }
    return p;
}

inline std::string Unquote(const std::string& v)
{
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
        return v.substr(1, v.size() - 2);
    return v;
}

// Index of the first header of that name, or -1.
inline long SectionAt(const std::vector<Line>& lines, const std::string& section)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Parsed p = Parse(lines[i].text);
        if (p.kind == Kind::Header && SameName(p.name, section))
            return static_cast<long>(i);
    }
    return -1;
}

// Index of the first entry of the key in the section starting after header, or -1.
inline long KeyAt(const std::vector<Line>& lines, long header, const std::string& key)
{
    for (std::size_t i = static_cast<std::size_t>(header) + 1; i < lines.size(); ++i) {
        const Parsed p = Parse(lines[i].text);
        // The search stops at the next header, so a later section of the same name is not looked
        // at.
        if (p.kind == Kind::Header)
            break;
        if (p.kind == Kind::Entry && SameName(p.name, key))
            return static_cast<long>(i);
    }
    return -1;
}

// The lookup over lines already split and parsed, so that many lookups share the work.
inline std::optional<std::string> Get(const std::vector<Parsed>& lines, const std::string& section,
                                      const std::string& key)
{
    std::size_t i = 0;
    while (i < lines.size() && !(lines[i].kind == Kind::Header && SameName(lines[i].name, section)))
        ++i;
    for (++i; i < lines.size() && lines[i].kind != Kind::Header; ++i)
        if (lines[i].kind == Kind::Entry && SameName(lines[i].name, key))
            return Unquote(lines[i].value);
    return std::nullopt;
}

inline std::vector<Parsed> ParseAll(const std::vector<Line>& lines)
{
    std::vector<Parsed> parsed;
    for (const Line& line : lines)
        parsed.push_back(Parse(line.text));
    return parsed;
}

inline std::optional<std::string> Get(const std::vector<Line>& lines, const std::string& section,
                                      const std::string& key)
{
    return Get(ParseAll(lines), section, key);
}

inline std::optional<std::string> Get(const std::string& file, const std::string& section, const std::string& key)
{
    return Get(Lines(file), section, key);
}

// The system's integer rule: trimmed, "0x"/"$" hexadecimal, optional sign for decimal,
// signed 32-bit range; anything else is no number.
inline std::optional<std::int32_t> Integer(const std::string& value)
{
    std::size_t first = 0, last = value.size();
    // Wider than Trim: control characters go too. The cast keeps bytes above 127 from comparing as
    // negative where char is signed.
    while (first < last && static_cast<unsigned char>(value[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(value[last - 1]) <= ' ')
        --last;
    std::string t = value.substr(first, last - first);
    int base = 10;
    bool negative = false;
    // A sign and a hexadecimal prefix exclude each other: "-0x10" is read as decimal and fails at
    // the x, and so does a bare "0x".
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t = t.substr(2);
    } else if (!t.empty() && t[0] == '$') {
        base = 16;
        t = t.substr(1);
    } else if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t = t.substr(1);
    }
    if (t.empty())
        return std::nullopt;
    std::int64_t n = 0;
    for (const char c : t) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        n = n * base + d;
        // 2147483648 has to get through here, since it is valid after a minus; without one, the
        // range test below refuses it. Testing at each digit also keeps n from overflowing on long
        // input.
        if (n > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        n = -n;
    if (n > 2147483647LL || n < -2147483648LL)
        return std::nullopt;
    return static_cast<std::int32_t>(n);
}

inline std::string Join(const std::vector<Line>& lines)
{
    std::string s;
    for (const Line& l : lines)
        s += l.text + l.end;
    return s;
}

// The file after one write of key=value in section, by the update rules; nothing for
// text that one entry cannot hold. A missing file is the empty optional.
inline std::string Set(const std::optional<std::string>& file, const std::string& section, const std::string& key,
                       const std::string& value)
{
    if (!file)
        return "[" + section + "]\r\n" + key + "=" + value + "\r\n";
    std::vector<Line> lines = Lines(*file);
    const long header = SectionAt(lines, section);
    if (header < 0) {
        if (!lines.empty() && lines.back().end.empty())
            lines.back().end = "\r\n";
        lines.push_back({"[" + section + "]", "\r\n"});
        lines.push_back({key + "=" + value, "\r\n"});
        return Join(lines);
    }
    const long at = KeyAt(lines, header, key);
    if (at >= 0) {
        Line& line = lines[static_cast<std::size_t>(at)];
        const Parsed p = Parse(line.text);
        // Quotes count in this comparison, as p.value keeps them. An equal value returns the file
        // untouched, even the spaces around its '='.
        if (p.value == value)
            return *file;
        // The key keeps the spelling it has in the file, but the spacing goes: " Key = 1" set to 2
        // becomes "Key=2".
        line.text = p.name + "=" + value;
        if (line.end.empty())
            line.end = "\r\n";
        return Join(lines);
    }
    // The new entry goes below the section's last entry or other text, so blank lines and comments
    // at the end stay under it. For "[s]", "a=1", "", ";note" the anchor is "a=1"; with no such
    // line it stays the header.
    std::size_t anchor = static_cast<std::size_t>(header);
    for (std::size_t i = anchor + 1; i < lines.size(); ++i) {
        const Kind kind = Parse(lines[i].text).kind;
        if (kind == Kind::Header)
            break;
        if (kind != Kind::Blank && kind != Kind::Comment)
            anchor = i;
    }
    if (lines[anchor].end.empty())
        lines[anchor].end = "\r\n";
    lines.insert(lines.begin() + static_cast<long>(anchor) + 1, Line{key + "=" + value, "\r\n"});
    return Join(lines);
}

// Whether one entry can hold the text so that it reads back as written.
inline bool Writable(const std::string& section, const std::string& key, const std::string& value)
{
    const auto breaks = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
    // A key or section must not look like something else to Parse: a key "a=b" would split at its
    // own '=', one starting with ';' would be a comment, and a ']' would cut the section name
    // short.
    return !key.empty() && Trim(key) == key && key[0] != ';' && key[0] != '[' && key.find('=') == std::string::npos &&
           !breaks(key) && !breaks(value) && Trim(section) == section && section.find(']') == std::string::npos &&
           !breaks(section);
}

} // namespace roder::fuzz::model
