#pragma once
// The map icon window: which kinds of icons the game shows on its mission map, one bit
// per kind in the 16-bit mask at offset 2 of the preferences file. A separate window,
// made once; it loads each time it goes from hidden to visible.
#include <array>
#include <cstdint>

#include "widgets/forms/TPageContext.h"
#include "widgets/forms/TSettingTable.h"
#include "widgets/layout/TTopLevelWindow.h"

namespace roder {

class TButton;
class TCheckBox;
class TLabel;

class TForm8 : public TTopLevelWindow {
    Q_OBJECT
public:
    static constexpr std::uint32_t MaskOffset = 2;
    static constexpr int BoxCount = 12;

    explicit TForm8(const TPageContext& context, QWidget* parent = nullptr);

    void LMDCheckBox1Change(); // a box toggled, by any means but the load: the change rule
    void LMDButton1Click();    // Save Settings

    // The mask a save writes: the boxes' bits and the others as read (shown as decimal text
    // in the hidden label sl1).
    std::uint16_t CurrentMask() const;

protected:
    void FormShow() override;

private:
    void ShowMask();

    TPageContext m_context;
    TSettingTable m_settings;
    std::array<TCheckBox*, BoxCount> m_boxes{}; // box k holds bit k
    TLabel* m_mask = nullptr;                   // sl1
    TButton* m_save = nullptr;                  // LMDButton1
};

} // namespace roder
