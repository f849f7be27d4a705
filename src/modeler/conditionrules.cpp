/*
 * Works on texts and a read-only model, keeping no state between calls. The list items, the
 * constant and the variable text are meant to be put into a statement by insert, which turns an
 * item back into SQL, replaces the selection and selects the next placeholder to fill. The
 * look-ups go the other way, from logical names to a table and a field index. Hidden tables and
 * hidden fields are left out of both the lists and the look-ups.
 */
#include "conditionrules.h"

#include "base/sqllexer.h"
#include "querymodel/model.h"
#include "querymodel/modelrules.h"
#include "querymodel/sqlgenerator.h"

#include <algorithm>

namespace ConditionRules {

namespace {
    // Written by fieldItems and recognised again by insert, so both must use this same text.
    const QString kCalcItemPrefix = QStringLiteral("(*) ");

    // The range is tested first; a field with no entry in FieldHidden counts as shown, since
    // value() then gives false.
    bool isShownField(const TTableMem &table, int field)
    {
        return field >= 0 && field < table.fieldCount() && !table.FieldHidden.value(field);
    }

    // Items that differ only in case compare equal, and the stable sort leaves them in model
    // order.
    void sortItems(QStringList &items)
    {
        std::stable_sort(items.begin(), items.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
    }

    // The first placeholder in the order of search, not of position; one inside a text
    // constant or a quoted name is the user's text, not a place to fill.
    EditState selectPlaceholder(const QString &text, const TSQLOptions &options)
    {
        static const QStringList placeholders { QStringLiteral("_FIELDNAME_"),
            QStringLiteral("_STARTPOS_"), QStringLiteral("_LENGTH_"), QStringLiteral("_SET_"),
            QStringLiteral("_CONST_") };
        const QList<SqlToken> tokens
            = SqlLexer::tokenize(text, SqlDialect::quotes(options.AlphaQuote, options.Quote));
        for (const QString &p : placeholders) {
            for (const SqlToken &t : tokens) {
                // The start and the raw length of the token become the selection: in ` T1."A" =
                // _Const_ ` that is start 10, length 7, so typing replaces the whole placeholder.
                if (t.kind == SqlToken::Word && t.text.compare(p, Qt::CaseInsensitive) == 0)
                    return EditState { text, int(t.start), int(t.raw.size()) };
            }
        }
        // The lower bound keeps the caret at 0 for an empty text, where size minus one would be
        // -1.
        return EditState { text, int(std::max<qsizetype>(0, text.size() - 1)), 0 };
    }
} // namespace

EditState insert(const EditState &state, const QString &item, Source source,
    const TDataModel &model)
{
    QString t = item;
    if (source == Source::FieldItem) {
        // A field item keeps only its SQL reference.
        const qsizetype bracket = t.indexOf(QStringLiteral(" ["));
        // `T1."Name" [Customers.Name]` is cut to `T1."Name"`. A plain text skips this step and
        // keeps its brackets.
        if (bracket >= 0)
            t.truncate(bracket);
        if (t.startsWith(kCalcItemPrefix)) {
            // The parentheses keep the formula one operand among the operators around it. A name
            // the model does not know gives an empty text, so the selection is simply removed.
            const TuserField *f = model.FindUserFieldByName(t.mid(kCalcItemPrefix.size()));
            t = f ? u'(' + f->Formula + u')' : QString();
        }
    }
    // A text that starts with a blank is taken as spaced already and goes in unchanged, without a
    // blank added at its end.
    if (!t.isEmpty() && !t.startsWith(u' '))
        t = u' ' + t + u' ';
    const int size = int(state.text.size());
    // The selection is forced into the text: with 10 characters, start 8 and length 5 become start
    // 8 and length 2.
    const int start = std::clamp(state.selStart, 0, size);
    const int length = std::clamp(state.selLength, 0, size - start);
    QString text = state.text;
    text.replace(start, length, t);
    return selectPlaceholder(text, model.Options);
}

QStringList fieldItems(const TDataModel &model)
{
    const QString &q = model.Options.Quote;
    QStringList items;
    for (const auto &t : model.Tables) {
        if (!t->Visible)
            continue;
        for (int i = 0; i < t->fieldCount(); ++i) {
            if (!isShownField(*t, i))
                continue;
            items << t->LocalAlias + u'.' + q + t->Fields[i] + q + QStringLiteral(" [")
                    + t->LogicaltableName + u'.' + t->LogicalFieldNames.value(i) + u']';
        }
    }
    for (const auto &f : model.UserFields) {
        // The table's membership in the model is tested before its Visible flag is read, as the
        // pointer may refer to a table that has left.
        if (f->Formula != QLatin1String("<none>") && f->AttachedTable
            && model.IndexOfTable(f->AttachedTable) >= 0 && f->AttachedTable->Visible)
            items << kCalcItemPrefix + f->Name;
    }
    sortItems(items);
    return items;
}

// With a single quote as AlphaQuote, it's becomes 'it''s'. With an empty AlphaQuote the value
// comes back unchanged.
QString constantText(const QString &value, const TSQLOptions &options)
{
    const QString &a = options.AlphaQuote;
    QString inner = value;
    if (!a.isEmpty())
        inner.replace(a, a + a);
    return a + inner + a;
}

QString variableText(const QString &typed)
{
    // The strict set is what the variable scanner takes: letters, digits and "_".
    const QString name = ModelRules::checkNameCharacters(typed, false, u'_');
    return name.isEmpty() ? QString() : u'$' + name;
}

QStringList valueQuery(const TTableMem &table, int field, const TSQLOptions &options)
{
    const QString as = u' ' + options.asOperator() + u' ';
    const QString logical = table.LogicalFieldNames.value(field);
    QString select = QStringLiteral("SELECT DISTINCT ") + table.LocalAlias + u'.' + options.Quote
        + table.Fields.value(field) + options.Quote;
    // The alias only names the column for the user: one that cannot be written safely is left
    // out, the list is sorted by place.
    const QString alias = GeneratedAlias(logical, options);
    // The alias is left out when the logical name is empty, or when it is not a plain name and
    // GeneratedAlias returned it unchanged.
    if (!logical.isEmpty() && (IsPlainSqlName(logical) || alias != logical))
        select += as + alias;
    return { select,
        QStringLiteral("FROM ") + GeneratedTableName(table.Table, options) + as + table.LocalAlias,
        QStringLiteral("ORDER BY 1") };
}

FieldRef variableField(const TDataModel &model, const QString &name)
{
    FieldRef found;
    for (const auto &t : model.Tables) {
        if (!t->Visible)
            continue;
        for (int i = 0; i < t->fieldCount(); ++i) {
            if (isShownField(*t, i)
                && t->LogicalFieldNames.value(i).compare(name, Qt::CaseInsensitive) == 0) {
                // The break leaves only the field loop: the first match within a table counts, but
                // a later table may still overwrite it.
                found = FieldRef { t.get(), i };
                break;
            }
        }
    }
    return found;
}

FieldRef fieldByLogicalNames(
    const TDataModel &model, const QString &logicalTable, const QString &logicalField)
{
    for (const auto &t : model.Tables) {
        if (!t->Visible || t->LogicaltableName.compare(logicalTable, Qt::CaseInsensitive) != 0)
            continue;
        // The first table of that name decides, as the explorer's field list comes from it.
        for (int i = 0; i < t->fieldCount(); ++i) {
            // The field name must match exactly, case included, while the table name above is
            // compared without regard to case.
            if (isShownField(*t, i) && t->LogicalFieldNames.value(i) == logicalField)
                return FieldRef { t.get(), i };
        }
        // The table is known but the field is not: isValid() is false, yet the caller can still
        // use the table.
        return FieldRef { t.get(), -1 };
    }
    return {};
}

} // namespace ConditionRules
