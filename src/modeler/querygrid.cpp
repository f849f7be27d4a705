/*
 * Shows the query with one grid column for each query column, and turns keys, double clicks, menus
 * and header moves into changes of that query. Grid columns count from 0 and query positions from
 * 1, so one is added or taken away between them, while TQueryGridModel translates the rows. A
 * change is written to the query first and then passes through edited(), which refreshes the view
 * and emits queryChanged. Sort and aggregate items act on m_menuPosition, which has to be set
 * before their menu runs.
 */
#include "querygrid.h"

#include "gridrules.h"
#include "nxtblsh.h"
#include "querygridmodel.h"
#include "querymodel/query.h"
#include "querymodel/sqloptions.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>

namespace {
constexpr int kColumnWidth = 90;
constexpr int kRowHeight = 16;

QAction *menuItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

// The source is null for a drag from another application, so matching data from outside is
// refused.
bool isShapeLineDrag(const QDropEvent *event)
{
    return qobject_cast<TNXTblSh *>(event->source())
        && event->mimeData()->hasFormat(QString::fromLatin1(TNXTblSh::kLineMimeType));
}
} // namespace

TQueryGrid::TQueryGrid(TQueryDef &query, const TSQLOptions &options, QWidget *parent)
    : QTableView(parent)
    , m_query(query)
    , m_options(options)
    , m_model(new TQueryGridModel(query, this))
    , m_corner(new QLabel(QStringLiteral(" ") + TQueryColumn::rowCaption(TQueryColumn::rowField),
          this))
    , m_runMenu([](QMenu &menu, QPoint at) { menu.exec(at); })
{
    setObjectName(QStringLiteral("sgFlds"));
    setModel(m_model);
    // Cells have no in-place editor: activateCurrent decides what each one does.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setFixedHeight(kRowHeight + 2);
    // The style's minimum row height would push the last rows out of the designed height.
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(kColumnWidth);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setHighlightSections(false);
    m_corner->setObjectName(QStringLiteral("lbFieldCaption"));
    // The label lies over the corner between the two headers and needs its own fill to hide what
    // is beneath.
    m_corner->setAutoFillBackground(true);
    m_corner->setBackgroundRole(QPalette::Button);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &TQueryGrid::columnMoved);
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { activateCurrent(); });
    buildMenus();
}

void TQueryGrid::buildMenus()
{
    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    auto *sorts = new QActionGroup(pmGrid);
    // The handler is copied into the connection because it must outlive buildMenus; m_menuPosition
    // is read when the item is chosen, not when the menu is built.
    const auto sortItem = [&](const char *name, const QString &caption, auto handler) {
        QAction *a = menuItem(pmGrid, name, caption);
        a->setCheckable(true);
        sorts->addAction(a);
        connect(a, &QAction::triggered, this, [this, handler] {
            handler(m_menuPosition);
            edited();
        });
        return a;
    };
    // The three sort items must stay first and in this order: activateCurrent ticks them by index
    // 0 to 2.
    sortItem("NoSort1", QStringLiteral("No Sort"), [this](int c) { m_query.ClearSort(c); })
        ->setChecked(true);
    sortItem("Ascending1", QStringLiteral("Ascending"), [this](int c) { m_query.SetSort(c, true); });
    sortItem(
        "Descending1", QStringLiteral("Descending"), [this](int c) { m_query.SetSort(c, false); });
    // It has no handler and is outside the exclusive group, so choosing it just closes the menu
    // and moves no tick.
    menuItem(pmGrid, "cancel1", QStringLiteral("<cancel>"));

    pmAgr = new QMenu(this);
    pmAgr->setObjectName(QStringLiteral("pmAgr"));
    // The code is what SetAgregate receives and does not follow the menu order: Count(Distinct) is
    // the fourth item but has code 6.
    const struct
    {
        const char *name;
        const char *caption;
        int code;
    } agregates[] = {
        { "none1", "<none>", 0 },
        { "Average1", "&Average", 1 },
        { "Count1", "&Count", 2 },
        { "CountDistinct1", "Count(Distinct)", 6 },
        { "Max1", "Ma&x", 3 },
        { "Min1", "Mi&n", 4 },
        { "Sum1", "&Sum", 5 },
    };
    for (const auto &item : agregates) {
        const int code = item.code;
        connect(menuItem(pmAgr, item.name, QString::fromLatin1(item.caption)), &QAction::triggered,
            this, [this, code] {
                m_query.SetAgregate(m_menuPosition, code);
                edited();
            });
    }
    menuItem(pmAgr, "cancel2", QStringLiteral("<cancel>"));

    pmgridrightclk = new QMenu(this);
    pmgridrightclk->setObjectName(QStringLiteral("pmgridrightclk"));
    connect(menuItem(pmgridrightclk, "SuppressCurrentColumn1",
                QStringLiteral("&Suppress Current Column")),
        &QAction::triggered, this, &TQueryGrid::suppressCurrentColumn);
    menuItem(pmgridrightclk, "cancel3", QStringLiteral("<cancel>"));
}

void TQueryGrid::refresh()
{
    m_model->refresh();
    // The remembered column may be gone after an edit: with 4 columns left, a CurrentColumn of 5
    // becomes 4.
    const int position = qBound(1, m_query.CurrentColumn, m_query.columnCount());
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? TQueryGridModel::attributeRow(current.row())
                                      : TQueryColumn::rowTable;
    setCurrentCell(position, row);
}

int TQueryGrid::currentPosition() const
{
    const QModelIndex i = currentIndex();
    // Positions start at 1, so 0 means that no cell is current.
    return i.isValid() ? i.column() + 1 : 0;
}

int TQueryGrid::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? TQueryGridModel::attributeRow(i.row()) : -1;
}

void TQueryGrid::setCurrentCell(int position, int row)
{
    // A refused cell leaves the current one where it was, so callers that need the result must
    // read it back.
    if (!m_query.isValidPosition(position)
        || !GridRules::isSelectable(m_query.column(position), row))
        return;
    setCurrentIndex(m_model->index(TQueryGridModel::modelRow(row), position - 1));
}

void TQueryGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // An invalid index does not touch CurrentColumn, so refresh can still return to the last
    // column.
    if (current.isValid())
        m_query.CurrentColumn = current.column() + 1;
}

void TQueryGrid::edited()
{
    // The grid is brought up to date first, so that receivers of queryChanged find it showing the
    // new state.
    refresh();
    Q_EMIT queryChanged();
}

void TQueryGrid::popup(QMenu &menu)
{
    const QModelIndex i = currentIndex();
    // The item handlers read this position while the menu runs, so it is set beforehand.
    m_menuPosition = i.column() + 1;
    m_lastMenuPos = viewport()->mapToGlobal(visualRect(i).topLeft());
    m_runMenu(menu, m_lastMenuPos);
}

void TQueryGrid::activateCurrent()
{
    const int c = currentPosition();
    const int row = currentRow();
    using GridRules::Action;
    switch (GridRules::activation(m_query, c, row, m_options.AgregateOncalcFields)) {
    case Action::SortMenu: {
        const int checked = GridRules::checkedSortItem(m_query.column(c).Sort);
        const QList<QAction *> items = pmGrid->actions();
        // setChecked does not emit triggered, so moving the tick does not sort anything.
        for (int k = 0; k < 3; ++k)
            items[k]->setChecked(k == checked);
        popup(*pmGrid);
        break;
    }
    case Action::AgregateMenu:
        popup(*pmAgr);
        break;
    case Action::EditCondition:
    case Action::EditOrCondition:
        editCondition(row, 1);
        break;
    case Action::EditGroupCondition:
        editCondition(row, 2);
        break;
    case Action::ToggleShow:
        m_query.ToggleShow(c);
        edited();
        break;
    case Action::ToggleGroup:
        // Ungrouping also empties the group condition; grouping leaves the conditions alone.
        if (m_query.column(c).isGrouped()) {
            m_query.ClearGroup(c);
            m_query.SetGroupCondition(c, QString());
        } else {
            m_query.SetGroup(c);
        }
        edited();
        break;
    case Action::None:
        break;
    }
}

void TQueryGrid::editCondition(int row, int mode)
{
    if (!m_editCondition)
        return;
    const int c = currentPosition();
    // No value means leave the text as it is, while an empty string is a value and is written. The
    // position is tested after the callback returns, in case the query has lost the column
    // meanwhile.
    const std::optional<QString> text = m_editCondition(m_query.column(c).text(row), mode);
    if (!text || !m_query.isValidPosition(c))
        return;
    // The row picks the target, since mode 1 serves both the condition and the or-condition; any
    // other row writes the group condition.
    if (row == TQueryColumn::rowCondition)
        m_query.SetCondition(c, *text);
    else if (row == TQueryColumn::rowOrCondition)
        m_query.SetOrCondition(c, *text);
    else
        m_query.SetGroupCondition(c, *text);
    edited();
}

void TQueryGrid::suppressCurrentColumn()
{
    // Works on the current column, which contextMenuAt has moved to the clicked cell where that
    // cell can be selected.
    const int c = currentPosition();
    if (!m_query.isValidPosition(c) || !m_query.column(c).isUsed())
        return;
    m_query.RemoveColumn(c);
    edited();
}

void TQueryGrid::contextMenuAt(QPoint viewportPos)
{
    const QModelIndex i = indexAt(viewportPos);
    if (!i.isValid())
        return;
    setCurrentCell(i.column() + 1, TQueryGridModel::attributeRow(i.row()));
    // Read back from the current cell, not from the click, because setCurrentCell may have refused
    // the clicked one.
    m_menuPosition = currentPosition();
    m_lastMenuPos = viewport()->mapToGlobal(viewportPos);
    m_runMenu(*pmgridrightclk, m_lastMenuPos);
}

void TQueryGrid::contextMenuEvent(QContextMenuEvent *event)
{
    // The captions are not cells: over them the menu does not open.
    const QPoint at = viewport()->mapFromGlobal(event->globalPos());
    if (viewport()->rect().contains(at))
        contextMenuAt(at);
}

void TQueryGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        activateCurrent();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TQueryGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The current cell acts, as it moved with the press; a cell that cannot be current does not.
    const QModelIndex under = indexAt(event->position().toPoint());
    // The base handler is not called: it would emit doubleClicked, which is connected to
    // activateCurrent, and the cell would act twice.
    if (under.isValid() && under == currentIndex())
        activateCurrent();
    event->accept();
}

void TQueryGrid::dragEnterEvent(QDragEnterEvent *event)
{
    if (isShapeLineDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TQueryGrid::dragMoveEvent(QDragMoveEvent *event)
{
    // The base class would ask the model about the cell under the mouse; here a shape line is
    // welcome anywhere on the grid.
    if (isShapeLineDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TQueryGrid::dropEvent(QDropEvent *event)
{
    auto *shape = qobject_cast<TNXTblSh *>(event->source());
    if (!shape || !isShapeLineDrag(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The grid does not change the query here. The receiver gets only the shape and has to ask it
    // which line was dragged.
    Q_EMIT shapeLineDropped(shape);
}

void TQueryGrid::updateGeometries()
{
    // The base call lays out the headers first, so the sizes read below are current. With a frame
    // of 1 and headers 90 wide and 18 high, the label goes to (1, 1) and measures 90 by 18.
    QTableView::updateGeometries();
    const int frame = frameWidth();
    m_corner->setGeometry(
        frame, frame, verticalHeader()->width(), horizontalHeader()->height());
    m_corner->raise();
}

void TQueryGrid::columnMoved(int, int oldVisual, int newVisual)
{
    // The query holds the order: the header goes back to its plain order and shows the
    // reordered query.
    QHeaderView *header = horizontalHeader();
    {
        // Moving the section back would emit sectionMoved again and re-enter this slot, so the
        // header stays silent for this step.
        const QSignalBlocker block(header);
        header->moveSection(newVisual, oldVisual);
    }
    // Dragging the first column to third place gives visual indexes 0 and 2: the header moves 2
    // back to 0, and the query moves position 1 to 3.
    m_query.MoveColumn(oldVisual + 1, newVisual + 1);
    edited();
}
