// What the three executable saves do around the first change: the backup beside
// baron.exe, and the refusal while another process holds the file.
#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <memory>

#include "PatchWindowFixture.h"
#include "patchwindows/TForm5.h"
#include "patchwindows/TForm6.h"
#ifndef _WIN32
#include "support/FileHolder.h"
#include "support/ResourceLimit.h"
#endif
#include "widgets/controls/TButton.h"
#include "widgets/controls/TEdit.h"
#include "widgets/controls/TFloatSpinEdit.h"

namespace roder::test {
namespace {

// Third entry of the mission table: it starts 16 bytes into the table at 1580112, at 8 bytes an
// entry.
constexpr std::uint32_t AttackGermanOffset = 1580128; // LMDEdit9
constexpr std::uint32_t RangeOffset = 1484472;        // LMDExtSpinEdit1

// findChild goes by object name and gives null for a name that is not there, so the names here
// must match the window's. The events go straight to the button; a disabled one ignores them.
void Click(QWidget& window, const char* button)
{
    QTest::mouseClick(window.findChild<TButton*>(QString::fromLatin1(button)), Qt::LeftButton);
}

class ExeChange : public ::testing::Test {
public:
    // 2000 also differs from the 1000 of GunnerSave and lies within the control's limits, so
    // either gunner save has something to change. The windows are made later, so they load this
    // value.
    ExeChange() { fixture.PutExeFloat(RangeOffset, 2000); } // not the defaults' 1250

    // The file is read on the first call; later calls return the same window without loading
    // again. Tests call this early to get the loading over before they disturb the file. The
    // decimal point is set before Open, so the loaded texts do not depend on the locale.
    TForm5& Mission()
    {
        if (!m_mission) {
            m_mission = std::make_unique<TForm5>(fixture.context);
            m_mission->SetDecimalPoint(QStringLiteral("."));
            m_mission->Open();
        }
        return *m_mission;
    }
    TForm6& Gunner()
    {
        if (!m_gunner) {
            m_gunner = std::make_unique<TForm6>(fixture.context);
            m_gunner->Open();
        }
        return *m_gunner;
    }

public:
    // Each save with a change that the totals allow: Attack and Escort, German, 5 + 10 as 6 + 9.
    void MissionSave()
    {
        // After the first edit the German total is 101 and Save is disabled; the second brings it
        // back to 100, so the click below counts. A repeated call types the same two texts again
        // and ends at 100 too.
        for (const auto& [number, text] : {std::pair{9, "6"}, std::pair{3, "9"}}) {
            TEdit* edit = Mission().findChild<TEdit*>(QStringLiteral("LMDEdit%1").arg(number));
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(text));
        }
        Click(Mission(), "LMDButton1");
    }
    void GunnerSave()
    {
        Gunner().findChild<TFloatSpinEdit*>(QStringLiteral("LMDExtSpinEdit1"))->SetValue(1000);
        Click(Gunner(), "LMDButton1");
    }
    // This button writes the defaults at once, so no press of Save follows.
    void QrxDefaults() { Click(Gunner(), "LMDButton2"); }

protected:
    bool HasBackup() const { return fixture.folder.Exists(ExeBackupName); }

    // Declared before the windows and so destroyed after them: they are built on its context,
    // which points to its other members.
    PatchWindowFixture fixture;

private:
    std::unique_ptr<TForm5> m_mission;
    std::unique_ptr<TForm6> m_gunner;
};

// One row of the table the tests loop over. The member pointer lets a table outside the class name
// a save, which is why the save methods are public; a test calls it on itself.
struct TSave {
    const char* name;
    void (ExeChange::*press)();
    std::uint32_t offset; // one field the save changes, and its new value
    float value;
};
const TSave Saves[] = {
    {"MissionSave", &ExeChange::MissionSave, AttackGermanOffset, 6},
    {"GunnerSave", &ExeChange::GunnerSave, RangeOffset, 1000},
    {"QrxDefaults", &ExeChange::QrxDefaults, RangeOffset, 1250},
};
TEST_F(ExeChange, TheFirstMissionSaveKeepsTheOriginalAndTheNextLeaveItAlone)
{
    const std::string original = fixture.Exe();
    // Opened by itself first, so a backup made by loading would be seen before the save.
    Mission();
    EXPECT_FALSE(HasBackup()); // loading is no change
    MissionSave();
    EXPECT_TRUE(fixture.boxes->Silent());
    EXPECT_EQ(fixture.ExeFloat(AttackGermanOffset), 6.0f);
    EXPECT_EQ(fixture.folder.Read(ExeBackupName), original);

    // The file has changed by now. A backup renewed by either of these two saves would hold the 6
    // of the mission save and differ from the original.
    GunnerSave();
    QrxDefaults();
    EXPECT_EQ(fixture.ExeFloat(RangeOffset), 1250.0f);
    EXPECT_EQ(fixture.folder.Read(ExeBackupName), original);
}

TEST_F(ExeChange, AFailedBuildCheckMakesNoBackup)
{
    // Both windows load while the check value still fits. Otherwise their loading would add
    // messages to the three counted below, one for each save.
    Mission();
    Gunner();
    fixture.BreakBuildCheck();
    for (const TSave& save : Saves)
        (this->*save.press)();
    EXPECT_EQ(fixture.boxes->informations.size(), 3);
    EXPECT_FALSE(HasBackup());
}

// A backup name taken by something that is no backup: every save says so in the error
// box, naming both files, and changes nothing.
TEST_F(ExeChange, ABackupNameTakenByAFolderIsShownAndNothingIsWritten)
{
    Mission();
    Gunner();
    const std::string before = fixture.Exe();
    std::filesystem::create_directory(fixture.folder.Path(ExeBackupName));
    for (const TSave& save : Saves) {
        SCOPED_TRACE(save.name);
        // The boxes keep what they recorded, so without this the second save would be compared
        // with two messages.
        fixture.boxes->Clear();
        (this->*save.press)();
        EXPECT_EQ(fixture.boxes->errors, QStringList{"The backup name baron.exe.roder-backup is taken by something "
                                                     "that is not a copy of baron.exe. Move it away and save again."});
        EXPECT_TRUE(fixture.Exe() == before); // no bytes printed
    }
}

#ifndef _WIN32

TEST_F(ExeChange, ABackupThatCannotBeMadeIsShownAndNothingIsWritten)
{
    Mission();
    // Taken before the limit, as the state that a failed save must leave.
    const std::string before = fixture.Exe();
    {
        // Room for the tables, not for a copy of the whole file.
        ResourceLimit disk(RLIMIT_FSIZE, CheckValueOffset);
        ASSERT_TRUE(disk.Applied());
        MissionSave();
    }
    EXPECT_EQ(fixture.boxes->errors, QStringList{"Disk full"});
    EXPECT_EQ(fixture.Exe(), before);
    // Not even a partly written backup may stay under the name.
    EXPECT_FALSE(HasBackup());
}

// GoogleTest finds this by the argument's type and uses it to print a parameter. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const TSave& save, std::ostream* out)
{
    *out << save.name;
}

// The parameter comes in through WithParamInterface, so ExeChange itself stays a plain fixture for
// the tests above. Three saves by two ways of holding give six tests.
class ExeInUse : public ExeChange, public ::testing::WithParamInterface<std::tuple<TSave, THold>> {};

TEST_P(ExeInUse, IsRefusedAsWindowsWouldUntilTheOtherProcessEnds)
{
    const auto& [save, hold] = GetParam();
    // Loaded before the file is held, so the single error expected below belongs to the save.
    Mission();
    Gunner();
    const std::string before = fixture.Exe();
    FileHolder game(fixture.folder.Path(ExeName), hold);
    ASSERT_TRUE(game.Holding());
    (this->*save.press)();
    EXPECT_EQ(fixture.boxes->errors, QStringList{"I/O error 32"});
    EXPECT_EQ(fixture.Exe(), before);
    EXPECT_FALSE(HasBackup());

    // The same window saves again after the refusal, with no reload in between. The refused
    // attempt must not count as the first change: the backup is made now, from the untouched
    // bytes.
    game.Release();
    fixture.boxes->Clear();
    (this->*save.press)();
    EXPECT_TRUE(fixture.boxes->Silent()) << fixture.boxes->errors.join("; ").toStdString();
    EXPECT_EQ(fixture.ExeFloat(save.offset), save.value);
    EXPECT_EQ(fixture.folder.Read(ExeBackupName), before);
}

INSTANTIATE_TEST_SUITE_P(EverySave, ExeInUse,
                         ::testing::Combine(::testing::ValuesIn(Saves), ::testing::Values(THold::Open, THold::Mapped)),
                         [](const auto& info) {
                             // Gives names such as MissionSaveWhileOpen. GoogleTest takes only
                             // letters, digits and underscores here and wants each name once,
                             // which binds the names in Saves too.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == THold::Open ? "WhileOpen" : "WhileMapped");
                         });

#endif

} // namespace
} // namespace roder::test
