#pragma once

#include "pagemodel.h"

#include <QByteArray>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <memory>

class TReportFonts;

// Writes pages to a PDF file as they come, keeping nothing of a page once written: text in
// the standard Helvetica, Times and Courier faces (Windows-1252, no font embedded), fills,
// lines and pictures. The file appears under its name only when finish() completes it.
// Only reports whose fonts all map to the standard faces can be written this way (see
// canWrite); text outside Windows-1252 is drawn as outlines.
class TPdfWriter
{
public:
    // compressionLevel: -1 leaves page contents uncompressed, 1..9 deflates them.
    TPdfWriter(const QString &path, const TReportFonts &fonts, int compressionLevel = -1);
    ~TPdfWriter();

    static bool canWrite(const TReportFonts &fonts);

    void addPage(const TReportPage &page);
    // Raises FileError when the file cannot be written.
    void finish();
    int pageCount() const { return int(m_pages.size()); }

private:
    int newObject(); // its number, with its offset noted
    void write(const QByteArray &bytes);
    void writeStream(int object, const QByteArray &dict, const QByteArray &data, bool deflate);
    int fontResource(int font, bool bold, bool italic);
    int imageObject(const QImage &image);
    void content(const TReportPage &page, QByteArray &out);

    const TReportFonts &m_fonts;
    int m_level;
    QSaveFile m_file;
    QString m_path;
    qint64 m_offset = 0;
    QList<qint64> m_offsets; // by object number - 1
    QList<int> m_pages;
    QList<int> m_standardFonts; // object of each of the 12 standard faces used, or 0
    QList<int> m_images;
    QByteArray m_string; // the text being written, encoded
    bool m_failed = false;
};
