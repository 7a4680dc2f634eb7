#include "pages/TfFlyNow.h"

#include "widgets/forms/PageControls.h"
#include "widgets/artwork/Artwork.h"
#include "widgets/controls/Styling.h"
#include "widgets/artwork/TBackgroundPicture.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TLabel.h"
#include "widgets/layout/TReadingOrder.h"

namespace roder {

namespace {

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

QStringList PlaneItems(int rows)
{
    QStringList items;
    for (const TPlaneCode& row : std::span(kPlaneCodes).first(static_cast<std::size_t>(rows)))
        items << QString::fromLatin1(row.item);
    return items;
}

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
    for (int hour = 0; hour < 24; ++hour)
        items << QStringLiteral("%1 Hours").arg(hour * 100, 3, 10, QLatin1Char('0'));
    return items;
}

QStringList Intervals()
{
    QStringList items{QStringLiteral("No Enemies"), QStringLiteral("Every Minute")};
    for (int minutes = 2; minutes <= 10; ++minutes)
        items << QStringLiteral("Every %1 Minutes").arg(minutes);
    return items;
}

constexpr int kAllRows = static_cast<int>(std::size(kPlaneCodes));

} // namespace

std::span<const TPlaneCode> TfFlyNow::PlaneCodes()
{
    return kPlaneCodes;
}

TfFlyNow::TfFlyNow(const TPageContext& context, QWidget* parent) : TPage(*context.services, parent), m_context(context)
{
    setObjectName(QStringLiteral("fFlyNow"));
    MakeControls();

    // Loaded and saved in this order. The random flags follow the codes saved just before
    // them and are never read.
    m_fields = {
        {172, CodeList(LMDComboBox1, PlaneCodeColumn(PlayerRows))}, // Player Plane
        {232, FlagIfEquals(172, RandomPlane)},
        {176, CodeList(LMDComboBox2, PlaneCodeColumn(kAllRows))}, // Enemy Plane
        {236, FlagIfEquals(176, RandomPlane)},
        {188, ListPosition(LMDComboBox3)}, // Enemy AI
        {192, ListPosition(LMDComboBox4)}, // Activation Interval
        {184, ListPosition(LMDComboBox5)}, // Season
        {180, ListPosition(LMDComboBox6)}, // Weather Conditions
        {196, ListPosition(LMDComboBox7)}, // Time of Day
    };
    SetReadingOrder(this, {{0, 0, 400, 600}, {400, 0, 400, 600}});
    PrepareLayout(context.pageHostSize ? *context.pageHostSize : QSize());
}

void TfFlyNow::MakeControls()
{
    new TBackgroundPicture(TPicture::FlyNow, this);
    SetTextColor(MakeLabel(this, "LMDLabel1", QStringLiteral("Fly Now Settings"), {288, 0}, 27), Qt::black);

    struct TListRow {
        TComboBox** list;
        TLabelledList row;
    };
    const TListRow rows[] = {
        {&LMDComboBox1,
         {"LMDComboBox1", "LMDLabel2", "Player Plane", QPoint(24, 64), QRect(24, 96, 165, 26), PlaneItems(PlayerRows),
          "Choose the plane you wish to fly or Random for any."}},
        {&LMDComboBox2,
         {"LMDComboBox2", "LMDLabel4", "Enemy Plane", QPoint(24, 160), QRect(24, 192, 193, 26), PlaneItems(kAllRows),
          "Choose the plane to fly against or Random for any."}},
        {&LMDComboBox3,
         {"LMDComboBox3", "LMDLabel7", "Enemy AI", QPoint(24, 248), QRect(24, 280, 129, 26),
          QStringList{"Random", "Novice", "Regular", "Veteran", "Ace", "Elite"},
          "Rough measure of the enemies skill."}},
        {&LMDComboBox5,
         {"LMDComboBox5", "LMDLabel3", "Season", QPoint(568, 64), QRect(568, 96, 137, 26),
          QStringList{"Summer", "Fall", "Winter", "Spring"}, "Choose the time of year."}},
        {&LMDComboBox6,
         {"LMDComboBox6", "LMDLabel5", "Weather Conditions", QPoint(568, 152), QRect(568, 184, 177, 26),
          QStringList{"Clear", "High Clouds", "Partly Cloudy", "Cloudy", "Storm Pending"},
          "Choose the sky conditions."}},
        {&LMDComboBox7,
         {"LMDComboBox7", "LMDLabel6", "Time of Day", QPoint(568, 240), QRect(568, 272, 177, 26), Hours(),
          "Choose the hour of the day based on a 24 hour clock.\n12 is Noon."}},
        {&LMDComboBox4,
         {"LMDComboBox4", "LMDLabel8", "Activation Interval", QPoint(568, 320), QRect(568, 352, 185, 26), Intervals(),
          "Choose how many minutes before a new enemy appears."}},
    };
    for (const TListRow& row : rows) {
        TLabel* label = nullptr;
        *row.list = MakeLabelledList(this, row.row, false, &label);
        SetTextColor(label, Qt::black);
    }

    LMDButton1 = MakeButton(this, "LMDButton1", QStringLiteral("Save Settings"), {600, 520, 153, 49},
                            TTextShadow::Raised, QStringLiteral("Press to save your Fly Now Settings."), kMaroon);
    Connect(LMDButton1, &TButton::clicked, &TfFlyNow::LMDButton1Click);
}

void TfFlyNow::FormResize()
{
    FitLabelsToText(this);
}

void TfFlyNow::FormShow()
{
    TPrefsFile prefs;
    prefs.Open(m_context.install->PrefsPath);
    LoadFields(prefs, m_fields);
    prefs.Close();
}

void TfFlyNow::LMDButton1Click()
{
    TPrefsFile prefs;
    prefs.Open(m_context.install->PrefsPath);
    SaveFields(prefs, m_fields);
    prefs.Close();
}

} // namespace roder
