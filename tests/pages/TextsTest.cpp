// Every text of every page and separate window, whole: titles, labels, captions, notes, hints
// (and which controls have none), the label a screen reader names each control by, and the
// messages the form shows. One table per form, the texts typed in as the player reads them.
// The form's labels, captions and notes are also counted: none missing, none besides.
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "PageTestSupport.h"
#include "pages/TForm4.h"
#include "pages/TForm8.h"
#include "pages/TfFlyNow.h"
#include "pages/TfMusic.h"
#include "pages/Tfgameplay.h"
#include "patches/TExePatchFile.h"
#include "patchwindows/TForm5.h"
#include "patchwindows/TForm6.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TEdit.h"
#include "widgets/controls/TLabel.h"
#include "widgets/controls/TMemo.h"
#include "widgets/controls/TPaintBox.h"

namespace roder::test {
namespace {

// Selects the check a table row gets. Text rows also count towards the form's full list of texts,
// while Hint and Volume rows mark their control as one whose hint is accounted for. Label rows do
// neither, so a caption needs a Text row of its own besides the Label row of the control it names.
enum class TWhat {
    Text,   // a label's, button's or note's text; the control may go unnamed (a label by its text)
    Hint,   // "" for a control without one
    Volume, // the hint is the bar's position followed by "%"
    Label,  // the label the control is named by (its lines joined by a blank)
};

// One expectation. The control may be null in a Text row only, because the other checks need a
// widget to look up; the text is null in Volume rows, whose expected value comes from the bar.
// Both pointers are borrowed, so what they point to must live as long as the table.
struct TText {
    const char* control;
    TWhat what;
    const char* text;
};

// A message the form shows, and how it is brought up.
struct TMessage {
    // Gets the fixture as well as the form, so that it can change the game's files before it acts
    // on a control.
    std::function<void(PageFixture&, QWidget&)> bringUp;
    // Names the list of the fake boxes in which the message must turn up, such as warnings or
    // errors. As a pointer to member it is fixed in the table and applied later to the boxes of
    // the running test's fixture.
    QStringList FakeBoxes::*kind;
    const char* text;
};

// Everything one run of the test needs: how to open the form and in which mode, then what it must
// show.
struct TFormTexts {
    // Becomes the last part of the test's name, so it must be unique among the forms and hold only
    // characters gtest accepts there: no blanks or hyphens.
    const char* name;
    TMode mode;
    // Returns the form already shown and loaded, and the caller owns it. It keeps using the
    // fixture's context, so the fixture has to live longer.
    std::function<std::unique_ptr<QWidget>(PageFixture&)> open;
    const char* title; // of a separate window; null for a page in the panel's host
    // The order of the rows does not matter, because the full lists are sorted before they are
    // compared. The number of equal texts does matter.
    std::vector<TText> texts;
    std::vector<TMessage> messages;
};

// Found by gtest through the argument's namespace. Without it a failing run would print the
// parameter as raw bytes instead of the form's name.
void PrintTo(const TFormTexts& form, std::ostream* out)
{
    *out << form.name;
}

// What a text-carrying control shows; false for a control of another kind.
bool ShownText(const QWidget& control, QString& text)
{
    // The casts go to the Qt base classes for labels and notes, so a plain QLabel or
    // QPlainTextEdit put on a form is counted too and not just the program's own kinds. A check
    // box, list or spin edit falls through to false and leaves the output string untouched.
    if (const auto* button = qobject_cast<const TButton*>(&control))
        text = button->Caption();
    else if (const auto* label = qobject_cast<const QLabel*>(&control))
        text = label->text();
    else if (const auto* note = qobject_cast<const QPlainTextEdit*>(&control))
        text = note->toPlainText();
    else
        return false;
    return true;
}

// Converts to standard strings, which gtest prints readably when two lists differ.
std::vector<std::string> Std(const QStringList& texts)
{
    std::vector<std::string> out;
    for (const QString& text : texts)
        out.push_back(text.toStdString());
    return out;
}

// ---- The tables.

constexpr TWhat Text = TWhat::Text;
// Short names keep the table rows readable. Volume has none and is written out in full where it is
// used.
constexpr TWhat Hint = TWhat::Hint;
constexpr TWhat Label = TWhat::Label;

// A function, not a constant, because the hint of LMDSpinEdit7 depends on the mode. In single
// player its row expects an empty hint, so the multiplayer warning showing up there fails the
// test.
std::vector<TText> GraphicsTexts(TMode mode)
{
    // Two labels, LMDLabel14 and LMDLabel17, are looked up by object name here. The other captions
    // follow in the loop at the end as unnamed rows; a caption listed in both places would be
    // expected twice.
    std::vector<TText> texts = {
        {nullptr, Text, "Graphics Settings"},
        {"LMDComboBox2", Label, "Game Mode"},
        {"LMDComboBox2", Hint,
         "Choose the rendering engine best supported by your hardware. Glide/OpenGlide requires a 3dfx card or the "
         "OpenGlide wrapper loaded. These will produce the best graphics."},
        {"LMDComboBox1", Label, "Game Resolution"},
        {"LMDComboBox1", Hint,
         "Choose the display resolution for the flight portion of the game. Higher resolutions may not be supported "
         "by your video card."},
        {"SRspin", Label, "Sight Range"},
        {"SRspin", Hint,
         "Sets the minumum range for the display of the max detail models. All \"Zoom\" settings and actual object "
         "size effect final display distance."},
        {"ZDspin", Label, "Zoom Aircraft"},
        {"ZDspin", Hint, "Changes the details display distances for aircraft and balloons."},
        {"zeSpin", Label, "Zoom Effects"},
        {"zeSpin", Hint, "Changes the details display distances for game effects (flak, smoke, etc.)."},
        {"zoSpin", Label, "Zoom Objects"},
        {"zoSpin", Hint, "Changes the details display distances for ground objects."},
        {"LMDSpinEdit1", Label, "Terrain Detail"},
        {"LMDSpinEdit1", Hint,
         "Distance at which terrain polygons are filled with textures. Can be set above 100, but display errors can "
         "occur."},
        {"LMDSpinEdit2", Label, "Terrain Range"},
        {"LMDSpinEdit2", Hint,
         "Sets \"fog\" distance over terrain. Can be set above 100, but display errors can occur."},
        {"LMDSpinEdit5", Label, "Object Range"},
        {"LMDSpinEdit5", Hint,
         "Determines the distance at which ground objects are drawn in detail. Can be set above 100, but display "
         "errors can occur."},
        {"LMDSpinEdit6", Label, "Aircraft Range"},
        {"LMDSpinEdit6", Hint,
         "Determines the distance at which aircraft are drawn in detail. Can be set above 100, but display errors "
         "can occur."},
        {"LMDSpinEdit7", Label, "Ground Density"},
        // The warning concerns multiplayer only.
        {"LMDSpinEdit7", Hint,
         mode == TMode::MultiPlayer ? "Lowering this setting removes objects from the game to increase frame rates. "
                                      "Raise it only if you have a killer CPU(2Ghz+). Setting in MMP may crash game."
                                    : ""},
        {"LMDCheckBox1", Label, "Max Detail On"},
        {"LMDCheckBox1", Hint,
         "Check this to show the highest level of model detail. Turning off will boost frame rates."},
        {"LMDCheckBox2", Label, "Weather On"},
        {"LMDCheckBox2", Hint, "Turns on the layered clouds."},
        {"LMDLabel14", Text, "Clouds On"},
        {"LMDCheckBox3", Label, "Clouds On"},
        {"LMDCheckBox3", Hint, "Turns on clouds."},
        {"LMDCheckBox4", Label, "Shadows On"},
        {"LMDCheckBox4", Hint,
         "Turns on ground shadows. Setting this to off can greatly improve frame rate for little visual impact."},
        {"LMDCheckBox5", Label, "Prop On"},
        {"LMDCheckBox5", Hint,
         "Shows the animated transparent prop effect. Setting to off may boost frame rate a bit."},
        {"LMDLabel17", Text, "Reduced Combat Detail"},
        {"LMDCheckBox6", Label, "Reduced Combat Detail"},
        {"LMDCheckBox6", Hint,
         "Reduces the viewing distance in the game during combat to boost frame rate. A good idea."},
        {"LMDCheckBox7", Label, "Custom Textures On"},
        {"LMDCheckBox7", Hint,
         "Check this box to see all of the new textures for aircraft. Isn't that why you got this add-on?"},
        {"LMDCheckBox8", Label, "Low Resolution\nTerrain Tiles"},
        {"LMDCheckBox8", Hint, "Forces game to use the larger terrain tiles. Setting to on will boost frame rate."},
        {"LMDButton1", Text, "Save Settings"},
        {"LMDButton1", Hint, "Press to save your Graphics Settings."},
    };
    // The labels that have no object name of their own, by their text.
    for (const char* label :
         {"Game Mode", "Game Resolution", "Sight Range", "Zoom Aircraft", "Zoom Effects", "Zoom Objects",
          "Terrain Detail", "Terrain Range", "Object Range", "Aircraft Range", "Ground Density", "Max Detail On",
          "Weather On", "Shadows On", "Prop On", "Custom Textures On", "Low Resolution\nTerrain Tiles"})
        texts.push_back({nullptr, Text, label});
    // The label pointers were copied out of the loop's list, but they point to string literals and
    // stay valid after the return.
    return texts;
}

// Each time the player picks a resolution.
const TMessage ResolutionWarning{[](PageFixture&, QWidget& page) {
                                     // The warning needs a real change of the selection, and one
                                     // step is always taken in a direction that has room: from
                                     // index 3 the key goes up to 2, from index 0 down to 1.
                                     // Pressing Up on the first entry would change nothing and
                                     // show no box.
                                     auto* list = Control<TComboBox>(page, "LMDComboBox1");
                                     list->setFocus();
                                     QTest::keyClick(list, list->ItemIndex() > 0 ? Qt::Key_Up : Qt::Key_Down);
                                 },
                                 &FakeBoxes::warnings,
                                 "Some of these resolutions may be incompatible with the video mode and/or drivers"};

// Most settings take three rows: the caption as drawn, the name a screen reader gets, and the
// hint. The two uses of one caption can differ in form: "Bullet Mass\nFactor" is compared with its
// line break as a label, but as "Bullet Mass Factor" when it names the spin edit. An empty hint,
// as for LMDSpinEdit8, is an expectation in itself: the control must have none.
const std::vector<TText> GameplayTexts = {
    {"LMDLabel1", Text, "Gameplay Settings"},
    {"LMDLabel10", Text, "Vulnerable"},
    {"LMDCheckBox1", Label, "Vulnerable"},
    {"LMDCheckBox1", Hint, "Your plane can be damaged."},
    {"LMDLabel13", Text, "Limited Ammo"},
    {"LMDCheckBox2", Label, "Limited Ammo"},
    {"LMDCheckBox2", Hint, "Your plane carries a historical amount of ammo."},
    {"LMDLabel14", Text, "Limited Fuel"},
    {"LMDCheckBox3", Label, "Limited Fuel"},
    {"LMDCheckBox3", Hint, "Your plane carries a historical amount of fuel."},
    {"LMDLabel15", Text, "G Effects On"},
    {"LMDCheckBox4", Label, "G Effects On"},
    {"LMDCheckBox4", Hint, "Gravity effects your aircraft and can cause damage."},
    {"LMDLabel16", Text, "Collisions"},
    {"LMDCheckBox5", Label, "Collisions"},
    {"LMDCheckBox5", Hint, "Your plane can be damaged by striking other objects."},
    {"LMDLabel2", Text, "Stalls"},
    {"LMDCheckBox6", Label, "Stalls"},
    {"LMDCheckBox6", Hint, "Aircraft can stall under certain flight conditions."},
    {"LMDLabel3", Text, "Sun Glare"},
    {"LMDCheckBox7", Label, "Sun Glare"},
    {"LMDCheckBox7", Hint,
     "You can be \"blinded\" by the suns glare. Off will improve frame rate on most video cards."},
    {"LMDLabel4", Text, "Gun Jams"},
    {"LMDCheckBox8", Label, "Gun Jams"},
    {"LMDCheckBox8", Hint, "Your guns can overheat and jam. Clear by hitting the \"U\" key."},
    {"LMDLabel21", Text, "Torque Effects On"},
    {"LMDCheckBox9", Label, "Torque Effects On"},
    {"LMDCheckBox9", Hint, "Rotory engined aircraft will respond with gyroscopic behavior when flown."},
    {"LMDLabel5", Text, "Enemy AI%"},
    {"LMDSpinEdit1", Label, "Enemy AI%"},
    {"LMDSpinEdit1", Hint,
     "This setting and Score Mult can be adjusted to improve the aggressiveness of the AI by setting greater then "
     "100. The downside is an inflation effect on mission scores."},
    {"LMDLabel6", Text, "Score Mult%"},
    {"LMDSpinEdit2", Label, "Score Mult%"},
    {"LMDSpinEdit2", Hint,
     "This setting and Enemy AI can be adjusted to improve the aggressiveness of the AI by setting greater then 100. "
     "The downside is an inflation effect on mission scores."},
    {"LMDLabel8", Text, "GG Base"},
    {"LMDSpinEdit4", Label, "GG Base"},
    {"LMDSpinEdit4", Hint, "Initial aim for the ground gunner. Lower number indicates a higher initial accuracy."},
    {"LMDLabel9", Text, "GG Convergence"},
    {"LMDSpinEdit5", Label, "GG Convergence"},
    {"LMDSpinEdit5", Hint, "How quickly the ground gunner homes in on the target. Lower is faster."},
    {"LMDLabel7", Text, "GG Noise"},
    {"LMDSpinEdit3", Label, "GG Noise"},
    {"LMDSpinEdit3", Hint, "Jitter in the ground gunners aim. Lower value is less spray."},
    {"LMDLabel12", Text, "TG Base"},
    {"LMDSpinEdit7", Label, "TG Base"},
    {"LMDSpinEdit7", Hint, "Initial aim for the tail gunner. Lower number indicates a higher initial accuracy."},
    {"LMDLabel17", Text, "TG Convergence"},
    {"LMDSpinEdit8", Label, "TG Convergence"},
    {"LMDSpinEdit8", Hint, ""},
    {"LMDLabel11", Text, "TG Noise"},
    {"LMDSpinEdit6", Label, "TG Noise"},
    {"LMDSpinEdit6", Hint, "Jitter in the tail gunners aim. Lower value is less spray."},
    {"LMDLabel18", Text, "Panic Chance"},
    {"LMDSpinEdit9", Label, "Panic Chance"},
    {"LMDSpinEdit9", Hint,
     "This is a X in 100,000 chance that the pilot will panic and freeze when shot at. Not sure this one works in "
     "game."},
    {"LMDLabel19", Text, "Panic Time"},
    {"LMDSpinEdit10", Label, "Panic Time"},
    {"LMDSpinEdit10", Hint,
     "This is  X/100 seconds of time that the pilot will panic and freeze. Not sure this one works in game."},
    {"LMDLabel20", Text, "Bullet Mass\nFactor"},
    {"LMDSpinEdit11", Label, "Bullet Mass\nFactor"},
    {"LMDSpinEdit11", Hint,
     "Sets the effective mass of the bullet for damage calculations. Higher means more impact energy. Lower for a "
     "more historical feel."},
    {"LMDLabel23", Text, "Flight Model"},
    {"LMDComboBox2", Label, "Flight Model"},
    {"LMDComboBox2", Hint,
     "This gives you the ability to set the flight model. If Authentic is too much try reducing this setting."},
    {"LMDLabel22", Text, "Force Feedback"},
    {"LMDComboBox1", Label, "Force Feedback"},
    {"LMDComboBox1", Hint,
     "Choose the Force Feedback mode that best reflects your hardware. This feature was added without testing and "
     "may not work. So let me know."},
    {"LMDButton1", Text, "Save Settings"},
    {"LMDButton1", Hint, "Press to save Gameplay Settings."},
    {"LMDButton2", Text, "Map Icon Settings"},
    {"LMDButton2", Hint, "Click to set default Map Icon Settings for the briefing map."},
};

// The five track bars have no fixed hint text, so their rows carry null and the test builds the
// expected hint from each bar's position. PaintBox1 has only a hint row, as it shows no caption;
// the row makes sure that no hint gives the spot away. The first check box is named by a caption
// with a line break and a blank after it, which together shrink to one blank in its accessible
// name.
const std::vector<TText> SoundTexts = {
    {"LMDLabel1", Text, "Sound and Music Settings"},
    {"LMDLabel6", Text, "Activate Intro for USB Joystick\n Windows XP Sound Fix"},
    {"LMDCheckBox1", Label, "Activate Intro for USB Joystick\n Windows XP Sound Fix"},
    {"LMDCheckBox1", Hint, ""},
    {"LMDLabel8", Text, "Shell Volume"},
    {"LMDTrackBar1", Label, "Shell Volume"},
    {"LMDTrackBar1", TWhat::Volume, nullptr},
    {"LMDLabel9", Text, "Shell Mute"},
    {"LMDCheckBox4", Label, "Shell Mute"},
    {"LMDCheckBox4", Hint, "Turns off sound."},
    {"LMDLabel10", Text, "Sim Volume"},
    {"LMDTrackBar2", Label, "Sim Volume"},
    {"LMDTrackBar2", TWhat::Volume, nullptr},
    {"LMDLabel11", Text, "Sim Mute"},
    {"LMDCheckBox5", Label, "Sim Mute"},
    {"LMDCheckBox5", Hint, "Turns off sound."},
    {"LMDLabel12", Text, "Music Volume"},
    {"LMDTrackBar3", Label, "Music Volume"},
    {"LMDTrackBar3", TWhat::Volume, nullptr},
    {"LMDLabel7", Text, "Music Mute"},
    {"LMDCheckBox6", Label, "Music Mute"},
    {"LMDCheckBox6", Hint, "Turns off sound."},
    {"LMDLabel3", Text, "Digital Volume"},
    {"LMDTrackBar5", Label, "Digital Volume"},
    {"LMDTrackBar5", TWhat::Volume, nullptr},
    {"LMDLabel2", Text, "Digital Sound"},
    {"LMDCheckBox3", Label, "Digital Sound"},
    {"LMDCheckBox3", Hint, ""},
    {"LMDLabel5", Text, "Midi Volume"},
    {"LMDTrackBar4", Label, "Midi Volume"},
    {"LMDTrackBar4", TWhat::Volume, nullptr},
    {"LMDLabel4", Text, "Midi Sound"},
    {"LMDCheckBox2", Label, "Midi Sound"},
    {"LMDCheckBox2", Hint, ""},
    {"LMDButton1", Text, "Save Settings"},
    {"LMDButton1", Hint, "Press to save your Sound Settings."},
    {"PaintBox1", Hint, ""},
};

// The hidden spot with an executable of another build.
const TMessage SecretRefused{[](PageFixture& fixture, QWidget& page) {
                                 // The page is already open when the executable is changed, so the
                                 // refusal depends on the file being looked at when the spot is
                                 // double-clicked, not when the page loads.
                                 std::string exe = fixture.folder.Read("baron.exe");
                                 // Adding one makes the byte differ from the right value whatever
                                 // that value is. The sum is an int, hence the cast back to char.
                                 exe[CheckValueOffset] = static_cast<char>(exe[CheckValueOffset] + 1);
                                 fixture.WriteFile("baron.exe", exe);
                                 // A single click would not do: the spot is tried with a
                                 // double-click.
                                 QTest::mouseDClick(Control<TPaintBox>(page, "PaintBox1"), Qt::LeftButton);
                             },
                             &FakeBoxes::informations, "Can not access secret info! Sorry."};

// Hints are compared exactly, line breaks included, so the one for LMDComboBox7 must break before
// "12 is Noon.". Only accessible names have their white space evened out before the comparison.
const std::vector<TText> FlyNowTexts = {
    {"LMDLabel1", Text, "Fly Now Settings"},
    {"LMDLabel2", Text, "Player Plane"},
    {"LMDComboBox1", Label, "Player Plane"},
    {"LMDComboBox1", Hint, "Choose the plane you wish to fly or Random for any."},
    {"LMDLabel4", Text, "Enemy Plane"},
    {"LMDComboBox2", Label, "Enemy Plane"},
    {"LMDComboBox2", Hint, "Choose the plane to fly against or Random for any."},
    {"LMDLabel7", Text, "Enemy AI"},
    {"LMDComboBox3", Label, "Enemy AI"},
    {"LMDComboBox3", Hint, "Rough measure of the enemies skill."},
    {"LMDLabel3", Text, "Season"},
    {"LMDComboBox5", Label, "Season"},
    {"LMDComboBox5", Hint, "Choose the time of year."},
    {"LMDLabel5", Text, "Weather Conditions"},
    {"LMDComboBox6", Label, "Weather Conditions"},
    {"LMDComboBox6", Hint, "Choose the sky conditions."},
    {"LMDLabel6", Text, "Time of Day"},
    {"LMDComboBox7", Label, "Time of Day"},
    {"LMDComboBox7", Hint, "Choose the hour of the day based on a 24 hour clock.\n12 is Noon."},
    {"LMDLabel8", Text, "Activation Interval"},
    {"LMDComboBox4", Label, "Activation Interval"},
    {"LMDComboBox4", Hint, "Choose how many minutes before a new enemy appears."},
    {"LMDButton1", Text, "Save Settings"},
    {"LMDButton1", Hint, "Press to save your Fly Now Settings."},
};

// Starts with the four rows for the heading, note and button, then adds three for each of the
// twelve boxes, which makes 40 rows in all.
std::vector<TText> MapIconTexts()
{
    std::vector<TText> texts = {
        {"LMDLabel22", Text, "Map Icon Settings"},
        {"LMDMemo1", Text, "Checking a box will make the Icons of that type show on the mission map."},
        {"LMDButton1", Text, "Save Settings"},
        {"LMDButton1", Hint, "Press to save Map Icon Settings."},
    };
    // The array is gone when the function returns, but the rows copy its pointers, and those lead
    // to string literals that last for the whole run.
    const char* const boxes[][2] = {
        {"LMDCheckBox1", "German Airfields"},
        {"LMDCheckBox2", "Allied Airfields"},
        {"LMDCheckBox3", "German Supply Centers"},
        {"LMDCheckBox4", "Allied Supply Centers"},
        {"LMDCheckBox5", "German Infantry Units"},
        {"LMDCheckBox6", "Allied Infantry Units"},
        {"LMDCheckBox7", "Rail Stations"},
        {"LMDCheckBox8", "Factories"},
        {"LMDCheckBox9", "Bridges"},
        {"LMDCheckBox10", "Way Points"},
        {"LMDCheckBox11", "Villages"},
        {"LMDCheckBox12", "Towns"},
    };
    // The caption goes in without a control name, so it is checked only by the comparison of all
    // texts, while the box itself is checked for its accessible name and for having no hint.
    for (const auto& box : boxes) {
        texts.push_back({nullptr, Text, box[1]}); // its label, to its right
        texts.push_back({box[0], Label, box[1]});
        texts.push_back({box[0], Hint, ""});
    }
    return texts;
}

// "German" and "Allies" each stand three times, once for every pair of column headings. They must
// stay repeated here, because the final comparison counts equal texts: a form with only two
// "German" labels has to fail.
std::vector<TText> MissionTexts()
{
    std::vector<TText> texts = {
        {"LMDLabel22", Text, "Mission Distribution Percentages"},
        {"LMDLabel2", Text, "German"},
        {"LMDLabel3", Text, "Allies"},
        {"LMDLabel5", Text, "German"},
        {"LMDLabel6", Text, "Allies"},
        {"LMDLabel19", Text, "German"},
        {"LMDLabel20", Text, "Allies"},
        {"LMDLabel21", Text, "Total"},
        {"LMDStaticText3", Text,
         "Score for both sides MUST total 100.\nSave your settings by hitting the button.\nUsing this can corrupt "
         "your baron.exe \non a non-English version."},
        {"LMDButton1", Text, "Save Settings"},
        {"LMDButton1", Hint, "Press to save Super Secret Settings."},
    };
    // The row labels, left block then right block, and the edits, which have no hint.
    const char* const rows[][2] = {
        {"LMDLabel1", "Bomb"},
        {"LMDLabel7", "Recon"},
        {"LMDLabel9", "Attack"},
        {"LMDLabel11", "Arty Spotting"},
        {"LMDLabel13", "CAP"},
        {"LMDLabel15", "Barrage"},
        {"LMDLabel17", "Balloon Attack"},
        {"LMDLabel4", "Escort"},
        {"LMDLabel8", "Balloon Defense"},
        {"LMDLabel10", "Support Defense"},
        {"LMDLabel12", "Support Attack"},
        {"LMDLabel14", "Support Barrage"},
        {"LMDLabel16", "Offensive Patrol"},
        {"LMDLabel18", "Lone Wolf"},
    };
    // These labels are named, so each text is checked twice: on its own label, and again in the
    // list of all texts. Two captions swapped between labels would pass the second check but not
    // the first.
    for (const auto& row : rows)
        texts.push_back({row[0], Text, row[1]});
    // The rows store bare character pointers, so the built names need an owner that outlives the
    // table. The static vector is filled once by the lambda and never changed afterwards, which
    // keeps every c_str() valid. Names in an ordinary local vector would leave the rows dangling
    // after the return.
    static const std::vector<std::string> edits = [] {
        std::vector<std::string> names;
        // Gives LMDEdit1 to LMDEdit30, both ends included.
        for (int i = 1; i <= 30; ++i)
            names.push_back("LMDEdit" + std::to_string(i));
        return names;
    }();
    // The reference matters: with a copy as the loop variable, c_str() would point into a string
    // that dies at the end of each pass.
    for (const std::string& edit : edits)
        texts.push_back({edit.c_str(), Hint, ""});
    return texts;
}

// A text that is no number.
const TMessage NotANumber{[](PageFixture&, QWidget& window) {
                              // The edit's old content is selected so that the typed letter
                              // replaces it. Otherwise the message would quote the old number with
                              // an x in it, and not just 'x'. No button is pressed, so the error
                              // has to come from the typing itself.
                              auto* edit = Control<TEdit>(window, "LMDEdit9");
                              edit->selectAll();
                              QTest::keyClicks(edit, QStringLiteral("x"));
                          },
                          &FakeBoxes::errors, "'x' is not a valid floating point value"};

// The spin edits have hint rows but no Label rows, so their accessible names are not checked here.
// Captions recur between the mounts: "Min Elevation" belongs to three labels and "Max Elevation"
// to two, each with its own row. Both buttons are listed with an empty hint, which means they must
// have none.
const std::vector<TText> GunnerArcTexts = {
    {"LMDLabel22", Text, "Gunner Arc Settings"},
    {"LMDSimpleLabel1", Text, "Engaging Range"},
    {"LMDExtSpinEdit1", Hint, "Range gunners will open fire at."},
    {"LMDSimpleLabel2", Text, "Rear Mount"},
    {"LMDSimpleLabel5", Text, "Min Elevation"},
    {"LMDSimpleLabel6", Text, "Max Elevation"},
    {"LMDSimpleLabel7", Text, "Min Azimuth"},
    {"LMDSimpleLabel8", Text, "Max Azimuth"},
    {"LMDSimpleLabel9", Text, "Mask Altitude"},
    {"LMDExtSpinEdit2", Hint,
     "Lowest angle in degrees the gun can vertically elevate. 0 degrees being inline to fuselage."},
    {"LMDExtSpinEdit3", Hint, "Highest angle in degrees gun can vertically elevate. 90 degrees being straight up."},
    {"LMDExtSpinEdit4", Hint,
     "Start of rotation arc. 0 degrees being at the nose and 180 degrees at the tail of the aircraft."},
    {"LMDExtSpinEdit5", Hint,
     "End of rotation arc. 0 degrees being at the nose and 180 degrees at the tail of the aircraft."},
    {"LMDExtSpinEdit6", Hint,
     "Elevation in degrees where the gun interferes with the rudder or nose of the aircraft (based on location)."},
    {"LMDSimpleLabel3", Text, "Front Mount"},
    {"LMDSimpleLabel10", Text, "Min Elevation"},
    {"LMDSimpleLabel11", Text, "Max Elevation"},
    {"LMDSimpleLabel12", Text, "Max Azimuth"},
    {"LMDSimpleLabel13", Text, "Mask Altitude"},
    {"LMDExtSpinEdit7", Hint,
     "Lowest angle in degrees the gun can vertically elevate. 0 degrees being inline to fuselage."},
    {"LMDExtSpinEdit8", Hint, "Highest angle in degrees gun can vertically elevate. 90 degrees being straight up."},
    {"LMDExtSpinEdit9", Hint,
     "End of rotation arc. 0 degrees at the nose (default start of arc) and 180 degrees at the tail of the "
     "aircraft."},
    {"LMDExtSpinEdit10", Hint,
     "Elevation in degrees where the gun interferes with the rudder or nose of the aircraft (based on location)."},
    {"LMDSimpleLabel4", Text, "Tunnel Mount"},
    {"LMDSimpleLabel14", Text, "Min Elevation"},
    {"LMDExtSpinEdit11", Hint,
     "Lowest angle in degrees the gun can vertically elevate. 0 degrees being inline to fuselage."},
    {"LMDMemo1", Text, "Warning! Using this can corrupt your baron exe on a non-English version."},
    {"LMDButton2", Text, "QRX Defaults"},
    {"LMDButton2", Hint, ""},
    {"LMDButton1", Text, "Save Settings"},
    {"LMDButton1", Hint, ""},
};

// The forms under test, one run for each entry. The graphics page stands here twice because one of
// its hints depends on the mode. The entries copy the tables and messages above, which are set up
// at program start in the order they are defined, so this array has to come after them. Pages pass
// null for the title, while the separate windows give theirs.
const TFormTexts kForms[] = {
    {"GraphicsSinglePlayer",
     TMode::SinglePlayer,
     ShowPage<TForm4>,
     nullptr,
     GraphicsTexts(TMode::SinglePlayer),
     {ResolutionWarning}},
    {"GraphicsMultiplayer",
     TMode::MultiPlayer,
     ShowPage<TForm4>,
     nullptr,
     GraphicsTexts(TMode::MultiPlayer),
     {ResolutionWarning}},
    {"Gameplay", TMode::SinglePlayer, ShowPage<Tfgameplay>, nullptr, GameplayTexts, {}},
    {"Sound", TMode::SinglePlayer, ShowPage<TfMusic>, nullptr, SoundTexts, {SecretRefused}},
    {"FlyNow", TMode::SinglePlayer, ShowPage<TfFlyNow>, nullptr, FlyNowTexts, {}},
    {"MapIcons", TMode::SinglePlayer, OpenWindow<TForm8>, "Form8", MapIconTexts(), {}},
    {"MissionDistribution",
     TMode::SinglePlayer,
     OpenWindow<TForm5>,
     "Super Secret Settings...shhhh!",
     MissionTexts(),
     {NotANumber}},
    {"GunnerArcs", TMode::SinglePlayer, OpenWindow<TForm6>, "Yep. More Super Secret Stuff", GunnerArcTexts, {}},
};

// Holds no state of its own; each form's run makes a new fixture and with it a new game folder, so
// files changed for one form do not reach the next.
class Texts : public ::testing::TestWithParam<TFormTexts> {};

// Checks in both directions. First each row of the table is looked up on the form, then the form's
// widgets are gone through for texts and hints the table does not have. The messages come last,
// because bringing them up changes the form and sometimes its files.
TEST_P(Texts, AreTheFormsOwnWhole)
{
    const TFormTexts& form = GetParam();
    // Declared before the window, so that it is destroyed after it: the window works on the
    // context inside the fixture.
    PageFixture fixture(form.mode);
    const std::unique_ptr<QWidget> window = form.open(fixture);
    // Stops here if opening the form brought up a box, since a form whose load went wrong would
    // only produce misleading failures further down.
    ASSERT_TRUE(fixture.boxes->Silent()) << fixture.boxes->errors.join('\n').toStdString();
    if (form.title) {
        EXPECT_EQ(window->windowTitle().toStdString(), form.title);
    }

    // Collects the Text rows, named or not, for the comparison with everything the form shows.
    QStringList expectedTexts;
    QStringList hinted; // the controls the table gives a hint, or none
    for (const TText& row : form.texts) {
        // Both pointers can be null, and a std::string must not be built from a null pointer,
        // hence the two stand-by words.
        SCOPED_TRACE(std::string(row.control ? row.control : "(unnamed)") + ": " + (row.text ? row.text : "volume"));
        if (row.what == Text)
            expectedTexts << QString::fromUtf8(row.text);
        // A row without a control has nothing to look up; its text is checked by the comparison of
        // the full lists below.
        if (!row.control)
            continue;
        // Asked for as a plain QWidget, so a name finds a control of whatever kind. A missing one
        // throws and ends this form's run.
        QWidget* control = Control<QWidget>(*window, row.control);
        switch (row.what) {
        case TWhat::Text: {
            QString shown;
            ASSERT_TRUE(ShownText(*control, shown)) << "no text of its own";
            EXPECT_EQ(shown.toStdString(), row.text);
            break;
        }
        // The control is noted even when the expected hint is empty. The exact comparison here
        // already covers it, so the sweep over all widgets need not report it a second time.
        case TWhat::Hint:
            hinted << control->objectName();
            EXPECT_EQ(control->toolTip().toStdString(), row.text);
            break;
        // The expected hint follows the bar: at position 70 it must read "70%". The test therefore
        // does not depend on the volumes stored in the synthetic files, only on the hint and the
        // bar agreeing.
        case TWhat::Volume: {
            hinted << control->objectName();
            auto* bar = qobject_cast<QSlider*>(control);
            ASSERT_TRUE(bar);
            EXPECT_EQ(control->toolTip(), QString::number(bar->value()) + QStringLiteral("%"));
            break;
        }
        // The table's text is evened out in the same way before comparing: "Low
        // Resolution\nTerrain Tiles" must be read as "Low Resolution Terrain Tiles".
        case TWhat::Label:
            // As a screen reader reads it: the lines joined by a blank.
            EXPECT_EQ(control->accessibleName().toStdString(), QString::fromUtf8(row.text).simplified().toStdString());
            break;
        }
    }

    // The form's labels, captions and notes: exactly the table's (the hidden mask of the map
    // icon window is a value, not a text).
    QStringList shownTexts;
    // Searches at every depth and includes hidden widgets, so a text inside a nested panel counts
    // as well.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        QString shown;
        if (control->objectName() != QStringLiteral("sl1") && ShownText(*control, shown))
            shownTexts << shown;
        // The other direction of the hint check: a hint on a control that has no Hint or Volume
        // row is reported, including one on a widget without an object name.
        if (!control->toolTip().isEmpty()) {
            EXPECT_TRUE(hinted.contains(control->objectName()))
                << control->objectName().toStdString()
                << " has a hint of its own: " << control->toolTip().toStdString();
        }
    }
    // The widgets come in the order of the form and the rows in that of the table, so both lists
    // are sorted. Sorting keeps duplicates, so a missing or an extra copy of a repeated caption
    // still shows.
    shownTexts.sort();
    expectedTexts.sort();
    EXPECT_EQ(Std(shownTexts), Std(expectedTexts));

    for (const TMessage& message : form.messages) {
        // Forgets boxes from earlier messages, so that the list read below holds just what this
        // one brought up.
        fixture.boxes->Clear();
        message.bringUp(fixture, *window);
        // Expects exactly one box of the given kind with exactly this text; a message shown twice
        // fails as well. Boxes of other kinds are not looked at.
        EXPECT_EQ(Std((*fixture.boxes).*message.kind), std::vector<std::string>{message.text});
    }
}

// Names each run after its form, as in Forms/Texts.AreTheFormsOwnWhole/Sound, so that a single
// form can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Forms, Texts, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<TFormTexts>& info) { return std::string(info.param.name); });

} // namespace
} // namespace roder::test
