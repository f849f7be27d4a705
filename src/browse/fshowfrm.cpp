/*
 * Shows one record of a dataset view as a form, with a label and a read-only editor or picture for
 * each column. build creates the widgets once and has layoutForm place them; showRecord fills them
 * again when the current record changes. m_labels and m_editors run parallel to the view's
 * columns, so an index in them is the column number. Filling an edit box with a new text sets off
 * updateCaption, which takes the title from the first two columns.
 */
#include "fshowfrm.h"

#include "browserules.h"
#include "dataview/datasetview.h"
#include "dbimage.h"
#include "dbnavigator.h"
#include "ui/windowsupport.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
using BrowseRules::FormField;

// Types that are neither graphic nor memo get a one-line edit box with the display text.
FormField::Kind kindOf(const TDatasetField &f)
{
    if (BrowseRules::isGraphicField(f.def.type))
        return FormField::Graphic;
    if (BrowseRules::isMemoField(f.def.type))
        return FormField::Memo;
    return FormField::Edit;
}

QString labelOf(const TDatasetField &f)
{
    return f.displayLabel.isEmpty() ? f.def.name : f.displayLabel;
}

// The image's pop-up menu: its three switches as checkable entries.
void addImageMenu(TDBImage *image)
{
    image->setContextMenuPolicy(Qt::ActionsContextMenu);
    const struct
    {
        const char *text;
        bool (TDBImage::*get)() const;
        void (TDBImage::*set)(bool);
    } switches[] = { { "Stretch", &TDBImage::stretch, &TDBImage::setStretch },
        { "QuickDraw", &TDBImage::quickDraw, &TDBImage::setQuickDraw },
        { "Center", &TDBImage::center, &TDBImage::setCenter } };
    for (const auto &s : switches) {
        auto *action = new QAction(QString::fromLatin1(s.text), image);
        action->setObjectName(QString::fromLatin1(s.text) + u'1');
        action->setCheckable(true);
        // Checked before the connection below, so that setting the start state does not call the
        // setter.
        action->setChecked((image->*s.get)());
        QObject::connect(action, &QAction::toggled, image, s.set);
        image->addAction(action);
    }
}
} // namespace

TFShowFrm::TFShowFrm(TDatasetView *view, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ScrollBox1(new QScrollArea(this))
    , DBNavigator1(new TDBNavigator(this))
    , m_view(view)
{
    setObjectName(QStringLiteral("FShowFrm"));
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollBox1, 1);
    layout->addWidget(DBNavigator1, 0, Qt::AlignLeft);
    // The editors must exist before showRecord fills them. It is called once by hand, since the
    // signal reports later changes and not the record already current.
    build();
    DBNavigator1->setView(view);
    if (view)
        connect(view, &TDatasetView::currentRowChanged, this, &TFShowFrm::showRecord);
    showRecord();
    registerLanguage(this);
}

TDatasetView *TFShowFrm::view() const
{
    return m_view;
}

void TFShowFrm::build()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel1"));
    QList<FormField> fields;
    const int count = m_view ? m_view->columnCount() : 0;
    for (int i = 0; i < count; ++i) {
        const TDatasetField &f = m_view->dataset().field(i);
        auto *label = new QLabel(labelOf(f), panel);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        QWidget *editor = nullptr;
        switch (kindOf(f)) {
        case FormField::Graphic: {
            auto *image = new TDBImage(panel);
            addImageMenu(image);
            editor = image;
            break;
        }
        case FormField::Memo: {
            auto *memo = new QTextEdit(panel);
            memo->setReadOnly(true);
            memo->setAcceptRichText(false);
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            editor = memo;
            break;
        }
        case FormField::Edit: {
            auto *edit = new QLineEdit(panel);
            edit->setReadOnly(true);
            connect(edit, &QLineEdit::textChanged, this, &TFShowFrm::updateCaption);
            editor = edit;
            break;
        }
        }
        editor->setObjectName(QStringLiteral("Editor%1").arg(i + 1));
        m_labels.append(label);
        m_editors.append(editor);
        // The sizes are gathered in column order, so the rectangles that come back fit the labels
        // and editors by index.
        fields.append({ kindOf(f), label->sizeHint(), f.displayWidth });
    }
    BrowseRules::FormMetrics metrics;
    metrics.letterWidth = fontMetrics().horizontalAdvance(u'W');
    // A throwaway edit box tells the height that the style gives one.
    metrics.editHeight = QLineEdit().sizeHint().height();
    if (QScreen *s = screen())
        metrics.screen = s->availableGeometry();
    const BrowseRules::FormLayout form = BrowseRules::layoutForm(fields, metrics);
    for (qsizetype i = 0; i < m_labels.size(); ++i) {
        m_labels.at(i)->setGeometry(form.labels.at(i));
        m_editors.at(i)->setGeometry(form.editors.at(i));
    }
    // The panel gets its full size before the scroll area takes it over; the window may be
    // smaller, held to the screen, and then the area scrolls.
    panel->resize(form.content);
    ScrollBox1->setWidget(panel);
    setGeometry(form.window);
}

// The widget's type tells what to read: an edit box takes the display text, a memo the value
// itself as plain text, a picture the raw bytes. Without a view they are emptied.
void TFShowFrm::showRecord()
{
    const int row = m_view ? m_view->currentRow() : -1;
    for (qsizetype i = 0; i < m_editors.size(); ++i) {
        QWidget *editor = m_editors.at(i);
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->setText(m_view ? m_view->displayText(row, int(i)) : QString());
        else if (auto *memo = qobject_cast<QTextEdit *>(editor))
            memo->setPlainText(m_view ? m_view->value(row, int(i)).toString() : QString());
        else if (auto *image = qobject_cast<TDBImage *>(editor))
            image->setData(m_view ? m_view->value(row, int(i)).toByteArray() : QByteArray());
    }
}

// Runs when an edit box changes its text, so possibly several times for one record. It reads the
// view and not the boxes, so it does not matter which of them are filled yet. With one column the
// title is that text alone; without a view it stays as it was.
void TFShowFrm::updateCaption()
{
    if (!m_view)
        return;
    const int row = m_view->currentRow();
    QStringList texts;
    for (int i = 0; i < qMin(2, m_view->columnCount()); ++i)
        texts << m_view->displayText(row, i);
    setWindowTitle(BrowseRules::formCaption(texts));
}
