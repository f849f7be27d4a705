#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QVBoxLayout;
struct TDemoEnvironment;

// The frame every demonstration window shares: a caption, a fixed dialog border (or a sizeable
// one), centred on the screen, and a column for its content.
class TDemoWindow : public QDialog
{
    Q_OBJECT
public:
    TDemoWindow(const TDemoEnvironment &environment, const QString &objectName,
        const QString &caption, QWidget *parent = nullptr);

protected:
    // A fixed border once the content is laid out.
    void fixBorder();
    QLabel *addTitle(const QString &text);
    // An OK button at the bottom right that closes the window with the OK result.
    QPushButton *addOkButton(const QString &objectName = QStringLiteral("BitBtn1"));
    QVBoxLayout *column() const { return m_column; }
    void showEvent(QShowEvent *event) override;

    const TDemoEnvironment &m_env;

private:
    QVBoxLayout *m_column;
};

// Text between double quotes, as titles quote a sub-mode.
QString quoted(const QString &text);
