#pragma once
// The mission distribution window: for each of 14 mission types, its share of the German
// and of the Allied missions, kept in baron.exe. Each side must add up to exactly 100
// before the table can be saved.
#include <QString>

#include <array>
#include <cstdint>

#include "widgets/forms/TPageContext.h"
#include "widgets/forms/TSettingTable.h"
#include "widgets/layout/TTopLevelWindow.h"

namespace roder {

class TButton;
class TEdit;

class TForm5 : public TTopLevelWindow {
    Q_OBJECT
public:
    static constexpr int EntryCount = 14;
    static constexpr int EditCount = 2 * EntryCount;

    explicit TForm5(const TPageContext& context, QWidget* parent = nullptr);

    // The separator of the value texts; the user's locale's unless a test sets another.
    void SetDecimalPoint(const QString& decimalPoint) { m_decimalPoint = decimalPoint; }
    QString DecimalPoint() const { return m_decimalPoint; }

    void LMDEdit1Change();  // any of LMDEdit1..28 changed, by the user or by Load: totals rule
    void LMDButton1Click(); // Save

protected:
    void FormShow() override; // Load

private:
    void Load();
    void Save();
    // Parses the 28 texts and shows both totals; a text that is no number ends it with its
    // error (rethrown when showErrors, else dropped) and leaves totals and button as they were.
    void ApplyTotalsRule(bool showErrors);
    bool KnownBuild();

    TEdit* Edit(int number) const { return m_edits[number - 1]; } // LMDEdit<number>

    TPageContext m_context;
    QString m_decimalPoint;
    TSettingTable m_settings;
    std::array<TEdit*, EditCount> m_edits{};
    TEdit* m_totalGerman = nullptr; // LMDEdit29
    TEdit* m_totalAllies = nullptr; // LMDEdit30
    TButton* m_save = nullptr;      // LMDButton1
};

} // namespace roder
