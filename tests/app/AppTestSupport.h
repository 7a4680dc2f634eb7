#pragma once
// Fakes for the outside world of the shell, and a synthetic game folder with a shell
// made on it. The fakes write into one event log, so tests can check the order of
// sound, launch and end.
#include <QCoreApplication>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>

#include "app/TApplicationShell.h"
#include "app/TForm1.h"
#include "platform/InOutError.h"
#include "platform/Memory.h"
#include "support/TempFolder.h"
#include "support/gui/FakeBoxes.h"
#include "tools/SyntheticGame.h"
#include "widgets/layout/TPage.h"

namespace roder::test {

struct EventLog {
    QStringList events;
};

struct FakeWavePlayer : IWavePlayer {
    explicit FakeWavePlayer(std::shared_ptr<EventLog> log) : log(std::move(log)) {}
    void Load(const QString& path) override
    {
        log->events << QStringLiteral("load ") + path;
        if (failLoad)
            throw TRoderError(("Cannot open file " + path).toStdString());
    }
    void PlayLooped() override { log->events << QStringLiteral("play"); }
    void Stop() override { log->events << QStringLiteral("stop"); }
    std::shared_ptr<EventLog> log;
    bool failLoad = false;
};

struct FakeLauncher : ILauncher {
    explicit FakeLauncher(std::shared_ptr<EventLog> log) : log(std::move(log)) {}
    void Open(const QString& file, const QString& workingFolder) override
    {
        log->events << QStringLiteral("open ") + file + QStringLiteral(" in ") + workingFolder;
    }
    std::shared_ptr<EventLog> log;
};

struct FakeSystemInfo : ISystemInfo {
    platform::TMemoryStatus Query() override
    {
        ++queries;
        return status;
    }
    platform::TMemoryStatus status;
    int queries = 0;
};

struct FakeAppExit : IAppExit {
    explicit FakeAppExit(std::shared_ptr<EventLog> log) : log(std::move(log)) {}
    void RequestEnd() override { log->events << QStringLiteral("end"); }
    std::shared_ptr<EventLog> log;
};

// A page that counts how often its show handler ran.
class TCountingPage : public TPage {
public:
    using TPage::TPage;
    int shows = 0;

protected:
    void FormShow() override { ++shows; }
};

struct FakeWorld {
    FakeWorld()
    {
        services.boxes = boxes;
        services.launcher = launcher;
        services.systemInfo = systemInfo;
        services.wavePlayer = wavePlayer;
        services.appExit = appExit;
    }
    std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
    std::shared_ptr<FakeBoxes> boxes = std::make_shared<FakeBoxes>();
    std::shared_ptr<FakeLauncher> launcher = std::make_shared<FakeLauncher>(log);
    std::shared_ptr<FakeSystemInfo> systemInfo = std::make_shared<FakeSystemInfo>();
    std::shared_ptr<FakeWavePlayer> wavePlayer = std::make_shared<FakeWavePlayer>(log);
    std::shared_ptr<FakeAppExit> appExit = std::make_shared<FakeAppExit>(log);
    TServices services;
};

// Counting pages and plain separate windows in place of the real ones; the pages made
// are remembered in order.
inline TWindowFactories CountingFactories(std::vector<QPointer<TCountingPage>>& made)
{
    auto page = [&made](const TPageContext& context) {
        auto* p = new TCountingPage(*context.services);
        p->PrepareLayout(*context.pageHostSize); // as every page does when made
        made.emplace_back(p);
        return p;
    };
    auto window = [](const TPageContext& context) { return new TTopLevelWindow(*context.services); };
    TWindowFactories f;
    f.graphics = f.flyNow = f.sound = f.gameplay = page;
    f.mission = f.gunnerArc = f.mapIcons = window;
    return f;
}

// Shows the welcome window and lets its installation detection run.
inline void ShowWelcome(TApplicationShell& shell)
{
    shell.Welcome()->Open();
    QCoreApplication::processEvents();
}

inline constexpr int NeverInterval = 3600 * 1000; // an intro that does not end during a test

} // namespace roder::test
