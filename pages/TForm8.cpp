/*
 * Shows twelve check boxes for the kinds of map icons and keeps them in step with a 16-bit mask in
 * the preferences file. The mask lives as decimal text in a hidden label: the load fills the label
 * and then the boxes, a toggle by the user rebuilds the text from the boxes, and a save writes
 * what the text says. The upper four bits have no box and are carried along unchanged.
 */
#include "pages/TForm8.h"

#include "gamefiles/TPrefsFile.h"
#include "widgets/forms/PageControls.h"
#include "widgets/artwork/Artwork.h"
#include "widgets/controls/DesignSize.h"
#include "widgets/controls/Styling.h"
#include "widgets/artwork/TBackgroundPicture.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TLabel.h"
#include "widgets/controls/TMemo.h"
#include "widgets/layout/TReadingOrder.h"

namespace roder {

namespace {

// The position of a row in kIcons gives the bit, so reordering the rows would change the meaning
// of saved masks.
struct TIconRow {
    // Object name of the check box; the caption's name is made from it by adding "Label".
    const char* box;
    const char* label;
    QPoint boxPlace;
};

// Box k (from 0) holds bit k of the mask.
const TIconRow kIcons[TForm8::BoxCount] = {
    {"LMDCheckBox1", "German Airfields", {56, 72}},
    {"LMDCheckBox2", "Allied Airfields", {56, 122}},
    {"LMDCheckBox3", "German Supply Centers", {56, 171}},
    {"LMDCheckBox4", "Allied Supply Centers", {56, 221}},
    {"LMDCheckBox5", "German Infantry Units", {56, 270}},
    {"LMDCheckBox6", "Allied Infantry Units", {56, 320}},
    {"LMDCheckBox7", "Rail Stations", {512, 72}},
    {"LMDCheckBox8", "Factories", {512, 122}},
    {"LMDCheckBox9", "Bridges", {512, 171}},
    {"LMDCheckBox10", "Way Points", {512, 221}},
    {"LMDCheckBox11", "Villages", {512, 270}},
    {"LMDCheckBox12", "Towns", {512, 320}},
};

// Bits 12 to 15 have no box; they are the game's and pass through every save as read.
constexpr std::uint16_t kBoxBits = 0x0FFF;

} // namespace

// Makes the boxes ticked and the mask to match, so the window is consistent even before a load.
TForm8::TForm8(const TPageContext& context, QWidget* parent)
    : TTopLevelWindow(*context.services, TWindowBorder::Fixed, parent), m_context(context)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Form8"));
    new TBackgroundPicture(TPicture::MapIcons, this);
    MakeLabel(this, "LMDLabel22", QStringLiteral("Map Icon Settings"), {272, 10}, 27);

    for (int k = 0; k < BoxCount; ++k) {
        const TIconRow& row = kIcons[k];
        const QString label = QString::fromLatin1(row.label);
        // The boxes stand at x 56 or 512, so this test tells the left column from the right one.
        const int labelLeft = row.boxPlace.x() < 512 ? 91 : 548;
        // The joined name is a temporary that lives until the end of this statement.
        TLabel* caption =
            MakeLabel(this, (std::string(row.box) + "Label").c_str(), label, {labelLeft, row.boxPlace.y()});
        caption->SetOpaque(true);
        m_boxes[static_cast<std::size_t>(k)] =
            MakeCheckBox(this, row.box, QRect(row.boxPlace, QSize(28, 27)), 25, label, QString());
        // Every toggle but the load's: mouse, keyboard and assistive technology alike.
        Connect(m_boxes[static_cast<std::size_t>(k)], &TCheckBox::toggled, &TForm8::LMDCheckBox1Change);
    }

    auto* note = new TMemo(this);
    note->setObjectName(QStringLiteral("LMDMemo1"));
    note->setFont(ArialFont(16));
    SetTextColor(note, Qt::black);
    // With both scroll bars switched off below, the text has to fit into 321 x 57 pixels.
    note->SetLines({QStringLiteral("Checking a box will make the Icons of that type show on the mission map.")});
    note->setGeometry(232, 376, 321, 57);
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    note->setAccessibleName(QStringLiteral("Note"));

    m_save = MakeButton(this, "LMDButton1", QStringLiteral("Save Settings"), {600, 520, 153, 49}, TTextShadow::None,
                        QStringLiteral("Press to save Map Icon Settings."), kMaroon);
    Connect(m_save, &TButton::clicked, &TForm8::LMDButton1Click);

    // CurrentMask and SetCurrentMask use this label without a null test, so it must exist before
    // either is called.
    m_mask = MakeLabel(this, "sl1", QString(), {80, 480}, 19, TTextShadow::None);
    m_mask->hide();
    // Every box is ticked before the first load; the mask says so too, so a save after a
    // failed first load writes what the boxes show.
    SetCurrentMask(kBoxBits);

    SetReadingOrder(this, {{0, 0, 400, 600}, {400, 0, 400, 600}});
    EnableProportionalScaling(kDesignSize);
    FitLabelsAfterEveryRescale(this);
}

std::uint16_t TForm8::CurrentMask() const
{
    // Text that is not a number gives 0, as toUInt does on failure.
    return static_cast<std::uint16_t>(m_mask->text().toUInt() & 0xFFFFu);
}

void TForm8::SetCurrentMask(std::uint16_t mask)
{
    m_mask->setText(QString::number(mask));
}

// Replaces the mask and the boxes with the stored state, so toggles that were not saved are lost.
void TForm8::FormShow()
{
    TPrefsFile prefs;
    prefs.Open(m_context.install->PrefsPath);
    const std::uint16_t word = prefs.ReadUInt16(MaskOffset);
    // Takes the whole word, including bits 12 to 15, which the boxes cannot show.
    SetCurrentMask(word);
    // Setting the boxes runs as the load: the change rule does not run.
    for (int k = 0; k < BoxCount; ++k)
        m_boxes[static_cast<std::size_t>(k)]->setChecked((word >> k) & 1u);
    prefs.Close();
}

// One handler serves all the boxes and rebuilds the lower twelve bits from scratch. With 0xF005
// stored, ticking the second box keeps 0xF000, collects bits 0, 1 and 2, and gives 0xF007.
void TForm8::LMDCheckBox1Change()
{
    auto mask = static_cast<std::uint16_t>(CurrentMask() & ~kBoxBits);
    for (int k = 0; k < BoxCount; ++k)
        if (m_boxes[static_cast<std::size_t>(k)]->isChecked())
            mask |= static_cast<std::uint16_t>(1u << k);
    SetCurrentMask(mask);
}

void TForm8::LMDButton1Click()
{
    TPrefsFile prefs;
    prefs.Open(m_context.install->PrefsPath);
    // Writes the mask text and not the boxes, which is why each toggle has to update it.
    prefs.WriteUInt16(MaskOffset, CurrentMask());
    prefs.Close();
}

} // namespace roder
