#pragma once

#include <QString>
#include <QStringList>

// The SQL dialect options; member names are the settings-file keys. The defaults are those in
// force when the settings file has no entry.
struct TSQLOptions
{
    QString TablePrefix = QStringLiteral("T");
    QString Quote = QStringLiteral("\"");
    QString AlphaQuote = QStringLiteral("\"");
    QString AsOperator = QStringLiteral(" ");
    QString ReplacementChar = QStringLiteral("_");
    bool AllowLogFldNameGroup = false;
    bool AgregateOncalcFields = true;
    bool FullANSIAlias = true;
    bool INNERinWhere = true;
    bool CALCFIELDNUMINORDER = true;
    bool FORCEQUOTETN = false;
    QStringList SQLFunctions = builtInFunctions();

    static QStringList builtInFunctions();

    // An empty or blank TablePrefix or ReplacementChar would make aliases such as "1" and a
    // name check that reads past the text: they stand for "T" and "_".
    QString tablePrefix() const;
    QChar replacementChar() const;
    // An empty AsOperator is a single blank.
    QString asOperator() const;

    bool operator==(const TSQLOptions &) const = default;
};
