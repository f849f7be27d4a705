#pragma once

#include "decisioncube.h"

#include <QAbstractTableModel>
#include <QTableView>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QToolButton;

// The cube with the arrangement its pivot, grid and graph share.
class TDecisionSource : public QObject
{
    Q_OBJECT
public:
    explicit TDecisionSource(QObject *parent = nullptr);

    TDecisionCube &cube() { return m_cube; }
    const TDecisionCube &cube() const { return m_cube; }
    const TCubePivot &pivot() const { return m_pivot; }
    const TCrossTab &table() const { return m_table; }

    void setPivot(const TCubePivot &pivot);
    // Moves a dimension to the rows, the columns or out of both (inactive).
    enum class Place { Rows, Columns, Inactive };
    void placeDimension(int dimension, Place place);
    Place placeOf(int dimension) const;
    void setSummary(int summary);
    // After the cube was built again (or emptied): its default arrangement.
    void cubeChanged();

Q_SIGNALS:
    void changed();

private:
    void recompute();

    TDecisionCube m_cube;
    TCubePivot m_pivot;
    TCrossTab m_table;
};

// Row, column and summary groups laid out horizontally: each dimension is a button whose menu
// moves it; the summary is chosen in a list.
class TDecisionPivot : public QWidget
{
    Q_OBJECT
public:
    explicit TDecisionPivot(QWidget *parent = nullptr);
    void setSource(TDecisionSource *source);

private:
    void refresh();

    TDecisionSource *m_source = nullptr;
    QHBoxLayout *m_rows;
    QHBoxLayout *m_columns;
    QComboBox *m_summary;
    QList<QToolButton *> m_buttons;
};

// The cross table as a table model: a row per row key and a column per column key, each with a
// "Total" after them.
class TCrossTabModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TCrossTabModel(TDecisionSource &source, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    static inline const QString kTotal = QStringLiteral("Total");
    // A summary value as the grid writes it: counts whole, the others with two decimals.
    static QString valueText(const std::optional<double> &value, TSummaryKind kind);

private:
    TDecisionSource &m_source;
};

class TDecisionGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TDecisionGrid(QWidget *parent = nullptr);
    void setSource(TDecisionSource *source);
};

// Bars of the cross table: a group per row key, a bar per column key, with a legend.
class TDecisionGraph : public QWidget
{
    Q_OBJECT
public:
    explicit TDecisionGraph(QWidget *parent = nullptr);
    void setSource(TDecisionSource *source);
    QString title() const { return m_title; }
    void setTitle(const QString &title);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TDecisionSource *m_source = nullptr;
    QString m_title;
};
