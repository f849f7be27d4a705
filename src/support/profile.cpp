/*
 * Reads and writes one INI entry, choosing between the program's folder and the user's
 * configuration folder on each access. Text() loads from readPath(); setText() loads the same
 * file, changes the entry and saves to writePath(). The integer and boolean accessors convert to
 * and from text on top of these two, so the address check and the last text are kept in one place.
 */
#include "profile.h"

#include "base/error.h"
#include "inifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
bool hasDirectory(const QString &fileName)
{
    return fileName.contains(u'/') || QDir::isAbsolutePath(fileName);
}
} // namespace

ProfileFolders ProfileFolders::standard()
{
    ProfileFolders f;
    // applicationDirPath() needs the application object; a profile built before it exists takes
    // the current directory instead.
    f.program = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                             : QDir::currentPath();
    f.config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // Settings written into /usr/local/bin would be every user's and outlive the package.
    f.programWritable = QFileInfo(f.program).isWritable() && !installedProgram(f.program);
    return f;
}

bool ProfileFolders::installedProgram(const QString &programDir)
{
    return QFileInfo(programDir + QStringLiteral("/../share/vrzt")).isDir();
}

QString ProfileFolders::readPath(const QString &fileName) const
{
    if (hasDirectory(fileName))
        return fileName;
    const QString inProgram = QDir(program).filePath(fileName);
    if (programWritable || config.isEmpty())
        return inProgram;
    const QString inConfig = QDir(config).filePath(fileName);
    // Once the configuration copy exists it hides the program folder's file completely; entries of
    // the two are not merged.
    return QFileInfo::exists(inConfig) ? inConfig : inProgram;
}

QString ProfileFolders::writePath(const QString &fileName) const
{
    if (hasDirectory(fileName))
        return fileName;
    // Must stay the same test as in readPath(), or a value just written would not be the one read
    // next.
    if (programWritable || config.isEmpty())
        return QDir(program).filePath(fileName);
    return QDir(config).filePath(fileName);
}

TProfile::TProfile(ProfileFolders folders)
    : m_folders(std::move(folders))
{ }

bool TProfile::isAddressed() const
{
    return !Section.isEmpty() && !Entry.isEmpty() && !FileName.isEmpty();
}

QString TProfile::Text() const
{
    if (!isAddressed())
        return QString();
    const IniFile ini = IniFile::load(m_folders.readPath(FileName));
    // The default passes through the same cut as a stored value.
    m_lastText = ini.value(Section, Entry).value_or(DefaultText).left(kMaxValueLength);
    return m_lastText;
}

void TProfile::setText(const QString &text)
{
    if (!isAddressed())
        return;
    // Until the first write in the configuration folder, its content is the program folder's.
    IniFile ini = IniFile::load(m_folders.readPath(FileName));
    ini.setValue(Section, Entry, text);
    const QString target = m_folders.writePath(FileName);
    const QString dir = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(dir))
        throw FileError(QStringLiteral("Cannot create folder %1").arg(dir));
    ini.save(target);
    // Set after save(), so a write that throws keeps the previous last text.
    m_lastText = text;
}

int TProfile::Value() const
{
    return valueOfText(Text());
}

void TProfile::setValue(int value)
{
    setText(QString::number(value));
}

bool TProfile::State() const
{
    return isTrueText(Text());
}

void TProfile::setState(bool state)
{
    setText(state ? QStringLiteral("True") : QStringLiteral("False"));
}

bool TProfile::isTrueText(const QString &text)
{
    const QString upper = text.toUpper();
    return upper == QLatin1String("TRUE") || upper == QLatin1String("YES") || text == u'1';
}

int TProfile::valueOfText(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    // For example "12" gives 12, "yes" gives 1, and "abc" or a number too large for int gives 0.
    return ok ? v : (isTrueText(text) ? 1 : 0);
}
