#pragma once
// Shared by the two executable window tests: a synthetic game folder with its baron.exe,
// the page context pointing into it and message boxes that only record.
#include <gtest/gtest.h>

#include <QSize>

#include <cstdint>
#include <memory>
#include <string>

#include "gamefiles/TInstallContext.h"
#include "patches/TExePatchFile.h"
#include "support/TempFolder.h"
#include "support/gui/FakeBoxes.h"
#include "tools/SyntheticGame.h"
#include "widgets/forms/TPageContext.h"

namespace roder::test {

inline constexpr const char* ExeName = "baron.exe";

struct PatchWindowFixture {
    PatchWindowFixture()
    {
        synthetic::MakeSyntheticGameFolder(folder.Root());
        install.GameFolder = folder.Root();
        install.GameExeName = ExeName;
        context.install = &install;
        context.services = &services;
        context.pageHostSize = &hostSize;
        context.caches = &caches;
    }

    std::string Exe() const { return folder.Read(ExeName); }
    float ExeFloat(std::uint32_t offset) const { return FloatAt(Exe(), offset); }
    void PutExeFloat(std::uint32_t offset, float value) const
    {
        std::string bytes = Exe();
        PutFloat(bytes, offset, value);
        folder.Write(ExeName, bytes);
    }
    // Another build: its check value one off.
    void BreakBuildCheck() const
    {
        std::string bytes = Exe();
        PutInt32(bytes, CheckValueOffset, static_cast<std::int32_t>(ExpectedCheckValue + 1));
        folder.Write(ExeName, bytes);
    }

    TempFolder folder;
    TInstallContext install;
    std::shared_ptr<FakeBoxes> boxes = std::make_shared<FakeBoxes>();
    TServices services = ServicesWith(boxes);
    QSize hostSize{800, 600};
    TDrawingCaches caches;
    TPageContext context;
};

// A test of one window, made on first use and kept for the whole test.
template <typename TWindow> class PatchWindowTest : public ::testing::Test {
protected:
    TWindow& Window()
    {
        if (!m_window)
            m_window = std::make_unique<TWindow>(fixture.context);
        return *m_window;
    }

    PatchWindowFixture fixture;

private:
    std::unique_ptr<TWindow> m_window;
};

} // namespace roder::test
