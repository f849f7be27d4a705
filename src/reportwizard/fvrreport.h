/*
 * Declares a dialog that edits one report definition owned by the caller, and the widget that
 * holds the report object it previews and prints. The definition is the shared state: the window
 * works on it through a reference, and after it has been read anew refreshAll brings the controls
 * back in line. Band editing and preview go out through two replaceable function members, so
 * another editor or viewer can be plugged in without touching the pages. The widgets are plain
 * pointers that have to be set before the connect methods can wire them.
 */
#pragma once

#include "base/error.h"
#include "report/qrreport.h"
#include "report/reportdefinition.h"
#include "report/reportgenerator.h"
#include "wizardcontext.h"

#include <QDialog>
#include <functional>

// Forward declarations are enough because the header holds these types just as pointers. Code that
// calls into a widget through the public members has to include that widget's own header.
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QToolButton;
class TPreviewGridModel;
class TVRLangServer;

// The hidden print window: it only carries the report object the previews and prints use.
class TF_VRRPrint : public QWidget
{
    Q_OBJECT
public:
    explicit TF_VRRPrint(QWidget *parent = nullptr);
    // Held by value, so the report dies with this widget and a reference taken from it must not be
    // kept longer.
    TQuickRep QuickRep1;
};

// The report wizard window over a definition attached to its dataset: the list report with
// its fields, groups and options, the label report and the page and printer options; preview,
// print, open and save.
class TF_VRReport : public QDialog
{
    Q_OBJECT
public:
    // The definition is bound to a reference member, so it must outlive the window. The context
    // goes into a value member, so replacing the caller's own context object later does not reach
    // this window.
    TF_VRReport(TVRReportDefinition &def, const TWizardContext &context, QWidget *parent = nullptr);
    ~TF_VRReport() override;

    // Const on the window does not protect the definition: the caller gets a reference it can
    // write through. Controls already filled do not follow such a write by themselves.
    TVRReportDefinition &definition() const { return m_def; }
    TVRLangServer *languageServer() const { return m_lang; }
    // Dereferences m_print without a test, so it can be used once the print widget exists.
    TQuickRep &report() { return m_print->QuickRep1; }

    // The band editor; tests replace it to see what it is asked.
    std::function<void(const TBandEditRequest &)> editBand;
    // The preview window on the generated report; tests replace it.
    std::function<void(TQuickRep &)> previewReport;

    // ---- bar ----
    enum class Page { List, Labels, Printer };
    void showPage(Page page);
    Page currentPage() const;
    void showEditPages(bool shown);
    ReportGenerator::Layout layout() const;
    void preview();
    int print();
    bool openReport(); // the open button
    void loadReport(const QString &path);
    bool saveReport();
    // After a definition was read: every control again from it.
    void refreshAll();

    // ---- "Fields" ----
    QString selectedField() const; // empty without a selection
    bool selectField(const QString &fieldName);
    void refreshFieldPanel();
    void refreshGrid();

    // ---- "Groups" ----
    int selectedGroup() const; // -1 without a selection
    // Test the result before using it as an index, since -1 is no valid position.
    void refreshGroupPanel();
    void addGroup();
    void deleteGroup();
    void moveGroupUp();
    void moveGroupDown();
    void editGroupCondition();
    void editGroupHeader();
    void editGroupFooter();

    // ---- "Options" ----
    void editListBand(TVRListBand which);

    // ---- "Labels" ----
    void editLabel();

    // ---- the printer text ----
    static QString printerText();

    // bar
    QToolButton *sbPreview;
    // Like the other widget pointers here, it has no default initializer, so it must not be read
    // before it has been assigned.
    QToolButton *sbPrint;
    QToolButton *sbReport;
    QToolButton *sbEditRep;
    QToolButton *sbLabels;
    QToolButton *sbPrinter;
    QToolButton *sbOpen;
    QToolButton *sbSave;
    QToolButton *sbExit;
    QStackedWidget *PageControl1;
    // "List"
    QTableView *DBGrid1;
    QTabWidget *PageControl2;
    // "Fields"
    QListWidget *lbFields;
    QToolButton *sbFrameLeft;
    QToolButton *sbFrameRight;
    QToolButton *sbFrameTop;
    QToolButton *sbFrameBottom;
    QToolButton *sbFrameAll;
    QToolButton *sbFrameNone;
    QToolButton *sbFrameColor;
    QToolButton *sbTitleFont;
    QToolButton *sbTitleColor;
    QToolButton *sbFieldFont;
    QToolButton *sbFieldColor;
    QToolButton *sbTitleAll;
    QToolButton *sbFieldAll;
    QComboBox *rgAlignment;
    QLineEdit *eHeader;
    QLabel *lMask;
    QLineEdit *eMask;
    QToolButton *sbMaskHelp;
    QCheckBox *cbVisible;
    QToolButton *sbMoveLeft;
    QToolButton *sbMoveRight;
    QLabel *lWidth;
    QSlider *tbWidth;
    QToolButton *sbHideEdit;
    // "Groups"
    QListWidget *lbGroups;
    QToolButton *sbAddGroup;
    QToolButton *sbDelGroup;
    QToolButton *sbGroupUp;
    QToolButton *sbGroupDown;
    QLineEdit *eGroupName;
    QComboBox *rgGroupType;
    QLineEdit *eGroupCond;
    QToolButton *sbGroupCond;
    QCheckBox *cbHasFooter;
    QCheckBox *cbForceNewPage;
    QPushButton *bEditHeader;
    QPushButton *bEditFooter;
    // "Options"
    QCheckBox *cbTitle;
    QCheckBox *cbSummary;
    QCheckBox *cbPageHeader;
    QCheckBox *cbPageFooter;
    QPushButton *bEditTitle;
    QPushButton *bEditSummary;
    QPushButton *bEditPageHeader;
    QPushButton *bEditPageFooter;
    QCheckBox *cbFirstPageHeader;
    QCheckBox *cbLastPageFooter;
    QLineEdit *eReportTitle;
    QCheckBox *cbColHdrTop;
    QCheckBox *cbColHdrBottom;
    QCheckBox *cbColHdrLeft;
    QCheckBox *cbColHdrRight;
    QToolButton *sbColHdrColor;
    // "Labels"
    QListWidget *lbLabelType;
    QLineEdit *eLabelWidth;
    QLineEdit *eLabelHeight;
    QLabel *lColumns;
    QLabel *lLabTop;
    QLabel *lLabBottom;
    QLabel *lLabLeft;
    QLabel *lLabRight;
    QPushButton *bEditLabel;
    // "Report / Printer options"
    QLineEdit *ePrinter;
    QToolButton *sbPrinterSetup;
    QComboBox *cbPaperSize;
    QLineEdit *ePageWidth;
    QLineEdit *ePageLength;
    QComboBox *cbOrientation;
    QLineEdit *eTopMargin;
    QLineEdit *eBottomMargin;
    QLineEdit *eLeftMargin;
    QLineEdit *eRightMargin;
    QLineEdit *eColSpace;
    QSpinBox *seColumns;
    QCheckBox *cbFrameTop;
    QCheckBox *cbFrameBottom;
    QCheckBox *cbFrameLeft;
    QCheckBox *cbFrameRight;
    QToolButton *sbPageFrameColor;
    QSpinBox *seFrameWidth;
    QCheckBox *cbCompress;

protected:
    // QDialog's own handler turns Escape into a reject, so keys that are not handled here need to
    // be passed on to it.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildBar();
    QWidget *buildListPage();
    QWidget *buildFieldsPage();
    QWidget *buildGroupsPage();
    QWidget *buildOptionsPage();
    QWidget *buildLabelsPage();
    QWidget *buildPrinterPage();
    // The connect methods take no arguments and depend on the widget members, so the matching page
    // has to be built first.
    void connectFields();
    void connectGroups();
    void connectOptions();
    void connectLabels();
    void connectPrinter();
    void applyLanguageChoices();

    void fillFieldList();
    void fillGroupList();
    void refreshOptions();
    void refreshLabels();
    void showLabelValues();
    void refreshPrinter();
    void showPageDimensions();
    void fieldVisibleClicked(bool visible);
    // Both arguments are bool, so the compiler does not notice when they are swapped; check the
    // order at each call.
    void applyToAll(bool title, bool shift);
    void setFrameSides(bool on);
    void groupTypeChosen(int index);
    void paperSizeChosen(const QString &name);
    // Takes the same argument as editBand, so it fits that function member.
    void openDefaultBandEditor(const TBandEditRequest &request);
    // The band comes in as a non-const reference, so changes made to it land directly in the
    // caller's settings.
    void openBand(const QString &first, const QString &second, TVRReportBandSettings &band);
    void showError(const VrError &e);

    // A reference cannot be bound to another object later, so opening a report has to fill this
    // same definition instead of replacing it.
    TVRReportDefinition &m_def;
    TWizardContext m_context;
    TF_VRRPrint *m_print;
    TVRLangServer *m_lang = nullptr;
    TPreviewGridModel *m_grid = nullptr;
    bool m_refreshing = false;
    QString m_saveFolder;
    QString m_saveName;
};
