#pragma once

#include "base/look.h"

#include <QString>

// The text forms of the report definition's values: colours by name or "$bbggrr", fonts as
// "name,colour,size,pitch,styles", Booleans "TRUE"/"FALSE" and the per-field key prefix.
namespace ReportText {

// The class library's name (clBlack ... clWhite, the system colours, clNone) or "$" and eight
// lower-case hexadecimal digits.
QString colorText(TColor c);
// A name, "$" hexadecimal or a decimal number; nullopt when none of them.
std::optional<TColor> parseColor(const QString &text);

// "Arial,clBlack,8,d,b".
QString fontText(const FontDesc &font);
// Name, colour, size and pitch are each taken only while a comma follows them; after the
// pitch the style is cleared and each remaining letter adds its style. Reading stops at a part
// without its comma or one that cannot be read, keeping what was set so far.
void readFont(const QString &text, FontDesc &font);

QString boolText(bool b);
// True for "TRUE" in any case once trimmed.
bool parseBool(const QString &text);

// The field name upper-cased, every character but 0-9 and A-Z turned into "_".
QString fieldAlias(const QString &fieldName);

} // namespace ReportText
