#pragma once

#include "engine/session.h"

#include <memory>

class TPrompt;

// The engine session every program opens: the catalogue catalogPath (the user's default
// catalogue when empty), with folder aliases, copies into table files and statements over
// several aliases. Raises EngineError when the catalogue cannot be read.
std::unique_ptr<TEngineSession> openEngineSession(const QString &catalogPath, TPrompt &prompt);
