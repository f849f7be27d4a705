#include "support/aviclip.h"

#include <QByteArray>

// Any bytes are refused with ClipError or play: every frame decodes within its picture.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        AviClip clip = AviClip::fromBytes(
            QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), QStringLiteral("f.avi"));
        for (int f = 0; f < clip.frameCount() && f < 64; ++f)
            if (clip.frame(f).size() != qsizetype(clip.width()) * clip.height())
                __builtin_trap();
        clip.frame(0);
        clip.backgroundColour();
    } catch (const ClipError &) {
    }
    return 0;
}
