// The paint-ahead of the pages, watched from outside: it gives way to the player's input, it
// touches no game file (every file call under the game folder is recorded), and once every page
// is painted it is gone, with nothing left to run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FaultInjection.h"
#include "app/TPaintAhead.h"
#include "app/TWindowFactories.h"
#include "pages/PageTestSupport.h"

namespace roder {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Each file of the game folder: its bytes and when it was last written.
std::map<std::string, std::pair<std::string, fs::file_time_type>> Snapshot(const std::string& folder)
{
    std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().string()] = {std::string(std::istreambuf_iterator<char>(in), {}),
                                            entry.last_write_time()};
        }
    return files;
}

// Sees, at the application, every paint of a widget under the host (the paint-ahead's work)
// and every page it makes there.
class TWatch : public QObject {
public:
    explicit TWatch(QWidget* host) : m_host(host) { qApp->installEventFilter(this); }

    std::vector<Clock::time_point> paints;
    QStringList pages;
    std::function<void()> onFirstPaint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded && watched == m_host)
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
                pages << child->objectName();
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            m_host->isAncestorOf(static_cast<QWidget*>(watched))) {
            paints.push_back(Clock::now());
            if (onFirstPaint)
                std::exchange(onFirstPaint, nullptr)();
        }
        return false;
    }

private:
    QWidget* m_host;
};

// Notes when its input arrives.
class TTarget : public QPushButton {
public:
    std::optional<Clock::time_point> served;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        served = Clock::now();
        QPushButton::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        served = Clock::now();
        QPushButton::mousePressEvent(event);
    }
};

struct TInput {
    const char* name;
    QEvent* (*make)();
};

const TInput Inputs[] = {
    {"a key", [] { return static_cast<QEvent*>(new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a")); }},
    {"a click",
     [] {
         return static_cast<QEvent*>(new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
     }},
};

TEST(PaintAhead, GivesWayToInputTouchesNoGameFileAndEndsWithEveryPagePainted)
{
    for (const TInput& input : Inputs) {
        SCOPED_TRACE(input.name);
        test::PageFixture fixture;
        const auto before = Snapshot(fixture.folder.Root());
        QWidget host;
        host.resize(800, 600);
        TTarget target;
        target.resize(60, 30);
        target.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
        TWatch watch(&host);
        std::optional<Clock::time_point> sent;
        // Sent while the paint-ahead is at work, in the middle of a piece.
        watch.onFirstPaint = [&] {
            sent = Clock::now();
            QCoreApplication::postEvent(&target, input.make());
        };

        QPointer<TPaintAhead> ahead;
        {
            test::faults::TFaultScope files(fixture.folder.Root());
            const TWindowFactories pages = TWindowFactories::Default();
            ahead =
                new TPaintAhead(&host, fixture.context, {pages.gameplay, pages.graphics, pages.flyNow, pages.sound});
            EXPECT_TRUE(QTest::qWaitFor([&] { return ahead.isNull(); }, 60000));
            for (const test::faults::TCallRecord& call : files.Calls())
                ADD_FAILURE() << call.function << " " << call.path;
        }
        EXPECT_EQ(Snapshot(fixture.folder.Root()), before);

        // The input was served before the next piece, which came only after standing aside.
        ASSERT_TRUE(sent && target.served);
        std::vector<Clock::time_point> after;
        for (Clock::time_point paint : watch.paints)
            if (paint > *target.served)
                after.push_back(paint);
        ASSERT_FALSE(after.empty()); // there was work left when the input came
        EXPECT_GE(after.front() - *target.served, 300ms - 5ms);

        // Every page made and painted once; then nothing more is painted or kept.
        EXPECT_EQ(watch.pages.join(u' ').toStdString(), "fgameplay Form4 fFlyNow fMusic");
        EXPECT_TRUE(host.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
        const std::size_t painted = watch.paints.size();
        QTest::qWait(400);
        EXPECT_EQ(watch.paints.size(), painted);
    }
}

} // namespace
} // namespace roder
