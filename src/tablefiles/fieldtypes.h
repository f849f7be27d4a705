#pragma once

#include "base/dbinterface.h"

#include <optional>

// The field type codes of a Paradox header.
enum PxType : quint8 {
    pxAlpha = 0x01,
    pxDate = 0x02,
    pxShort = 0x03,
    pxLong = 0x04,
    pxMoney = 0x05,
    pxNumber = 0x06,
    pxLogical = 0x09,
    pxMemo = 0x0C,
    pxBinary = 0x0D,
    pxFmtMemo = 0x0E,
    pxOle = 0x0F,
    pxGraphic = 0x10,
    pxTime = 0x14,
    pxTimestamp = 0x15,
    pxAutoInc = 0x16,
    pxBcd = 0x17,
    pxBytes = 0x18,
};

// How the native field types of the table files map onto the engine's TFieldType ordinals.
//
// Reading (native -> ordinal, size):
//
//   dBase  C(n)                       1 string, n        Paradox A alpha (n)        1 string, n
//          N(n,0), n <= 4             2 smallint                 D date             9 date
//          N(n,0), 5 <= n <= 20       3 integer* (64-bit      S short            2 smallint
//                                       from 12 on)
//          N(n,d) otherwise, F(n,d)   6 float                    I long             3 integer
//          D date                     9 date                     $ money            7 currency
//          L logical                  5 boolean                  N number           6 float
//          M memo (.DBT)             16 memo                     L logical          5 boolean
//          B binary (.DBT, level 5)  15 blob                     M memo (.MB)      16 memo
//          G general (.DBT, level 5) 20 dBase OLE                B binary          15 blob
//                                                                F formatted memo  18 fmtmemo
//   ASCII  CHAR(n)                    1 string, n                O OLE             19 Paradox OLE
//          NUMBER / FLOAT             6 float                    G graphic         17 graphic
//          LONGINT                    3 integer                  T time           10 time
//          SHORTINT                   2 smallint                 @ timestamp      11 date-time
//          DATE                       9 date                     + autoincrement  14 autoinc
//          TIME                      10 time                     # BCD (d)         8 BCD, d
//          TIMESTAMP                 11 date-time                Y bytes (n)      12 bytes, n
//          BOOL                       5 boolean
//
// * values beyond 32 bits read as 64-bit integers, and one beyond 64 bits as its text.
//
//   FoxPro and Visual FoxPro (memos in the .FPT file) read as dBase, and besides:
//          C(n) binary               12 bytes, n        I integer                 3 integer
//          M binary, W blob          15 blob            I autoincrement          14 autoinc
//          G general                 20 dBase OLE       B double                  6 float
//          P picture                 17 graphic         Y currency                7 currency
//          V(n) varchar               1 string, n       T date-time              11 date-time
//          V(n) binary, Q(n)         13 varbytes, n     0 null flags: hidden, not a field
//
// Writing (ordinal -> native) uses the reverse of these rows; where a format has no such type
// the nearest one that keeps every value is used:
//
//   ordinal          dBase                         Paradox 5, 7      Paradox 4        Paradox 3
//   string n         C(min(n,254)), M if n=0      A(min(n,255)),    as 5, 7          A, A(255)
//                                                 M if n=0                           if n=0
//   smallint         N(6,0)                        S                 S                S
//   integer, autoinc N(11,0)                       I, +              N                N
//   64-bit integer   N(20,0)                       #(0)              N                N
//   word             N(6,0)                        I                 N                N
//   boolean          L                             L                 A(5) True/False  A(5)
//   float            N(20,6) at most 6 decimals    N                 N                N
//   currency         N(20,4)                       $                 $                $
//   BCD p,d          N(p+2,d) (N(20,d) without p)  #(d)              N                N
//   BCD undeclared   N(20,6)                       #(6)              N                N
//   date             D                             D                 D                D
//   time             C(12) hh:mm:ss.zzz            T                 A(12)            A(12)
//   date-time        C(23) yyyy-MM-dd hh:mm:ss.zzz @                 A(23)            A(23)
//   bytes n          B (level 5 only)              Y(min(n,255))     B                -
//   varbytes, blob,
//   typed binary     B (level 5 only)              B                 B                -
//   memo             M                             M                 M                -
//   fmtmemo          M                             F                 F                -
//   graphic          B (level 5 only)              G                 G                -
//   Paradox/dBase OLE G (level 5 only)             O                 O                -
//   unknown, cursor  -                             -                 -                -
//
// "-" stops the copy with a message naming the field. dBase level "25" writes the level-5 file.

struct DbfFieldDescriptor
{
    char type = 'C';
    int length = 0;
    int decimals = 0;
};

struct PxFieldDescriptor
{
    quint8 type = 0x01;
    int size = 0; // as the header stores it: length, BCD decimals, blob leader + 10
};

namespace TableFieldTypes {
TFieldDef fromDbase(const QString &name, char type, int length, int decimals);
// flags: a Visual FoxPro field's flags (0x04 binary, 0x0C autoincrement).
TFieldDef fromFoxPro(const QString &name, char type, int length, int decimals, quint8 flags);
std::optional<TFieldDef> fromParadox(const QString &name, quint8 type, int size);

// std::nullopt when the level of the format cannot hold the type.
std::optional<DbfFieldDescriptor> toDbase(const TFieldDef &field, int level);
std::optional<PxFieldDescriptor> toParadox(const TFieldDef &field, int level);

// A date (ftDate), time (ftTime) or timestamp (ftDateTime) given as text, as SQL sources give
// them with microseconds, zones and eras where the server keeps them, as a QDate, QTime or
// QDateTime (a date before the era with a negative year); any other value as it is.
QVariant timeFromText(const QVariant &value, int type);

// Whether a QDate or QDateTime is before the year 1, which no table file can hold.
bool isBeforeYearOne(const QVariant &value);

// Whether a value is a decimal number as text ("-123.45"), as SQL sources give numeric values.
bool isDecimalText(const QVariant &value);

// A decimal number's text ("-123.456", no exponent) with at most `decimals` digits after the
// point, rounded half away from zero in its digits, so that no digit before it changes as it
// would through a double.
QByteArray roundedDecimal(const QByteArray &text, int decimals);

bool isParadoxBlob(quint8 type);
// Physical length in a Paradox record.
int paradoxLength(const PxFieldDescriptor &desc);
} // namespace TableFieldTypes
