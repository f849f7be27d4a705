#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStyledItemDelegate>
#include <memory>

class TDataset;
class TVRReportDefinition;

// The wizard's preview grid: the first records of the source dataset laid out as the list
// report will be, one column per visible field in Index order with its column's font, colour,
// width and title. Records come from a cursor of its own, so the host's grid keeps its place.
class TPreviewGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kRows = 200;

    explicit TPreviewGridModel(TVRReportDefinition &def, QObject *parent = nullptr);
    ~TPreviewGridModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // The field shown in a column; empty beyond the columns.
    QString fieldAt(int column) const;
    int columnOf(const QString &fieldName) const; // -1 when hidden
    // After the definition's columns or fields changed.
    void refresh();

private:
    void readRows();

    TVRReportDefinition &m_def;
    QStringList m_fields; // the columns' field names
    QHash<QString, int> m_slot; // field name (lower case) -> place in a row
    QList<QVariantList> m_rows;
};

// Draws the frame sides of each field's cells over the ordinary cell.
class TPreviewGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    TPreviewGridDelegate(TVRReportDefinition &def, TPreviewGridModel &model, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

private:
    TVRReportDefinition &m_def;
    TPreviewGridModel &m_model;
};
