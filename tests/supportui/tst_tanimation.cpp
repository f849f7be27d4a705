/*
 * Drives a TAnimation control with clips generated on the spot and checks which frame it shows,
 * when it notifies, and how it treats refused values and unplayable files. The frames of a
 * generated clip differ in the position of one red pixel, so a test can read the frame number from
 * the picture and compare it with what the control reports. Messages go to a scripted prompt that
 * records them instead of opening a dialog. Most tests step the frames by hand with advance(), and
 * one at the end leaves the work to the timer. Frame properties count from 1, while currentFrame()
 * counts from 0.
 */
#include "supportui/tanimation.h"
#include "support/aviwriter.h"
#include "scriptedprompt.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A clip of `frames` frames in which frame k has pixel (k, 0) set, so a frame is told by its
// picture; the top left pixel is the background.
QString writeClip(const QString &path, int frames, int fps = 100)
{
    // One column more than there are frames, because column 0 stays background. Six frames give a
    // clip of 7 x 2, a size several tests below rely on. The palette is grey at index 0 and red at
    // index 1.
    AviWriter writer(frames + 1, 2, { 0x808080, 0xFF0000 }, fps, AviWriter::Frames::Rle8);
    for (int k = 0; k < frames; ++k) {
        QByteArray px(qsizetype(frames + 1) * 2, '\0');
        // One byte per pixel, first row first: frame k gets its red pixel in column k + 1, and
        // shown() takes the one off again.
        px[k + 1] = 1;
        writer.addFrame(px);
    }
    writer.save(path);
    return path;
}

// Counts the notifications of one control. The handlers keep a pointer to this object, so it has
// to outlive the control and must not be moved. The tests therefore declare it first.
struct Events
{
    int starts = 0;
    int stops = 0;
    void attach(TAnimation &a)
    {
        a.OnStart = [this](TAnimation *) { ++starts; };
        a.OnStop = [this](TAnimation *) { ++stops; };
    }
};

} // namespace

class TestAnimation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_clip; // 6 frames
    // Shared by the controls of all tests. init() clears it before each test function and data
    // row, so recorded messages do not carry over.
    ScriptedPrompt m_prompt;

    // The handlers are attached before the clip is opened, so a notification sent by opening
    // itself would be counted too.
    std::unique_ptr<TAnimation> opened(Events *events = nullptr)
    {
        auto a = std::make_unique<TAnimation>(m_prompt);
        if (events)
            events->attach(*a);
        a->setAVIFile(m_clip);
        return a;
    }

    // The frame shown, told by its picture.
    static int shown(const TAnimation &a)
    {
        // Column 0 is skipped as background. A picture without a red pixel, or no picture at all,
        // gives -1.
        const QImage image = a.frameImage();
        for (int x = 1; x < image.width(); ++x)
            if (image.pixel(x, 0) == qRgb(0xFF, 0, 0))
                return x - 1;
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_clip = writeClip(m_dir.filePath(QStringLiteral("six.avi")), 6);
    }
    void init() { m_prompt.reset(); }

    void defaults()
    {
        TAnimation a(m_prompt);
        QCOMPARE(a.size(), QSize(64, 64));
        QCOMPARE(a.AVIStandard(), asNone);
        QVERIFY(a.AVIFile().isEmpty());
        QVERIFY(a.Center());
        QVERIFY(a.Transparent());
        QVERIFY(!a.Playing());
        QCOMPARE(a.StartFrame(), qint16(1));
        QCOMPARE(a.EndFrame(), qint16(0));
        QCOMPARE(a.RepeatCount(), 0);
        QVERIFY(!a.isOpen());
        // The window name ends in eight hexadecimal digits that the test cannot predict, so just
        // its form is checked.
        QVERIFY(QRegularExpression(QStringLiteral("^Animation\\([0-9A-F]{8}\\)$"))
                    .match(a.windowName())
                    .hasMatch());
    }

    // Each refused value shows its message once and keeps the property as it was.
    void frameAndRepeatChecks_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("value");
        // An empty message marks a value that must be accepted.
        QTest::addColumn<QString>("message");
        QTest::addRow("start 0") << 1 << 0 << "start" << 0 << "StartFrame must be >= 1!";
        QTest::addRow("start below 0") << 1 << 0 << "start" << -3 << "StartFrame must be >= 1!";
        QTest::addRow("start 5 beyond end 3")
            << 1 << 3 << "start" << 5 << "StartFrame must be <= EndFrame!";
        // An end of 0 means the last frame of the clip and sets no upper limit, so a start of 5 is
        // accepted here but refused with an end of 3.
        QTest::addRow("start 5 with end 0") << 1 << 0 << "start" << 5 << "";
        QTest::addRow("start equal to end") << 1 << 3 << "start" << 3 << "";
        QTest::addRow("end below start")
            << 3 << 0 << "end" << 2 << "EndFrame must be 0 or >= StartFrame!";
        QTest::addRow("end negative")
            << 1 << 0 << "end" << -1 << "EndFrame must be 0 or >= StartFrame!";
        QTest::addRow("end 0 after a range") << 2 << 4 << "end" << 0 << "";
        QTest::addRow("end equal to start") << 3 << 0 << "end" << 3 << "";
        QTest::addRow("repeat below 0") << 1 << 0 << "repeat" << -1 << "RepeatCount must be >= 0!";
        QTest::addRow("repeat 0") << 1 << 0 << "repeat" << 0 << "";
        QTest::addRow("repeat 7") << 1 << 0 << "repeat" << 7 << "";
    }
    void frameAndRepeatChecks()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, property);
        QFETCH(int, value);
        QFETCH(QString, message);
        auto a = opened();
        a->setEndFrame(qint16(end));
        a->setStartFrame(qint16(start));
        a->setRepeatCount(3);
        // Makes sure the starting values were accepted, since a message from them would be
        // mistaken for one from the value under test.
        QVERIFY(m_prompt.calls.isEmpty());
        const auto before = std::tuple(a->StartFrame(), a->EndFrame(), a->RepeatCount());
        if (property == u"start")
            a->setStartFrame(qint16(value));
        else if (property == u"end")
            a->setEndFrame(qint16(value));
        else
            a->setRepeatCount(value);
        if (message.isEmpty()) {
            QVERIFY(m_prompt.calls.isEmpty());
            const int now = property == u"start" ? a->StartFrame()
                : property == u"end"             ? a->EndFrame()
                                                 : a->RepeatCount();
            QCOMPARE(now, value);
        } else {
            // Compares the whole list, so a message shown twice fails as well. The tuple shows
            // that a refused value changes none of the three properties.
            QCOMPARE(m_prompt.messages(), QStringList { message });
            QCOMPARE(std::tuple(a->StartFrame(), a->EndFrame(), a->RepeatCount()), before);
        }
    }

    void fileAndStandardClipExcludeEachOther()
    {
        TAnimation a(m_prompt);
        // Standard clips are looked up in these folders, so they must be set before a standard
        // clip is chosen.
        a.setClipFolders({ QDir(QStringLiteral(VRZT_DEMO_DIR)).filePath(QStringLiteral("clips")) });
        a.setAVIFile(m_clip);
        a.setAVIStandard(asCopyFile);
        QVERIFY(a.AVIFile().isEmpty());
        QVERIFY(a.isOpen());
        // The size tells the two clips apart: the standard one is 96 x 48, the generated one 7 x
        // 2.
        QCOMPARE(a.clipSize(), QSize(96, 48));
        a.setAVIFile(m_clip);
        QCOMPARE(a.AVIStandard(), asNone);
        QCOMPARE(a.frameCount(), 6);
        // Goes through the whole table, so an entry whose clip file is absent or has a single
        // frame fails here, with the file named when it cannot be opened.
        for (const TStandardClip &clip : standardClips()) {
            a.setAVIStandard(clip.value);
            QVERIFY2(a.isOpen(), clip.file);
            QVERIFY(a.frameCount() > 1);
        }
    }

    void unplayableClipsLeaveTheControlEmpty_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addRow("missing") << QByteArray();
        // The length is given because the text contains null bytes, at the first of which the
        // array would otherwise end. The result is a RIFF header of type WAVE, the right container
        // with the wrong content.
        QTest::addRow("not a clip") << QByteArray("RIFF\x04\0\0\0WAVE", 12);
        QTest::addRow("a text file") << QByteArray("hello\r\n");
    }
    void unplayableClipsLeaveTheControlEmpty()
    {
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(QStringLiteral("bad.avi"));
        // The rows share one path, so a file left by another row must go before the row without a
        // file can mean anything.
        QFile::remove(path);
        if (!content.isEmpty()) {
            // The inner block closes the file, and so flushes it, before the control tries to open
            // it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        Events events;
        TAnimation a(m_prompt);
        events.attach(a);
        // A good clip comes first, so the test also shows that a failed opening drops the earlier
        // clip instead of leaving it on display.
        a.setAVIFile(m_clip);
        a.setAVIFile(path);
        QVERIFY(!a.isOpen());
        QCOMPARE(a.currentFrame(), -1);
        QVERIFY(a.frameImage().isNull());
        // Without a clip the request to play is dropped: no start notification and no message.
        a.setPlaying(true);
        QVERIFY(!a.Playing());
        QCOMPARE(events.starts, 0);
        QVERIFY(m_prompt.calls.isEmpty());
        TAnimation standard(m_prompt);
        standard.setClipFolders({ m_dir.filePath(QStringLiteral("nowhere")) });
        standard.setAVIStandard(asFindFile);
        QVERIFY(!standard.isOpen());
    }

    // Frames played, from 0, for a range and a repeat count; -1 marks the stop.
    void playing_data()
    {
        // Start and end count from 1 and the frames from 0, so the range 2 to 4 gives frames 1, 2
        // and 3. A repeat count of 0 plays on without stopping.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("repeat");
        QTest::addColumn<QList<int>>("frames");
        QTest::addRow("end 0 with start 1: the whole clip")
            << 1 << 0 << 1 << QList<int> { 0, 1, 2, 3, 4, 5, -1 };
        QTest::addRow("a range twice") << 2 << 4 << 2 << QList<int> { 1, 2, 3, 1, 2, 3, -1 };
        // Starting shows frame 5, two steps show it again, and the third step ends the play.
        QTest::addRow("one frame three times") << 6 << 6 << 3 << QList<int> { 5, 5, 5, -1 };
        QTest::addRow("without end") << 5 << 0 << 0 << QList<int> { 4, 5, 4, 5, 4, 5, 4, 5 };
        // The end of 30 is accepted by the property and limited to frame 5 when playing.
        QTest::addRow("an end beyond the clip plays to its last frame")
            << 4 << 30 << 1 << QList<int> { 3, 4, 5, -1 };
    }
    void playing()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, repeat);
        QFETCH(QList<int>, frames);
        Events events;
        auto a = opened(&events);
        a->setEndFrame(qint16(end));
        a->setStartFrame(qint16(start));
        a->setRepeatCount(repeat);
        // Setting the range already shows its first frame, before anything is played.
        QCOMPARE(shown(*a), start - 1);
        a->setPlaying(true);
        QVERIFY(a->Playing());
        QCOMPARE(events.starts, 1);
        // Starting shows the first frame at once, so it is recorded without a step.
        QList<int> played { a->currentFrame() };
        // The loop does not return to the event loop, so the timer cannot fire in between and each
        // step comes from advance() alone. The expected list sets the number of steps, which also
        // bounds the row that never stops.
        while (played.size() < frames.size()) {
            a->advance();
            played.append(a->Playing() ? a->currentFrame() : -1);
        }
        QCOMPARE(played, frames);
        QCOMPARE(events.stops, frames.last() == -1 ? 1 : 0);
        if (frames.last() == -1) // the last frame stays shown
            QCOMPARE(a->currentFrame(), frames[frames.size() - 2]);
        // Compares the picture with the reported number, which could otherwise drift apart
        // unnoticed.
        QCOMPARE(shown(*a), a->currentFrame());
    }

    void stoppingAndRestarting()
    {
        Events events;
        auto a = opened(&events);
        a->setStartFrame(2);
        a->Play();
        a->advance();
        a->advance();
        // StartFrame 2 is frame 1, and two steps lead to frame 3.
        QCOMPARE(a->currentFrame(), 3);
        // Stop() returns to the first frame of the range, unlike a play that runs to its end,
        // which leaves its last frame showing.
        a->Stop();
        QVERIFY(!a->Playing());
        QCOMPARE(events.stops, 1);
        QCOMPARE(a->currentFrame(), 1); // back to StartFrame
        a->Stop(); // stopped already: no second notification
        QCOMPARE(events.stops, 1);

        // A new range while playing restarts from it; while stopped it shows its first frame.
        a->Play();
        a->advance();
        a->setStartFrame(4);
        QVERIFY(a->Playing());
        // Two calls of Play() and one restart caused by the new range, which notifies like a
        // start.
        QCOMPARE(events.starts, 2 + 1);
        QCOMPARE(a->currentFrame(), 3);
        a->Stop();
        a->setStartFrame(5);
        QCOMPARE(a->currentFrame(), 4);
        QVERIFY(!a->Playing());

        // A range that starts beyond the clip plays nothing.
        a->setStartFrame(9);
        a->Play();
        QVERIFY(!a->Playing());
        QCOMPARE(events.starts, 3);
    }

    // Changing the colour or the file while playing ends the play without calling OnStop. After
    // the colour change the clip is still open and can be played again.
    void openingStopsWithoutNotification()
    {
        Events events;
        auto a = opened(&events);
        a->Play();
        a->setColor(Qt::yellow);
        QVERIFY(!a->Playing());
        QVERIFY(a->isOpen());
        a->Play();
        a->setAVIFile(writeClip(m_dir.filePath(QStringLiteral("three.avi")), 3));
        QVERIFY(!a->Playing());
        QCOMPARE(a->frameCount(), 3);
        QCOMPARE(events.stops, 0);
    }

    void loadingOpensOnceAtTheEnd()
    {
        TAnimation a(m_prompt);
        // Between beginLoading() and endLoading() the properties are just stored. The clip is
        // opened at the end, when Center is known too, and the control then takes the clip's size
        // of 7 x 2.
        a.beginLoading();
        a.setAVIFile(m_clip);
        a.setCenter(false);
        QVERIFY(!a.isOpen());
        a.endLoading();
        QVERIFY(a.isOpen());
        QCOMPARE(a.size(), QSize(7, 2));
    }

    void centreAndSize()
    {
        auto a = opened();
        a->resize(40, 30);
        QCOMPARE(a->size(), QSize(40, 30));
        // Renders the control itself, since frameImage() would not show where in the control the
        // clip is placed. The pixel expected below is at (17, 14): 33 / 2 gives 16, plus 1 for the
        // column, and 28 / 2 gives 14.
        const QImage painted = a->grab().toImage();
        // The clip (7 x 2) in the middle: its frame-0 pixel at (1, 0) of the clip.
        QCOMPARE(painted.pixel((40 - 7) / 2 + 1, (30 - 2) / 2), qRgb(0xFF, 0, 0));
        // Without centring the control takes the clip's size at once and refuses others until
        // centring is back on.
        a->setCenter(false);
        QCOMPARE(a->size(), QSize(7, 2));
        a->resize(50, 50);
        QCOMPARE(a->size(), QSize(7, 2)); // held at the clip's size
        a->setCenter(true);
        a->resize(50, 50);
        QCOMPARE(a->size(), QSize(50, 50));
    }

    void transparentShowsTheControlsColour()
    {
        auto a = opened();
        a->setColor(QColor(0x12, 0x34, 0x56));
        // Pixel (0, 1) is background in every frame and (1, 0) is the red one of frame 0.
        // Transparency replaces the first with the control's colour and leaves the second alone;
        // without it the palette's grey shows.
        QCOMPARE(a->frameImage().pixel(0, 1), qRgb(0x12, 0x34, 0x56));
        QCOMPARE(a->frameImage().pixel(1, 0), qRgb(0xFF, 0, 0));
        a->setTransparent(false);
        QCOMPARE(a->frameImage().pixel(0, 1), qRgb(0x80, 0x80, 0x80));
    }

    // The timer plays a short clip to its end by itself.
    void playsOnItsTimer()
    {
        Events events;
        auto a = opened(&events);
        // The clip is written with 100 frames a second, which makes 10 milliseconds a frame.
        QCOMPARE(a->frameMilliseconds(), 10);
        a->setRepeatCount(2);
        a->Play();
        // Waits with the event loop running, which the timer needs. Two passes of six frames take
        // roughly 120 milliseconds, so the limit of 5000 leaves ample room on a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(events.stops, 1, 5000);
        QVERIFY(!a->Playing());
        QCOMPARE(a->currentFrame(), 5);
    }
};

// The control is a widget, so this test needs a full QApplication, unlike tests that run without a
// GUI.
QTEST_MAIN(TestAnimation)
#include "tst_tanimation.moc"
