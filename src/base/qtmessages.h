#pragma once

// Qt's own warnings ("Broken filename passed to function", a missing font) are for the
// developer; the user sees the system's messages only. A developer who sets QT_LOGGING_RULES
// gets them back. Fatal messages still go to standard error.
void keepQtMessagesFromUser();
