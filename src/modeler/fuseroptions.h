#pragma once

#include "querymodel/settings.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QTabWidget;
class QToolButton;
class TPrompt;
class TRadioGroup;

// Where the database profile dialogs start: the folder and name of the profile last chosen.
struct TProfileDialogMemory
{
    QString directory;
    QString fileName;
};

// "User's options": the look of shapes and joins, the SQL options and the SQL function
// templates, edited as a working copy. The window takes values() when the dialog is confirmed.
class TF_UserOptions : public QDialog
{
    Q_OBJECT
public:
    TF_UserOptions(const TModelerSettings &current, TSettingsFile &profiles,
        TProfileDialogMemory &memory, TPrompt &prompt, QWidget *parent = nullptr);

    // What the controls hold: the settings the window takes on OK. The display switches are
    // those the dialog was opened with.
    TModelerSettings values() const;

    void titleFontClicked(); // SpeedButton1
    void linesFontClicked(); // SpeedButton2
    void titleColorClicked(); // SpeedButton3
    void linesColorClicked(); // SpeedButton4
    void penColorClicked(); // SpeedButton5
    void typesColorClicked(); // SpeedButton6
    void calcColorClicked(); // SpeedButton11
    void joinColorClicked(int kind); // SpeedButton7 ... SpeedButton10
    // "DB Model": a valid profile fills page "&SQL" and replaces the function list at once.
    void loadProfileClicked();
    // "Save DB": the options of page "&SQL" and the function list into a profile.
    void saveProfileClicked();
    void functionClicked(int row);
    void addFunctionClicked();
    void deleteFunctionClicked();

    QTabWidget *PageControl1;
    // Page "&Visual properties"
    QLineEdit *Edit5;
    QLineEdit *Edit6;
    QLineEdit *Edit7;
    QLineEdit *Edit8;
    QToolButton *SpeedButton1;
    QToolButton *SpeedButton2;
    QToolButton *SpeedButton3;
    QToolButton *SpeedButton4;
    QToolButton *SpeedButton5;
    QToolButton *SpeedButton6;
    QToolButton *SpeedButton11;
    TRadioGroup *rg1;
    QFrame *Shape1;
    QSlider *NXScale1;
    QLabel *Label8;
    QCheckBox *cb1;
    // Page "&SQL"
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QLineEdit *Edit4;
    QLineEdit *Edit9;
    QCheckBox *CheckBox1;
    QCheckBox *CheckBox2;
    QCheckBox *CheckBox3;
    QCheckBox *CheckBox4;
    QCheckBox *CheckBox5;
    QCheckBox *CheckBox6;
    QPushButton *BitBtn3; // DB Model
    QPushButton *BitBtn4; // Save DB
    // Page "SQL &Functions"
    QLineEdit *eSQLFuncs;
    QListWidget *lbSQLFuncs;
    QToolButton *SpeedButton12; // delete
    QToolButton *SpeedButton13; // add
    // Page "&Joins"
    QList<QFrame *> joinLines; // Shape2 ... Shape5, by join kind
    QList<QToolButton *> joinButtons; // SpeedButton7 ... SpeedButton10

    QPushButton *BitBtn1; // OK
    QPushButton *BitBtn2; // Cancel

Q_SIGNALS:
    // A profile's function templates, which the window takes at once (kept on Cancel too).
    void functionsLoaded(const QStringList &functions);

private:
    QWidget *visualPage();
    QWidget *sqlPage();
    QWidget *functionsPage();
    QWidget *joinsPage();
    QToolButton *speedButton(const char *name, const QString &text, const QString &hint);
    void showLook();
    void showSqlOptions(const TSQLOptions &options);
    TSQLOptions sqlOptions() const;
    bool chooseColor(TColor &color, const QString &title);
    void rememberProfile(const QString &path);

    TModelerSettings m_values; // the look; page "&SQL" is read from its controls
    TSettingsFile &m_profiles;
    TProfileDialogMemory &m_memory;
    TPrompt &m_prompt;
};
