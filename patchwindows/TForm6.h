#pragma once
// The gunner arc window: the gunners' engaging range and the angular limits of the rear,
// front and tunnel gun mounts, kept in baron.exe.
#include <array>

#include "widgets/forms/TPageContext.h"
#include "widgets/forms/TSettingTable.h"
#include "widgets/layout/TTopLevelWindow.h"

namespace roder {

class TButton;
class TFloatSpinEdit;

class TForm6 : public TTopLevelWindow {
    Q_OBJECT
public:
    static constexpr int FieldCount = 11;

    explicit TForm6(const TPageContext& context, QWidget* parent = nullptr);

    void LMDButton1Click(); // Save
    void LMDButton2Click(); // QRX Defaults: put in the add-on's values and save them

protected:
    void FormShow() override; // Load

private:
    bool KnownBuild();

    TPageContext m_context;
    TSettingTable m_settings;                          // offsets ascending: the order of load and save
    std::array<TFloatSpinEdit*, FieldCount> m_spins{}; // in row order
    TButton* LMDButton1 = nullptr;                     // Save Settings
    TButton* LMDButton2 = nullptr;                     // QRX Defaults
};

} // namespace roder
