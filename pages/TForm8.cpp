#include "pages/TForm8.h"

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

struct TIcon {
    const char* box;
    const char* label;
    const char* kind;
    QPoint boxPlace;
};

// Box k (from 0) holds bit k of the mask.
const TIcon kIcons[TForm8::BoxCount] = {
    {"LMDCheckBox1", "LMDCheckBox1Label", "German Airfields", {56, 72}},
    {"LMDCheckBox2", "LMDCheckBox2Label", "Allied Airfields", {56, 122}},
    {"LMDCheckBox3", "LMDCheckBox3Label", "German Supply Centers", {56, 171}},
    {"LMDCheckBox4", "LMDCheckBox4Label", "Allied Supply Centers", {56, 221}},
    {"LMDCheckBox5", "LMDCheckBox5Label", "German Infantry Units", {56, 270}},
    {"LMDCheckBox6", "LMDCheckBox6Label", "Allied Infantry Units", {56, 320}},
    {"LMDCheckBox7", "LMDCheckBox7Label", "Rail Stations", {512, 72}},
    {"LMDCheckBox8", "LMDCheckBox8Label", "Factories", {512, 122}},
    {"LMDCheckBox9", "LMDCheckBox9Label", "Bridges", {512, 171}},
    {"LMDCheckBox10", "LMDCheckBox10Label", "Way Points", {512, 221}},
    {"LMDCheckBox11", "LMDCheckBox11Label", "Villages", {512, 270}},
    {"LMDCheckBox12", "LMDCheckBox12Label", "Towns", {512, 320}},
};

} // namespace

TForm8::TForm8(const TPageContext& context, QWidget* parent)
    : TTopLevelWindow(*context.services, TWindowBorder::Fixed, parent), m_context(context)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Form8"));
    new TBackgroundPicture(TPicture::MapIcons, this);
    MakeLabel(this, "LMDLabel22", QStringLiteral("Map Icon Settings"), {272, 10}, 27);

    // Bits 12 to 15 have no box; they are the game's and pass through every save as read.
    std::vector<TSetting> rows;
    for (int k = 0; k < BoxCount; ++k) {
        const TIcon& icon = kIcons[k];
        const int labelLeft = icon.boxPlace.x() < 512 ? 91 : 548;
        rows.push_back({icon.box,
                        Box(&m_boxes[static_cast<std::size_t>(k)], 25),
                        {.name = icon.label,
                         .text = QString::fromLatin1(icon.kind),
                         .place = {labelLeft, icon.boxPlace.y()},
                         .opaque = true},
                        QRect(icon.boxPlace, QSize(28, 27)),
                        PrefsBit(MaskOffset, k),
                        QString()});
    }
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
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    note->setAccessibleName(QStringLiteral("Note"));

    m_save = MakeButton(this, "LMDButton1", QStringLiteral("Save Settings"), {600, 520, 153, 49}, TTextShadow::None,
                        QStringLiteral("Press to save Map Icon Settings."), kMaroon);
    Connect(m_save, &TButton::clicked, &TForm8::LMDButton1Click);

    m_mask = MakeLabel(this, "sl1", QString(), {80, 480}, 19, TTextShadow::None);
    m_mask->hide();
    // Every box is ticked before the first load; the mask says so too, and a save after a
    // failed first load writes what the boxes show.
    ShowMask();

    SetReadingOrder(this, {{0, 0, 400, 600}, {400, 0, 400, 600}});
    EnableProportionalScaling(kDesignSize);
    FitLabelsAfterEveryRescale(this);
}

std::uint16_t TForm8::CurrentMask() const
{
    return m_settings.Bits(MaskOffset);
}

void TForm8::ShowMask()
{
    m_mask->setText(QString::number(CurrentMask()));
}

void TForm8::FormShow()
{
    // Setting the boxes runs as the load: the change rule does not run.
    m_settings.Load(*m_context.install);
    ShowMask();
}

void TForm8::LMDCheckBox1Change()
{
    ShowMask();
}

void TForm8::LMDButton1Click()
{
    m_settings.Save(*m_context.install);
}

} // namespace roder
