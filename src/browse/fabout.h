/*
 * Declares a dialog with its caption and version as shared constants and its child widgets as
 * public pointers, which the constructor fills.
 */
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About box of the query builder.
class TFAbout : public QDialog
{
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("About VRZT ...");
    static inline const QString kVersion = QStringLiteral("V 2.02a");

    explicit TFAbout(QWidget *parent = nullptr);

    QLabel *ProductName;
    QLabel *Comments;
    QLabel *Label1; // "Version:"
    QLabel *Version;
    QPushButton *OKButton;
};
