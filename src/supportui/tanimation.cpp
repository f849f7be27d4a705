/*
 * Plays an AVI clip in a widget by stepping a frame index with a timer. The setters for clip,
 * layout and colour lead to Open(), which stops playback, reloads the clip and shows the first
 * frame; those for range and repeat count go through setPlaying() to restart or reset it. Each
 * timer tick calls advance(), which moves the index, starts another pass or ends playback.
 * Painting takes the current index through frameImage(). An empty m_clip is the state without a
 * picture.
 */
#include "tanimation.h"

#include "base/prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>

const QList<TStandardClip> &standardClips()
{
    static const QList<TStandardClip> clips {
        { asFindFolder, 150, "findfolder.avi" },
        { asFindFile, 151, "findfile.avi" },
        { asFindComputer, 152, "findcomputer.avi" },
        { asCopyFiles, 160, "copyfiles.avi" },
        { asCopyFile, 161, "copyfile.avi" },
        { asRecycleFile, 162, "recyclefile.avi" },
        { asEmptyRecycle, 163, "emptyrecycle.avi" },
        { asDeleteFile, 164, "deletefile.avi" },
    };
    return clips;
}

TAnimation::TAnimation(TPrompt &prompt, QWidget *parent)
    : QWidget(parent)
    , m_prompt(prompt)
    , m_clipFolders(standardClipFolders())
{
    resize(64, 64);
    connect(&m_timer, &QTimer::timeout, this, &TAnimation::advance);
    // No file or standard clip is set yet, so this leaves the control empty and only gives it a
    // window name.
    Open();
}

TAnimation::~TAnimation() = default;

QStringList TAnimation::standardClipFolders()
{
    const QString program = QCoreApplication::applicationDirPath();
    return { QDir::cleanPath(program + QStringLiteral("/../demo/clips")),
        QDir::cleanPath(program + QStringLiteral("/../share/vrzt/clips")) };
}

QString TAnimation::standardClipFile(TAVIStandard clip) const
{
    // The first folder that has the file wins; asNone has no row in the table and so gives an
    // empty path.
    for (const TStandardClip &c : standardClips()) {
        if (c.value != clip)
            continue;
        for (const QString &folder : m_clipFolders) {
            const QString path = QDir(folder).filePath(QString::fromLatin1(c.file));
            if (QFileInfo::exists(path))
                return path;
        }
    }
    return QString();
}

void TAnimation::setAVIFile(const QString &fileName)
{
    m_file = fileName;
    m_standard = asNone;
    reopenUnlessLoading();
}

void TAnimation::setAVIStandard(TAVIStandard clip)
{
    m_standard = clip;
    m_file.clear();
    reopenUnlessLoading();
}

void TAnimation::setCenter(bool center)
{
    m_center = center;
    reopenUnlessLoading();
}

void TAnimation::setTransparent(bool transparent)
{
    m_transparent = transparent;
    reopenUnlessLoading();
}

QColor TAnimation::Color() const
{
    return palette().color(QPalette::Window);
}

void TAnimation::setColor(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    reopenUnlessLoading();
}

void TAnimation::endLoading()
{
    m_loading = false;
    Open();
}

void TAnimation::reopenUnlessLoading()
{
    if (!m_loading)
        Open();
}

void TAnimation::refuse(const QString &message)
{
    m_prompt.message(message, QString(), TPrompt::Icon::Error);
}

void TAnimation::setStartFrame(qint16 frame)
{
    if (frame < 1)
        return refuse(QStringLiteral("StartFrame must be >= 1!"));
    // An EndFrame of 0 sets no limit. To move the range 1 to 10 up to 20 to 30, EndFrame must be
    // written first; to move it back, StartFrame.
    if (m_endFrame > 0 && frame > m_endFrame)
        return refuse(QStringLiteral("StartFrame must be <= EndFrame!"));
    m_startFrame = frame;
    // Applies the change at once: a playing clip restarts at the new frame and fires OnStart
    // again, a stopped one just shows that frame.
    setPlaying(m_playing);
}

void TAnimation::setEndFrame(qint16 frame)
{
    if (frame != 0 && frame < m_startFrame)
        return refuse(QStringLiteral("EndFrame must be 0 or >= StartFrame!"));
    m_endFrame = frame;
    setPlaying(m_playing);
}

void TAnimation::setRepeatCount(qint32 count)
{
    if (count < 0)
        return refuse(QStringLiteral("RepeatCount must be >= 0!"));
    m_repeatCount = count;
    setPlaying(m_playing);
}

void TAnimation::setPlaying(bool playing)
{
    // Without a clip the request is dropped, not remembered: Playing stays false after a later
    // Open().
    if (!m_clip)
        return;
    if (playing)
        startPlaying();
    else
        stopPlaying(true);
}

void TAnimation::Play()
{
    setPlaying(true);
}

void TAnimation::Stop()
{
    setPlaying(false);
}

void TAnimation::DoStart()
{
    if (OnStart)
        OnStart(this);
}

void TAnimation::DoStop()
{
    if (OnStop)
        OnStop(this);
}

void TAnimation::Open()
{
    stopPlaying(false);
    m_clip.reset();
    m_frame = 0;
    // The system control is made anew; its window name carries the tick count.
    QElapsedTimer sinceBoot; // the monotonic clock counts from the system's start
    sinceBoot.start();
    // The cast to 32 bits wraps after about 49.7 days, and the format pads to eight hex digits:
    // 1000 ms gives Animation(000003E8).
    m_windowName
        = QString::asprintf("Animation(%.8X)", unsigned(quint32(sinceBoot.msecsSinceReference())));
    const QString file = m_standard == asNone ? m_file : standardClipFile(m_standard);
    if (!file.isEmpty()) {
        try {
            m_clip = AviClip::fromFile(file);
        } catch (const ClipError &) {
            // A clip that cannot be played leaves the control empty, as the system control does.
        }
    }
    if (m_clip) {
        if (!m_center)
            setFixedSize(clipSize()); // held there through later resizes
        showFrame(firstFrame());
    }
    // Lifts the fixed size that an earlier uncentred clip may have set.
    if (m_center || !m_clip) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    update();
}

QSize TAnimation::clipSize() const
{
    return m_clip ? QSize(m_clip->width(), m_clip->height()) : QSize();
}

int TAnimation::firstFrame() const
{
    return m_startFrame - 1;
}

int TAnimation::lastFrame() const
{
    const int last = frameCount() - 1;
    // EndFrame 5 is index 4; with a three-frame clip the result is 2.
    return m_endFrame == 0 ? last : qMin(last, m_endFrame - 1);
}

void TAnimation::showFrame(int frame)
{
    // Clamped because StartFrame may lie beyond the clip; the inner qMax keeps the bounds in order
    // for a clip with no frames.
    m_frame = qBound(0, frame, qMax(0, frameCount() - 1));
    update();
}

void TAnimation::startPlaying()
{
    m_timer.stop();
    if (firstFrame() >= frameCount()) {
        // The range starts beyond the clip: the system control refuses to play it.
        m_playing = false;
        return;
    }
    m_playing = true;
    m_playsDone = 0;
    showFrame(firstFrame());
    m_timer.start(m_clip->frameMilliseconds());
    // Comes last, so an OnStart handler that calls Stop() finds the clip playing and really stops
    // it.
    DoStart();
}

void TAnimation::stopPlaying(bool notify)
{
    // Kept because the flag is cleared before DoStop(), so that a handler sees Playing false and
    // its own Stop() does not notify again.
    const bool was = m_playing;
    m_timer.stop();
    m_playing = false;
    if (m_clip)
        showFrame(firstFrame());
    if (was && notify)
        DoStop();
}

void TAnimation::advance()
{
    if (!m_playing || !m_clip)
        return;
    if (m_frame < lastFrame()) {
        showFrame(m_frame + 1);
        return;
    }
    ++m_playsDone;
    // With RepeatCount 2, the end of the first pass counts 1 and starts over, the second counts 2
    // and stops; 0 repeats until stopped.
    if (m_repeatCount == 0 || m_playsDone < m_repeatCount) {
        showFrame(firstFrame());
        return;
    }
    // Played to the end: the last frame stays, as the system control leaves it.
    m_timer.stop();
    m_playing = false;
    DoStop();
}

QImage TAnimation::frameImage() const
{
    if (!m_clip)
        return QImage();
    AviClip &clip = const_cast<AviClip &>(*m_clip);
    const quint32 background = clip.backgroundColour();
    const QList<quint32> &pixels = clip.frame(m_frame);
    QImage image(clip.width(), clip.height(), QImage::Format_RGB32);
    const quint32 own = Color().rgb() | 0xFF000000u;
    for (int y = 0; y < clip.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        const quint32 *from = pixels.constData() + qsizetype(y) * clip.width();
        // Matches by exact colour, so a pixel of the background colour inside a figure is replaced
        // too.
        for (int x = 0; x < clip.width(); ++x)
            line[x] = m_transparent && from[x] == background ? own : from[x];
    }
    return image;
}

void TAnimation::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Color());
    if (!m_clip)
        return;
    const QImage image = frameImage();
    // A clip larger than the control gets a negative offset and loses both edges: a 60 wide image
    // in a 40 wide control starts at -10.
    const QPoint at = m_center
        ? QPoint((width() - image.width()) / 2, (height() - image.height()) / 2)
        : QPoint(0, 0);
    painter.drawImage(at, image);
}
