// Photographs the query builder for the README: the window with a query composed on DBDEMOS,
// the table chooser and the condition editor. scripts/screenshot-querybyhand runs it under
// Xvfb:
//
//   modelershots OUTPUT_FOLDER ALIAS_CATALOGUE
#include "engine/local/opensession.h"
#include "modeler/diagramview.h"
#include "modeler/dtab32.h"
#include "modeler/fdatamodeler.h"
#include "modeler/fwhere.h"
#include "modeler/nxtblsh.h"
#include "modeler/querygrid.h"
#include "scriptedprompt.h"
#include "windowpicture.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTest>
#include <cstdio>

namespace {

// Turns a field name into the index that joins and columns take. The callers pass the result on
// unchecked, so the name must exist in the table.
int fieldOf(const TTableMem *t, const char *name)
{
    return t->fieldIndexOf(QLatin1String(name));
}

void selectEntry(QListWidget *list, const QString &text)
{
    // MatchFixedString compares whole entries without regard to case. With no match, value(0) is a
    // null pointer and the list keeps its current entry.
    if (QListWidgetItem *item = list->findItems(text, Qt::MatchFixedString).value(0))
        list->setCurrentItem(item);
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: modelershots OUTPUT_FOLDER ALIAS_CATALOGUE\n");
        return 2;
    }
    const QDir out(args.at(1));
    ScriptedPrompt prompt;
    // Declared before the environment, the window and the chooser, which use it through a plain
    // pointer, so it is destroyed after them.
    const std::unique_ptr<TEngineSession> engine = openEngineSession(args.at(2), prompt);
    TModelerEnvironment env;
    env.prompt = &prompt;
    env.engine = engine.get();
    env.folders = ProfileFolders { QDir::tempPath(), QDir::tempPath(), true };

    TFDataModeler window(env);
    window.resize(900, 640);
    TDataModel &m = window.model();
    TTableMem *customer = m.AddTable(QStringLiteral("DBDEMOS"), QStringLiteral("CUSTOMER.DB"));
    TTableMem *orders = m.AddTable(QStringLiteral("DBDEMOS"), QStringLiteral("ORDERS.DB"));
    // Everything below dereferences both tables, so a catalogue without them has to end the run
    // here.
    if (!customer || !orders) {
        std::fprintf(stderr, "DBDEMOS is not in %s\n", qPrintable(args.at(2)));
        return 1;
    }
    m.AddJoin(customer, fieldOf(customer, "CustNo"), orders, fieldOf(orders, "CustNo"));
    TQueryDef &q = m.Query;
    // Columns are numbered from 1 in the order they are added: Country 1, City 2, AmountPaid 3,
    // OrderNo 4. The calls below refer to them by these numbers, so adding a column in between
    // shifts their targets.
    q.AddFieldColumn(customer, fieldOf(customer, "Country"));
    q.AddFieldColumn(customer, fieldOf(customer, "City"));
    q.AddFieldColumn(orders, fieldOf(orders, "AmountPaid"));
    q.AddFieldColumn(orders, fieldOf(orders, "OrderNo"));
    q.SetGroup(1);
    q.SetGroup(2);
    q.SetSort(1, true);
    q.SetSort(2, true);
    q.SetAgregate(3, 5);
    q.SetAgregate(4, 2);
    q.SetCondition(1, QStringLiteral("= \"US\""));
    q.SetGroupCondition(2, QString());
    q.CurrentColumn = 3;
    // The query was changed directly and not through the grid, so the grid is brought up to date
    // before the picture.
    window.grid().refresh();
    TNXTblSh *shape = window.diagram().shapeOf(orders);
    // Top 20, left 260: ORDERS moves to the right and keeps its size.
    shape->setBounds(20, 260, shape->width(), shape->height());
    bool ok = saveWindowPicture(window, out.filePath(QStringLiteral("querygrid.png")));

    TFDirTab chooser(engine.get(), prompt);
    chooser.resize(460, 300);
    selectEntry(chooser.ListBox1, QStringLiteral("DBDEMOS"));
    chooser.lb2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    selectEntry(chooser.lb2, QStringLiteral("CUSTOMER.DB"));
    // The save stands before "&& ok", so each picture is still attempted after an earlier one
    // failed, while the failure is kept for the exit code.
    ok = saveWindowPicture(chooser, out.filePath(QStringLiteral("tablechooser.png"))) && ok;

    q.CurrentColumn = 1;
    TF_Where editor(m);
    editor.setMode(1);
    // Leaves _set_ selected, so the constant inserted below takes its place and the statement
    // reads IN ( "US" ) with the default quotes.
    editor.insertItem(QStringLiteral("IN (_set_)"));
    editor.Edit3->setText(QStringLiteral("US"));
    editor.insertConstant();
    // Fills the variable's input for the picture only; without insertVariable() the statement
    // stays as it is.
    editor.Edit2->setText(QStringLiteral("Other country"));
    ok = saveWindowPicture(editor, out.filePath(QStringLiteral("conditioneditor.png"))) && ok;
    return ok ? 0 : 1;
}
