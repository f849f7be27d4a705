#pragma once

#include <QString>

// Where a profile file named without a directory lives. The program's folder while it can be
// written; otherwise (an installed program) the user's configuration folder, and until the
// first write there, reading falls back to the copy in the program's folder.
struct ProfileFolders
{
    QString program;
    QString config;
    bool programWritable = true;

    // The running program's folder and AppConfigLocation. An installed program's folder is
    // never written, also where root may write.
    static ProfileFolders standard();
    // Whether the folder is the bin folder of an installation: its ../share/vrzt exists.
    static bool installedProgram(const QString &programDir);

    QString readPath(const QString &fileName) const;
    QString writePath(const QString &fileName) const;
};

// One entry of an INI file, read or written as text, integer or boolean on every access;
// nothing is cached between accesses.
class TProfile
{
public:
    static constexpr int kMaxValueLength = 255;

    explicit TProfile(ProfileFolders folders = ProfileFolders::standard());

    QString DefaultText;
    QString Entry;
    QString FileName = QStringLiteral("WIN.INI");
    QString Section;

    // The stored value cut to 255 characters, DefaultText when the entry or the file is absent,
    // empty while Section, Entry or FileName is empty. An unreadable file raises FileError.
    QString Text() const;
    // Creates file, section and entry as needed; does nothing while Section, Entry or FileName is
    // empty. A failed write raises FileError and leaves the file as it was.
    void setText(const QString &text);

    int Value() const;
    void setValue(int value);
    bool State() const;
    void setState(bool state);

    // The last text read or successfully written.
    const QString &lastText() const { return m_lastText; }

    const ProfileFolders &folders() const { return m_folders; }

    // "TRUE" or "YES" in any case, or exactly "1".
    static bool isTrueText(const QString &text);
    // The decimal integer, or 1 / 0 by isTrueText when the text is not one.
    static int valueOfText(const QString &text);

private:
    bool isAddressed() const;

    ProfileFolders m_folders;
    mutable QString m_lastText;
};
