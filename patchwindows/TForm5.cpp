/*
 * Edits a table of 28 single-precision percentages inside the game's executable, a German and an
 * Allied value for each of 14 mission types. The constructor ties each edit to a file offset
 * through one setting row, and the setting table then moves values between edits and file. Showing
 * the window loads them. Each change of a value's text, the end of a load and a successful save
 * run ApplyTotalsRule, which sums both sides and enables the save button when each is exactly 100.
 * Loading, and the writes of a save, depend on the build check in KnownBuild.
 */
#include "patchwindows/TForm5.h"

#include <QLocale>

#include "gamefiles/TExtendedPrecision.h"
#include "patches/TExePatchFile.h"
#include "patchwindows/MissionValueText.h"
#include "platform/InOutError.h"
#include "widgets/artwork/TGradientFill.h"
#include "widgets/controls/Describe.h"
#include "widgets/controls/DesignSize.h"
#include "widgets/controls/Place.h"
#include "widgets/controls/Styling.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TEdit.h"
#include "widgets/controls/TLabel.h"
#include "widgets/forms/BuildGuard.h"
#include "widgets/forms/PageControls.h"
#include "widgets/layout/TReadingOrder.h"

namespace roder {

namespace {

// The label of a row of edits ends at a fixed x, centred on them; it names its German edit.
TRowLabel RowLabel(const char* name, const char* type, int right)
{
    // The visible text names the whole row, but assistive technology needs one name per edit:
    // "Bomb" becomes "Bomb German" here, while the Allied edit beside it gets "Bomb Allies" from
    // its own row.
    const QString text = QString::fromLatin1(type);
    return {.name = name,
            .text = text,
            .place = {right, 0},
            .anchor = TLabelAnchor::RightEnd,
            .accessibleName = text + QStringLiteral(" German")};
}

// 8 bytes an entry from the table's start: the German value, then the Allied one.
constexpr std::uint32_t GermanOffset(std::size_t entry)
{
    // Entry 0 starts at the table's first byte and entry 13 at byte 104, so the 14 entries span
    // 112 bytes.
    return MissionTableOffset + 8 * static_cast<std::uint32_t>(entry);
}
constexpr std::uint32_t AlliesOffset(std::size_t entry)
{
    // The Allied float directly follows the 4-byte German one: entry 7 has its German value at
    // byte 56 of the table and its Allied value at byte 60.
    return GermanOffset(entry) + 4;
}

constexpr QSize EditSize{73, 25};
QRect EditAt(int x, int y)
{
    return {QPoint(x, y), EditSize};
}
// In design pixels. The German edits start at x 168 and 584, so the labels end 13 and 19 pixels
// before them.
constexpr int LeftBlockLabelRight = 155;
constexpr int RightBlockLabelRight = 565;

const QColor TotalGreen{0, 128, 0};
const QColor TotalRed{255, 0, 0};

TEdit* MakeTotal(QWidget* window, const char* name, const QRect& place)
{
    auto* edit = Place<TEdit>(window, name, place);
    edit->setFont(ArialFont(16));
    edit->SetCentered(true);
    // Stands until ApplyTotalsRule first succeeds; a computed total of zero would read "0.00"
    // instead.
    edit->setText(QStringLiteral("0.0"));
    return edit;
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
    // The single rounding happens here. The singles nearest 33.33, 33.33 and 33.34 add up to 2^-18
    // above 100, halfway to the next single, and the cast rounds that to exactly 100, so the side
    // passes.
    return static_cast<float>(sum);
}

// A driver that lowered the FPU's precision would otherwise turn a total just off 100 green.
float SideTotal(const std::array<float, TForm5::EntryCount>& values)
{
    // Must stay a named local: it has to live until ExtendedSum has returned, and a temporary
    // would be gone before the call.
    const TExtendedPrecision precision;
    return ExtendedSum(values);
}

} // namespace

// Both context.services and context.install must be set: the first is dereferenced right here, the
// second by each load and save.
TForm5::TForm5(const TPageContext& context, QWidget* parent)
    : TTopLevelWindow(*context.services, TWindowBorder::FixedCloseOnly, parent), m_context(context),
      m_decimalPoint(QLocale::system().decimalPoint())
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Super Secret Settings...shhhh!"));
    resize(kDesignSize);
    new TGradientFill(QColor(139, 139, 139), QColor(205, 205, 205), this, true);

    auto* title = MakeLabel(this, "LMDLabel22", QStringLiteral("Mission Distribution Percentages"), {176, 2}, 27);
    // Replaces the label's own size with a box from x 176 to 604, so that the centring below works
    // on the box and not on the text's width.
    title->setGeometry(176, 2, 428, 36);
    title->setAlignment(Qt::AlignCenter);
    MakeLabel(this, "LMDLabel2", QStringLiteral("German"), {168, 42});
    MakeLabel(this, "LMDLabel3", QStringLiteral("Allies"), {272, 42});
    MakeLabel(this, "LMDLabel5", QStringLiteral("German"), {576, 42});
    MakeLabel(this, "LMDLabel6", QStringLiteral("Allies"), {680, 42});

    // Entry by entry (the left block, then the right one), German before Allies: the order of
    // load and save. The edits are numbered across the blocks: odd numbers German, even Allied.
    const TFloatText valueText{[this](float value) { return MissionValueText(value, m_decimalPoint); },
                               [this](const QString& text) { return ParseMissionValue(text, m_decimalPoint); }};
    // Numbers count from 1 and the array from 0, so share(5) fills m_edits[4]. The two functions
    // in valueText capture the window and not a copy of the separator, so a later SetDecimalPoint
    // applies to them as well.
    const auto share = [&](int number) { return NumberEdit(&m_edits[number - 1], valueText, QStringLiteral("0")); };
    // Edit number and table entry run differently: Escort is entry 7 but has edits 3 and 4,
    // because numbering goes across the two blocks while entries go down the left one first. A
    // changed row must keep its edit number, its names and its offset in step.
    const TSetting rows[] = {
        {"LMDEdit1", share(1), RowLabel("LMDLabel1", "Bomb", LeftBlockLabelRight), EditAt(168, 72),
         ExeFloat(GermanOffset(0)), ""},
        {"LMDEdit2", share(2), Named(QStringLiteral("Bomb Allies")), EditAt(272, 72), ExeFloat(AlliesOffset(0)), ""},
        {"LMDEdit5", share(5), RowLabel("LMDLabel7", "Recon", LeftBlockLabelRight), EditAt(168, 120),
         ExeFloat(GermanOffset(1)), ""},
        {"LMDEdit6", share(6), Named(QStringLiteral("Recon Allies")), EditAt(272, 120), ExeFloat(AlliesOffset(1)), ""},
        {"LMDEdit9", share(9), RowLabel("LMDLabel9", "Attack", LeftBlockLabelRight), EditAt(168, 176),
         ExeFloat(GermanOffset(2)), ""},
        {"LMDEdit10", share(10), Named(QStringLiteral("Attack Allies")), EditAt(272, 176), ExeFloat(AlliesOffset(2)),
         ""},
        {"LMDEdit13", share(13), RowLabel("LMDLabel11", "Arty Spotting", LeftBlockLabelRight), EditAt(168, 224),
         ExeFloat(GermanOffset(3)), ""},
        {"LMDEdit14", share(14), Named(QStringLiteral("Arty Spotting Allies")), EditAt(272, 224),
         ExeFloat(AlliesOffset(3)), ""},
        {"LMDEdit17", share(17), RowLabel("LMDLabel13", "CAP", LeftBlockLabelRight), EditAt(168, 272),
         ExeFloat(GermanOffset(4)), ""},
        {"LMDEdit18", share(18), Named(QStringLiteral("CAP Allies")), EditAt(272, 272), ExeFloat(AlliesOffset(4)), ""},
        {"LMDEdit21", share(21), RowLabel("LMDLabel15", "Barrage", LeftBlockLabelRight), EditAt(168, 320),
         ExeFloat(GermanOffset(5)), ""},
        {"LMDEdit22", share(22), Named(QStringLiteral("Barrage Allies")), EditAt(272, 320), ExeFloat(AlliesOffset(5)),
         ""},
        {"LMDEdit25", share(25), RowLabel("LMDLabel17", "Balloon Attack", LeftBlockLabelRight), EditAt(168, 368),
         ExeFloat(GermanOffset(6)), ""},
        {"LMDEdit26", share(26), Named(QStringLiteral("Balloon Attack Allies")), EditAt(272, 368),
         ExeFloat(AlliesOffset(6)), ""},
        {"LMDEdit3", share(3), RowLabel("LMDLabel4", "Escort", RightBlockLabelRight), EditAt(584, 72),
         ExeFloat(GermanOffset(7)), ""},
        {"LMDEdit4", share(4), Named(QStringLiteral("Escort Allies")), EditAt(680, 72), ExeFloat(AlliesOffset(7)), ""},
        {"LMDEdit7", share(7), RowLabel("LMDLabel8", "Balloon Defense", RightBlockLabelRight), EditAt(584, 120),
         ExeFloat(GermanOffset(8)), ""},
        {"LMDEdit8", share(8), Named(QStringLiteral("Balloon Defense Allies")), EditAt(680, 120),
         ExeFloat(AlliesOffset(8)), ""},
        {"LMDEdit11", share(11), RowLabel("LMDLabel10", "Support Defense", RightBlockLabelRight), EditAt(584, 176),
         ExeFloat(GermanOffset(9)), ""},
        {"LMDEdit12", share(12), Named(QStringLiteral("Support Defense Allies")), EditAt(680, 176),
         ExeFloat(AlliesOffset(9)), ""},
        {"LMDEdit15", share(15), RowLabel("LMDLabel12", "Support Attack", RightBlockLabelRight), EditAt(584, 224),
         ExeFloat(GermanOffset(10)), ""},
        {"LMDEdit16", share(16), Named(QStringLiteral("Support Attack Allies")), EditAt(680, 224),
         ExeFloat(AlliesOffset(10)), ""},
        {"LMDEdit19", share(19), RowLabel("LMDLabel14", "Support Barrage", RightBlockLabelRight), EditAt(584, 272),
         ExeFloat(GermanOffset(11)), ""},
        {"LMDEdit20", share(20), Named(QStringLiteral("Support Barrage Allies")), EditAt(680, 272),
         ExeFloat(AlliesOffset(11)), ""},
        {"LMDEdit23", share(23), RowLabel("LMDLabel16", "Offensive Patrol", RightBlockLabelRight), EditAt(584, 320),
         ExeFloat(GermanOffset(12)), ""},
        {"LMDEdit24", share(24), Named(QStringLiteral("Offensive Patrol Allies")), EditAt(679, 320),
         ExeFloat(AlliesOffset(12)), ""},
        {"LMDEdit27", share(27), RowLabel("LMDLabel18", "Lone Wolf", RightBlockLabelRight), EditAt(584, 368),
         ExeFloat(GermanOffset(13)), ""},
        {"LMDEdit28", share(28), Named(QStringLiteral("Lone Wolf Allies")), EditAt(679, 368),
         ExeFloat(AlliesOffset(13)), ""},
    };
    // Has to come before the loops below, which dereference m_edits: the array starts out as nulls
    // and gets its edits through the addresses given to NumberEdit. The edits disabled next remain
    // rows of this table and still count towards the totals, so the user reaches 100 by changing
    // the other ten mission types.
    m_settings = TSettingTable(this, rows);
    // Bomb, Recon, Arty Spotting and Lone Wolf are shown, not edited.
    for (int locked : {1, 2, 5, 6, 13, 14, 27, 28})
        Edit(locked)->setEnabled(false);

    MakeMaroonLabel(this, "LMDLabel19", QStringLiteral("German"), {304, 426});
    MakeMaroonLabel(this, "LMDLabel20", QStringLiteral("Allies"), {408, 426});
    MakeMaroonLabel(this, "LMDLabel21", QStringLiteral("Total"), {237, 449});
    m_totalGerman = MakeTotal(this, "LMDEdit29", QRect(311, 448, 73, 25));
    m_totalAllies = MakeTotal(this, "LMDEdit30", QRect(407, 448, 73, 25));
    // The totals are results, not input: they can't be typed into, and keyboard focus passes them
    // by. They are also left out of m_edits, so writing them doesn't run the totals rule again.
    for (TEdit* total : {m_totalGerman, m_totalAllies}) {
        total->setReadOnly(true);
        total->setFocusPolicy(Qt::NoFocus);
    }
    // One "Total" label serves both edits, so each needs a name of its own to tell the sides
    // apart.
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

// Every text is parsed again, not just the changed one, so outside a load an edit that was left
// without a valid number raises its error even when the user changes a different edit.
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

// Asked again for each load and each save, not remembered from an earlier answer.
bool TForm5::KnownBuild()
{
    return KnownBuildOrRefuse(m_context.install->GameFolder, *Services().boxes, this);
}

void TForm5::Load()
{
    // A refused build leaves the edits, the totals and the button as they were; on the first show
    // that means a disabled save button.
    if (!KnownBuild())
        return;
    // Sets the edits' texts one after another, and each change runs LMDEdit1Change with errors
    // dropped. The call after it is the one that may report a bad text.
    m_settings.Load(*m_context.install);
    ApplyTotalsRule(true);
}

// Doesn't test the totals itself; the rule of 100 is kept by ApplyTotalsRule through the button's
// enabled state. Code that calls this by another way than the button would skip that rule.
void TForm5::Save()
{
    // Every text is read before the build is checked and before the first write, so a text
    // that is no number never leaves the table half-written.
    if (m_settings.Save(*m_context.install, {.mayWrite = [this] { return KnownBuild(); }}))
        ApplyTotalsRule(true);
}

void TForm5::ApplyTotalsRule(bool showErrors)
{
    // Both sides are parsed into local arrays before anything is displayed, so an error halfway
    // can't leave one new total beside an old one.
    std::array<float, EntryCount> german{};
    std::array<float, EntryCount> allies{};
    try {
        for (int i = 0; i < EntryCount; ++i) {
            german[i] = ParseMissionValue(Edit(2 * i + 1)->text(), m_decimalPoint); // LMDEdit1, 3, ..., 27
        }
        // Runs after the German loop, so with bad texts on both sides it is the German one that
        // gets reported.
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
    // The colour follows the unrounded total, not the text: 100.04 is shown as "100.00" with its 4
    // significant digits, but in red and with saving disabled.
    const auto show = [this](TEdit* edit, float total) {
        edit->setText(MissionValueText(total, m_decimalPoint));
        SetTextColor(edit, total == 100.0f ? TotalGreen : TotalRed);
    };
    show(m_totalGerman, totalGerman);
    show(m_totalAllies, totalAllies);
    // An exact comparison is workable because SideTotal has already rounded to single precision,
    // where neighbours of 100 lie about 0.000008 apart. One side at 100 is not enough.
    m_save->setEnabled(totalGerman == 100.0f && totalAllies == 100.0f);
}

} // namespace roder
