#pragma once
// The description of the panel's windows and pages that `roder_bench_child --child=describe`
// writes: read by the probe, which clicks where the controls are, and by the bare twins, which
// build the same windows of plain Qt widgets (one of them with the same pictures). Standard
// library only.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

struct TControlDesc {
    // The kinds, in the order the describing side numbers them.
    enum Kind { Button, Check, Label, Combo, Spin, DoubleSpin, Slider, Line, Text, Spot, Menu };
    std::string owner; // a window's or a page's name
    int kind = 0;
    int x = 0, y = 0, w = 0, h = 0; // in the owner
    std::string name, family;
    int pixels = 0;
    bool bold = false, italic = false, typing = false;
    std::string opens, how; // what a click ("click") or double click ("dblclick") opens, or "-"
    std::string text;
    std::vector<std::string> items;
};

struct TBoxDesc {
    std::string name;
    int w = 0, h = 0;
    std::string title;
};

// A picture or background of a window or page, as a PNG file, and where it lies in its owner.
struct TPictureDesc {
    std::string owner;
    int x = 0, y = 0, w = 0, h = 0;
    std::string file;
};

struct TDescription {
    std::vector<TBoxDesc> windows, pages;
    std::vector<TPictureDesc> pictures;
    int hostX = 0, hostY = 0, hostW = 0, hostH = 0; // the page host, in the panel
    std::vector<TControlDesc> controls;

    const TBoxDesc* Window(const std::string& name) const
    {
        for (const TBoxDesc& w : windows)
            if (w.name == name)
                return &w;
        return nullptr;
    }
    const TControlDesc* Opener(const std::string& target) const
    {
        for (const TControlDesc& c : controls)
            if (c.opens == target)
                return &c;
        return nullptr;
    }
};

inline std::string Unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

inline std::vector<std::string> Fields(const std::string& line, char separator)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator))
        fields.push_back(field);
    if (!line.empty() && line.back() == separator)
        fields.emplace_back();
    return fields;
}

inline TDescription ReadDescription(const std::string& path)
{
    TDescription d;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = Fields(line, '\t');
        auto n = [&](std::size_t i) { return i < f.size() ? std::atoi(f[i].c_str()) : 0; };
        auto t = [&](std::size_t i) { return i < f.size() ? Unescaped(f[i]) : std::string(); };
        if (f.empty())
            continue;
        if ((f[0] == "W" || f[0] == "P") && f.size() >= 4)
            (f[0] == "W" ? d.windows : d.pages).push_back({f[1], n(2), n(3), t(4)});
        else if (f[0] == "H" && f.size() >= 5) {
            d.hostX = n(1);
            d.hostY = n(2);
            d.hostW = n(3);
            d.hostH = n(4);
        } else if (f[0] == "B" && f.size() >= 7) {
            d.pictures.push_back({f[1], n(2), n(3), n(4), n(5), t(6)});
        } else if (f[0] == "C" && f.size() >= 17) {
            TControlDesc c;
            c.owner = f[1];
            c.kind = n(2);
            c.x = n(3);
            c.y = n(4);
            c.w = n(5);
            c.h = n(6);
            c.name = t(7);
            c.family = t(8);
            c.pixels = n(9);
            c.bold = n(10) != 0;
            c.italic = n(11) != 0;
            c.typing = n(12) != 0;
            c.opens = f[13];
            c.how = f[14];
            c.text = t(15);
            if (!f[16].empty())
                c.items = Fields(Unescaped(f[16]), '\x1f');
            d.controls.push_back(std::move(c));
        }
    }
    return d;
}

} // namespace bench
