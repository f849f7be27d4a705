#pragma once

#include "base/dbinterface.h"
#include "modeler/enginequery.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTableView>

class TDatasetView;
class TEngineQuery;
class TPrompt;

// A field a window declares for its query, as an application declares the fields it binds its
// grid and chart to: the query must yield it; its label, width and type shape how it is shown.
struct TDeclaredField
{
    QString name;
    int type = ftUnknown; // ftCurrency shows two decimals with thousands separators
    QString displayLabel; // empty: the name
    int displayWidth = 0; // characters; 0: as the dataset has it
};

// Applies the declarations to an open dataset's fields. Returns the message for the first
// declared field the dataset lacks (nothing is changed then), or empty.
QString applyDeclaredFields(
    TDataset &dataset, const QList<TDeclaredField> &fields, const QString &queryName);

// Follows a query of a window: each time it opens, the declared fields are applied and the
// views are told; before it closes, they let go of its dataset.
class TQueryBinding : public QObject
{
    Q_OBJECT
public:
    TQueryBinding(TEngineQuery &query, TPrompt &prompt, QObject *parent = nullptr);

    TEngineQuery &query() const { return *m_query; }
    void setDeclaredFields(const QList<TDeclaredField> &fields) { m_fields = fields; }
    // The dataset the views show; none while the query is closed or lacks a declared field.
    TDataset *dataset() const { return m_ready ? m_dataset : nullptr; }

Q_SIGNALS:
    void ready(TDataset &dataset);
    void released();

private:
    void opened();
    void closing();

    QPointer<TEngineQuery> m_query;
    TPrompt &m_prompt;
    QList<TDeclaredField> m_fields;
    TDataset *m_dataset = nullptr;
    bool m_ready = false;
};

// A column of a data grid: the field it shows, its width in pixels, its title's alignment.
struct TGridColumn
{
    QString field;
    int width = 64;
    Qt::Alignment titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// A read-only grid of a query, through the dataset view. With columns given it shows those
// fields only, in the order given.
class TDBQueryGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TDBQueryGrid(QWidget *parent = nullptr);
    ~TDBQueryGrid() override;

    void setBinding(TQueryBinding *binding);
    void setColumns(const QList<TGridColumn> &columns) { m_columns = columns; }
    TDatasetView *view() const { return m_view; }

private:
    void show(TDataset &dataset);
    void release();

    QList<TGridColumn> m_columns;
    TDatasetView *m_view = nullptr;
};
