#pragma once
// The graphics page: display switches and ranges of the prefs file, the game resolution and
// the renderer, and the four inputs of the detail-distance recomputation kept in roder.ini.
#include <cstdint>
#include <vector>

#include "widgets/forms/TPageContext.h"
#include "widgets/forms/TSettingTable.h"
#include "widgets/layout/TPage.h"

namespace roder {

class TButton;
class TCheckBox;
class TComboBox;
class TLabel;
class TSpinEdit;

class TForm4 : public TPage {
    Q_OBJECT
public:
    explicit TForm4(const TPageContext& context, QWidget* parent = nullptr);

    // Shared by every graphics page; every load overwrites them.
    static inline std::int32_t ResWidth = 0;
    static inline std::int32_t ResHeight = 0;
    static inline std::int32_t RendererCode = 0;

    struct TResolution {
        const char* text;
        std::int32_t width;
        std::int32_t height;
        bool widthOnly; // selected on load by the width alone
    };
    static const std::vector<TResolution> ResolutionTable;

    void LMDButton1Click();
    void LMDSpinEdit1Change();
    void LMDSpinEdit2Change();
    void LMDSpinEdit5Change();
    void LMDSpinEdit6Change();
    void LMDSpinEdit7Change();
    void LMDComboBox1Select(); // the user (not the load) picked a resolution entry
    void LMDComboBox2Change(); // the user (not the load) changed the renderer

protected:
    void FormShow() override;
    void FormResize() override;

private:
    enum TRenderer { Glide = 0, DirectDraw = 1 };

    void MakeControls();
    void LoadResolutionAndRenderer(TPrefsFile& prefs);
    void SaveResolutionAndRenderer(TPrefsFile& prefs);
    void SelectResolution();
    void ShowRenderer(int entry);

    TPageContext m_context;
    TComboBox* LMDComboBox1; // resolution
    TComboBox* LMDComboBox2; // renderer
    TSpinEdit* SRspin;
    TSpinEdit* ZDspin;
    TSpinEdit* zeSpin;
    TSpinEdit* zoSpin;
    TSpinEdit* LMDSpinEdit1;
    TSpinEdit* LMDSpinEdit2;
    TSpinEdit* LMDSpinEdit5;
    TSpinEdit* LMDSpinEdit6;
    TSpinEdit* LMDSpinEdit7;
    TCheckBox* LMDCheckBox1;
    TCheckBox* LMDCheckBox2;
    TCheckBox* LMDCheckBox3;
    TCheckBox* LMDCheckBox4;
    TCheckBox* LMDCheckBox5;
    TCheckBox* LMDCheckBox6;
    TCheckBox* LMDCheckBox7;
    TCheckBox* LMDCheckBox8;
    TLabel* LMDLabel14; // "Clouds On"
    TLabel* LMDLabel17; // "Reduced Combat Detail"
    TButton* LMDButton1;

    TSettingTable m_settings;
    // Whether this page's load reached 212, 216 and 220: with no list entry selected only
    // values that were read go back, never a stale value of another page.
    bool m_widthRead = false;
    bool m_heightRead = false;
    bool m_rendererRead = false;
    int m_rendererShown = -1; // the renderer entry the dependency last acted on
};

} // namespace roder
