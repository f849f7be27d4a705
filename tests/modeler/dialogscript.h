#pragma once

#include <QDialog>
#include <QQueue>
#include <QStringList>
#include <functional>

// Plays the dialogs a command opens, in order: each step receives its dialog as the type it
// expects and returns the dialog's result. A dialog of another type, or one with no step left,
// is recorded as unexpected and cancelled.
class DialogScript
{
public:
    template <typename D> DialogScript &then(std::function<int(D &)> step)
    {
        m_steps.enqueue([step](QDialog &d) -> int {
            auto *typed = dynamic_cast<D *>(&d);
            return typed ? step(*typed) : -1;
        });
        return *this;
    }

    // What the window's dialog runner becomes.
    std::function<int(QDialog &)> runner()
    {
        return [this](QDialog &d) {
            shown << QString::fromLatin1(d.metaObject()->className());
            if (m_steps.isEmpty()) {
                unexpected << shown.last();
                return int(QDialog::Rejected);
            }
            const int result = m_steps.dequeue()(d);
            if (result < 0) {
                unexpected << shown.last();
                return int(QDialog::Rejected);
            }
            return result;
        };
    }

    bool done() const { return m_steps.isEmpty() && unexpected.isEmpty(); }

    QStringList shown; // class names of the dialogs run, in order
    QStringList unexpected;

private:
    QQueue<std::function<int(QDialog &)>> m_steps;
};

// A step's ending: the dialog's own OK or Cancel decides, as a button would.
inline int resultOf(QDialog &d)
{
    return d.result();
}
