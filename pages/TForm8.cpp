/*
 * Shows twelve tick boxes, each tied to one bit of a single 16-bit preferences field, and saves
 * them on request. The table of rows does the loading, the saving and the gathering of bits; the
 * window adds only a hidden label that repeats the mask as a number. That label is refreshed at
 * the end of construction, after a load and after a toggle, so it follows the boxes. Construction
 * order matters: the table fills m_boxes before the handlers are connected, and the label exists
 * before ShowMask first runs.
 */
#include "pages/TForm8.h"

#include "widgets/artwork/Artwork.h"
#include "widgets/artwork/TBackgroundPicture.h"
#include "widgets/controls/DesignSize.h"
#include "widgets/controls/Styling.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TLabel.h"
#include "widgets/controls/TMemo.h"
#include "widgets/forms/PageControls.h"
#include "widgets/layout/TReadingOrder.h"

namespace roder {

namespace {

// The boxes stand in two columns, their labels to their right.
QRect BoxAt(int x, int y)
{
    return {x, y, 28, 27};
}
TRowLabel IconLabel(const char* name, const char* kind, QPoint place)
{
    return {.name = name, .text = QString::fromLatin1(kind), .place = place, .opaque = true};
}
constexpr int kGlyph = 25;

} // namespace

// Reads the services and artwork through the context, so its services pointer must be set; unlike
// the graphics page it scales from a fixed design size and needs no pageHostSize.
TForm8::TForm8(const TPageContext& context, QWidget* parent)
    : TTopLevelWindow(*context.services, TWindowBorder::Fixed, parent), m_context(context)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Form8"));
    new TBackgroundPicture(TPicture::MapIcons, m_context.Pictures(), this);
    MakeLabel(this, "LMDLabel22", QStringLiteral("Map Icon Settings"), {272, 10}, 27);

    // Box k (from 0) holds bit k of the mask; bits 12 to 15 have no box, they are the game's
    // and pass through every save as read.
    const TSetting rows[] = {
        {"LMDCheckBox1", Box(&m_boxes[0], kGlyph), IconLabel("LMDCheckBox1Label", "German Airfields", {91, 72}),
         BoxAt(56, 72), PrefsBit(MaskOffset, 0), ""},
        {"LMDCheckBox2", Box(&m_boxes[1], kGlyph), IconLabel("LMDCheckBox2Label", "Allied Airfields", {91, 122}),
         BoxAt(56, 122), PrefsBit(MaskOffset, 1), ""},
        {"LMDCheckBox3", Box(&m_boxes[2], kGlyph), IconLabel("LMDCheckBox3Label", "German Supply Centers", {91, 171}),
         BoxAt(56, 171), PrefsBit(MaskOffset, 2), ""},
        {"LMDCheckBox4", Box(&m_boxes[3], kGlyph), IconLabel("LMDCheckBox4Label", "Allied Supply Centers", {91, 221}),
         BoxAt(56, 221), PrefsBit(MaskOffset, 3), ""},
        {"LMDCheckBox5", Box(&m_boxes[4], kGlyph), IconLabel("LMDCheckBox5Label", "German Infantry Units", {91, 270}),
         BoxAt(56, 270), PrefsBit(MaskOffset, 4), ""},
        {"LMDCheckBox6", Box(&m_boxes[5], kGlyph), IconLabel("LMDCheckBox6Label", "Allied Infantry Units", {91, 320}),
         BoxAt(56, 320), PrefsBit(MaskOffset, 5), ""},
        {"LMDCheckBox7", Box(&m_boxes[6], kGlyph), IconLabel("LMDCheckBox7Label", "Rail Stations", {548, 72}),
         BoxAt(512, 72), PrefsBit(MaskOffset, 6), ""},
        {"LMDCheckBox8", Box(&m_boxes[7], kGlyph), IconLabel("LMDCheckBox8Label", "Factories", {548, 122}),
         BoxAt(512, 122), PrefsBit(MaskOffset, 7), ""},
        {"LMDCheckBox9", Box(&m_boxes[8], kGlyph), IconLabel("LMDCheckBox9Label", "Bridges", {548, 171}),
         BoxAt(512, 171), PrefsBit(MaskOffset, 8), ""},
        {"LMDCheckBox10", Box(&m_boxes[9], kGlyph), IconLabel("LMDCheckBox10Label", "Way Points", {548, 221}),
         BoxAt(512, 221), PrefsBit(MaskOffset, 9), ""},
        {"LMDCheckBox11", Box(&m_boxes[10], kGlyph), IconLabel("LMDCheckBox11Label", "Villages", {548, 270}),
         BoxAt(512, 270), PrefsBit(MaskOffset, 10), ""},
        {"LMDCheckBox12", Box(&m_boxes[11], kGlyph), IconLabel("LMDCheckBox12Label", "Towns", {548, 320}),
         BoxAt(512, 320), PrefsBit(MaskOffset, 11), ""},
    };
    // From here on m_boxes holds real pointers; the loop below would connect null pointers if it
    // ran earlier.
    m_settings = TSettingTable(this, rows);
    // Every toggle but the load's: mouse, keyboard and assistive technology alike.
    for (TCheckBox* box : m_boxes)
        Connect(box, &TCheckBox::toggled, &TForm8::LMDCheckBox1Change);

    auto* note = new TMemo(this);
    note->setObjectName(QStringLiteral("LMDMemo1"));
    note->setFont(ArialFont(16));
    SetTextColor(note, Qt::black);
    note->SetLines({QStringLiteral("Checking a box will make the Icons of that type show on the mission map.")});
    note->setGeometry(232, 376, 321, 57);
    // With both scroll bars off the note must fit its 321 x 57 area; a longer text needs a larger
    // geometry.
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The memo has no label beside it, so assistive technology gets its name from here.
    note->setAccessibleName(QStringLiteral("Note"));

    m_save = MakeButton(this, "LMDButton1", QStringLiteral("Save Settings"), {600, 520, 153, 49}, TTextShadow::None,
                        QStringLiteral("Press to save Map Icon Settings."), kMaroon);
    Connect(m_save, &TButton::clicked, &TForm8::LMDButton1Click);

    // Made empty, since its text comes from ShowMask, and made before that call because ShowMask
    // uses the pointer unchecked.
    m_mask = MakeLabel(this, "sl1", QString(), {80, 480}, 19, TTextShadow::None);
    m_mask->hide();
    // Every box is ticked before the first load; the mask says so too, and a save after a
    // failed first load writes what the boxes show.
    ShowMask();

    // Split at x 400: the boxes at x 56 are read first from top to bottom, then those at x 512.
    SetReadingOrder(this, {{0, 0, 400, 600}, {400, 0, 400, 600}});
    EnableProportionalScaling(kDesignSize);
    FitLabelsAfterEveryRescale(this);
}

// Worked out anew from the table at each call, so there is no second copy to keep in step. If
// 61443 was read (bits 0, 1 and 12 to 15), the first two boxes are ticked; clearing the first
// gives 61442, with the upper four bits untouched.
std::uint16_t TForm8::CurrentMask() const
{
    return m_settings.Bits(MaskOffset);
}

void TForm8::ShowMask()
{
    // With the twelve boxes ticked and bits 12 to 15 clear, the text is 4095.
    m_mask->setText(QString::number(CurrentMask()));
}

void TForm8::FormShow()
{
    // Setting the boxes runs as the load: the change rule does not run.
    m_settings.Load(*m_context.install);
    // Needed because the toggles made by the load do not reach LMDCheckBox1Change; without it the
    // label would keep the mask from before.
    ShowMask();
}

// One handler serves the twelve boxes. It need not know which one changed, since ShowMask collects
// the whole mask again.
void TForm8::LMDCheckBox1Change()
{
    ShowMask();
}

// Changes reach the file only here; toggling a box alters nothing but the window.
void TForm8::LMDButton1Click()
{
    m_settings.Save(*m_context.install);
}

} // namespace roder
