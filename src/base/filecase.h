#pragma once

#include <QString>

// File names as Windows programs write them: "Simple1.DML" and "simple1.DML" name one file, and
// "..\Models" is a folder. On a case-sensitive file system the name as written is looked for
// first; only when it is absent is each part of the path matched without regard to case
// (backslashes taken as separators), the first match in name order winning where several
// spellings exist.
//
// A relative name is taken from folder (the current folder when empty). Returns the path of
// the file or folder found; when nothing matches, the name as written (after folder when it is
// relative), so that the caller's "file not found" names the file as the user wrote it.
QString findFileIgnoringCase(const QString &name, const QString &folder = QString());
