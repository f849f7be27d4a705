/*
 * Hands an engine query's dataset to its viewers while the query is open and withdraws it before
 * the query closes. The binding turns the query's signals into ready and released, and sends ready
 * only once the declared fields have been applied. The grid wraps each dataset it is given in a
 * new model and deletes that model on release, so the model does not outlast the open dataset.
 */
#include "querybinding.h"

#include "base/prompt.h"
#include "dataview/datasetview.h"
#include "modeler/enginequery.h"

#include <QHeaderView>

namespace {

// Titles aligned per column, as the grid's columns say.
class TitledView : public TDatasetView
{
public:
    TitledView(TDataset &dataset, QList<Qt::Alignment> titles, QObject *parent)
        : TDatasetView(dataset, parent)
        , m_titles(std::move(titles))
    { }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Sections beyond the list keep the base view's alignment.
        if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal
            && section < m_titles.size())
            return QVariant::fromValue(m_titles.at(section));
        return TDatasetView::headerData(section, orientation, role);
    }

private:
    QList<Qt::Alignment> m_titles;
};

} // namespace

// Works in two passes: all names are looked up first, so a missing field returns its message
// before any field has been changed. An empty string means success.
QString applyDeclaredFields(
    TDataset &dataset, const QList<TDeclaredField> &fields, const QString &queryName)
{
    QList<int> found;
    for (const TDeclaredField &f : fields) {
        const int i = dataset.fieldIndex(f.name);
        if (i < 0)
            return QStringLiteral("%1: Field '%2' not found").arg(queryName, f.name);
        found << i;
    }
    for (qsizetype k = 0; k < fields.size(); ++k) {
        const TDeclaredField &f = fields.at(k);
        TDatasetField &field = dataset.field(found.at(k));
        if (!f.displayLabel.isEmpty())
            field.displayLabel = f.displayLabel;
        if (f.displayWidth > 0)
            field.displayWidth = f.displayWidth;
        if (f.type == ftCurrency || f.type == ftFloat) {
            field.alignment = Qt::AlignRight | Qt::AlignVCenter;
            if (f.type == ftCurrency)
                field.displayFormat = QStringLiteral("#,##0.00");
        }
    }
    return QString();
}

TQueryBinding::TQueryBinding(TEngineQuery &query, TPrompt &prompt, QObject *parent)
    : QObject(parent)
    , m_query(&query)
    , m_prompt(prompt)
{
    connect(&query, &TEngineQuery::opened, this, &TQueryBinding::opened);
    connect(&query, &TEngineQuery::aboutToClose, this, &TQueryBinding::closing);
}

void TQueryBinding::opened()
{
    // Viewers of an earlier dataset are released before the pointer is replaced; if none was
    // ready, this only resets the state.
    closing();
    m_dataset = m_query->dataset();
    if (!m_dataset)
        return;
    const QString error = applyDeclaredFields(*m_dataset, m_fields, m_query->objectName());
    if (!error.isEmpty()) {
        m_prompt.message(error, QString(), TPrompt::Icon::Error);
        return;
    }
    m_ready = true;
    Q_EMIT ready(*m_dataset);
}

void TQueryBinding::closing()
{
    // The state is reset before the signal goes out, and a second call emits nothing, so each
    // released follows a ready.
    const bool wasReady = m_ready;
    m_ready = false;
    m_dataset = nullptr;
    if (wasReady)
        Q_EMIT released();
}

TDBQueryGrid::TDBQueryGrid(QWidget *parent)
    : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(false);
    verticalHeader()->setDefaultSectionSize(18);
}

TDBQueryGrid::~TDBQueryGrid()
{
    release();
}

void TDBQueryGrid::setBinding(TQueryBinding *binding)
{
    connect(binding, &TQueryBinding::ready, this, &TDBQueryGrid::show);
    connect(binding, &TQueryBinding::released, this, &TDBQueryGrid::release);
    // An already open query has sent its ready signal, so its dataset is shown directly.
    if (TDataset *d = binding->dataset())
        show(*d);
}

void TDBQueryGrid::show(TDataset &dataset)
{
    release();
    QList<Qt::Alignment> titles;
    // Titles are gathered per dataset field, because the header asks by field position and not by
    // configured column.
    for (int f = 0; f < dataset.fieldCount(); ++f) {
        Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter;
        for (const TGridColumn &c : m_columns) {
            if (dataset.field(f).def.name.compare(c.field, Qt::CaseInsensitive) == 0)
                a = c.titleAlignment;
        }
        titles << a;
    }
    m_view = new TitledView(dataset, titles, this);
    setModel(m_view);
    if (m_columns.isEmpty())
        return;
    QHeaderView *header = horizontalHeader();
    for (int f = 0; f < dataset.fieldCount(); ++f)
        setColumnHidden(f, true);
    for (qsizetype k = 0; k < m_columns.size(); ++k) {
        const int f = dataset.fieldIndex(m_columns.at(k).field);
        if (f < 0)
            continue;
        setColumnHidden(f, false);
        setColumnWidth(f, m_columns.at(k).width);
        // The visual index is looked up each time because earlier moves shift the rest. With
        // fields A, B, C and columns A, C, B, moving C to 1 pushes B to 2.
        header->moveSection(header->visualIndex(f), int(k));
    }
}

void TDBQueryGrid::release()
{
    if (!m_view)
        return;
    // The view lets go of the model before it is deleted.
    setModel(nullptr);
    delete m_view;
    m_view = nullptr;
}
