#pragma once

#include "fieldtypes.h"
#include "tablefile.h"

#include <QFile>

class CodePage;

// dBase tables: the .DBF file (32-byte header, 32-byte field descriptors, fixed-length records
// with a deletion flag) and its .DBT memo file of 512-byte blocks. FoxPro and Visual FoxPro
// tables are read too, with their .FPT memo files and their own field types.
class DbfReader : public TableReader
{
public:
    // How the code page of the text was found.
    enum class CodePageRule { Header, CpgFile, Alias, Unnamed };

    explicit DbfReader(const QString &fileName, const TableReadOptions &options = {});
    ~DbfReader() override;

    void rewind() override;
    bool next() override;
    QVariant value(int field) const override;
    QVariant sqlValue(int field) const override;
    QVariant exactValue(int field) const override;

    const QList<DbfFieldDescriptor> &descs() const { return m_descs; }
    // The records not marked deleted, found by reading every deletion flag.
    qint64 liveRecordCount();
    quint8 version() const { return m_version; }
    quint8 languageDriver() const { return m_languageDriver; }
    bool isFoxPro() const { return m_fox; }

    CodePageRule codePageRule() const { return m_codePageRule; }
    // The code page that reads the text ("1252", "850", "UTF-8").
    QString codePageName() const;
    // How a table whose header names no code page is read, in words; empty for one whose
    // header names it. Reads up to the first megabyte of records to tell UTF-8 text.
    QString codePageNote();

private:
    struct Layout
    {
        int offset = 0;
        int nullBit = -1; // in the null flags field of Visual FoxPro
        int lengthBit = -1; // set: a varchar holds its length in its last byte
        bool binary = false;
    };

    void readHeader(const TableReadOptions &options);
    void chooseCodePage(const TableReadOptions &options);
    bool flagSet(int bit) const;
    // The bytes of a text field's value: without the blanks after it, or a varchar's own.
    QByteArray textBytes(int field) const;
    QVariant number(int field, const QByteArray &text, bool exact) const;
    QVariant memo(int field, const QByteArray &pointer) const;
    QByteArray memoBytes(quint32 block) const;
    void openMemo() const;

    mutable QFile m_file;
    std::unique_ptr<CodePage> m_codec;
    CodePageRule m_codePageRule = CodePageRule::Header;
    QString m_codePageFile; // the .CPG file that named the code page
    mutable std::unique_ptr<QFile> m_memo;
    mutable int m_memoBlockSize = 0;
    mutable bool m_fptMemo = false;
    QList<DbfFieldDescriptor> m_descs;
    QList<Layout> m_layout;
    int m_nullFlagsOffset = -1;
    int m_nullFlagsLength = 0;
    quint8 m_version = 0;
    quint8 m_languageDriver = 0;
    bool m_fox = false;
    bool m_visualFox = false;
    int m_headerLength = 0;
    int m_recordLength = 0;
    qint64 m_position = 0; // records read so far, deleted ones included
    QByteArray m_buffer;
    int m_bufferPos = 0;
    const char *m_record = nullptr;
};

class DbfWriter : public TableWriter
{
public:
    // level: 3, 4, 5 or 25 (0 is 5).
    DbfWriter(const QString &fileName, const QList<TFieldDef> &fields, int level = 5);
    // A table of these fields exactly as another table has them (a reader's descs()), to write
    // that table anew.
    DbfWriter(const QString &fileName, const QStringList &names,
        const QList<DbfFieldDescriptor> &descs, int level);
    ~DbfWriter() override;

    void append(const QVariantList &values) override;
    void finish() override;

    const QList<DbfFieldDescriptor> &descs() const { return m_descs; }

private:
    void checkLevel(int given);
    void layOut(const QStringList &names, const QList<DbfFieldDescriptor> &descs,
        const QList<int> &timeTypes);
    QByteArray header() const;
    void encode(int field, const QVariant &value, char *out);
    void encodeNumber(int field, const QVariant &value, char *out);
    QByteArray text(int field, const QVariant &value) const;
    quint32 writeMemo(const QByteArray &data);
    bool writeTimeText(int field, const QVariant &value, char *out) const;
    static bool writeAsciiText(const QVariant &value, int length, char *out);
    void flush();

    int m_level;
    QList<DbfFieldDescriptor> m_descs;
    QList<int> m_offsets;
    QList<int> m_timeTypes; // ftDate, ftTime or ftDateTime for the fields that may get text, else 0
    int m_recordLength = 1;
    bool m_hasMemo = false;
    std::unique_ptr<PendingFile> m_dbf;
    std::unique_ptr<PendingFile> m_dbt;
    QString m_dbtName;
    quint32 m_nextBlock = 1;
    QByteArray m_buffer;
    bool m_finished = false;
};
