#pragma once

#include "fieldtypes.h"
#include "tablefile.h"

#include <QFile>

class CodePage;

// Paradox tables: the .DB file (a header block with the field list, then a chain of data blocks
// of 1 to 32 KB) and its .MB file of 4 KB blob blocks. Numbers are stored big-endian with the
// sign bit flipped, so that an all-zero field is NULL.
class PxReader : public TableReader
{
public:
    explicit PxReader(const QString &fileName);
    ~PxReader() override;

    void rewind() override;
    bool next() override;
    QVariant value(int field) const override;
    QVariant sqlValue(int field) const override;
    QVariant exactValue(int field) const override;
    // A keyed table's primary key: its first fields, as many as the header names. Its data
    // blocks are chained in key order, and next() follows the chain.
    QStringList keyFieldNames() const override;

    const QList<PxFieldDescriptor> &descs() const { return m_descs; }
    int fileVersion() const { return m_fileVersion; }
    int codePage() const { return m_codePage; }
    int blockSize() const { return m_blockSize; }
    // 0: keyed (records kept in the order of a primary index, the .PX file); 2: not keyed.
    int fileType() const { return m_fileType; }
    // The last number an auto-increment field was given, as the header keeps it.
    qint32 autoIncrement() const { return m_autoIncrement; }

private:
    void readHeader();
    bool loadBlock(quint16 block);
    QVariant blob(int field, const char *p, int length) const;
    QByteArray mbBytes(quint32 offset, quint32 size, bool graphic) const;
    void openBlobFile() const;

    mutable QFile m_file;
    std::unique_ptr<CodePage> m_codec;
    mutable std::unique_ptr<QFile> m_mb;
    QList<PxFieldDescriptor> m_descs;
    QList<int> m_offsets;
    int m_recordSize = 0;
    int m_headerSize = 0;
    int m_blockSize = 0;
    int m_fileVersion = 0;
    int m_codePage = 0;
    int m_fileType = 0;
    int m_keyFields = 0;
    qint32 m_autoIncrement = 0;
    quint16 m_firstBlock = 0;
    quint16 m_fileBlocks = 0;
    qint64 m_physicalBlocks = 0;

    quint16 m_nextBlock = 0;
    int m_blocksVisited = 0;
    QByteArray m_run; // consecutive blocks from m_runFirst on
    qint64 m_runFirst = 0;
    const char *m_block = nullptr;
    int m_inBlock = 0;
    int m_index = 0;
    const char *m_record = nullptr;
};

class PxWriter : public TableWriter
{
public:
    // level: 3, 4, 5 or 7 (0 is 7).
    PxWriter(const QString &fileName, const QList<TFieldDef> &fields, int level = 7);
    // A table of these fields exactly as another table has them (a reader's descs()), to write
    // that table anew.
    PxWriter(const QString &fileName, const QStringList &names,
        const QList<PxFieldDescriptor> &descs, int level);
    ~PxWriter() override;

    void append(const QVariantList &values) override;
    void finish() override;

    const QList<PxFieldDescriptor> &descs() const { return m_descs; }
    // The auto-increment number to go on from: the header keeps the highest written or this.
    void setAutoIncrement(qint32 last) { m_autoInc = qMax(m_autoInc, last); }

private:
    void checkLevel(int given);
    void addField(const QString &name, const PxFieldDescriptor &desc, int sourceType);
    void layOut();
    QByteArray header() const;
    int tableNameLength() const { return m_level >= 7 ? 261 : 79; }
    int headerLength() const;
    void encode(int field, const QVariant &value, char *out);
    void encodeBlob(int field, const QByteArray &data, char *out);
    void writeBlock(bool last);

    int m_level;
    QList<PxFieldDescriptor> m_descs;
    QList<int> m_offsets;
    QList<int> m_sourceTypes; // the ordinals asked for: a time may be held in an alpha field
    QList<QByteArray> m_names;
    int m_recordSize = 0;
    int m_blockSize = 0;
    int m_headerSize = 0;
    int m_perBlock = 0;
    quint16 m_blocks = 0;
    qint32 m_autoInc = 0;
    QByteArray m_block;
    int m_inBlock = 0;
    std::unique_ptr<PendingFile> m_db;
    std::unique_ptr<PendingFile> m_mb;
    QString m_mbName;
    qint64 m_mbSize = 0;
    bool m_finished = false;
};
