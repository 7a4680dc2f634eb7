#pragma once
// The Fly Now page: the quick mission's planes, enemy skill, activation interval, season,
// weather and hour. Planes are stored as the game's plane codes (PlaneCodes), the rest as
// list positions; the two random-plane flags are derived from the codes on save.
#include <cstdint>
#include <span>

#include "widgets/forms/TPageContext.h"
#include "widgets/forms/TSettingTable.h"
#include "widgets/layout/TPage.h"

namespace roder {

class TButton;
class TComboBox;

struct TPlaneCode {
    int position;
    const char* item;
    std::int32_t code;
};

class TfFlyNow : public TPage {
    Q_OBJECT
public:
    static constexpr std::int32_t RandomPlane = 256;
    static constexpr int PlayerRows = 23; // rows 0 to 22 are in both lists; the rest are enemies only

    explicit TfFlyNow(const TPageContext& context, QWidget* parent = nullptr);

    static std::span<const TPlaneCode> PlaneCodes(); // all 39 rows, by position

    void LMDButton1Click(); // Save Settings

protected:
    void FormShow() override;
    void FormResize() override;

private:
    void MakeControls();

    TPageContext m_context;
    TComboBox* LMDComboBox1 = nullptr; // Player Plane
    TComboBox* LMDComboBox2 = nullptr; // Enemy Plane
    TComboBox* LMDComboBox3 = nullptr; // Enemy AI
    TComboBox* LMDComboBox4 = nullptr; // Activation Interval
    TComboBox* LMDComboBox5 = nullptr; // Season
    TComboBox* LMDComboBox6 = nullptr; // Weather Conditions
    TComboBox* LMDComboBox7 = nullptr; // Time of Day
    TButton* LMDButton1 = nullptr;
    TSettingTable m_settings;
};

} // namespace roder
