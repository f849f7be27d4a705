/*
 * Shows one field of a dataset view's current record in a window of its own and follows the view
 * as its current row changes. The base class holds the view, the field and the navigator, and
 * calls showRecord, which each subclass fills in for its own widget. A viewer has nothing to show
 * until setField is called.
 */
#include "blobviewers.h"

#include "dataview/datasetview.h"
#include "dbimage.h"
#include "dbnavigator.h"
#include "ui/windowsupport.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QVBoxLayout>

// The navigator is created here but put in no layout; each subclass places it in its own.
TFieldViewer::TFieldViewer(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , DBNavigator1(new TDBNavigator(this))
{
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
}

TDatasetView *TFieldViewer::view() const
{
    return m_view;
}

// May be called again to show another field or view. A null view leaves the caption as it was and
// empties the display.
void TFieldViewer::setField(TDatasetView *view, int field)
{
    // Without this the viewer would also go on refreshing for row changes of the earlier view.
    disconnect(m_follow);
    m_view = view;
    m_field = field;
    DBNavigator1->setView(view);
    if (view) {
        m_follow = connect(view, &TDatasetView::currentRowChanged, this, [this] { showRecord(); });
        setWindowTitle(view->dataset().field(field).def.name);
    }
    showRecord();
}

QVariant TFieldViewer::currentValue() const
{
    // m_view is a QPointer and turns null when the view is destroyed, so a late call gets a null
    // QVariant, which the subclasses show as empty text or empty data.
    return m_view ? m_view->value(m_view->currentRow(), m_field) : QVariant();
}

TFMemoViewer::TFMemoViewer(QWidget *parent)
    : TFieldViewer(parent)
    , DBRichEdit1(new QTextEdit(this))
{
    setObjectName(QStringLiteral("FMemoViewer"));
    DBRichEdit1->setObjectName(QStringLiteral("DBRichEdit1"));
    DBRichEdit1->setReadOnly(true);
    DBRichEdit1->setAcceptRichText(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(DBRichEdit1, 1);
    layout->addWidget(DBNavigator1, 0, Qt::AlignLeft);
    resize(420, 300);
    registerLanguage(this);
}

QString TFMemoViewer::text() const
{
    return DBRichEdit1->toPlainText();
}

void TFMemoViewer::showRecord()
{
    DBRichEdit1->setPlainText(currentValue().toString());
}

TFPictureViewer::TFPictureViewer(QWidget *parent)
    : TFieldViewer(parent)
    , DBImage1(new TDBImage(this))
    , CheckBox1(new QCheckBox(QStringLiteral("Stretch"), this))
    , CheckBox2(new QCheckBox(QStringLiteral("QuickDraw"), this))
    , CheckBox3(new QCheckBox(QStringLiteral("Center"), this))
{
    setObjectName(QStringLiteral("FPictureViewer"));
    DBImage1->setObjectName(QStringLiteral("DBImage1"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    // The boxes take their state from the image before they are connected, so setting them up does
    // not call its setters.
    CheckBox1->setChecked(DBImage1->stretch());
    CheckBox2->setChecked(DBImage1->quickDraw());
    CheckBox3->setChecked(DBImage1->center());
    connect(CheckBox1, &QCheckBox::toggled, DBImage1, &TDBImage::setStretch);
    connect(CheckBox2, &QCheckBox::toggled, DBImage1, &TDBImage::setQuickDraw);
    connect(CheckBox3, &QCheckBox::toggled, DBImage1, &TDBImage::setCenter);

    auto *bar = new QHBoxLayout;
    bar->addWidget(DBNavigator1);
    bar->addStretch(1);
    bar->addWidget(CheckBox1);
    bar->addWidget(CheckBox2);
    bar->addWidget(CheckBox3);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(DBImage1, 1);
    layout->addLayout(bar);
    resize(360, 300);
    registerLanguage(this);
}

void TFPictureViewer::showRecord()
{
    DBImage1->setData(currentValue().toByteArray());
}
