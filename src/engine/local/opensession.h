#pragma once

#include "engine/session.h"

#include <memory>

class TPrompt;

// The engine session every program opens: the catalogue catalogPath (the user's default
// catalogue when empty), with folder aliases, copies into table files and statements over
// several aliases. Raises EngineError when the catalogue cannot be read.
std::unique_ptr<TEngineSession> openEngineSession(const QString &catalogPath, TPrompt &prompt);

// The catalogue a window program opens: the one named; else the user's; and while the user has
// none, the demonstration's beside the program, so that a first start finds the sample
// aliases. Empty when there is none of them (an empty catalogue).
QString windowProgramCatalog(const QString &named);
