/*
 * Builds a fixed-size dialog with a product name, a comment line, a version and an OK button that
 * accepts it. Everything happens in the constructor: texts and object names first, then the grid,
 * then the size taken from the finished layout.
 */
#include "fabout.h"

#include "ui/windowsupport.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TFAbout::TFAbout(QWidget *parent)
    : QDialog(parent)
    , ProductName(new QLabel(QStringLiteral("VRZT"), this))
    , Comments(new QLabel(QStringLiteral("Visual Query Builder and add'ons"), this))
    , Label1(new QLabel(QStringLiteral("Version:"), this))
    , Version(new QLabel(kVersion, this))
    , OKButton(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("FAbout"));
    setWindowTitle(kCaption);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    Comments->setObjectName(QStringLiteral("Comments"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Version->setObjectName(QStringLiteral("Version"));
    OKButton->setObjectName(QStringLiteral("OKButton"));
    QFont big = ProductName->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 2);
    ProductName->setFont(big);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addWidget(ProductName, 0, 0, 1, 2);
    layout->addWidget(Comments, 1, 0, 1, 2);
    layout->addWidget(Label1, 2, 0);
    layout->addWidget(Version, 2, 1);
    layout->addWidget(OKButton, 3, 0, 1, 2, Qt::AlignCenter);
    layout->setColumnStretch(1, 1);
    // The layout must be filled by now, as its hint sets the size: 220 x 150 becomes 300 x 150,
    // while a wider hint is kept.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
    registerLanguage(this);
}
