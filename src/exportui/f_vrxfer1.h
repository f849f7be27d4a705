#pragma once

#include "export/exportframe.h"
#include "export/exportrules.h"

#include <QDialog>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TAdvExcel;
class TDatabaseEngine;
class TDataset;
class TPrompt;
class TVRLangServer;
struct AsciiOptions;

// A radio group: a titled box of exclusive choices with an index, as the wizard's type, date
// and time format choices are.
class TXferChoice : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
public:
    TXferChoice(const QString &title, const QStringList &items, int columns, QWidget *parent);
    QString title() const;
    void setTitle(const QString &title);
    int itemIndex() const;
    void setItemIndex(int index);
    QStringList items() const { return m_items; }

Q_SIGNALS:
    void clicked(int index);

private:
    QGroupBox *m_box;
    QButtonGroup *m_group;
    QStringList m_items;
};

// The export wizard: field choice, destination type, destination parameters, and the export
// with its statistics. Each step of an export is the export library's; the window reads its
// controls into the library's parameters and shows what the library reports. While an export
// runs every button but "Abort" is disabled and the window cannot be closed.
class TF_VRXFER1 : public QDialog, private TransferMonitor
{
    Q_OBJECT
public:
    using Destination = ExportRules::Destination;
    static inline const QString kNoDataset
        = QStringLiteral("Dataset must be active and have at least 1 record to process !");

    // engine: the aliases and the table copies; none leaves the alias boxes empty.
    TF_VRXFER1(TPrompt &prompt, TDatabaseEngine *engine, QWidget *parent = nullptr);
    ~TF_VRXFER1() override;

    // Opening the wizard on the dataset; raises ExportError kNoDataset.
    void initialise(TDataset *source, bool includeInvisible);

    // The spreadsheet program's client for an export; the Calc bridge by default (a visible
    // LibreOffice, where the user saves the sheet).
    std::function<std::unique_ptr<TAdvExcel>()> excelFactory;
    // The warning beep of the record count box; tests count it.
    std::function<void()> beep;

    bool exporting() const { return m_exporting; }
    ExportFrame &frame() { return m_frame; }
    Destination destination() const;
    // The step shown: 0 to 3.
    int step() const;
    TVRLangServer *langServer() const { return m_lang; }
    // The 47 control=caption lines the language server starts with.
    QStringList defaultCaptions() const;

    // Handlers, named after their controls.
    void nb1PageChanged();
    void sbPriorClick();
    void sbNextClick();
    void SpeedButton3Click(); // ">"
    void SpeedButton4Click(); // ">>"
    void SpeedButton5Click(); // "<<"
    void SpeedButton6Click(); // "<"
    void SpeedButton1Click(); // the table's "..."
    void SpeedButton2Click(); // the script's or sheet's "..."
    void SpeedButton7Click(); // the ASCII file's "..."
    void Edit11Change();
    void BitBtn4Click(); // "Export !"
    void BitBtn2Click(); // "Abort"

    // The ASCII page's controls as the writer's options.
    AsciiOptions asciiOptions() const;

    QStackedWidget *nb1;
    QStackedWidget *nb2;
    QWidget *nb2Local;
    QWidget *nb2SQLDB;
    QWidget *nb2SQLScript;
    QWidget *nb2ASCII;
    QWidget *nb2WordExcel;
    QLabel *Panel1, *Panel2, *Panel3, *Panel4;
    QListWidget *lbSource;
    QListWidget *lbDestination;
    QToolButton *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6;
    TXferChoice *rgType;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9,
        *Label10, *Label11, *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18,
        *Label19, *Label20, *Label21, *Label22, *Label23, *Label24, *Label25, *Label26, *Label27,
        *Label28, *Label29, *Label30, *Label31, *Label32, *Label33, *Label34;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10,
        *Edit11, *Edit12, *Edit13;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton7;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7,
        *CheckBox8, *CheckBox9;
    TXferChoice *rgdatefmt, *rgtimefmt;
    QProgressBar *ProgressBar1;
    QPushButton *BitBtn1; // Cancel
    QPushButton *BitBtn2; // Abort
    QPushButton *BitBtn4; // Export !
    QPushButton *sbPrior, *sbNext;

public Q_SLOTS:
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    QWidget *buildFieldsPage();
    QWidget *buildDestPage();
    QWidget *buildParamsPage();
    QWidget *buildLaunchPage();
    void showStep(int step);
    void updateNextForFields();
    void setExporting(bool on);
    ExportResult runExport();
    QString saveName(QLineEdit *edit);

    // TransferMonitor
    void transferStarted(const TransferStats &stats) override;
    void statisticsUpdated(const TransferStats &stats) override;
    void engineReport(qint16 percent, const QString &message) override;
    void abortEnabled(bool enabled) override;
    void transferStopped(const TransferStats &stats) override;
    void transferEnded() override;
    void processEvents() override;

    TPrompt &m_prompt;
    TDatabaseEngine *m_engine;
    TVRLangServer *m_lang = nullptr;
    ExportFrame m_frame;
    TDataset *m_source = nullptr;
    bool m_includeInvisible = false;
    bool m_ready = false;
    bool m_exporting = false;
    qint64 m_recordCount = 0;
    // The save dialog's settings, as the step shown sets them.
    QString m_dialogTitle;
    QStringList m_dialogFilters;
    QString m_dialogExtension;
};
