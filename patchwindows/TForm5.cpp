#include "patchwindows/TForm5.h"

#include <QLocale>

#include "gamefiles/TExtendedPrecision.h"
#include "patches/TExePatchFile.h"
#include "widgets/forms/BuildGuard.h"
#include "patchwindows/MissionValueText.h"
#include "widgets/forms/PageControls.h"
#include "platform/InOutError.h"
#include "widgets/controls/Describe.h"
#include "widgets/controls/DesignSize.h"
#include "widgets/controls/Place.h"
#include "widgets/controls/Styling.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TEdit.h"
#include "widgets/artwork/TGradientFill.h"
#include "widgets/controls/TLabel.h"
#include "widgets/layout/TReadingOrder.h"

namespace roder {

namespace {

struct TMissionEntry {
    const char* type; // row label
    const char* label;
    int germanEdit; // LMDEdit<n>: odd numbers German, even Allied
    int alliesEdit;
    bool editable;
    QPoint germanAt;
    QPoint alliesAt;
};

// Entries 0-6 fill the left block, 7-13 the right one; the edits are numbered across the blocks.
const std::array<TMissionEntry, TForm5::EntryCount> MissionEntries = {{
    {"Bomb", "LMDLabel1", 1, 2, false, {168, 72}, {272, 72}},
    {"Recon", "LMDLabel7", 5, 6, false, {168, 120}, {272, 120}},
    {"Attack", "LMDLabel9", 9, 10, true, {168, 176}, {272, 176}},
    {"Arty Spotting", "LMDLabel11", 13, 14, false, {168, 224}, {272, 224}},
    {"CAP", "LMDLabel13", 17, 18, true, {168, 272}, {272, 272}},
    {"Barrage", "LMDLabel15", 21, 22, true, {168, 320}, {272, 320}},
    {"Balloon Attack", "LMDLabel17", 25, 26, true, {168, 368}, {272, 368}},
    {"Escort", "LMDLabel4", 3, 4, true, {584, 72}, {680, 72}},
    {"Balloon Defense", "LMDLabel8", 7, 8, true, {584, 120}, {680, 120}},
    {"Support Defense", "LMDLabel10", 11, 12, true, {584, 176}, {680, 176}},
    {"Support Attack", "LMDLabel12", 15, 16, true, {584, 224}, {680, 224}},
    {"Support Barrage", "LMDLabel14", 19, 20, true, {584, 272}, {680, 272}},
    {"Offensive Patrol", "LMDLabel16", 23, 24, true, {584, 320}, {679, 320}},
    {"Lone Wolf", "LMDLabel18", 27, 28, false, {584, 368}, {679, 368}},
}};

// 8 bytes an entry from the table's start: the German value, then the Allied one.
constexpr std::uint32_t GermanOffset(std::size_t entry)
{
    return MissionTableOffset + 8 * static_cast<std::uint32_t>(entry);
}
constexpr std::uint32_t AlliesOffset(std::size_t entry)
{
    return GermanOffset(entry) + 4;
}

constexpr QSize EditSize{73, 25};
constexpr int LeftBlockLabelRight = 155;
constexpr int RightBlockLabelRight = 565;

const QColor TotalGreen{0, 128, 0};
const QColor TotalRed{255, 0, 0};

TEdit* MakeEdit(QWidget* window, const QString& name, const QRect& place, const QString& text)
{
    auto* edit = Place<TEdit>(window, name.toLatin1().constData(), place);
    edit->setFont(ArialFont(16));
    edit->SetCentered(true);
    edit->setText(text);
    return edit;
}

// Row labels end at a fixed x and sit centred on their row of edits.
void MakeRowLabel(QWidget* window, const char* name, const QString& text, int right, int rowTop)
{
    TLabel* label = MakeLabel(window, name, text, {});
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->move(right - label->width(), rowTop + (EditSize.height() - label->height()) / 2);
}

TLabel* MakeMaroonLabel(QWidget* window, const char* name, const QString& text, QPoint place)
{
    TLabel* label = MakeLabel(window, name, text, place);
    SetTextColor(label, kMaroon);
    return label;
}

// Rounded to single precision after adding in extended precision, in the given order.
// Out of line, so the precision switch of SideTotal stays around it.
[[gnu::noinline]] float ExtendedSum(const std::array<float, TForm5::EntryCount>& values)
{
    long double sum = 0;
    for (float value : values)
        sum += value;
    return static_cast<float>(sum);
}

// A driver that lowered the FPU's precision would otherwise turn a total just off 100 green.
float SideTotal(const std::array<float, TForm5::EntryCount>& values)
{
    const TExtendedPrecision precision;
    return ExtendedSum(values);
}

} // namespace

TForm5::TForm5(const TPageContext& context, QWidget* parent)
    : TTopLevelWindow(*context.services, TWindowBorder::FixedCloseOnly, parent), m_context(context),
      m_decimalPoint(QLocale::system().decimalPoint())
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Super Secret Settings...shhhh!"));
    resize(kDesignSize);
    new TGradientFill(QColor(139, 139, 139), QColor(205, 205, 205), this, true);

    auto* title = MakeLabel(this, "LMDLabel22", QStringLiteral("Mission Distribution Percentages"), {176, 2}, 27);
    title->setGeometry(176, 2, 428, 36);
    title->setAlignment(Qt::AlignCenter);
    MakeLabel(this, "LMDLabel2", QStringLiteral("German"), {168, 42});
    MakeLabel(this, "LMDLabel3", QStringLiteral("Allies"), {272, 42});
    MakeLabel(this, "LMDLabel5", QStringLiteral("German"), {576, 42});
    MakeLabel(this, "LMDLabel6", QStringLiteral("Allies"), {680, 42});

    for (std::size_t i = 0; i < MissionEntries.size(); ++i) {
        const TMissionEntry& entry = MissionEntries[i];
        const QString type = QString::fromLatin1(entry.type);
        const int right = i < 7 ? LeftBlockLabelRight : RightBlockLabelRight;
        MakeRowLabel(this, entry.label, type, right, entry.germanAt.y());
        const auto place = [&](int number, QPoint at, const QString& side) {
            TEdit* edit =
                MakeEdit(this, QStringLiteral("LMDEdit%1").arg(number), QRect(at, EditSize), QStringLiteral("0"));
            edit->setEnabled(entry.editable);
            Describe(edit, type + QLatin1Char(' ') + side);
            m_edits[number - 1] = edit;
        };
        place(entry.germanEdit, entry.germanAt, QStringLiteral("German"));
        place(entry.alliesEdit, entry.alliesAt, QStringLiteral("Allies"));
    }

    MakeMaroonLabel(this, "LMDLabel19", QStringLiteral("German"), {304, 426});
    MakeMaroonLabel(this, "LMDLabel20", QStringLiteral("Allies"), {408, 426});
    MakeMaroonLabel(this, "LMDLabel21", QStringLiteral("Total"), {237, 449});
    m_totalGerman = MakeEdit(this, QStringLiteral("LMDEdit29"), QRect(311, 448, 73, 25), QStringLiteral("0.0"));
    m_totalAllies = MakeEdit(this, QStringLiteral("LMDEdit30"), QRect(407, 448, 73, 25), QStringLiteral("0.0"));
    for (TEdit* total : {m_totalGerman, m_totalAllies}) {
        total->setReadOnly(true);
        total->setFocusPolicy(Qt::NoFocus);
    }
    Describe(m_totalGerman, QStringLiteral("Total German"));
    Describe(m_totalAllies, QStringLiteral("Total Allies"));

    auto* note = new TLabel(QStringLiteral("Score for both sides MUST total 100.\n"
                                           "Save your settings by hitting the button.\n"
                                           "Using this can corrupt your baron.exe \n"
                                           "on a non-English version."),
                            this);
    note->setObjectName(QStringLiteral("LMDStaticText3"));
    note->setFont(ArialFont(12));
    note->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    note->setAlignment(Qt::AlignCenter);
    note->setGeometry(240, 488, 248, 82);
    Describe(note, QStringLiteral("Note"));

    m_save = MakeButton(this, "LMDButton1", QStringLiteral("Save Settings"), {600, 520, 153, 49}, TTextShadow::None,
                        QStringLiteral("Press to save Super Secret Settings."), kMaroon, 21);
    m_save->setEnabled(false); // until a load shows two totals of 100

    // The totals follow the load's texts too.
    for (TEdit* edit : m_edits)
        Connect(edit, &TEdit::textChanged, &TForm5::LMDEdit1Change, TDuringLoad::Run);
    Connect(m_save, &TButton::clicked, &TForm5::LMDButton1Click);

    // Each block row by row, German before Allies, then the button.
    SetReadingOrder(this, {{0, 0, 400, 500}, {400, 0, 400, 500}});
    EnableProportionalScaling(kDesignSize);
    FitLabelsAfterEveryRescale(this);
}

void TForm5::FormShow()
{
    Load();
}

void TForm5::LMDEdit1Change()
{
    // While Load fills the edits one by one, a text not yet replaced may be no number;
    // Load's own run of the rule at its end reports it once.
    ApplyTotalsRule(!Loading());
}

void TForm5::LMDButton1Click()
{
    Save();
}

bool TForm5::KnownBuild()
{
    return KnownBuildOrRefuse(m_context.install->GameFolder, *Services().boxes, this);
}

void TForm5::Load()
{
    if (!KnownBuild())
        return;
    TExePatchFile exe(m_context.install->GameFolder);
    exe.Open();
    for (std::size_t i = 0; i < MissionEntries.size(); ++i) {
        const TMissionEntry& entry = MissionEntries[i];
        Edit(entry.germanEdit)->setText(MissionValueText(exe.ReadFloat32(GermanOffset(i)), m_decimalPoint));
        Edit(entry.alliesEdit)->setText(MissionValueText(exe.ReadFloat32(AlliesOffset(i)), m_decimalPoint));
    }
    exe.Close();
    ApplyTotalsRule(true);
}

void TForm5::Save()
{
    // Every text is read before the first write, so a text that is no number never leaves
    // the table half-written.
    struct TField {
        std::uint32_t offset;
        float value;
    };
    std::array<TField, EditCount> fields{};
    for (std::size_t i = 0; i < MissionEntries.size(); ++i) {
        const TMissionEntry& entry = MissionEntries[i];
        fields[2 * i] = {GermanOffset(i), ParseMissionValue(Edit(entry.germanEdit)->text(), m_decimalPoint)};
        fields[2 * i + 1] = {AlliesOffset(i), ParseMissionValue(Edit(entry.alliesEdit)->text(), m_decimalPoint)};
    }
    if (!KnownBuild())
        return;
    TExePatchFile exe(m_context.install->GameFolder);
    exe.Open();
    for (const TField& field : fields)
        exe.WriteFloat32(field.offset, field.value);
    exe.Close();
    ApplyTotalsRule(true);
}

void TForm5::ApplyTotalsRule(bool showErrors)
{
    std::array<float, EntryCount> german{};
    std::array<float, EntryCount> allies{};
    try {
        for (int i = 0; i < EntryCount; ++i) {
            german[i] = ParseMissionValue(Edit(2 * i + 1)->text(), m_decimalPoint); // LMDEdit1, 3, ..., 27
        }
        for (int i = 0; i < EntryCount; ++i) {
            allies[i] = ParseMissionValue(Edit(2 * i + 2)->text(), m_decimalPoint); // LMDEdit2, 4, ..., 28
        }
    } catch (const TRoderError&) {
        if (showErrors)
            throw;
        return;
    }
    const float totalGerman = SideTotal(german);
    const float totalAllies = SideTotal(allies);
    const auto show = [this](TEdit* edit, float total) {
        edit->setText(MissionValueText(total, m_decimalPoint));
        SetTextColor(edit, total == 100.0f ? TotalGreen : TotalRed);
    };
    show(m_totalGerman, totalGerman);
    show(m_totalAllies, totalAllies);
    m_save->setEnabled(totalGerman == 100.0f && totalAllies == 100.0f);
}

} // namespace roder
