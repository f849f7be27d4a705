/*
 * Shows the model as one shape widget per table on a scrolled panel and draws the joins between
 * them. The model reports changes through the view functions; m_shapes links each table to its
 * shape, and syncShapes brings that map, the panel size and the visibility back in line with the
 * model. Join lines are not widgets: they are computed again from the shapes' positions for
 * painting and for finding the join under a double click. User actions leave as signals or as
 * calls on the model.
 */
#include "diagramview.h"

#include "base/prompt.h"
#include "diagramrules.h"
#include "nxtblsh.h"
#include "panelcanvas.h"
#include "ui/qtlook.h"
#include "virtualspacedialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>

namespace {
// A space of no size (a damaged model file, an unset component property) would clip every
// shape: it stands for the default extent.
QSize panelExtent(int width, int height)
{
    // Each side is judged on its own: 0 by 600 becomes 1000 by 600.
    constexpr int kDefaultExtent = 1000;
    return QSize(width > 0 ? width : kDefaultExtent, height > 0 ? height : kDefaultExtent);
}
} // namespace

DiagramView::DiagramView(TDataModel &model, QWidget *parent)
    : QObject(parent)
    , m_model(model)
    , m_scrb(new QScrollArea(parent))
    , m_panel(new TPanelCanvas)
    , m_pmShape(new QMenu(parent))
{
    m_scrb->setObjectName(QStringLiteral("Scrb"));
    // The panel keeps the size set on it, which is what gives the scroll bars their range.
    m_scrb->setWidgetResizable(false);
    m_scrb->horizontalScrollBar()->setSingleStep(40);
    m_scrb->verticalScrollBar()->setSingleStep(40);
    m_panel->setObjectName(QStringLiteral("pcTbls"));
    // The diagram takes the focus; Tab then walks its shapes.
    m_panel->setFocusPolicy(Qt::StrongFocus);
    m_panel->resize(panelExtent(m_model.VirtualWidth, m_model.VirtualHeight));
    // The panel was created without a parent; the scroll area takes ownership of it here.
    m_scrb->setWidget(m_panel);
    // The lines are painted on the panel itself, so the shapes, being its child widgets, cover
    // them.
    connect(m_panel, &TPanelCanvas::OnPaint, this,
        [this](TPanelCanvas *, QPainter *p) { paintJoins(*p); });
    connect(m_panel, &TPanelCanvas::OnDblClick, this,
        [this](TPanelCanvas *, Qt::MouseButton button, int x, int y) {
            if (button != Qt::LeftButton)
                return;
            // The index from joinAt is a position in m_model.Joins, so it can be used directly to
            // pick the join.
            const int j = joinAt(QPoint(x, y));
            if (j >= 0)
                Q_EMIT joinDoubleClicked(m_model.Joins[j].get());
        });
    buildShapeMenu();
    m_model.setView(this);
    // The model may hold tables already; they get their shapes here.
    syncShapes();
}

DiagramView::~DiagramView()
{
    // Another view may have registered with the model since; its registration must stay.
    if (m_model.view() == this)
        m_model.setView(nullptr);
}

// Finds an entry by object name among the menu's children, and gives null for a name
// buildShapeMenu did not set.
QAction *DiagramView::shapeAction(const QString &objectName) const
{
    return m_pmShape->findChild<QAction *>(objectName);
}

// The repaint brings new join colours at once. Shapes already there keep their look: the shape
// settings are applied by styleNewShape to tables added later.
void DiagramView::setSettings(const TModelerSettings &settings)
{
    m_settings = settings;
    m_panel->update();
}

// Searches by value, since the map is keyed by table. The shape is only compared, not
// dereferenced, so a null or forgotten one simply gives null.
TTableMem *DiagramView::tableOf(const TNXTblSh *shape) const
{
    for (auto it = m_shapes.cbegin(); it != m_shapes.cend(); ++it) {
        if (it.value() == shape)
            return const_cast<TTableMem *>(it.key());
    }
    return nullptr;
}

void DiagramView::buildShapeMenu()
{
    // The window runs the entries (its command table); the view only builds them.
    m_pmShape->setObjectName(QStringLiteral("pmShape"));
    // The object name identifies the entry for shapeAction, so a caption may change freely but a
    // name may not.
    auto add = [this](const char *name, const QString &caption, const QString &hint = {}) {
        QAction *a = m_pmShape->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setStatusTip(hint);
        return a;
    };
    add("ShowData1", QStringLiteral("Show Data"));
    add("Logicaltablename1", QStringLiteral("Logical table name"));
    add("Logicalfieldnames1", QStringLiteral("Logical field names"));
    m_pmShape->addSeparator()->setObjectName(QStringLiteral("N1"));
    // The two removal entries have the same caption and differ only in object name and hint.
    add("Removetable2", QStringLiteral("Remove table"), QStringLiteral("Suppress Table from model"));
    add("Removetable1", QStringLiteral("Remove table"),
        QStringLiteral("Pseudo remove table in user mode"));
    m_pmShape->addSeparator()->setObjectName(QStringLiteral("N2"));
    add("Visualproperties1", QStringLiteral("Visual properties"));
    add("Showfieldtype1", QStringLiteral("Show field type"))->setCheckable(true);
    shapeAction(QStringLiteral("Showfieldtype1"))->setChecked(true);
    add("Hide1", QStringLiteral("Hide"));
    m_pmShape->addSeparator()->setObjectName(QStringLiteral("N7"));
    add("Jointo1", QStringLiteral("Join to..."),
        QStringLiteral("Join the selected field to a field of another table"));
}

// The table is looked up at the time of the command; with no popup shape, or one whose table has
// gone, nothing happens.
void DiagramView::editPopupLogicalTableName()
{
    if (TTableMem *t = popupTable())
        m_model.EditLogicalTableName(t);
}

void DiagramView::removePopupTable()
{
    if (TTableMem *t = popupTable())
        m_model.RemoveTable(t);
}

void DiagramView::hidePopupTable()
{
    if (TTableMem *t = popupTable())
        m_model.HideTable(t);
}

// Once tableRemoving has taken the shape out of m_shapes this gives null, so a command that comes
// late does not reach a removed table.
TTableMem *DiagramView::popupTable() const
{
    return m_popupShape ? tableOf(m_popupShape) : nullptr;
}

// Runs before the shared menu is used on a shape: it records which shape the commands are for and
// sets the entries that depend on it. Joining needs a selected line as its starting field.
void DiagramView::preparePopup(TNXTblSh *shape)
{
    m_popupShape = shape;
    shapeAction(QStringLiteral("Showfieldtype1"))->setChecked(shape->TwoColumns());
    shapeAction(QStringLiteral("Jointo1"))->setEnabled(shape->SelectedItem() >= 0);
    shape->mouseLeft();
    // Handlers of waiting events may run in here, so the shape is not used after this call.
    QCoreApplication::processEvents();
}

TNXTblSh *DiagramView::createShape(TTableMem &table)
{
    auto *shape = new TNXTblSh(m_panel);
    // A new shape stays hidden until syncShapes gives it the visibility of its table.
    shape->hide();
    // The shape works on the look stored in the table, not on one of its own; this is why the look
    // is set to null when the table goes.
    shape->setLook(&table.Shape);
    shape->setFlyingBar(true);
    shape->setAllowDragDrop(true);
    // One menu serves all the shapes, hence the need for m_popupShape.
    shape->setPopupMenu(m_pmShape);
    m_shapes.insert(&table, shape);
    wireShape(shape);
    return shape;
}

// Fills in the look of a new table except its position, which tableAdded works out afterwards.
// Fonts, colours and the pen come from the settings; the starting size is fixed at 150 by 100.
void styleNewShape(TShapeLook &look, const TModelerSettings &settings)
{
    look.captionFont = settings.TitleFont;
    look.showHint = false;
    look.TwoColumns = true;
    look.VertLine = true;
    look.VertLineAl = sa_Right;
    look.AutoDrag = true;
    look.width = 150;
    look.height = 100;
    look.brushColor = settings.LinesBKColor;
    look.penColor = settings.PenColor;
    look.penWidth = settings.PenWidth;
    look.Alignment = settings.TitleAlignment;
    look.Rounded = settings.Rounded;
    look.CaptionColor = settings.CaptionBKColor;
    look.AltColor1 = settings.Alternate1;
    look.AltColor2 = settings.Alternate2;
    look.linesFont = settings.LinesFont;
}

// The leading :: is needed: inside the class the member's name hides the free function.
void DiagramView::styleNewShape(TTableMem &table)
{
    ::styleNewShape(table.Shape, m_settings);
}

// The connections use the view as receiver, so one disconnect from this cuts them; the one made to
// the panel has to be cut separately.
void DiagramView::wireShape(TNXTblSh *shape)
{
    connect(shape, &TNXTblSh::OnDragOver, this,
        [](TNXTblSh *self, QObject *source, QDragMoveEvent *event) {
            // The cast gives null for a drag that did not start on a shape; such a drag, or one
            // from the shape itself, is not accepted.
            auto *from = qobject_cast<TNXTblSh *>(source);
            if (from && from != self)
                event->acceptProposedAction();
        });
    connect(
        shape, &TNXTblSh::OnDragDrop, this, [this](TNXTblSh *self, QObject *source, int, int y) {
            // A source that is not a shape arrives as null, and dropLine refuses it.
            dropLine(self, qobject_cast<TNXTblSh *>(source), y);
        });
    connect(shape, &TNXTblSh::OnDblClick, this, [this](TNXTblSh *self, int, int y) {
        const int line = self->lineAt(y);
        TTableMem *t = tableOf(self);
        // While the view is locked, or where y meets no line, the double click does nothing. Line
        // activation below follows the same rule and sends the same signal.
        if (!m_locked && t && line >= 0)
            Q_EMIT fieldDoubleClicked(t, line);
    });
    connect(shape, &TNXTblSh::OnLineActivated, this, [this](TNXTblSh *self, int line) {
        TTableMem *t = tableOf(self);
        if (!m_locked && t && line >= 0)
            Q_EMIT fieldDoubleClicked(t, line);
    });
    // A shape that gets the focus from the keyboard may lie outside the visible part; it is
    // scrolled into view with a margin of 20 pixels.
    connect(shape, &TNXTblSh::OnFocusIn, this,
        [this](TNXTblSh *self) { m_scrb->ensureWidgetVisible(self, 20, 20); });
    // The joins follow a shape while it moves, because the panel draws them again from the new
    // positions.
    connect(shape, &TNXTblSh::OnPosChange, m_panel, [this] { m_panel->update(); });
    connect(shape, &TNXTblSh::OnPopup, this, &DiagramView::preparePopup);
}

void DiagramView::tableAdded(TTableMem &table)
{
    // While a model is being read the table brings its own look and position, so neither styling
    // nor placement may touch them.
    if (m_reading > 0) {
        createShape(table);
        return;
    }
    QList<QSize> placed;
    for (const auto &t : m_model.Tables) {
        // The new table may already be in the list and must not count as placed. Hidden tables do
        // count, so their places stay free.
        if (t.get() != &table)
            placed.append(QSize(t->Shape.width, t->Shape.height));
    }
    styleNewShape(table);
    // The width of the scroll area is used, not that of the panel, so that rows of new shapes wrap
    // within what the user sees.
    const QPoint at = DiagramRules::placeNewShape(placed, m_scrb->width());
    table.Shape.left = at.x();
    table.Shape.top = at.y();
    // Comes last, so that the shape receives a look whose style and position are complete.
    createShape(table);
}

void DiagramView::tableRemoving(TTableMem &table)
{
    // Taking the entry out first means that tableOf no longer finds this table from here on.
    TNXTblSh *shape = m_shapes.take(&table);
    if (!shape)
        return;
    // The shape may be the one whose menu is running: it goes once control is back.
    disconnect(shape, nullptr, this, nullptr);
    disconnect(shape, nullptr, m_panel, nullptr);
    shape->hide();
    // The look belongs to the table about to go, while the shape lives on until its delayed
    // deletion.
    shape->setLook(nullptr);
    shape->deleteLater();
    m_panel->update();
}

// Makes the shapes match the model in both directions: tables without a shape get one, and shapes
// without a table are dropped. It can be called repeatedly, as an unchanged model gives the same
// result.
void DiagramView::syncShapes()
{
    const QSize extent = panelExtent(m_model.VirtualWidth, m_model.VirtualHeight);
    if (m_panel->size() != extent)
        m_panel->resize(extent);
    QSet<const TTableMem *> current;
    for (const auto &t : m_model.Tables) {
        current.insert(t.get());
        TNXTblSh *shape = m_shapes.value(t.get());
        if (!shape)
            shape = createShape(*t);
        // The changed look is announced before the size is fitted, so that the fit works from
        // current values.
        shape->lookChanged();
        shape->fitSize();
        shape->setVisible(t->Visible);
    }
    // Tables that left without telling (never dereferenced: they may be gone).
    for (auto it = m_shapes.begin(); it != m_shapes.end();) {
        if (current.contains(it.key())) {
            ++it;
            continue;
        }
        // The shape is read before the erase, which invalidates the iterator and returns the next
        // one.
        TNXTblSh *shape = it.value();
        it = m_shapes.erase(it);
        disconnect(shape, nullptr, this, nullptr);
        shape->hide();
        shape->setLook(nullptr);
        shape->deleteLater();
    }
    m_panel->update();
}

void DiagramView::shapesRefreshed()
{
    syncShapes();
}

void DiagramView::joinsChanged()
{
    m_panel->update();
}

void DiagramView::setJoinPaintingSuspended(bool suspended)
{
    // Paint requests that come during the suspension draw no joins, so lifting it asks for one
    // more repaint.
    m_suspended = suspended;
    if (!suspended)
        m_panel->update();
}

void DiagramView::scrollToOrigin()
{
    m_scrb->horizontalScrollBar()->setValue(0);
    m_scrb->verticalScrollBar()->setValue(0);
}

// Counts nested calls: after two hides and one show the panel is still hidden. The lower bound of
// 0 keeps an unmatched show from upsetting the next hide. tableAdded reads the same count to tell
// a model being read from a table the user adds.
void DiagramView::setCanvasHidden(bool hidden)
{
    m_reading = qMax(0, m_reading + (hidden ? 1 : -1));
    m_panel->setHidden(m_reading > 0);
}

void DiagramView::centerOnTable(TTableMem &table)
{
    // The arguments go in as top before left, so y comes before x.
    if (TNXTblSh *s = shapeOf(&table))
        centerOnShape(s->y(), s->x(), s->width(), s->height());
}

// Gives the line between two tables in panel coordinates, or none when it cannot be drawn: a table
// is missing, hidden or without a shape, the field has no line, or that line lies below the bottom
// of its shape.
std::optional<DiagramView::JoinLine> DiagramView::joinLine(const TJoinObject &join) const
{
    if (!join.LeftTable || !join.RightTable || !join.LeftTable->Visible
        || !join.RightTable->Visible)
        return std::nullopt;
    const TNXTblSh *l = shapeOf(join.LeftTable);
    const TNXTblSh *r = shapeOf(join.RightTable);
    if (!l || !r)
        return std::nullopt;
    // The line that shows the field, not the line numbered like it: hidden fields have none.
    const int lineL = l->lineOfField(join.LeftFieldIndex);
    const int lineR = r->lineOfField(join.RightFieldIndex);
    if (lineL < 0 || lineR < 0)
        return std::nullopt;
    const QRect gl = l->geometry();
    const QRect gr = r->geometry();
    // lineY counts from the top of the shape, so the position of the shape is added to get panel
    // coordinates.
    const int yL = gl.top() + l->lineY(lineL, TNXTblSh::LineMiddle) - 1;
    const int yR = gr.top() + r->lineY(lineR, TNXTblSh::LineMiddle) - 1;
    // A shape at 50 with a height of 100 ends at row 149; a field line at 150 or below gives no
    // join line.
    if (yL > gl.top() + gl.height() - 1 || yR > gr.top() + gr.height() - 1)
        return std::nullopt;
    const DiagramRules::JoinEdges e = DiagramRules::chooseJoinEdges(gl, gr);
    return JoinLine { QPoint(e.xL, yL), QPoint(e.xR, yR), e.dL, e.dR };
}

// A kind outside 1 to 3 gets the inner join's colour.
QColor DiagramView::joinColor(int kind) const
{
    switch (kind) {
    case 1:
        return toQColor(m_settings.JoinLeftOuter);
    case 2:
        return toQColor(m_settings.JoinRightOuter);
    case 3:
        return toQColor(m_settings.JoinFullOuter);
    default:
        return toQColor(m_settings.JoinInner);
    }
}

// Stores in each join the ends of its middle part and returns the full lines. The result has one
// entry per join in the model's order, empty where nothing is drawn, so an index fits both lists.
std::vector<std::optional<DiagramView::JoinLine>> DiagramView::updateHitPoints()
{
    std::vector<std::optional<JoinLine>> lines;
    lines.reserve(m_model.Joins.size());
    for (const auto &j : m_model.Joins) {
        lines.push_back(joinLine(*j));
        const std::optional<JoinLine> &line = lines.back();
        if (!line) {
            // Old positions must not remain here, or a double click could open a join that is no
            // longer on the screen.
            j->HitStart = j->HitEnd = TJoinObject::kNotDrawn;
            continue;
        }
        // The stub runs 8 pixels away from the edge: a start at x 99 pointing right puts this
        // point at 107.
        j->HitStart = line->start + QPoint(8 * line->dL, 0);
        j->HitEnd = line->end + QPoint(8 * line->dR, 0);
    }
    return lines;
}

void DiagramView::paintJoins(QPainter &p)
{
    if (m_suspended)
        return;
    // The hit points read below as b and c are refreshed by this call, so it must come before the
    // loop.
    const std::vector<std::optional<JoinLine>> lines = updateHitPoints();
    QFont textFont(QStringLiteral("Small Fonts"), 6);
    textFont.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics fm(textFont);
    p.setFont(textFont);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // A large diagram shows a small part of itself: skip what lies outside the damaged area.
    const QRect clip = p.hasClipping() ? p.clipBoundingRect().toAlignedRect() : QRect();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i])
            continue;
        const TJoinObject &j = *m_model.Joins[i];
        const JoinLine &line = *lines[i];
        const QPoint a = line.start;
        const QPoint b = j.HitStart;
        const QPoint c = j.HitEnd;
        const QPoint d = line.end;
        p.setPen(QPen(joinColor(j.JoinKind), 1, Qt::SolidLine));
        // The box holds the four points of the line; the margin of 5 leaves room for the arrow
        // head, which reaches 4 pixels to the side.
        const QRect box
            = QRect(a, d).normalized().united(QRect(b, c).normalized()).adjusted(-5, -5, 5, 5);
        if (clip.isNull() || clip.intersects(box)) {
            const QPoint poly[] = { a, b, c, d };
            p.drawPolyline(poly, 4);
            // Two short strokes meet at the end point and form an arrow head on the edge of the
            // right table.
            p.drawLine(QPoint(d.x() + 4 * line.dR, d.y() - 4), d);
            p.drawLine(QPoint(d.x() + 4 * line.dR, d.y() + 4), d);
        }
        // The text has its own tests against the damaged area, as it can be wider than the line
        // and reach into the area when the line does not.
        if (!m_model.ShowJoinText)
            continue;
        const int y = a.y() + (d.y() - a.y()) / 2;
        // The height is tested before the text is built and measured, which saves that work for
        // joins far above or below.
        if (!clip.isNull() && (y > clip.bottom() || y + fm.height() < clip.top()))
            continue;
        const QString text = m_model.JoinText(j);
        const int width = fm.horizontalAdvance(text);
        // Centres the text between the stubs: with b at 107, c at 207 and a width of 40 it starts
        // at 137. A wider text extends beyond both sides.
        const int x = b.x() + (c.x() - b.x() - width) / 2;
        // drawText takes the baseline, so the ascent is added to make y the top of the text.
        if (clip.isNull() || clip.intersects(QRect(x, y, width, fm.height())))
            p.drawText(x, y + fm.ascent(), text);
    }
}

// The points are computed afresh because shapes may have moved since the last painting. Only the
// part between the stubs is tested, with one segment per join so that the index found is that of
// the join.
int DiagramView::joinAt(QPoint p)
{
    updateHitPoints();
    QList<QPair<QPoint, QPoint>> segments;
    segments.reserve(qsizetype(m_model.Joins.size()));
    for (const auto &j : m_model.Joins)
        segments.append({ j->HitStart, j->HitEnd });
    return DiagramRules::segmentAt(segments, p);
}

// Joins the selected line of the source to the line of the target under y. Gives null, and leaves
// the model alone, when both are the same shape or when a table or line is missing.
TJoinObject *DiagramView::dropLine(TNXTblSh *target, TNXTblSh *source, int y)
{
    if (!target || !source || target == source)
        return nullptr;
    TTableMem *from = tableOf(source);
    TTableMem *to = tableOf(target);
    const int fromLine = source->SelectedItem();
    const int toLine = target->lineAt(y);
    if (!from || !to || fromLine < 0 || toLine < 0)
        return nullptr;
    // These are line numbers as shown, not field indices; the two differ once a table has hidden
    // fields.
    TJoinObject *join = m_model.AddJoinByLines(from, fromLine, to, toLine);
    m_panel->update();
    return join;
}

void DiagramView::centerOnShape(int top, int left, int width, int height)
{
    // The viewport is measured rather than the scroll area, so the space taken by scroll bars does
    // not count.
    const QPoint pos = DiagramRules::centredScrollPosition(
        QRect(left, top, width, height), m_scrb->viewport()->size());
    m_scrb->horizontalScrollBar()->setValue(pos.x());
    m_scrb->verticalScrollBar()->setValue(pos.y());
}

// The callback is not called for an empty model. An empty alias or one no table has leaves the
// view where it is.
void DiagramView::zoomOnTable(const std::function<QString()> &chooseLocalAlias)
{
    if (m_model.Tables.empty())
        return;
    const QString alias = chooseLocalAlias();
    TTableMem *table = alias.isEmpty() ? nullptr : m_model.FindTableByLocalAlias(alias);
    if (table)
        centerOnTable(*table);
}

// Moves the whole diagram so that its visible part begins at the top left corner. The view is
// scrolled to the origin, and waiting events are handled, before the positions are read.
void DiagramView::adjustModelOrigin()
{
    scrollToOrigin();
    QCoreApplication::processEvents();
    QList<QRect> visible;
    for (const auto &t : m_model.Tables) {
        if (t->Visible && shapeOf(t.get()))
            visible.append(shapeOf(t.get())->geometry());
    }
    const std::optional<QPoint> shift = DiagramRules::originShift(visible);
    if (!shift)
        return;
    // The shift comes from the visible shapes but is applied to the hidden ones as well, so a
    // table shown again later stands in the same place relative to the others.
    for (const auto &t : m_model.Tables) {
        if (TNXTblSh *s = shapeOf(t.get()))
            s->setBounds(s->y() - shift->y(), s->x() - shift->x(), s->width(), s->height());
    }
    m_panel->update();
}

// Gives the model's own numbers, which can be 0 while the panel uses the default extent.
QSize DiagramView::virtualSpace() const
{
    return QSize(m_model.VirtualWidth, m_model.VirtualHeight);
}

void DiagramView::setVirtualSpace(int width, int height)
{
    // The default is put in before storing, so the model and the panel end up with the same size.
    const QSize extent = panelExtent(width, height);
    m_model.VirtualWidth = extent.width();
    m_model.VirtualHeight = extent.height();
    // The panel is the scrolled area: shapes beyond it would be clipped and unreachable.
    m_panel->resize(extent);
}

// Takes the largest right and bottom edge separately: shapes reaching to (300, 120) and (200, 400)
// need 300 by 400. Hidden tables count too, since they can be shown again.
QSize DiagramView::tablesExtent() const
{
    QSize extent(0, 0);
    for (const auto &t : m_model.Tables) {
        if (const TNXTblSh *s = shapeOf(t.get()))
            extent = extent.expandedTo(QSize(s->x() + s->width(), s->y() + s->height()));
    }
    return extent;
}

// The dialog lives on the stack, so run must not return before the user has finished with it. The
// result is true only when a new size has been applied.
bool DiagramView::editVirtualSpace(const std::function<int(QDialog &)> &run)
{
    VirtualSpaceDialog dialog(virtualSpace(), m_scrb->window());
    dialog.setValidator([this](QSize s) {
        // A table outside the space could be neither seen nor reached.
        const QSize need = tablesExtent();
        if (s.width() >= need.width() && s.height() >= need.height())
            return true;
        m_model.prompt().message(QStringLiteral("The virtual space must be at least %1 by %2 "
                                                "to hold every table !")
                                     .arg(need.width())
                                     .arg(need.height()));
        return false;
    });
    if (run(dialog) != QDialog::Accepted)
        return false;
    const QSize s = dialog.value();
    setVirtualSpace(s.width(), s.height());
    return true;
}

// Applies to all present shapes, although the menu entry is opened on one. The size is fitted
// after the change because the second column alters what a shape has to show. Tables added later
// start with two columns whatever was set here.
void DiagramView::setShowFieldType(bool on)
{
    for (TNXTblSh *s : std::as_const(m_shapes)) {
        s->setTwoColumns(on);
        s->fitSize();
    }
    m_panel->update();
}
