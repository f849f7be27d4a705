#pragma once

#include <QDialog>
#include <QSize>
#include <functional>

class QLineEdit;

// "Model Virtual Space": the diagram's width and height, up to five digits each.
class VirtualSpaceDialog : public QDialog
{
    Q_OBJECT
public:
    VirtualSpaceDialog(QSize current, QWidget *parent = nullptr);

    QLineEdit *widthEdit() const { return m_width; }
    QLineEdit *heightEdit() const { return m_height; }
    // The values as entered; a field left empty keeps the current extent.
    QSize value() const;

    // Trimmed text read as an integer; the fallback when it is not one or not positive.
    static int readExtent(const QString &text, int fallback);

    // OK closes the dialog only when this accepts the value (it says why not).
    void setValidator(std::function<bool(QSize)> validator) { m_validator = std::move(validator); }
    void accept() override;

private:
    QSize m_current;
    QLineEdit *m_width;
    QLineEdit *m_height;
    std::function<bool(QSize)> m_validator;
};
