// The order in which every save of the panel writes, seen at the real file calls: each field's
// file, offset and width, and each INI key, against the order the game's files are written in
// (typed in here, not taken from the pages' tables). The graphics save writes the preferences,
// the object data, then roder.ini; the gameplay save the preferences, then rb2sim.ini.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FaultInjection.h"
#include "gamefiles/TIniFile.h"
#include "pages/PageTestSupport.h"
#include "pages/TForm4.h"
#include "pages/TForm8.h"
#include "pages/TfFlyNow.h"
#include "pages/TfMusic.h"
#include "pages/Tfgameplay.h"
#include "patchwindows/TForm5.h"
#include "patchwindows/TForm6.h"
#include "widgets/controls/TButton.h"

namespace roder {
namespace {

using test::OpenWindow;
using test::PageFixture;
using test::ShowPage;
using test::TMode;

const std::string Prefs = synthetic::SinglePrefsName;
const std::string MultiPrefs = synthetic::MultiPrefsName;
const std::string ObjDat = synthetic::ObjDatName;
const std::string Exe = "baron.exe";

// "file@offset:width": one field written.
std::string Field(const std::string& file, std::uint64_t offset, std::size_t width = 4)
{
    return file + "@" + std::to_string(offset) + ":" + std::to_string(width);
}

std::vector<std::string> Fields(const std::string& file, std::initializer_list<std::uint64_t> offsets,
                                std::size_t width = 4)
{
    std::vector<std::string> fields;
    for (std::uint64_t offset : offsets)
        fields.push_back(Field(file, offset, width));
    return fields;
}

// "file:key": an INI file replaced with one key changed.
std::vector<std::string> Keys(const std::string& file, std::initializer_list<const char*> keys)
{
    std::vector<std::string> written;
    for (const char* key : keys)
        written.push_back(file + ":" + key);
    return written;
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        from = end + 1;
    }
    return lines;
}

// The keys of the lines that are new in `after`, "+"-joined.
std::string ChangedKeys(const std::string& before, const std::string& after)
{
    const std::vector<std::string> old = Lines(before);
    std::string keys;
    for (const std::string& line : Lines(after))
        if (std::find(old.begin(), old.end(), line) == old.end())
            keys += (keys.empty() ? "" : "+") + line.substr(0, line.find('='));
    return keys;
}

// The writes of one save as they reached the files: each field of the preferences, object
// data and executable files; each INI file replaced (written whole through a temporary, then
// renamed over it) with the key it changed. The copy of the executable that the program keeps
// before its first change is left out: no game file.
// The object data file may be written back in one piece: a write there stands for the 4-byte
// fields in it whose bytes the save changed, in file order.
class TWriteRecorder {
public:
    explicit TWriteRecorder(const std::string& root)
        : m_folder(root.back() == '/' ? root : root + '/'), m_scope(m_folder)
    {
        for (const char* ini : {synthetic::SimIniName, synthetic::PanelIniName})
            test::faults::Unwatched([&] { m_text[ini] = ReadText(m_folder + ini); });
        test::faults::Unwatched([&] { m_objDatBefore = ReadText(m_folder + ObjDat); });
        m_scope.AfterEachCall([this](std::size_t index) {
            const test::faults::TCallRecord& call = m_scope.Calls()[index];
            if (call.call != test::faults::TCall::Rename || call.target.compare(0, m_folder.size(), m_folder) != 0)
                return;
            const std::string file = call.target.substr(m_folder.size());
            if (m_text.count(file) == 0)
                return;
            const std::string text = ReadText(call.target);
            m_replaced[index] = file + ":" + ChangedKeys(m_text[file], text);
            m_text[file] = text;
        });
    }

    std::vector<std::string> Writes() const
    {
        std::vector<std::string> writes;
        std::string objDatAfter;
        test::faults::Unwatched([&] { objDatAfter = ReadText(m_folder + ObjDat); });
        const auto changed = [&](std::uint64_t field) {
            return field + 4 <= objDatAfter.size() &&
                   (field + 4 > m_objDatBefore.size() || objDatAfter.compare(field, 4, m_objDatBefore, field, 4) != 0);
        };
        const auto& calls = m_scope.Calls();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const test::faults::TCallRecord& call = calls[i];
            // The folder itself too (synced after a rename).
            const std::string file = call.path.size() > m_folder.size() ? call.path.substr(m_folder.size()) : "";
            const bool gameFile = file.find(".ini") == std::string::npos && file.find(".roder-") == std::string::npos;
            const bool write = call.call == test::faults::TCall::Write || call.call == test::faults::TCall::Pwrite;
            if (write && file == ObjDat) {
                for (std::uint64_t field = call.offset / 4 * 4; field < call.offset + call.data.size(); field += 4)
                    if (changed(field))
                        writes.push_back(Field(file, field));
            } else if (write && gameFile)
                writes.push_back(Field(file, call.offset, call.data.size()));
            else if (const auto replaced = m_replaced.find(i); replaced != m_replaced.end())
                writes.push_back(replaced->second);
        }
        return writes;
    }

private:
    static std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string m_folder;
    test::faults::TFaultScope m_scope;
    std::map<std::string, std::string> m_text; // each INI file as last seen
    std::map<std::size_t, std::string> m_replaced;
    std::string m_objDatBefore;
};

struct TOrderRow {
    const char* name;
    TMode mode;
    std::function<std::unique_ptr<QWidget>(PageFixture&)> open; // made and loaded
    const char* button;                                         // the one that saves
    std::vector<std::string> writes;
};

void PrintTo(const TOrderRow& row, std::ostream* out)
{
    *out << row.name;
}

// After the load, these INI keys at a value no save writes, so that each key the save writes
// changes its file.
void KeysAtZero(PageFixture& fixture, const char* ini, const char* section, std::initializer_list<const char*> keys)
{
    std::string text = fixture.folder.Exists(ini) ? fixture.folder.Read(ini) : std::string();
    for (const char* key : keys)
        text = IniSetValue(text, section, key, "0");
    fixture.WriteFile(ini, text);
}

// Three records: one of the classes below 20, which gets every detail field, and two that
// count as 20 and above (20 itself, and a type with its high bit set), which get +60 and +64.
// Their detail fields hold a value no recomputation gives, so that every field written changes.
std::unique_ptr<QWidget> Graphics(PageFixture& fixture)
{
    std::string objDat = synthetic::ObjDatBytes({{1, 0, 5.5f, 9.0f}, {20, 0, 7.0f, 3.0f}, {0x80000001u, 0, 1, 1}});
    for (std::size_t record = 100; record < objDat.size(); record += 100)
        for (std::size_t field = record + 40; field <= record + 64; ++field)
            objDat[field] = '\x7f';
    fixture.WriteFile(ObjDat, objDat);
    auto page = ShowPage<TForm4>(fixture);
    KeysAtZero(fixture, synthetic::PanelIniName, "settings", {"aczoom", "fxzoom", "objzoom", "mindist"});
    return page;
}

// The object data writes for the three records, which start at 100, 200 and 300; then
// roder.ini's four keys.
const std::vector<std::string> AfterGraphicsPrefs =
    Joined({Fields(ObjDat, {140, 144, 148, 152, 156, 160, 164}), Fields(ObjDat, {260, 264}), Fields(ObjDat, {360, 364}),
            Keys(synthetic::PanelIniName, {"aczoom", "fxzoom", "objzoom", "mindist"})});

std::unique_ptr<QWidget> Gameplay(PageFixture& fixture)
{
    auto page = ShowPage<Tfgameplay>(fixture);
    KeysAtZero(fixture, synthetic::SimIniName, "baron",
               {"groundgunnernoise", "groundgunnerbase", "groundgunnerconvergence", "tailgunnernoise", "tailgunnerbase",
                "tailgunnerconvergence", "prefspanicchance", "prefspanictime", "bulletmassfactor", "takeoffinterval",
                "prefsExpHard", "prefsExpEasy", "prefsGHard", "prefsGEasy"});
    return page;
}

const std::vector<std::string> GunnerTableWrites =
    Fields(Exe, {1484472, 1484476, 1484480, 1484484, 1484488, 1484492, 1484504, 1484508, 1484512, 1484516, 1484528});

const TOrderRow kOrders[] = {
    // Switches, ranges, resolution, then the renderer flag (an entry is selected) and code.
    {"GraphicsSinglePlayer", TMode::SinglePlayer, Graphics, "LMDButton1",
     Joined({Fields(Prefs, {36, 48, 52, 64, 76, 84, 244, 224, 4, 8, 12, 16, 40, 212, 216, 44, 220}),
             AfterGraphicsPrefs})},
    // No "Clouds On" in multiplayer: 52 is left out.
    {"GraphicsMultiplayer", TMode::MultiPlayer, Graphics, "LMDButton1",
     Joined({Fields(MultiPrefs, {36, 48, 64, 76, 84, 244, 224, 4, 8, 12, 16, 40, 212, 216, 44, 220}),
             AfterGraphicsPrefs})},
    // A renderer code of neither entry: nothing selected, so no flag at 44.
    {"GraphicsNoRendererSelected", TMode::SinglePlayer,
     [](PageFixture& fixture) {
         fixture.SetPrefs(220, 2);
         return Graphics(fixture);
     },
     "LMDButton1",
     Joined({Fields(Prefs, {36, 48, 52, 64, 76, 84, 244, 224, 4, 8, 12, 16, 40, 212, 216, 220}), AfterGraphicsPrefs})},
    // The fixed 2 at 80, the flight model, the switches, the percentages, force feedback;
    // then the nine keys and the five fixed ones.
    {"Gameplay", TMode::SinglePlayer, Gameplay, "LMDButton1",
     Joined({Fields(Prefs, {80, 228, 112, 116, 120, 124, 128, 132, 136, 140, 144, 148, 152, 72}),
             Keys(synthetic::SimIniName,
                  {"groundgunnernoise", "groundgunnerbase", "groundgunnerconvergence", "tailgunnernoise",
                   "tailgunnerbase", "tailgunnerconvergence", "prefspanicchance", "prefspanictime", "bulletmassfactor",
                   "takeoffinterval", "prefsExpHard", "prefsExpEasy", "prefsGHard", "prefsGEasy"})})},
    {"Sound", TMode::SinglePlayer, ShowPage<TfMusic>, "LMDButton1",
     Fields(Prefs, {68, 88, 92, 96, 24, 20, 100, 104, 108, 28, 32})},
    {"SoundMultiplayer", TMode::MultiPlayer, ShowPage<TfMusic>, "LMDButton1",
     Fields(MultiPrefs, {68, 88, 92, 96, 24, 20, 100, 104, 108, 28, 32})},
    // Each plane's code followed by its random flag, then the five lists.
    {"FlyNow", TMode::SinglePlayer, ShowPage<TfFlyNow>, "LMDButton1",
     Fields(Prefs, {172, 232, 176, 236, 188, 192, 184, 180, 196})},
    {"MapIcons", TMode::SinglePlayer, OpenWindow<TForm8>, "LMDButton1", Fields(Prefs, {2}, 2)},
    // German then Allies, entry by entry: every 4 bytes upwards.
    {"MissionDistribution", TMode::SinglePlayer, OpenWindow<TForm5>, "LMDButton1",
     Fields(Exe, {1580112, 1580116, 1580120, 1580124, 1580128, 1580132, 1580136, 1580140, 1580144, 1580148,
                  1580152, 1580156, 1580160, 1580164, 1580168, 1580172, 1580176, 1580180, 1580184, 1580188,
                  1580192, 1580196, 1580200, 1580204, 1580208, 1580212, 1580216, 1580220})},
    {"GunnerArcs", TMode::SinglePlayer, OpenWindow<TForm6>, "LMDButton1", GunnerTableWrites},
    // "QRX Defaults" saves in the same order.
    {"GunnerArcDefaults", TMode::SinglePlayer, OpenWindow<TForm6>, "LMDButton2", GunnerTableWrites},
};

class SaveOrder : public ::testing::TestWithParam<TOrderRow> {};

TEST_P(SaveOrder, WritesItsFieldsInTheGamesOrder)
{
    const TOrderRow& row = GetParam();
    PageFixture fixture(row.mode);
    const std::unique_ptr<QWidget> window = row.open(fixture);
    ASSERT_TRUE(fixture.boxes->errors.isEmpty()) << fixture.boxes->errors.join('\n').toStdString();

    const TWriteRecorder recorder(fixture.folder.Root());
    QTest::mouseClick(test::Control<TButton>(*window, row.button), Qt::LeftButton);
    ASSERT_TRUE(fixture.boxes->errors.isEmpty()) << fixture.boxes->errors.join('\n').toStdString();
    EXPECT_EQ(recorder.Writes(), row.writes);
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveOrder, ::testing::ValuesIn(kOrders),
                         [](const ::testing::TestParamInfo<TOrderRow>& info) { return std::string(info.param.name); });

} // namespace
} // namespace roder
