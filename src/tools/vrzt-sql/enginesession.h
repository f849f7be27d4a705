#pragma once

#include "engine/session.h"

#include <memory>

struct CommandContext;

// The engine session of a command: the catalogue of --aliases (the user's default catalogue
// without it), with folder aliases, table-file copies and statements over several aliases.
std::unique_ptr<TEngineSession> openEngineSession(CommandContext &ctx);
