#pragma once

#include "support/inifile.h"

#include <QList>
#include <QString>
#include <QStringList>

class TDataModel;
class TPrompt;
class TTableMem;

// The reader of version-1 model files (INI files with the extension MDL).
class TiniFileManagement
{
public:
    struct TableEntry
    {
        QString key; // the logical table name
        QString value; // Alias,table,section
    };
    struct StoredJoin
    {
        QString D; // field of the other table
        QString S; // field of this table
        QString T; // physical name of the other table
    };

    // Raises FileError when the file cannot be read.
    explicit TiniFileManagement(const QString &path);
    explicit TiniFileManagement(IniFile ini);

    // The entries of "Tables" with a non-empty value, in file order.
    QList<TableEntry> TableEntries() const;
    QStringList TableKeys() const;
    // Up to the first ","; a value written between colons loses them. Empty shows
    // "Alias Not Found".
    static QString AliasOf(const TableEntry &entry, TPrompt &prompt);
    static QString TableOf(const TableEntry &entry);
    static QString SectionOf(const TableEntry &entry);
    // The section of the first entry whose table part is this table.
    QString SectionOfTable(const QString &table) const;

    // Logical names and hidden marks of the table's fields from its section.
    void ApplyLogicalNames(TTableMem &table, const QString &section) const;
    int JoinCount(const QString &section) const;
    // The numbers j of 1 ... count whose join section the file has, ascending: the others
    // hold no join.
    QList<int> JoinNumbers(const QString &section, int count) const;
    StoredJoin Join(const QString &section, int j) const;

private:
    static QString joinSection(const QString &section, int j);

    IniFile m_ini;
    QSet<QString> m_sections;
};

// Rebuilds the model from a version-1 file: tables added again from their databases, then
// logical names, hidden fields and joins from the file. Returns false when a table could not
// be added (the tables before it stay). Raises FileError for an unreadable file.
bool ImportV1Model(TDataModel &model, const QString &path);

// The menu command: asks before clearing a model that holds anything, clears it, asks for the
// file and imports it. False when cancelled or the import stopped.
bool ImportV1Command(TDataModel &model, const QString &directory = QString());
