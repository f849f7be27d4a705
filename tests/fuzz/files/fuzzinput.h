#pragma once

#include "base/ansicodec.h"
#include "base/textlist.h"
#include "filefixture.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// The fuzzer's bytes as the lines of a stored file.
inline QStringList fuzzLines(const uint8_t *data, size_t size)
{
    TextList list;
    list.setText(AnsiCodec::decode(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size))));
    return list.lines();
}

// A reader that left the model inconsistent is a finding, as a crash is.
inline void requireConsistent(const TDataModel &model)
{
    const QString broken = brokenInvariant(model);
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "inconsistent model: %s\n", qPrintable(broken));
        std::abort();
    }
}
