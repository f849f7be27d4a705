/*
 * Walks the arguments once from left to right; options take the argument after them, other
 * arguments are collected as files, and the first error ends the parse with what was read so far.
 */
#include "modelerarguments.h"

TModelerArguments parseModelerArguments(const QStringList &arguments)
{
    static const QStringList modes { QStringLiteral("full"), QStringLiteral("design"),
        QStringLiteral("user"), QStringLiteral("display") };
    TModelerArguments out;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--aliases")) {
            if (i + 1 >= arguments.size()) {
                out.error = QStringLiteral("--aliases needs the file of an alias catalogue");
                return out;
            }
            out.catalog = arguments.at(++i);
        } else if (a == QLatin1String("--mode")) {
            // value() gives an empty string past the end, so a missing mode fails like an unknown
            // one.
            const qsizetype mode = modes.indexOf(arguments.value(i + 1).toLower());
            if (mode < 0) {
                out.error = QStringLiteral("--mode takes full, design, user or display");
                return out;
            }
            // The position in modes is cast, so its order must match the enum's values.
            out.mode = TVRZTMainMode(mode);
            ++i;
        } else {
            out.files << a;
        }
    }
    return out;
}
