#pragma once
// The welcome window. Showing it detects the installation (fills the install context,
// starts the menu sound, creates missing INI files); its two buttons choose the mode.
#include <QPointer>

#include <memory>
#include <string>

#include "widgets/layout/TTopLevelWindow.h"

namespace roder {

struct TInstallContext;
class TButton;
class TForm2;
class TMemo;

class TForm1 : public TTopLevelWindow {
    Q_OBJECT
public:
    static constexpr QSize DesignClientSize{482, 367};

    // gameFolder: the program's own folder with its trailing separator.
    TForm1(TInstallContext& install, const TServices& services, std::string gameFolder, QWidget* parent = nullptr);

    // The main panel; made after the welcome window, so given afterwards.
    void SetMainPanel(TForm2* panel);

    IWavePlayer& wc1() const { return *m_wc1; }

    static QStringList WelcomeText();

    void Button5Click();    // single player
    void LMDButton2Click(); // multiplayer
    void FormClose();       // the window has no close box, but window managers close it all the same

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void DetectInstallation();

    TInstallContext& m_install;
    std::string m_gameFolder;
    std::shared_ptr<IWavePlayer> m_wc1;
    TMemo* m_memo1;
    TButton* m_singlePlayer;
    TButton* m_multiPlayer;
    QPointer<TForm2> m_panel;
};

} // namespace roder
