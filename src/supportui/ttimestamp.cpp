/*
 * Keeps a label's text in step with its settings: each setter ends in refresh(), which rereads the
 * file time, so a later change of the file shows only after another setter call.
 */
#include "ttimestamp.h"

TTimeStamp::TTimeStamp(QWidget *parent)
    : QLabel(parent)
{
    setDisplay(dtString);
}

void TTimeStamp::setDisplay(TTimeStampDisplayType display)
{
    m_display = display;
    refresh();
}

void TTimeStamp::setProgramFile(const QString &fileName)
{
    m_file = fileName;
    refresh();
}

void TTimeStamp::setDesigning(bool designing)
{
    m_designing = designing;
    refresh();
}

void TTimeStamp::refresh()
{
    setText(m_designing ? TimeStamp::sampleText(m_display)
                        : TimeStamp::text(TimeStamp::fileTime(m_file), m_display));
}
