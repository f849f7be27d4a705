#pragma once

#include "report/exprfunctions.h"
#include "wizardcontext.h"
#include "wizardrules.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TVRLangServer;

// The expression builder: composes report expressions from constants, the dataset's fields,
// the function library and operators; nested builders ask for parenthesised parts and for
// each argument of a function.
class TVRR_QRExprBuilder : public QDialog
{
    Q_OBJECT
public:
    // The name the source dataset is offered under.
    static inline const QString kDatasetName = QStringLiteral("VRReportData");

    explicit TVRR_QRExprBuilder(const TWizardContext &context, QWidget *parent = nullptr);

    // Shows the builder on an expression; the text after OK, nullopt after Cancel.
    static std::optional<QString> editExpression(const TWizardContext &context,
        const QString &prompt, const QString &expression, QWidget *parent);

    void setPrompt(const QString &prompt);
    QString prompt() const;
    QString expression() const { return m_history.text(); }
    void setExpression(const QString &text);

    void append(const QString &text);
    void undo();
    void clearExpression();
    void addConstant();
    void addField();
    void addOperator(const QString &caption);
    void addParentheses();
    void addFunction();
    void categoryChosen(int index);
    // The function entries listed now.
    const QList<TQRFunctionEntry> &listedFunctions() const { return m_listed; }

    QLabel *lPrompt;
    QLabel *lExpression;
    QPushButton *bOK;
    QPushButton *bCancel;
    QPushButton *bUndo;
    QPushButton *bClear;
    QLineEdit *eConstant;
    QComboBox *cbConstType;
    QPushButton *bAddConstant;
    QListWidget *lbDatasets;
    QListWidget *lbFields;
    QPushButton *bAddField;
    QComboBox *cbCategory;
    QListWidget *lbFunctions;
    QLabel *lFuncName;
    QLabel *lFuncDesc;
    QPushButton *bAddFunction;

private:
    void showEntry(int row);
    void showText();

    TWizardContext m_context;
    WizardRules::ExprHistory m_history;
    QList<TQRFunctionEntry> m_library;
    QList<TQRFunctionEntry> m_listed;
};
