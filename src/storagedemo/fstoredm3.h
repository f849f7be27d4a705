#pragma once

#include "base/editabledataset.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <memory>
#include <utility>

class TDatabaseEngine;

// The records of an editable dataset as a table model, shared by every grid that shows the
// table (the demo's page and the load windows), as one data source is. Reading a row does not
// move the dataset; the grids move it through moveTo, which posts a pending change first.
class TEditableTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TEditableTableModel(TEditableDataset &dataset, QObject *parent = nullptr);

    TEditableDataset &dataset() const { return m_dataset; }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Editing a cell starts an edit of its record (posted by a move or the navigator).
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    void setEditable(bool on) { m_editable = on; }
    // The engine's message of the last edit that failed, once; empty when none did.
    QString takeError() { return std::exchange(m_error, QString()); }
    // The column of a field by name; -1 when absent.
    int column(const QString &field) const;

    // The records changed (a post, a delete, a refresh): every view reads them again.
    void reset();

Q_SIGNALS:
    // The dataset's current record changed; views select its row.
    void currentChanged(qint64 record);

public:
    void notifyCurrent() { Q_EMIT currentChanged(m_dataset.recordNumber()); }

private:
    TEditableDataset &m_dataset;
    bool m_editable = false;
    QString m_error;
};

// The data module of the storage demo: the models table and the user's query table, opened
// from one folder when the module is made and kept open while it lives. Model and query
// files are kept whole in memo fields, their lines as the files hold them.
class TFstoreDM3 : public QObject
{
    Q_OBJECT
public:
    static inline const QString kModelsFile = QStringLiteral("VRZTMODELS.db");
    static inline const QString kUserStorageFile = QStringLiteral("VRZTUserStorage.db");

    // Opens both tables of the folder (DataModule3Create); raises EngineError with the
    // engine's message when one cannot be opened.
    TFstoreDM3(TDatabaseEngine &engine, const QString &folder, QObject *parent = nullptr);
    ~TFstoreDM3() override;

    TEditableDataset &Tblmodels() const { return *m_models; }
    TEditableDataset &TblUserStorage() const { return *m_user; }
    TEditableTableModel &modelsView() const { return *m_modelsView; }
    TEditableTableModel &userView() const { return *m_userView; }
    const QString &folder() const { return m_folder; }

    // A memo's text as lines, and lines as a memo's text (each line ended by CR LF).
    static QStringList memoLines(const QVariant &memo);
    static QString memoText(const QStringList &lines);
    // A field of the current record of a table as text, or as lines.
    static QString text(const TEditableDataset &table, const QString &field);
    static QStringList lines(const TEditableDataset &table, const QString &field);

    // A model file as a new record of the models table, named by the file's name. Raises
    // FileError or EngineError; a record that failed to post is cancelled.
    void addModel(const QString &file);
    // Stores a query under its name: the record of that name is replaced, or a new one made.
    // Raises EngineError, the pending record cancelled.
    void saveQuery(const QStringList &model, const QString &modelName, const QStringList &query,
        const QString &queryName);

    // The handlers of the models table's events.
    void TblmodelsNewRecord(TEditableDataset &table);
    void TblmodelsBeforePost(TEditableDataset &table);

private:
    void DataModule3Create();
    void DataModule3Destroy();
    void labelFields();

    TDatabaseEngine &m_engine;
    QString m_folder;
    std::unique_ptr<TEditableDataset> m_models;
    std::unique_ptr<TEditableDataset> m_user;
    std::unique_ptr<TEditableTableModel> m_modelsView;
    std::unique_ptr<TEditableTableModel> m_userView;
};
