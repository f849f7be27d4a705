#pragma once

#include "base/dbinterface.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDBGrid;
class TDBNavigator;
class TDatasetView;
class TFMemoViewer;
class TFPictureViewer;
class TFShowFrm;
class TPrompt;

// The wizards a result window offers on its dataset; a button stays hidden while its wizard
// is not given. Each gets the window's dataset (a pass of its own reads dataset.reopen(), all
// fields, invisible ones too) and the window as parent.
struct TBrowseWizards
{
    std::function<void(TDataset &dataset, QWidget *parent)> exportData;
    // With the result window's label-models text.
    std::function<void(TDataset &dataset, const QStringList &labelModels, QWidget *parent)>
        reportData;
};

// The result window: a grid over an open dataset through the dataset view, its navigator, the
// record count, "Find next" on a chosen field, the form view, memo and picture viewers, and the
// export and report wizards. It owns the dataset; closing the window closes the dataset, and
// with it every viewer, before anything is freed.
class TFViewtable : public QDialog
{
    Q_OBJECT
public:
    static inline const QString kSqlCaption = QStringLiteral("Run generated SQL");
    // ":" + database + ":" + table
    static QString tableCaption(const QString &database, const QString &table);

    TFViewtable(std::unique_ptr<TDataset> dataset, const QString &caption, TPrompt &prompt,
        QWidget *parent = nullptr);
    ~TFViewtable() override;

    // None once the dataset is closed.
    TDataset *dataset() const { return m_dataset.get(); }
    TDatasetView *view() const { return m_view; }

    void setWizards(const TBrowseWizards &wizards);
    void setLabelModels(const QStringList &lines) { m_labelModels = lines; }

    // "Find next" on the field chosen in ComboBox1 with the text of Edit1: found, the record
    // becomes current; not found, the current record stays and the warning beep sounds.
    void findNext();
    // F7: the form view, one per window.
    void formView();
    // A double click on a cell: the memo viewer on a memo field, the picture viewer on a
    // graphic field; one of each per window, showing the field last asked for.
    void openViewerAt(int row, int column);
    void exportData();
    void reportData();
    // "Close window": the viewers, the view and the dataset, then the window.
    void closeDataset();

    TFShowFrm *formWindow() const;
    TFMemoViewer *memoViewer() const;
    TFPictureViewer *pictureViewer() const;

    // The warning beep; tests count it.
    std::function<void()> beep;

    TDBGrid *DBGrid1;
    TDBNavigator *DBNavigator1;
    QLabel *Label1;
    QComboBox *ComboBox1;
    QLineEdit *Edit1;
    QToolButton *SpeedButton1; // Find next
    QToolButton *SpeedButton2; // Form mode
    QToolButton *sbExport;
    QToolButton *sbReport;
    QPushButton *bbtn1; // Close window

public Q_SLOTS:
    void done(int result) override;

private:
    void buildLayout();
    void bindDataset();
    void updateCount();
    void showFetchError(const QString &message);
    // A viewer window placed at the window's top edge: at its left, or aligned with its right.
    void place(QWidget *viewer, bool rightAligned) const;

    std::unique_ptr<TDataset> m_dataset;
    TDatasetView *m_view = nullptr;
    TPrompt &m_prompt;
    TBrowseWizards m_wizards;
    QStringList m_labelModels;
    QPointer<TFShowFrm> m_form;
    QPointer<TFMemoViewer> m_memo;
    QPointer<TFPictureViewer> m_picture;
};
