#pragma once

#include "support/timestamp.h"

#include <QLabel>

// A label showing when the running program's file was last changed, so that a window tells
// which build runs: as the system writes a date and time, or as the DOS file date number.
class TTimeStamp : public QLabel
{
    Q_OBJECT

public:
    // Shows the program file's date as text.
    explicit TTimeStamp(QWidget *parent = nullptr);

    TTimeStampDisplayType Display() const { return m_display; }
    void setDisplay(TTimeStampDisplayType display);

    // The file whose date is shown; empty: the running program.
    const QString &programFile() const { return m_file; }
    void setProgramFile(const QString &fileName);

    // While a window is designed the label shows a sample instead of a date.
    bool designing() const { return m_designing; }
    void setDesigning(bool designing);

private:
    void refresh();

    TTimeStampDisplayType m_display = dtString;
    QString m_file;
    bool m_designing = false;
};
