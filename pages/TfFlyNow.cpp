/*
 * Builds the page for a quick flight: seven lists whose choices are loaded from and saved to the
 * preferences file through one table of rows. The two plane lists share a code table, as their
 * stored number differs from the list position; the other five store the position itself. Item
 * texts and codes are produced by separate helpers that walk the same rows, which keeps index and
 * code in step. Apart from the save button no control has a handler, so a choice has no effect
 * until it is saved.
 */
#include "pages/TfFlyNow.h"

#include "widgets/artwork/Artwork.h"
#include "widgets/artwork/TBackgroundPicture.h"
#include "widgets/controls/Styling.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TLabel.h"
#include "widgets/forms/PageControls.h"
#include "widgets/layout/TReadingOrder.h"

namespace roder {

namespace {

// The row number is the list position and the last number is the code that goes into the file:
// Fokker D7 stands at position 8 but is stored as 15. The player's list takes only the first
// PlayerRows rows, so a plane offered to the enemy alone must stand after them, and inserting a
// row early shifts which planes the player gets.
const TPlaneCode kPlaneCodes[] = {
    {0, "Random", TfFlyNow::RandomPlane},
    {1, "Fokker E3", 0},
    {2, "Albatros D2", 4},
    {3, "Halberstadt D2", 5},
    {4, "Albatros D3", 6},
    {5, "Albatros D5a", 8},
    {6, "Fokker Dr1", 10},
    {7, "Pfalz D3", 12},
    {8, "Fokker D7", 15},
    {9, "Pfalz D12", 16},
    {10, "Morane Bullet", 19},
    {11, "Nieuport 11", 20},
    {12, "Nieuport 17", 21},
    {13, "Spad 7", 23},
    {14, "Nieuport 24", 24},
    {15, "Spad 13", 27},
    {16, "Nieuport 28", 28},
    {17, "D.H.2", 30},
    {18, "Sopwith Pup", 33},
    {19, "Sopwith Triplane", 34},
    {20, "Sopwith Camel", 36},
    {21, "S.E.5a", 37},
    {22, "Sopwith Snipe", 40},
    {23, "Aviatik C.I", 1},
    {24, "Albatros C.III", 2},
    {25, "Roland C.II", 3},
    {26, "Rumpler C.IV", 7},
    {27, "Gotha G.IV", 9},
    {28, "Hannover CL.III", 11},
    {29, "Halberstadt CL.II", 13},
    {30, "Salmson 2a2", 25},
    {31, "Breguet 14", 26},
    {32, "B.E.2", 29},
    {33, "F.E.2b", 31},
    {34, "Sopwith Strutter", 32},
    {35, "R.E.8", 35},
    {36, "Airco DH.4", 38},
    {37, "Handley-Page 0/400", 39},
    {38, "Bristol Fighter", 42},
};

// The count must lie between 0 and the table's size, as first() does not allow more elements than
// the span has.
QStringList PlaneItems(int rows)
{
    QStringList items;
    for (const TPlaneCode& row : std::span(kPlaneCodes).first(static_cast<std::size_t>(rows)))
        items << QString::fromLatin1(row.item);
    return items;
}

// Must be called with the same count as PlaneItems for the same list. Both walk the table in
// order, so the item at index 3, Halberstadt D2, meets code 5 at index 3 here.
std::vector<std::int32_t> PlaneCodeColumn(int rows)
{
    std::vector<std::int32_t> codes;
    for (const TPlaneCode& row : std::span(kPlaneCodes).first(static_cast<std::size_t>(rows)))
        codes.push_back(row.code);
    return codes;
}

QStringList Hours()
{
    QStringList items;
    // The index equals the hour, which is what the position stored at 196 relies on. The number is
    // padded to three digits only: hour 0 gives "000 Hours", 9 gives "900 Hours" and 12 gives
    // "1200 Hours".
    for (int hour = 0; hour < 24; ++hour)
        items << QStringLiteral("%1 Hours").arg(hour * 100, 3, 10, QLatin1Char('0'));
    return items;
}

QStringList Intervals()
{
    // The first two texts are irregular, so the loop starts at 2. That keeps the index equal to
    // the minutes, with 0 for no enemies and 10 for the last of the eleven entries.
    QStringList items{QStringLiteral("No Enemies"), QStringLiteral("Every Minute")};
    for (int minutes = 2; minutes <= 10; ++minutes)
        items << QStringLiteral("Every %1 Minutes").arg(minutes);
    return items;
}

// Comes to 39, the rows 0 to 38, and follows the table when a row is added.
constexpr int kAllRows = static_cast<int>(std::size(kPlaneCodes));

// Every list is 26 pixels high.
QRect ListAt(int x, int y, int width)
{
    return {x, y, width, 26};
}

} // namespace

std::span<const TPlaneCode> TfFlyNow::PlaneCodes()
{
    // A view of the static table, not a copy, so it stays valid for as long as the program runs.
    return kPlaneCodes;
}

TfFlyNow::TfFlyNow(const TPageContext& context, QWidget* parent) : TPage(*context.services, parent), m_context(context)
{
    setObjectName(QStringLiteral("fFlyNow"));
    MakeControls();
    // Divides the page at x 400, so the player and enemy lists are read before season, weather,
    // time and interval.
    SetReadingOrder(this, {{0, 0, 400, 600}, {400, 0, 400, 600}});
    PrepareLayout(context.pageHostSize ? *context.pageHostSize : QSize(), context.Captions());
}

// The texts given in place for skill, season and weather are stored by position, so reordering
// them would change the meaning of files already saved: Winter is 2 only because it stands third.
// A flag row names the code field it depends on, 172 for the flag at 232 and 176 for the one at
// 236, and has to stay behind that field's row.
void TfFlyNow::MakeControls()
{
    new TBackgroundPicture(TPicture::FlyNow, m_context.Pictures(), this);
    SetTextColor(MakeLabel(this, "LMDLabel1", QStringLiteral("Fly Now Settings"), {288, 0}, 27), Qt::black);

    // Loaded and saved in this order. The random flags follow the codes saved just before
    // them and are never read. Every list is chosen from only, and its label is black.
    const TSetting rows[] = {
        {"LMDComboBox1", List(&LMDComboBox1, PlaneItems(PlayerRows), false),
         Label("LMDLabel2", "Player Plane", {24, 64}, Qt::black), ListAt(24, 96, 165),
         PrefsCode(172, PlaneCodeColumn(PlayerRows)), "Choose the plane you wish to fly or Random for any."},
        StoredOnly(PrefsFlag(232, 172, RandomPlane)),
        {"LMDComboBox2", List(&LMDComboBox2, PlaneItems(kAllRows), false),
         Label("LMDLabel4", "Enemy Plane", {24, 160}, Qt::black), ListAt(24, 192, 193),
         PrefsCode(176, PlaneCodeColumn(kAllRows)), "Choose the plane to fly against or Random for any."},
        StoredOnly(PrefsFlag(236, 176, RandomPlane)),
        {"LMDComboBox3", List(&LMDComboBox3, {"Random", "Novice", "Regular", "Veteran", "Ace", "Elite"}, false),
         Label("LMDLabel7", "Enemy AI", {24, 248}, Qt::black), ListAt(24, 280, 129), PrefsPosition(188),
         "Rough measure of the enemies skill."},
        {"LMDComboBox4", List(&LMDComboBox4, Intervals(), false),
         Label("LMDLabel8", "Activation Interval", {568, 320}, Qt::black), ListAt(568, 352, 185), PrefsPosition(192),
         "Choose how many minutes before a new enemy appears."},
        {"LMDComboBox5", List(&LMDComboBox5, {"Summer", "Fall", "Winter", "Spring"}, false),
         Label("LMDLabel3", "Season", {568, 64}, Qt::black), ListAt(568, 96, 137), PrefsPosition(184),
         "Choose the time of year."},
        {"LMDComboBox6",
         List(&LMDComboBox6, {"Clear", "High Clouds", "Partly Cloudy", "Cloudy", "Storm Pending"}, false),
         Label("LMDLabel5", "Weather Conditions", {568, 152}, Qt::black), ListAt(568, 184, 177), PrefsPosition(180),
         "Choose the sky conditions."},
        {"LMDComboBox7", List(&LMDComboBox7, Hours(), false), Label("LMDLabel6", "Time of Day", {568, 240}, Qt::black),
         ListAt(568, 272, 177), PrefsPosition(196),
         "Choose the hour of the day based on a 24 hour clock.\n12 is Noon."},
    };
    m_settings = TSettingTable(this, rows);
    // Runs after the table is built, because the rows receive only the addresses of these
    // pointers.
    for (TComboBox* list :
         {LMDComboBox1, LMDComboBox2, LMDComboBox3, LMDComboBox4, LMDComboBox5, LMDComboBox6, LMDComboBox7})
        list->SetRowHeight(18);

    LMDButton1 = MakeButton(this, "LMDButton1", QStringLiteral("Save Settings"), {600, 520, 153, 49},
                            TTextShadow::Raised, QStringLiteral("Press to save your Fly Now Settings."), kMaroon);
    Connect(LMDButton1, &TButton::clicked, &TfFlyNow::LMDButton1Click);
}

// Label sizes depend on the text at the current scale, so they are fitted again after a resize.
void TfFlyNow::FormResize()
{
    FitLabelsToText(this);
}

// Nothing has to be refreshed after the load, since no other control on the page depends on the
// lists.
void TfFlyNow::FormShow()
{
    m_settings.Load(*m_context.install);
}

void TfFlyNow::LMDButton1Click()
{
    m_settings.Save(*m_context.install);
}

} // namespace roder
