#pragma once

#include "base/error.h"

#include <QString>

class TPrompt;

// An error of the model, the query or the SQL generator, with the text the window shows.
class ModelError : public VrError
{
public:
    using VrError::VrError;
};

// Main modes of the modeler window.
enum TVRZTMainMode { ztmm_full = 0, ztmm_design = 1, ztmm_user = 2, ztmm_display = 3 };

namespace ModelRules {
// "Char ", "Int32", ... for the field-type ordinals 0..22; "???" outside.
QString fieldTypeDisplayName(int ordinal);
// Whether a join may connect fields of these two types.
bool joinTypesCompatible(int leftType, int rightType);
// "INNER JOIN" ... "FULL OUTER JOIN" for kinds 0..3.
QString joinKindWord(int kind);
// "=", "<", ">", "<=", ">=", "<>" for operators 0..5.
QString joinOperatorText(int op);

bool isReservedWord(const QString &upperName);
// The name check of logical table, logical field and calculated-field names. A reserved word
// is reported through prompt (when given) and comes back as "#BADNAME#".
QString checkName(const QString &text, bool fullANSIAlias, QChar replacement, TPrompt *prompt);
inline const QString kBadName = QStringLiteral("#BADNAME#");
// The character steps of the name check alone: no reserved-word step, no message.
QString checkNameCharacters(const QString &text, bool fullANSIAlias, QChar replacement);
} // namespace ModelRules
