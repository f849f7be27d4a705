/*
 * Splits each input into TABLE.TXT and TABLE.SCH, then reads the table.
 */
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    readFuzzTable(data, size, "TABLE.TXT", "TABLE.SCH");
    return 0;
}
