#pragma once
// Shared fixture of the page tests: a synthetic game folder in a fresh temporary folder,
// the install context of the chosen mode, fake message boxes and the page context, plus
// helpers to show a page and to read and change single fields of the prefs file.
#include <gtest/gtest.h>

#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gamefiles/TInstallContext.h"
#include "services/Services.h"
#include "support/FileChecks.h"
#include "support/TempFolder.h"
#include "support/gui/FakeBoxes.h"
#include "tools/SyntheticGame.h"
#include "widgets/forms/TPageContext.h"
#include "widgets/layout/TTopLevelWindow.h"

namespace roder::test {

// A separate window standing in for the real ones: counts its loads (FormShow).
class FakeWindow : public TTopLevelWindow {
public:
    explicit FakeWindow(const TServices& services) : TTopLevelWindow(services) { resize(200, 150); }
    int loads = 0;

protected:
    void FormShow() override { ++loads; }
};

enum class TMode { SinglePlayer, MultiPlayer };

class PageFixture {
public:
    explicit PageFixture(TMode mode = TMode::SinglePlayer, const synthetic::TSyntheticOptions& options = {});
    PageFixture(const PageFixture&) = delete;
    PageFixture& operator=(const PageFixture&) = delete;

    bool Multiplayer() const { return install.SinglePlayer == 0; }

    // The active prefs file, relative to the game folder.
    std::string PrefsName() const;
    std::string PrefsBytes() const { return folder.Read(PrefsName()); }
    std::int32_t Prefs(std::uint32_t offset) const { return Int32At(PrefsBytes(), offset); }
    // Stores one field (the file made writable first, then left as it was found otherwise).
    void SetPrefs(std::uint32_t offset, std::int32_t value) const;
    void SetPrefs(std::initializer_list<synthetic::TPrefsValue> values) const;
    // Cuts the prefs file to its first `length` bytes.
    void CutPrefs(std::size_t length) const;
    void WriteFile(const std::string& relative, const std::string& bytes) const;
    void RemoveFile(const std::string& relative) const;

    // Makes the page and shows it (its FormShow loads the files).
    template <typename TPageClass> std::unique_ptr<TPageClass> Show() const
    {
        auto page = std::make_unique<TPageClass>(context);
        page->show();
        return page;
    }

    TempFolder folder;
    TInstallContext install;
    std::shared_ptr<FakeBoxes> boxes = std::make_shared<FakeBoxes>();
    TServices services;
    QSize hostSize{800, 600};
    TDrawingCaches caches;
    TPageContext context;
};

// A control of a page by object name; fails the test (and throws) when it is missing.
template <typename T> T* Control(const QWidget& page, const char* name)
{
    T* control = page.findChild<T*>(QString::fromLatin1(name));
    if (!control) {
        ADD_FAILURE() << "no control " << name;
        throw std::runtime_error(std::string("no control ") + name);
    }
    return control;
}

// A page shown and loaded, or a separate window opened (and so loaded), as the program does.
template <typename TPageClass> std::unique_ptr<QWidget> ShowPage(PageFixture& fixture)
{
    return fixture.Show<TPageClass>();
}
template <typename TWindow> std::unique_ptr<QWidget> OpenWindow(PageFixture& fixture)
{
    auto window = std::make_unique<TWindow>(fixture.context);
    window->Open();
    return window;
}

// Byte ranges of 32-bit fields, for OnlyChangedWithin.
std::vector<ByteRange> Int32Fields(std::initializer_list<std::uint32_t> offsets);

// The synthetic file's value at an offset.
std::int32_t SyntheticPrefs(TMode mode, std::uint32_t offset);

} // namespace roder::test
