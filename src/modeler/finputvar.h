#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// The value of a "$" variable, asked when a query runs; "..." picks it in the value explorer.
class TFinputVar : public QDialog
{
    Q_OBJECT
public:
    using ValuePicker = std::function<std::optional<QString>()>;

    explicit TFinputVar(QWidget *parent = nullptr);

    void setPrompt(const QString &caption, const QString &prompt);
    QString prompt() const;
    QString value() const;
    void setValue(const QString &value);
    void setValuePicker(ValuePicker picker) { m_pick = std::move(picker); }
    // The "..." button.
    void lookUp();

    QLabel *Label1;
    QLineEdit *Edit1;
    QPushButton *SpeedButton1; // "..."
    QPushButton *BitBtn1; // OK
    QPushButton *BitBtn2; // Cancel

private:
    ValuePicker m_pick;
};
