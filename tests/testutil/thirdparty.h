#pragma once

#include <QString>
#include <QtTest>

// The programs of other projects that tests check our files with (dbfread, ogrinfo, pxlib,
// LibreOffice, pdftotext). On a developer's machine a missing one skips its test; under
// CI=true, where scripts/packages.txt installs them all, it fails the test, so a check that
// stopped running is seen.
//
//   const QString ogrinfo = ThirdParty::program(QStringLiteral("ogrinfo"));
//   VRZT_REQUIRE_READER(!ogrinfo.isEmpty(), "ogrinfo (gdal-bin)");
namespace ThirdParty {

bool requiredByCi(); // CI=true

// A program on PATH; empty when there is none.
QString program(const QString &name);

// The system interpreter, which Debian's python3-* packages serve: /usr/bin/python3 when it
// can import every module named, else empty. Never a python3 found elsewhere on PATH.
QString python(const QStringList &modules);

} // namespace ThirdParty

#define VRZT_REQUIRE_READER(present, what)                                                         \
    do {                                                                                           \
        if (!(present)) {                                                                          \
            const QByteArray why_ = QByteArray(what) + " is not installed";                        \
            if (ThirdParty::requiredByCi())                                                        \
                QFAIL(why_.constData());                                                           \
            QSKIP(why_.constData());                                                               \
        }                                                                                          \
    } while (false)
