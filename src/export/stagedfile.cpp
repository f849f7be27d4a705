/*
 * Gathers an export in memory and passes it in blocks to a temporary file in the destination's
 * folder, which a rename then puts under its real name. Writers append to the buffer and call
 * write() after it. commit() sends the remainder and renames; keepPartial() does so under the
 * partial name, but reports a failure with an empty string instead of raising. Unless one of these
 * renames succeeds, the destructor deletes the temporary file.
 */
#include "stagedfile.h"

#include "base/error.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {
constexpr qsizetype kBlock = 256 * 1024;

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}
} // namespace

StagedFile::StagedFile(const QString &finalPath)
    : m_finalPath(finalPath)
{
    const QFileInfo info(finalPath);
    if (info.isDir())
        throw FileError(QStringLiteral("Cannot write %1: it is a folder")
                            .arg(QDir::toNativeSeparators(finalPath)));
    // The same folder as the destination, because rename() cannot move a file across file systems.
    // For "out.sql" the name is ".out.sql." and six random characters.
    QTemporaryFile temp(info.absoluteDir().filePath(u'.' + info.fileName() + u".XXXXXX"));
    temp.setAutoRemove(false);
    if (!temp.open())
        throw FileError(QStringLiteral("Cannot write %1: %2")
                            .arg(QDir::toNativeSeparators(finalPath), temp.errorString()));
    m_file.setFileName(temp.fileName());
    temp.close();
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        fail(finalPath);
    // A quarter more than a block, 320 KiB in all, so that an append that passes the 256 KiB mark
    // by up to 64 KiB does not reallocate.
    m_buffer.reserve(kBlock + kBlock / 4);
}

StagedFile::~StagedFile()
{
    if (!m_done) {
        m_file.close();
        QFile::remove(m_file.fileName());
    }
}

void StagedFile::write()
{
    if (m_buffer.size() >= kBlock)
        flush();
}

void StagedFile::flush()
{
    if (m_buffer.isEmpty())
        return;
    if (m_file.write(m_buffer) != m_buffer.size())
        fail(m_finalPath);
    m_buffer.resize(0); // keeps its memory for the next block
}

void StagedFile::closeTo(const QString &path)
{
    m_file.close();
    // A temporary file is private to its owner; the export is an ordinary file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(m_file.fileName()).constData(), 0666 & ~mask);
    // rename() replaces a file of that name in one step: readers see the old file or the new.
    if (std::rename(QFile::encodeName(m_file.fileName()).constData(),
            QFile::encodeName(path).constData())
        != 0)
        throw FileError(QStringLiteral("Cannot write %1: %2")
                            .arg(QDir::toNativeSeparators(path), systemReason()));
    // Set after the rename has succeeded; from then on the destructor has no temporary file to
    // remove.
    m_done = true;
}

void StagedFile::commit()
{
    flush();
    if (!m_file.flush())
        fail(m_finalPath);
    closeTo(m_finalPath);
}

QString StagedFile::keepPartial()
{
    const QString partial = partialName(m_finalPath);
    try {
        // After a write error the rest may not go either; what reached the file is kept.
        try {
            flush();
        } catch (const FileError &) {
            m_buffer.clear();
        }
        closeTo(partial);
    } catch (const FileError &) {
        return QString();
    }
    return partial;
}

QString StagedFile::partialName(const QString &finalPath)
{
    const QFileInfo info(finalPath);
    const QString suffix = info.suffix();
    const QString base = info.completeBaseName();
    // "a.tar.gz" becomes "a.tar.partial.gz"; "report" and ".profile", with no suffix or no base
    // name, become "report.partial" and ".profile.partial".
    const QString name = suffix.isEmpty() || base.isEmpty()
        ? QString(info.fileName() + QStringLiteral(".partial"))
        : QString(base + QStringLiteral(".partial.") + suffix);
    // Cuts just the name off, so the folder part stays as the caller wrote it.
    return finalPath.left(finalPath.size() - info.fileName().size()) + name;
}

void StagedFile::fail(const QString &path) const
{
    throw FileError(QStringLiteral("Cannot write %1: %2")
                        .arg(QDir::toNativeSeparators(path), m_file.errorString()));
}
