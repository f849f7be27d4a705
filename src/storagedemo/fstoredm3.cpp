/*
 * Keeps the demo's two tables open and offers each as a table model that several grids can share.
 * The data module opens the tables, checks and labels their fields, then hooks their events:
 * afterChange resets the matching model, which tells its views to read again and to select the
 * current record. That current record is shared state: text and lines read from it, while setData,
 * addModel and saveQuery may move it.
 */
#include "fstoredm3.h"

#include "base/textlist.h"
#include "dataview/fieldformat.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

TEditableTableModel::TEditableTableModel(TEditableDataset &dataset, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dataset(dataset)
{
}

int TEditableTableModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so a valid parent has no rows; a closed dataset shows none either.
    return parent.isValid() || !m_dataset.isActive() ? 0 : int(m_dataset.recordCount());
}

int TEditableTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_dataset.fieldCount();
}

QVariant TEditableTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QVariant value = m_dataset.recordValue(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return FieldFormat::displayText(m_dataset.field(index.column()), value);
    case Qt::EditRole:
        return value;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_dataset.field(index.column()).alignment | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TEditableTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= m_dataset.fieldCount())
        return {};
    const TDatasetField &f = m_dataset.field(section);
    return f.displayLabel.isEmpty() ? f.def.name : f.displayLabel;
}

Qt::ItemFlags TEditableTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_editable && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool TEditableTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_editable || role != Qt::EditRole || !index.isValid())
        return false;
    try {
        // Rows equal record numbers here. The move is skipped on the record already current,
        // because moveTo posts a pending change: edits to several cells of one row thus stay in
        // one pending record.
        if (m_dataset.recordNumber() != index.row() && !m_dataset.moveTo(index.row()))
            return false;
        m_dataset.edit();
        m_dataset.setValue(index.column(), value);
    } catch (const EngineError &e) {
        // The view just sees false; the message waits in m_error until takeError fetches it.
        m_error = e.message();
        return false;
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

int TEditableTableModel::column(const QString &field) const
{
    return m_dataset.fieldIndex(field);
}

void TEditableTableModel::reset()
{
    beginResetModel();
    endResetModel();
    // This has to follow the reset, since a model reset makes the views drop their current index
    // and selection.
    notifyCurrent();
}

TFstoreDM3::TFstoreDM3(TDatabaseEngine &engine, const QString &folder, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_folder(folder)
{
    setObjectName(QStringLiteral("DataModule3"));
    // If this throws, the destructor does not run, but the unique_ptr members still release a
    // table already opened.
    DataModule3Create();
}

TFstoreDM3::~TFstoreDM3()
{
    DataModule3Destroy();
}

void TFstoreDM3::DataModule3Create()
{
    // The tables lie in the given folder (the program's), whatever the current folder is.
    const QDir dir(m_folder);
    m_models = m_engine.openTableForEdit(QString(), dir.absoluteFilePath(kModelsFile));
    m_user = m_engine.openTableForEdit(QString(), dir.absoluteFilePath(kUserStorageFile));
    // Both tables must be open by now, as the fields are looked up in them. The afterChange hooks
    // come last because they dereference the views.
    labelFields();
    m_modelsView = std::make_unique<TEditableTableModel>(*m_models);
    m_userView = std::make_unique<TEditableTableModel>(*m_user);
    m_models->onNewRecord = [this](TEditableDataset &t) { TblmodelsNewRecord(t); };
    m_models->beforePost = [this](TEditableDataset &t) { TblmodelsBeforePost(t); };
    m_models->afterChange = [this](TEditableDataset &) { m_modelsView->reset(); };
    m_user->afterChange = [this](TEditableDataset &) { m_userView->reset(); };
}

void TFstoreDM3::DataModule3Destroy()
{
    // The tables are closed while the views still exist, so an afterChange raised by closing would
    // find its view. Afterwards the views, declared later, are destroyed before the datasets they
    // refer to.
    if (m_models)
        m_models->close();
    if (m_user)
        m_user->close();
}

void TFstoreDM3::labelFields()
{
    struct Look
    {
        TEditableDataset *table;
        const char *field;
        const char *label; // none: hidden
        int width;
    };
    const Look looks[] = {
        { m_models.get(), "ModelName", "Model name", 58 },
        { m_models.get(), "ModelText", nullptr, 0 },
        { m_models.get(), "CreatedOn", "Added On", 20 },
        { m_models.get(), "ModifiedOn", "Modified On", 19 },
        { m_user.get(), "QueryName", "Query Name", 0 },
        { m_user.get(), "ModelName", "Model Name", 0 },
        { m_user.get(), "Modeltext", nullptr, 0 },
        { m_user.get(), "QueryText", nullptr, 0 },
    };
    // A listed field that is absent stops the module from being made, so the listed names can be
    // used later without a check. A width of 0 keeps the field's own width, as for QueryName.
    for (const Look &look : looks) {
        const int i = look.table->fieldIndex(QString::fromLatin1(look.field));
        if (i < 0)
            throw EngineError(QStringLiteral("Field %1 does not exist in table %2")
                                  .arg(QString::fromLatin1(look.field),
                                      look.table == m_models.get() ? kModelsFile : kUserStorageFile));
        TDatasetField &f = look.table->field(i);
        f.visible = look.label != nullptr;
        if (look.label)
            f.displayLabel = QString::fromLatin1(look.label);
        if (look.width)
            f.displayWidth = look.width;
        if (f.def.type == ftDateTime)
            f.displayFormat = QStringLiteral("yyyy-mm-dd hh:nn"); // fits the grid's columns
    }
}

QStringList TFstoreDM3::memoLines(const QVariant &memo)
{
    TextList list;
    list.setText(memo.toString());
    return list.lines();
}

QString TFstoreDM3::memoText(const QStringList &lines)
{
    return TextList(lines).text();
}

QString TFstoreDM3::text(const TEditableDataset &table, const QString &field)
{
    return table.value(table.fieldIndex(field)).toString();
}

QStringList TFstoreDM3::lines(const TEditableDataset &table, const QString &field)
{
    return memoLines(table.value(table.fieldIndex(field)));
}

// Stamps CreatedOn when a record is begun, while TblmodelsBeforePost renews ModifiedOn at each
// post, the first included.
void TFstoreDM3::TblmodelsNewRecord(TEditableDataset &table)
{
    table.setValue(QStringLiteral("CreatedOn"), QDateTime::currentDateTime());
}

void TFstoreDM3::TblmodelsBeforePost(TEditableDataset &table)
{
    table.setValue(QStringLiteral("ModifiedOn"), QDateTime::currentDateTime());
}

void TFstoreDM3::addModel(const QString &file)
{
    // The file is read before insert, so an unreadable file leaves no record pending.
    const QStringList model = TextList::loadFromFile(file).lines();
    TEditableDataset &t = *m_models;
    t.insert();
    try {
        t.setValue(QStringLiteral("ModelName"), QFileInfo(file).fileName());
        t.setValue(QStringLiteral("ModelText"), memoText(model));
        t.post();
    } catch (...) {
        // Without the cancel the shared table would stay in the middle of an insert; the rethrow
        // lets the caller report the failure.
        t.cancel();
        throw;
    }
}

void TFstoreDM3::saveQuery(const QStringList &model, const QString &modelName,
    const QStringList &query, const QString &queryName)
{
    TEditableDataset &t = *m_user;
    // A match makes its record current, and edit then overwrites all four fields. Saving under Q1
    // twice thus leaves one Q1 with the second texts.
    if (t.locate(QStringLiteral("QueryName"), queryName))
        t.edit();
    else
        t.insert();
    try {
        t.setValue(QStringLiteral("QueryName"), queryName);
        t.setValue(QStringLiteral("ModelName"), modelName);
        t.setValue(QStringLiteral("Modeltext"), memoText(model));
        t.setValue(QStringLiteral("QueryText"), memoText(query));
        t.post();
    } catch (...) {
        t.cancel();
        throw;
    }
}
