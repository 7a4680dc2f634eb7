// Error box text, the handler dispatcher and the wave player's file handling.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>

#include "platform/InOutError.h"
#include "services/Dispatch.h"
#include "services/TAppExit.h"
#include "support/gui/FakeBoxes.h"
#ifdef _WIN32
#include <windows.h>
#include <mmsystem.h>

#include "services/TWavePlayerWin32.h"
#else
#include "services/TWavePlayer.h"
#endif

namespace roder {
namespace {

#ifdef _WIN32
using TRealWavePlayer = TWavePlayerWin32;
#else
using TRealWavePlayer = TWavePlayer;
#endif

// The stop is added only to text that is not empty and does not already end in one, so "Already
// ends." is not doubled and an empty text stays empty.
TEST(ErrorBox, FullStopAddedWhenMissing)
{
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"File not found", "File not found."},
        {"Unable to write to C:\\game\\rb2sim.ini", "Unable to write to C:\\game\\rb2sim.ini."},
        {"Already ends.", "Already ends."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorBoxText(QString::fromLatin1(c.text)), QString::fromLatin1(c.shown)) << c.text;
}

TEST(Dispatch, ErrorsOfAHandlerGoToTheErrorBox)
{
    test::FakeBoxes boxes;
    // Stays false because the throw leaves the handler before the assignment; Dispatch must not
    // resume it.
    bool after = false;
    Dispatch(boxes, nullptr, [&] {
        throw TRoderError("Cannot open file x.wav");
        after = true;
    });
    Dispatch(boxes, nullptr, [] { throw std::runtime_error("plain"); });
    // An int carries no message, so only some non-empty text is asked for below. The handler after
    // it returns normally and must add no box, which keeps the count at three.
    Dispatch(boxes, nullptr, [] { throw 42; });
    Dispatch(boxes, nullptr, [] {});
    EXPECT_FALSE(after);
    ASSERT_EQ(boxes.errors.size(), 3);
    EXPECT_EQ(boxes.errors[0], QStringLiteral("Cannot open file x.wav"));
    EXPECT_EQ(boxes.errors[1], QStringLiteral("plain"));
    EXPECT_FALSE(boxes.errors[2].isEmpty());
}

// The end asked for before an error box (no game executable, then an unwritable roder.ini)
// must not close that box: it comes once no box is open, and only once.
TEST(AppExit, TheEndComesBackInTheEventLoopOnceNoBoxIsOpen)
{
    int ends = 0;
    TAppExit exit([&] { ++ends; });
    // Asked for twice so that the final count of one shows that repeated requests give a single
    // end.
    exit.RequestEnd();
    exit.RequestEnd();
    EXPECT_EQ(ends, 0); // not at once

    QDialog box;
    // Starts at -1 so that a callback that never ran is not mistaken for zero ends.
    int endsWhileOpen = -1;
    // Set before exec(), which blocks in its own event loop. Four intervals give the pending end
    // several chances to come wrongly while the box is open.
    QTimer::singleShot(4 * TAppExit::RetryInterval, &box, [&] {
        endsWhileOpen = ends;
        box.accept();
    });
    box.exec();
    EXPECT_EQ(endsWhileOpen, 0);
    EXPECT_EQ(ends, 0);

    EXPECT_TRUE(QTest::qWaitFor([&] { return ends > 0; }, 2000));
    // Two more intervals, so that a second end would have time to show.
    QTest::qWait(2 * TAppExit::RetryInterval);
    EXPECT_EQ(ends, 1);
}

TEST(WavePlayer, MissingFileCannotBeOpened)
{
    QTemporaryDir folder;
    // The mixed separators must come back in the message just as they were passed.
    const QString path = folder.path() + QStringLiteral("/shellsnd\\menu2.wav");
    TRealWavePlayer player;
    try {
        player.Load(path);
        FAIL() << "no error";
    } catch (const TRoderError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Cannot open file ") + path);
    }
}

TEST(WavePlayer, ReadsTheWholeFileAndPlaysHarmlesslyWithoutAudio)
{
    QTemporaryDir folder;
    // The explicit length 16 keeps the zero bytes, where a plain C string would stop at the first.
    // With 28 filler bytes the file has 44, and the size field 0x24 is 36, that is 44 less the
    // first 8.
    const std::string bytes = std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(28, '\1');
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before
    // Load reads them.
    std::ofstream(folder.filePath(QStringLiteral("menu2.wav")).toStdString(), std::ios::binary) << bytes;
    TRealWavePlayer player;
    player.Load(folder.filePath(QStringLiteral("menu2.wav")));
    EXPECT_EQ(player.Data().toStdString(), bytes);
    player.PlayLooped();
#ifdef _WIN32
    if (waveOutGetNumDevs() == 0) {
        EXPECT_FALSE(player.Playing()); // not even the system's default sound
    }
#endif
    player.Stop();
}

} // namespace
} // namespace roder
