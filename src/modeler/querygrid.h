#pragma once

#include <QTableView>
#include <functional>
#include <optional>

class QLabel;
class QMenu;
class TNXTblSh;
class TQueryDef;
class TQueryGridModel;
struct TSQLOptions;

// The query grid sgFlds: a view of the query through TQueryGridModel. Gestures become the
// query's operations: the sort and aggregate menus at the cell, the show and group toggles, the
// condition editor, "Suppress Current Column", column moves, field lines dropped from shapes.
class TQueryGrid : public QTableView
{
    Q_OBJECT
public:
    // The condition editor in mode 1 (WHERE) or 2 (HAVING) on a text; none when cancelled.
    using ConditionEditor = std::function<std::optional<QString>(const QString &text, int mode)>;
    // Runs a pop-up menu at a point of the screen; tests replace it.
    using MenuRunner = std::function<void(QMenu &menu, QPoint globalPos)>;

    TQueryGrid(TQueryDef &query, const TSQLOptions &options, QWidget *parent = nullptr);

    TQueryGridModel *gridModel() const { return m_model; }
    void setConditionEditor(ConditionEditor editor) { m_editCondition = std::move(editor); }
    void setMenuRunner(MenuRunner runner) { m_runMenu = std::move(runner); }

    QMenu *sortMenu() const { return pmGrid; }
    QMenu *agregateMenu() const { return pmAgr; }
    QMenu *rightClickMenu() const { return pmgridrightclk; }
    // Where the last pop-up menu opened, on the screen.
    QPoint lastMenuPos() const { return m_lastMenuPos; }

    // Shows the query again, with its current column.
    void refresh();
    // The current cell as a query position (1-based) and attribute row; 0 and -1 when none.
    int currentPosition() const;
    int currentRow() const;
    // Ignored for a cell that cannot be selected.
    void setCurrentCell(int position, int row);
    // A double-click or Enter on the current cell.
    void activateCurrent();
    void suppressCurrentColumn();
    // The right-click menu over a point of the viewport; none over the captions.
    void contextMenuAt(QPoint viewportPos);

Q_SIGNALS:
    // The grid changed the query.
    void queryChanged();
    // A field line of a shape was dropped on the grid.
    void shapeLineDropped(TNXTblSh *shape);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void buildMenus();
    void popup(QMenu &menu);
    void edited();
    void editCondition(int row, int mode);
    void columnMoved(int logical, int oldVisual, int newVisual);

    TQueryDef &m_query;
    const TSQLOptions &m_options;
    TQueryGridModel *m_model;
    QLabel *m_corner;
    QMenu *pmGrid = nullptr;
    QMenu *pmAgr = nullptr;
    QMenu *pmgridrightclk = nullptr;
    ConditionEditor m_editCondition;
    MenuRunner m_runMenu;
    QPoint m_lastMenuPos;
    int m_menuPosition = 0; // the query column the open menu acts on
};
