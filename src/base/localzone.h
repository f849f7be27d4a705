#pragma once

// glibc looks at /etc/localtime again on every local-time conversion (one stat a date value
// of a million-row result) unless TZ names the zone: a program that reads records calls this
// first, before any thread starts. ":/etc/localtime" keeps the same zone; a TZ already set
// stays.
void pinLocalTimeZone();
