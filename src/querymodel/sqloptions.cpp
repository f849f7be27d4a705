/*
 * Supplies the default function templates and reads three text options so that callers get a
 * usable value even when the stored one is empty. The stored members are left unchanged.
 */
#include "sqloptions.h"

QStringList TSQLOptions::builtInFunctions()
{
    return {
        QStringLiteral("AVG( _Fieldname_ )"),
        QStringLiteral("BETWEEN _Const_ AND _Const_"),
        QStringLiteral("COUNT( _Fieldname_ )"),
        QStringLiteral("COUNT(DISTINCT _Fieldname_ )"),
        QStringLiteral("EXTRACT( DAY FROM _Fieldname_ )"),
        QStringLiteral("EXTRACT( HOUR FROM _Fieldname_ )"),
        QStringLiteral("EXTRACT( MINUTE FROM _Fieldname_ )"),
        QStringLiteral("EXTRACT( MONTH FROM _Fieldname_ )"),
        QStringLiteral("EXTRACT( SECOND FROM _Fieldname_ )"),
        QStringLiteral("EXTRACT( YEAR FROM _Fieldname_ )"),
        QStringLiteral("LOWER( _Fieldname_ )"),
        QStringLiteral("MAX( _Fieldname_ )"),
        QStringLiteral("MIN( _Fieldname_ )"),
        QStringLiteral("SUBSTRING( _Fieldname_ FROM _StartPos_ FOR _Length_ )"),
        QStringLiteral("SUM( _Fieldname_ )"),
        QStringLiteral("TRIM( _Fieldname_ )"),
        QStringLiteral("UPPER( _Fieldname_ )"),
    };
}

QString TSQLOptions::tablePrefix() const
{
    // Trimming serves the test alone: a prefix such as " A" comes back with its blank.
    return TablePrefix.trimmed().isEmpty() ? QStringLiteral("T") : TablePrefix;
}

QChar TSQLOptions::replacementChar() const
{
    // Only the first character counts, so "-x" gives "-". The empty test must come first, since
    // at(0) needs a character.
    return ReplacementChar.isEmpty() || ReplacementChar.at(0) == u' ' ? QChar(u'_')
                                                                      : ReplacementChar.at(0);
}

QString TSQLOptions::asOperator() const
{
    // Blanks are not trimmed here: " AS " is returned as it stands.
    return AsOperator.isEmpty() ? QStringLiteral(" ") : AsOperator;
}
