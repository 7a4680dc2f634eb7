#pragma once
// The gameplay page: realism switches, AI and score percentages, force feedback and the
// flight model from the preferences file; gunner, panic and bullet values from rb2sim.ini.
// It also opens the map icon window and, by a double-click on a tail-gunner label, the
// gunner arc window.
#include "widgets/forms/TPageContext.h"
#include "widgets/forms/TSettingTable.h"
#include "widgets/layout/TPage.h"

namespace roder {

class TButton;
class TCheckBox;
class TComboBox;
class TLabel;
class TSpinEdit;

class Tfgameplay : public TPage {
    Q_OBJECT
public:
    explicit Tfgameplay(const TPageContext& context, QWidget* parent = nullptr);

    void LMDButton1Click();    // Save Settings
    void LMDButton2Click();    // Map Icon Settings
    void LMDLabel17DblClick(); // any tail-gunner label: the gunner arc window

protected:
    void FormShow() override;
    void FormResize() override;

private:
    void MakeControls();

    TPageContext m_context;
    TButton* LMDButton1 = nullptr; // Save Settings
    TButton* LMDButton2 = nullptr; // Map Icon Settings
    TLabel* LMDLabel11 = nullptr;  // "TG Noise"
    TLabel* LMDLabel12 = nullptr;  // "TG Base"
    TLabel* LMDLabel17 = nullptr;  // "TG Convergence"
    // The realism switches 1-9, the percentages 1-2 and the rb2sim.ini values 3-11.
    TCheckBox *LMDCheckBox1 = nullptr, *LMDCheckBox2 = nullptr, *LMDCheckBox3 = nullptr, *LMDCheckBox4 = nullptr,
              *LMDCheckBox5 = nullptr, *LMDCheckBox6 = nullptr, *LMDCheckBox7 = nullptr, *LMDCheckBox8 = nullptr,
              *LMDCheckBox9 = nullptr;
    TSpinEdit *LMDSpinEdit1 = nullptr, *LMDSpinEdit2 = nullptr, *LMDSpinEdit3 = nullptr, *LMDSpinEdit4 = nullptr,
              *LMDSpinEdit5 = nullptr, *LMDSpinEdit6 = nullptr, *LMDSpinEdit7 = nullptr, *LMDSpinEdit8 = nullptr,
              *LMDSpinEdit9 = nullptr, *LMDSpinEdit10 = nullptr, *LMDSpinEdit11 = nullptr;
    TComboBox* LMDComboBox1 = nullptr; // Force Feedback
    TComboBox* LMDComboBox2 = nullptr; // Flight Model
    TSettingTable m_settings;
};

} // namespace roder
