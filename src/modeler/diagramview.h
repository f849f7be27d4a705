#pragma once

#include "querymodel/model.h"
#include "querymodel/settings.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QDialog;
class QMenu;
class QPainter;
class QScrollArea;
class QWidget;
#include "nxtblsh.h"
class TPanelCanvas;

// The look the diagram gives a table it adds: the settings' fonts and colours, two columns.
void styleNewShape(TShapeLook &look, const TModelerSettings &settings);

// The diagram of the current model: the scroll box Scrb with the drawing panel pcTbls, one
// shape per table bound to the table's look record, and the joins drawn beneath them. It hears
// the model through TModelView and reports gestures the window acts on.
class DiagramView : public QObject, public TModelView
{
    Q_OBJECT
public:
    // Where a join line runs in panel coordinates.
    struct JoinLine
    {
        QPoint start; // at the left table's edge
        QPoint end; // at the right table's edge, where the arrow points
        int dL = -1;
        int dR = -1;
    };

    DiagramView(TDataModel &model, QWidget *parent);
    ~DiagramView() override;

    QScrollArea *scrollBox() const { return m_scrb; }
    TPanelCanvas *panel() const { return m_panel; }
    QMenu *shapeMenu() const { return m_pmShape; }
    QAction *shapeAction(const QString &objectName) const;

    const TModelerSettings &settings() const { return m_settings; }
    // The look new shapes take and the join colours.
    void setSettings(const TModelerSettings &settings);
    void setQueryDesignLocked(bool locked) { m_locked = locked; }

    TNXTblSh *shapeOf(const TTableMem *table) const { return m_shapes.value(table); }
    TTableMem *tableOf(const TNXTblSh *shape) const;

    // TModelView
    void tableAdded(TTableMem &table) override;
    void tableRemoving(TTableMem &table) override;
    void shapesRefreshed() override;
    void joinsChanged() override;
    void setJoinPaintingSuspended(bool suspended) override;
    void centerOnTable(TTableMem &table) override;
    void scrollToOrigin() override;
    // While hidden a file is being read: its tables come with their stored look and place.
    void setCanvasHidden(bool hidden) override;

    // The line of a join, or none when a table is hidden or a joined field has no line inside
    // its shape.
    std::optional<JoinLine> joinLine(const TJoinObject &join) const;
    void paintJoins(QPainter &painter);
    // Recomputes every join's hit segment (joins not drawn get points out of reach) and returns
    // the lines, in the order of the model's joins.
    std::vector<std::optional<JoinLine>> updateHitPoints();
    // The join near the point of the panel; -1 when none.
    int joinAt(QPoint p);

    // A line of `source` dropped at y on `target`: the model makes the join or says why not.
    TJoinObject *dropLine(TNXTblSh *target, TNXTblSh *source, int y);

    void centerOnShape(int top, int left, int width, int height);
    // Centres on the table whose local alias the chooser returns; nothing without one.
    void zoomOnTable(const std::function<QString()> &chooseLocalAlias);
    void adjustModelOrigin();
    QSize virtualSpace() const;
    void setVirtualSpace(int width, int height);
    // The "Model Virtual Space" dialog, run by `run`; true when confirmed. An extent that would
    // put a table beyond reach is refused with a message and the dialog stays open.
    bool editVirtualSpace(const std::function<int(QDialog &)> &run);
    // The smallest virtual space that holds every table's shape.
    QSize tablesExtent() const;
    // Every shape shows or hides its field types and is fitted again.
    void setShowFieldType(bool on);
    // Before the shape menu opens on a shape.
    void preparePopup(TNXTblSh *shape);
    TNXTblSh *popupShape() const { return m_popupShape; }
    TTableMem *popupTable() const;
    // The shape menu's entries on the shape it opened over.
    void editPopupLogicalTableName();
    void removePopupTable();
    void hidePopupTable();

Q_SIGNALS:
    void joinDoubleClicked(TJoinObject *join);
    void fieldDoubleClicked(TTableMem *table, int line);

private:
    TNXTblSh *createShape(TTableMem &table);
    void styleNewShape(TTableMem &table);
    void wireShape(TNXTblSh *shape);
    void syncShapes();
    void buildShapeMenu();
    QColor joinColor(int kind) const;

    TDataModel &m_model;
    TModelerSettings m_settings;
    QScrollArea *m_scrb;
    TPanelCanvas *m_panel;
    QMenu *m_pmShape;
    QHash<const TTableMem *, TNXTblSh *> m_shapes;
    QPointer<TNXTblSh> m_popupShape;
    bool m_suspended = false;
    int m_reading = 0; // nested reads: a query file reads its model
    bool m_locked = false;
};
