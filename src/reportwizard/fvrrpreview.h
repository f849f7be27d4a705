#pragma once

#include "ui/windowsupport.h"

#include <QDialog>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolButton;
class TPrompt;
class TQuickRep;
class TReportPage;
class TReportPages;

// One page of the page model, painted at a zoom factor (1 = the page's real size on screen).
class TReportPageView : public QWidget
{
    Q_OBJECT
public:
    explicit TReportPageView(QWidget *parent = nullptr);
    void setPage(const TReportPages *pages, const TReportPage *page, double zoom);
    double zoom() const { return m_zoom; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const TReportPages *m_pages = nullptr;
    const TReportPage *m_page = nullptr;
    double m_zoom = 1.0;
};

// The report's preview: the pages laid out as they are asked for, one shown at a time, so a
// report of any length opens at once. The report must stay generated while the window lives.
class TF_VRRPreview : public QDialog
{
    Q_OBJECT
public:
    // Raises VrError (a bad expression) before the window is made.
    TF_VRRPreview(TQuickRep &report, TPrompt &prompt, QWidget *parent = nullptr);
    ~TF_VRRPreview() override;

    TDialogRunner runDialog; // the print dialog

    int currentPage() const { return m_current; }
    // Pages known so far; the count is exact once complete() is.
    int knownPages() const;
    bool complete() const;
    bool showPage(int number); // false beyond the last page
    void firstPage() { showPage(1); }
    void priorPage() { showPage(m_current - 1); }
    void nextPage() { showPage(m_current + 1); }
    void lastPage();
    void setZoomPercent(int percent);
    int zoomPercent() const;
    void fitWidth();
    void fitPage();
    // "Print": Qt's print dialog, a PDF file where no printer is configured. Returns the pages
    // printed, 0 when cancelled.
    int print();
    // "Save as PDF": asks for the file name; false when cancelled.
    bool saveAsPdf();

    TReportPageView *PageView;
    QToolButton *sbFirst;
    QToolButton *sbPrior;
    QToolButton *sbNext;
    QToolButton *sbLast;
    QSpinBox *sePage;
    QLabel *lPages;
    QComboBox *cbZoom;
    QToolButton *sbPrint;
    QToolButton *sbSavePdf;
    QToolButton *sbClose;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildLayout();
    void updateBar();
    void zoomChosen(int index);
    void refreshView();

    TQuickRep &m_report;
    TPrompt &m_prompt;
    std::unique_ptr<TReportPages> m_pages;
    QScrollArea *m_scroll = nullptr;
    int m_current = 0;
    double m_zoom = 1.0;
};

// Printing a generated report: the print dialog on a printer set to the report's page; with no
// printer installed the printer writes a PDF file, which the dialog lets the user name.
// Returns the pages printed, 0 when the dialog is cancelled. Raises VrError.
int printReport(TQuickRep &report, QWidget *parent, const TDialogRunner &run);
// The printer a report prints on before its dialog: the default one, else a PDF file.
void preparePrinter(QPrinter &printer, const TQuickRep &report);
