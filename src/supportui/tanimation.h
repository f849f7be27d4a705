#pragma once

#include "support/aviclip.h"

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class TPrompt;

enum TAVIStandard {
    asNone,
    asFindFolder,
    asFindFile,
    asFindComputer,
    asCopyFiles,
    asCopyFile,
    asRecycleFile,
    asEmptyRecycle,
    asDeleteFile,
};

// The standard clips: the resource number each has in the Windows shell library, and the file
// of our own drawing that plays in its place.
struct TStandardClip
{
    TAVIStandard value;
    int resource;
    const char *file;
};
const QList<TStandardClip> &standardClips();

// Plays a silent AVI clip in a control: a clip file (uncompressed or RLE-8 frames) or one of
// the standard clips. A clip that does not exist or cannot be played leaves the control empty,
// without a message; frame and repeat values out of range are refused with a message box.
//
// Opening (on creation, after loading ends, and after a change of the clip, Center,
// Transparent or the colour) stops playing without a stop notification, as the system control
// is recreated, and shows frame StartFrame. Frames are counted from 1 here and from 0 by
// currentFrame(). A range beyond the clip plays to its last frame; one that starts beyond it
// plays nothing.
class TAnimation : public QWidget
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(TAnimation *sender)>;

    // Messages of the property checks go through prompt.
    explicit TAnimation(TPrompt &prompt, QWidget *parent = nullptr);
    ~TAnimation() override;

    const QString &AVIFile() const { return m_file; }
    void setAVIFile(const QString &fileName); // sets AVIStandard to asNone
    TAVIStandard AVIStandard() const { return m_standard; }
    void setAVIStandard(TAVIStandard clip); // empties AVIFile
    bool Center() const { return m_center; }
    void setCenter(bool center);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool transparent);
    bool Playing() const { return m_playing; }
    void setPlaying(bool playing);
    qint16 StartFrame() const { return m_startFrame; }
    void setStartFrame(qint16 frame);
    qint16 EndFrame() const { return m_endFrame; }
    void setEndFrame(qint16 frame);
    qint32 RepeatCount() const { return m_repeatCount; }
    void setRepeatCount(qint32 count);
    QColor Color() const;
    void setColor(const QColor &colour);

    TNotifyEvent OnStart;
    TNotifyEvent OnStop;

    // Property writes between these do not open the clip; the end opens it, as loading a
    // window from its description does.
    void beginLoading() { m_loading = true; }
    void endLoading();

    // Loads the clip of AVIFile or AVIStandard.
    void Open();
    // In the order of the system control's notifications and commands.
    virtual void DoStart(); // fires OnStart
    virtual void DoStop(); // fires OnStop
    virtual void Play(); // Playing := true
    virtual void Stop(); // Playing := false

    bool isOpen() const { return m_clip.has_value(); }
    int frameCount() const { return m_clip ? m_clip->frameCount() : 0; }
    // The frame shown, from 0; -1 without a clip.
    int currentFrame() const { return m_clip ? m_frame : -1; }
    QSize clipSize() const;
    // The picture as the control paints it (the background in the control's colour when
    // transparent); a null image without a clip.
    QImage frameImage() const;
    // The frame time of the playing clip.
    int frameMilliseconds() const { return m_clip ? m_clip->frameMilliseconds() : 0; }
    // The system control's window name, "Animation(XXXXXXXX)" after the tick count it was made at.
    const QString &windowName() const { return m_windowName; }

    // Where standard clips are looked for: the demo data's clips folder beside the program's
    // folder, then the installed data folder.
    static QStringList standardClipFolders();
    void setClipFolders(const QStringList &folders) { m_clipFolders = folders; }
    // The file a standard clip plays from; empty when none is found.
    QString standardClipFile(TAVIStandard clip) const;

    // Moves a playing clip on by one frame, as its timer does.
    void advance();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void reopenUnlessLoading();
    void showFrame(int frame);
    void startPlaying();
    void stopPlaying(bool notify);
    int firstFrame() const; // from 0, within the clip
    int lastFrame() const;
    void refuse(const QString &message);

    TPrompt &m_prompt;
    QString m_file;
    TAVIStandard m_standard = asNone;
    bool m_center = true;
    bool m_transparent = true;
    bool m_playing = false;
    qint16 m_startFrame = 1;
    qint16 m_endFrame = 0;
    qint32 m_repeatCount = 0;
    bool m_loading = false;
    QStringList m_clipFolders;
    QString m_windowName;

    std::optional<AviClip> m_clip;
    int m_frame = 0;
    int m_playsDone = 0;
    QTimer m_timer;
};
