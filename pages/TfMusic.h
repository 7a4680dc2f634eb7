#pragma once
// The sound page: volumes and mute switches of the shell, the simulation and the music, the
// intro switch, and the hidden digital and MIDI controls that are still loaded and saved.
// An invisible spot opens the mission distribution window once the executable passes its
// build check.
#include "widgets/forms/TPageContext.h"
#include "widgets/forms/TSettingTable.h"
#include "widgets/layout/TPage.h"

namespace roder {

class TButton;
class TCheckBox;
class TPaintBox;
class TTrackBar;

class TfMusic : public TPage {
    Q_OBJECT
public:
    explicit TfMusic(const TPageContext& context, QWidget* parent = nullptr);

    void LMDButton1Click();
    void LMDTrackBar1Change();
    void LMDTrackBar2Change();
    void LMDTrackBar3Change();
    void PaintBox1DblClick();

protected:
    void FormShow() override;
    void FormResize() override;

private:
    void MakeControls();

    TPageContext m_context;
    TCheckBox* LMDCheckBox1; // intro switch
    TCheckBox* LMDCheckBox2; // MIDI sound, hidden
    TCheckBox* LMDCheckBox3; // digital sound, hidden
    TCheckBox* LMDCheckBox4;
    TCheckBox* LMDCheckBox5;
    TCheckBox* LMDCheckBox6;
    TTrackBar* LMDTrackBar1;
    TTrackBar* LMDTrackBar2;
    TTrackBar* LMDTrackBar3;
    TTrackBar* LMDTrackBar4; // MIDI volume, hidden
    TTrackBar* LMDTrackBar5; // digital volume, hidden
    TButton* LMDButton1;
    TPaintBox* PaintBox1;
    TSettingTable m_settings;
};

} // namespace roder
