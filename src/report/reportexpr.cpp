/*
 * Compiles the text of a report expression into a tree and computes its value for a record. The
 * text becomes tokens, a recursive-descent parser turns them into nodes and resolves names to
 * fields or library functions, and a recursive evaluator walks the tree. Aggregates keep their
 * running totals outside the tree, in accumulators that each aggregate node points to by index.
 * Evaluation only reads those totals, so a record counts in them only once update has been called
 * for it, and reset starts the totals afresh.
 */
#include "reportexpr.h"

#include "base/error.h"
#include "exprfunctions.h"
#include "exprvalue.h"

#include <algorithm>
#include <cmath>
#include <vector>

using ExprValue::Kind;

// One operation of the compiled tree, owning its operands through args. Which other members matter
// depends on type: value for Const, field for Field, function for Call and Aggregate, and
// aggregate for Aggregate alone.
struct TQRExpression::Node
{
    enum Type {
        Const, Field, Negate, Not, Add, Subtract, Multiply, Divide, Equal, NotEqual, Less,
        Greater, LessEqual, GreaterEqual, And, Or, Call, Aggregate,
    };
    Type type = Const;
    QVariant value;
    int field = -1;
    const ExprFunctions::Function *function = nullptr;
    // Index into both m_aggregateNodes and m_aggregates of the expression; -1 for a node that is
    // no aggregate.
    int aggregate = -1;
    int depth = 1; // levels of the tree from here down
    std::vector<std::unique_ptr<Node>> args;
};

namespace {

using Node = TQRExpression::Node;

// One lexical unit. Constants carry their content in value, while names, operators and punctuation
// are told apart by text; the default kind, End, marks the end of the list.
struct Token
{
    enum Kind { End, Number, String, Name, Operator, Open, Close, Comma };
    Kind kind = End;
    QString text;
    QVariant value;
    qsizetype pos = 0;
};

// Being noreturn lets callers such as primary() end a branch with it and return nothing. The whole
// expression text goes into the message, so the user can tell which expression of the report is
// meant.
[[noreturn]] void fail(const QString &text, const QString &why)
{
    throw VrError(QStringLiteral("Invalid expression %1: %2").arg(text, why));
}

// Scans from left to right, each branch leaving i on the first character it did not use. The list
// ends with an End token, which lets the parser look at the current token without checking for the
// end of the list.
QList<Token> tokenize(const QString &s)
{
    QList<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = i;
        // A number may start with a point if a digit follows, so .5 is accepted. A sign is not
        // part of the number: -5 becomes an operator and a 5, joined again by unary().
        if (c.isDigit() || (c == u'.' && i + 1 < n && s.at(i + 1).isDigit())) {
            qsizetype j = i;
            while (j < n && s.at(j).isDigit())
                ++j;
            bool fraction = false;
            if (j < n && s.at(j) == u'.') {
                fraction = true;
                ++j;
                while (j < n && s.at(j).isDigit())
                    ++j;
            }
            t.kind = Token::Number;
            t.text = s.mid(i, j - i);
            bool ok = false;
            // Digits without a point become a qint64, so that sums of whole numbers stay exact.
            // With a point, or when the digits do not fit 64 bits, ok stays false and the value is
            // a double: 12 is an integer, 12.0 a double.
            const qint64 whole = fraction ? 0 : t.text.toLongLong(&ok);
            t.value = ok ? QVariant(whole) : QVariant(t.text.toDouble());
            i = j;
        } else if (c == u'\'') {
            // A quote inside is written twice.
            QString text;
            // Starts behind the opening quote and stops on the closing one. 'it''s' yields it's:
            // the first of the paired quotes sees the second, adds one quote and skips both.
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    fail(s, QStringLiteral("a text constant has no closing quote"));
                if (s.at(j) == u'\'') {
                    if (j + 1 < n && s.at(j + 1) == u'\'') {
                        text += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += s.at(j++);
            }
            t.kind = Token::String;
            t.value = text;
            i = j + 1;
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            // Points belong to a name, so a qualified field such as VRReportData.Price arrives as
            // one token, and resolveField() takes it apart if need be.
            while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == u'_' || s.at(j) == u'.'))
                ++j;
            t.kind = Token::Name;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == u'(' || c == u')' || c == u',') {
            t.kind = c == u'(' ? Token::Open : c == u')' ? Token::Close : Token::Comma;
            t.text = c;
            ++i;
        } else if (QStringLiteral("+-*/=<>").contains(c)) {
            t.kind = Token::Operator;
            t.text = c;
            // Joins <=, >= and <> into a single token, as comparison() matches operators by their
            // full text. The inner ++i takes the second character, the one below steps past it.
            if ((c == u'<' || c == u'>') && i + 1 < n
                && (s.at(i + 1) == u'=' || (c == u'<' && s.at(i + 1) == u'>')))
                t.text += s.at(++i);
            ++i;
        } else {
            fail(s, QStringLiteral("unexpected character %1").arg(c));
        }
        tokens << t;
    }
    Token end;
    end.pos = n;
    tokens << end;
    return tokens;
}

// Recursive descent with one method for each level of precedence, from the loosest binding to the
// tightest: OR, AND, NOT, comparison, + and -, * and /, sign, primary. Each level calls the next
// tighter one for its operands, so 1 + 2 * 3 gives 7 and NOT a = b means NOT (a = b).
class Parser
{
public:
    // The text is split up right here, so a character outside the language raises before any
    // parsing starts. The aggregates and fields found are written straight into the caller's
    // lists.
    Parser(const QString &text, const TQRExpression::Resolver &resolve,
        QList<const Node *> &aggregates, QList<int> &fields)
        : m_text(text)
        , m_tokens(tokenize(text))
        , m_resolve(resolve)
        , m_aggregates(aggregates)
        , m_fields(fields)
    {
    }

    std::unique_ptr<Node> parse()
    {
        if (peek().kind == Token::End)
            fail(m_text, QStringLiteral("it is empty"));
        auto root = orExpr();
        // Whatever is left after a complete expression is an error. This catches "a b" and also a
        // chained "a = b = c", since comparison() takes one operator at most.
        if (peek().kind != Token::End)
            fail(m_text, QStringLiteral("unexpected %1").arg(peek().text));
        return root;
    }

private:
    // Parsing recurses once a level of nesting and evaluation once a level of the tree: both
    // are bounded, so that an expression read from a file cannot overflow the stack.
    static constexpr int kMaxNesting = 200;
    // Caps chains, which the nesting limit cannot see: a + b + c is parsed in a loop but grows a
    // tree leaning to the left, one level for each operator. A chain of 1000 operands has depth
    // 1000 and passes, one of 1001 fails.
    static constexpr int kMaxDepth = 1000;

    // Counts a level for as long as it lives, so every way out of a parsing method gives the level
    // back. The outermost orExpr() already takes one, which leaves 199 pairs of parentheses inside
    // it.
    struct Nested
    {
        Parser &parser;
        explicit Nested(Parser &p)
            : parser(p)
        {
            if (++parser.m_nesting > kMaxNesting)
                fail(parser.m_text, QStringLiteral("it is nested too deeply"));
        }
        ~Nested() { --parser.m_nesting; }
    };

    // Sets the depth from the direct operands, which already know their own. It must therefore run
    // after args is filled, and each node that gets operands has to pass through it, or the limit
    // would miss levels.
    std::unique_ptr<Node> deepened(std::unique_ptr<Node> n) const
    {
        for (const auto &a : n->args)
            n->depth = std::max(n->depth, a->depth + 1);
        if (n->depth > kMaxDepth)
            fail(m_text, QStringLiteral("it is too long a chain of operations"));
        return n;
    }

    const Token &peek() const { return m_tokens.at(m_pos); }
    // Only primary() can take the End token, and it raises at once, so m_pos does not run past the
    // list while parsing goes on.
    Token take() { return m_tokens.at(m_pos++); }
    // AND, OR and NOT reach the parser as plain names and count as keywords only where the grammar
    // asks for them. The whole token is compared, so a field called ORDER is not mistaken for OR.
    bool isWord(const char *word) const
    {
        return peek().kind == Token::Name
            && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isOperator(const char *op) const
    {
        return peek().kind == Token::Operator && peek().text == QLatin1String(op);
    }

    std::unique_ptr<Node> binary(
        Node::Type type, std::unique_ptr<Node> a, std::unique_ptr<Node> b) const
    {
        auto n = std::make_unique<Node>();
        n->type = type;
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return deepened(std::move(n));
    }

    // Also the entry point for parentheses and function arguments, which is why the nesting is
    // counted here.
    std::unique_ptr<Node> orExpr()
    {
        const Nested nested(*this);
        auto left = andExpr();
        while (isWord("OR")) {
            take();
            left = binary(Node::Or, std::move(left), andExpr());
        }
        return left;
    }

    std::unique_ptr<Node> andExpr()
    {
        auto left = notExpr();
        while (isWord("AND")) {
            take();
            left = binary(Node::And, std::move(left), notExpr());
        }
        return left;
    }

    std::unique_ptr<Node> notExpr()
    {
        if (isWord("NOT")) {
            const Nested nested(*this);
            take();
            auto n = std::make_unique<Node>();
            n->type = Node::Not;
            n->args.push_back(notExpr());
            return deepened(std::move(n));
        }
        return comparison();
    }

    // Takes at most one operator and does not loop. The order of the table does not matter,
    // because <= is a single token and cannot match "<".
    std::unique_ptr<Node> comparison()
    {
        auto left = additive();
        static const std::pair<const char *, Node::Type> kOps[] = { { "=", Node::Equal },
            { "<>", Node::NotEqual }, { "<", Node::Less }, { ">", Node::Greater },
            { "<=", Node::LessEqual }, { ">=", Node::GreaterEqual } };
        for (const auto &[op, type] : kOps) {
            if (isOperator(op)) {
                take();
                return binary(type, std::move(left), additive());
            }
        }
        return left;
    }

    std::unique_ptr<Node> additive()
    {
        auto left = term();
        while (isOperator("+") || isOperator("-")) {
            // The operator has to be taken before term() reads the right operand. Looping with
            // left as the first operand groups from the left: 10 - 4 - 3 is (10 - 4) - 3 = 3.
            const Node::Type type = take().text == u'+' ? Node::Add : Node::Subtract;
            left = binary(type, std::move(left), term());
        }
        return left;
    }

    std::unique_ptr<Node> term()
    {
        auto left = unary();
        while (isOperator("*") || isOperator("/")) {
            const Node::Type type = take().text == u'*' ? Node::Multiply : Node::Divide;
            left = binary(type, std::move(left), unary());
        }
        return left;
    }

    std::unique_ptr<Node> unary()
    {
        // A sign binds tighter than * and /, and signs may be stacked: --5 is 5. A plus is dropped
        // without leaving a node.
        if (isOperator("-") || isOperator("+")) {
            const Nested nested(*this);
            const bool negate = take().text == u'-';
            auto operand = unary();
            if (!negate)
                return operand;
            auto n = std::make_unique<Node>();
            n->type = Node::Negate;
            n->args.push_back(std::move(operand));
            return deepened(std::move(n));
        }
        return primary();
    }

    std::unique_ptr<Node> primary()
    {
        const Token t = take();
        auto n = std::make_unique<Node>();
        switch (t.kind) {
        case Token::Number:
        case Token::String:
            n->value = t.value;
            return n;
        case Token::Open: {
            auto inner = orExpr();
            if (peek().kind != Token::Close)
                fail(m_text, QStringLiteral("a closing parenthesis is missing"));
            take();
            return inner;
        }
        case Token::Name:
            return name(t);
        case Token::End:
            fail(m_text, QStringLiteral("it ends too early"));
        default:
            fail(m_text, QStringLiteral("unexpected %1").arg(t.text));
        }
    }

    // The full name goes first, so a field whose own name has a point is found as it stands. Only
    // then is the part behind the last point tried: VRReportData.Price falls back to Price.
    int resolveField(const QString &name) const
    {
        int field = m_resolve ? m_resolve(name) : -1;
        const qsizetype dot = name.lastIndexOf(u'.');
        if (field < 0 && dot >= 0 && m_resolve)
            field = m_resolve(name.mid(dot + 1));
        return field;
    }

    // A parenthesis after the name makes it a function. Without one a field wins over a function
    // of the same name, and a function may then still be meant, provided that it takes no
    // arguments.
    std::unique_ptr<Node> name(const Token &t)
    {
        const bool call = peek().kind == Token::Open;
        const ExprFunctions::Function *f = ExprFunctions::find(t.text);
        if (!call) {
            const int field = resolveField(t.text);
            if (field >= 0) {
                auto n = std::make_unique<Node>();
                n->type = Node::Field;
                n->field = field;
                if (!m_fields.contains(field))
                    m_fields << field;
                return n;
            }
            if (!f)
                fail(m_text, QStringLiteral("%1 is no field and no function").arg(t.text));
        }
        if (!f)
            fail(m_text, QStringLiteral("%1 is no function").arg(t.text));
        auto n = std::make_unique<Node>();
        n->type = f->aggregate ? Node::Aggregate : Node::Call;
        n->function = f;
        if (call) {
            take();
            if (peek().kind != Token::Close) {
                for (;;) {
                    n->args.push_back(orExpr());
                    if (peek().kind != Token::Comma)
                        break;
                    take();
                }
            }
            if (peek().kind != Token::Close)
                fail(m_text, QStringLiteral("a closing parenthesis is missing"));
            take();
        }
        const int expected = f->entry.argumentCount();
        if (int(n->args.size()) != expected)
            fail(m_text,
                QStringLiteral("%1 takes %2 argument(s)").arg(f->entry.name).arg(expected));
        if (f->aggregate) {
            n->aggregate = int(m_aggregates.size());
            // The raw pointer stays valid because only the owning unique_ptr moves, never the
            // node. Arguments were parsed before this point, so in MAX(SUM(x)) the SUM gets index
            // 0 and MAX index 1, and update() brings the inner total up to date first.
            m_aggregates << n.get();
        }
        return deepened(std::move(n));
    }

    QString m_text;
    QList<Token> m_tokens;
    qsizetype m_pos = 0;
    int m_nesting = 0;
    // A reference to the caller's resolver, which has to outlive the parser; compile() uses both
    // within one call.
    const TQRExpression::Resolver &m_resolve;
    QList<const Node *> &m_aggregates;
    QList<int> &m_fields;
};

bool isTemporal(const QVariant &v)
{
    const Kind k = ExprValue::kindOf(v);
    return k == Kind::Date || k == Kind::DateTime;
}

QDateTime plusDays(const QVariant &date, double days)
{
    const QDateTime dt = ExprValue::kindOf(date) == Kind::Date ? date.toDate().startOfDay()
                                                               : date.toDateTime();
    // Fractions of a day are rounded to the millisecond: 1.5 days are 129,600,000 ms.
    return dt.addMSecs(qint64(std::llround(days * 86400000.0)));
}

QVariant dateResult(const QVariant &original, const QDateTime &dt)
{
    if (ExprValue::kindOf(original) == Kind::Date && dt.time() == QTime(0, 0))
        return dt.date();
    return dt;
}

// The order of the checks decides mixed operands. Text on either side turns + into joining, even
// beside a date; then come the date cases, then division, then whole numbers, and doubles take the
// rest.
QVariant arithmetic(Node::Type type, const QVariant &a, const QVariant &b)
{
    const Kind ka = ExprValue::kindOf(a);
    const Kind kb = ExprValue::kindOf(b);
    if (type == Node::Add && (ka == Kind::String || kb == Kind::String))
        return QString(ExprValue::toText(a) + ExprValue::toText(b));
    if (type == Node::Add || type == Node::Subtract) {
        if (isTemporal(a) && (ExprValue::isNumber(b) || kb == Kind::Null)) {
            const double days = ExprValue::toNumber(b);
            return dateResult(a, plusDays(a, type == Node::Add ? days : -days));
        }
        if (type == Node::Add && isTemporal(b) && ExprValue::isNumber(a))
            return dateResult(b, plusDays(b, ExprValue::toNumber(a)));
        // The difference of two dates is a number of days, with the fraction kept: 3 January less
        // 1 January is 2.0. Adding zero days merely turns both sides into a QDateTime.
        if (type == Node::Subtract && isTemporal(a) && isTemporal(b))
            return double(plusDays(b, 0).msecsTo(plusDays(a, 0))) / 86400000.0;
    }
    // Null counts as the integer 0 here, as toLongLong() of an empty QVariant gives 0, so null + 5
    // is 5.
    const bool integers = (ka == Kind::Integer || ka == Kind::Null)
        && (kb == Kind::Integer || kb == Kind::Null);
    if (type == Node::Divide) {
        const double divisor = ExprValue::toNumber(b);
        if (divisor == 0)
            return QVariant(); // prints empty rather than stopping the whole report
        // Division gives a double even for two integers: 7 / 2 is 3.5.
        return ExprValue::toNumber(a) / divisor;
    }
    if (integers) {
        const qint64 x = a.toLongLong();
        const qint64 y = b.toLongLong();
        qint64 r = 0;
        // The builtins report a result that does not fit 64 bits; r is then dropped and the
        // calculation is done again in doubles below.
        const bool overflow = type == Node::Add ? __builtin_add_overflow(x, y, &r)
            : type == Node::Subtract            ? __builtin_sub_overflow(x, y, &r)
                                                : __builtin_mul_overflow(x, y, &r);
        if (!overflow)
            return r;
    }
    const double x = ExprValue::toNumber(a);
    const double y = ExprValue::toNumber(b);
    switch (type) {
    case Node::Add:
        return x + y;
    case Node::Subtract:
        return x - y;
    default:
        return x * y;
    }
}

// Recurses once for each level of the tree, within the depth set at compile time. It changes
// nothing, neither the tree nor the totals, so it may be called repeatedly for the same record.
QVariant eval(const Node &n, const TQRExprRow &row, const QDateTime &now,
    const QList<TQRExpression::Accumulator> &totals)
{
    switch (n.type) {
    case Node::Const:
        return n.value;
    case Node::Field:
        return ExprValue::fromField(row.fieldValue(n.field));
    case Node::Negate: {
        const QVariant v = eval(*n.args[0], row, now, totals);
        // The smallest qint64 has no positive counterpart, so it is negated as a double.
        if (ExprValue::kindOf(v) == Kind::Integer && v.toLongLong() != INT64_MIN)
            return -v.toLongLong();
        return -ExprValue::toNumber(v);
    }
    case Node::Not:
        return !ExprValue::toBoolean(eval(*n.args[0], row, now, totals));
    case Node::And:
        // The right side is not evaluated once the left one settles the result; the same holds for
        // OR.
        return ExprValue::toBoolean(eval(*n.args[0], row, now, totals))
            && ExprValue::toBoolean(eval(*n.args[1], row, now, totals));
    case Node::Or:
        return ExprValue::toBoolean(eval(*n.args[0], row, now, totals))
            || ExprValue::toBoolean(eval(*n.args[1], row, now, totals));
    case Node::Add:
    case Node::Subtract:
    case Node::Multiply:
    case Node::Divide:
        return arithmetic(n.type, eval(*n.args[0], row, now, totals),
            eval(*n.args[1], row, now, totals));
    case Node::Equal:
    case Node::NotEqual:
    case Node::Less:
    case Node::Greater:
    case Node::LessEqual:
    case Node::GreaterEqual: {
        const int c = ExprValue::compare(
            eval(*n.args[0], row, now, totals), eval(*n.args[1], row, now, totals));
        switch (n.type) {
        case Node::Equal:
            return c == 0;
        case Node::NotEqual:
            return c != 0;
        case Node::Less:
            return c < 0;
        case Node::Greater:
            return c > 0;
        case Node::LessEqual:
            return c <= 0;
        default:
            return c >= 0;
        }
    }
    case Node::Call: {
        QVariantList args;
        for (const auto &a : n.args)
            args << eval(*a, row, now, totals);
        return ExprFunctions::call(n.function->id, args, now);
    }
    case Node::Aggregate: {
        const TQRExpression::Accumulator &acc = totals.at(n.aggregate);
        switch (n.function->id) {
        case ExprFunctions::Id::Count:
            return acc.count;
        case ExprFunctions::Id::Sum:
            // A sum of integers only is returned as an integer, and so is the 0 of a sum that has
            // taken nothing.
            return acc.integral ? QVariant(qint64(acc.sum)) : QVariant(acc.sum);
        case ExprFunctions::Id::Average:
            // Without a counted value there is nothing to divide by, so the average is null, like
            // MAX and MIN before their first value.
            return acc.count ? QVariant(acc.sum / double(acc.count)) : QVariant();
        default:
            return acc.extreme;
        }
    }
    }
    return QVariant();
}

} // namespace

// Defined here because Node is complete only in this file and the unique_ptr needs the full type
// to delete the tree.
TQRExpression::~TQRExpression() = default;

std::unique_ptr<TQRExpression> TQRExpression::compile(const QString &text, const Resolver &fields)
{
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<TQRExpression> e(new TQRExpression);
    e->m_text = text;
    Parser parser(text, fields, e->m_aggregateNodes, e->m_fields);
    e->m_root = parser.parse();
    // The number of aggregates is known only after parsing. Each gets a fresh accumulator at the
    // index of its node, and a state handed to setState() must have the same length and order.
    e->m_aggregates.resize(e->m_aggregateNodes.size());
    return e;
}

QVariant TQRExpression::evaluate(const TQRExprRow &row, const QDateTime &now) const
{
    return eval(*m_root, row, now, m_aggregates);
}

void TQRExpression::update(const TQRExprRow &row, const QDateTime &now)
{
    for (qsizetype i = 0; i < m_aggregateNodes.size(); ++i) {
        const Node &n = *m_aggregateNodes.at(i);
        Accumulator &acc = m_aggregates[i];
        if (n.function->id == ExprFunctions::Id::Count) {
            ++acc.count;
            continue;
        }
        // Null values are left out of the totals and of the count. Records with 4, null and 6 give
        // a sum of 10, a count of 2 and an average of 5. COUNT has already been dealt with above
        // and takes every record.
        const QVariant v = eval(*n.args[0], row, now, m_aggregates);
        if (v.isNull())
            continue;
        ++acc.count;
        switch (n.function->id) {
        case ExprFunctions::Id::Sum:
        case ExprFunctions::Id::Average:
            acc.sum += ExprValue::toNumber(v);
            // One value that is not an integer makes the sum a double until the next reset.
            acc.integral = acc.integral && ExprValue::kindOf(v) == Kind::Integer;
            break;
        case ExprFunctions::Id::Max:
            if (acc.extreme.isNull() || ExprValue::compare(v, acc.extreme) > 0)
                acc.extreme = v;
            break;
        default:
            if (acc.extreme.isNull() || ExprValue::compare(v, acc.extreme) < 0)
                acc.extreme = v;
            break;
        }
    }
}

void TQRExpression::reset()
{
    for (Accumulator &a : m_aggregates)
        a = Accumulator();
}

namespace ReportExpr {
QString stripDatasetPrefix(QString text)
{
    // The comparison is case-sensitive and covers the whole text, quoted constants included:
    // "VRReportData.Price * 2" becomes "Price * 2".
    return text.remove(QStringLiteral("VRReportData."));
}
} // namespace ReportExpr
