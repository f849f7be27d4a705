/*
 * Moves the modeler's settings and the database profiles between INI files and memory. Two tables
 * of rows drive both directions: each row pairs a section and key with a kind and a function
 * returning a pointer into a TModelerSettings, and readKeys and writeKeys switch on the kind to
 * convert the text. The TSettingsFile methods choose the path, handle the version entry and pass
 * the right table. Reads fill a local copy and hand it over last, while writes load the existing
 * file first and change entries in it. ApplySettings then carries the part the model needs into
 * it.
 */
#include "settings.h"

#include "base/error.h"
#include "modelfile.h"
#include "support/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <map>

namespace {

const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

QString boolText(bool b)
{
    return b ? kTrue : kFalse;
}

// Any value other than left and right is written as C, so the file holds one of the three letters
// readAlignment accepts.
QString alignmentText(int alignment)
{
    switch (alignment) {
    case sa_Left:
        return QStringLiteral("L");
    case sa_Right:
        return QStringLiteral("R");
    default:
        return QStringLiteral("C");
    }
}

// The comparison is exact: "l" or "Left" matches nothing and keeps the value passed in. A missing
// entry never gets that far, because its row's default "C" is what arrives here.
void readAlignment(const QString &text, int &alignment)
{
    if (text == u'L')
        alignment = sa_Left;
    else if (text == u'R')
        alignment = sa_Right;
    else if (text == u'C')
        alignment = sa_Center;
}

// Reads entries one by one through the profile component, as the platform's INI functions
// do: a missing entry reads as the default given, a value is cut to 255 characters.
class EntryReader
{
public:
    // The file name is set once and stays in the component, where functions() also finds it, so
    // both ways of reading use the same file.
    EntryReader(const ProfileFolders &folders, const QString &fileName)
        : m_pf(folders)
    {
        m_pf.FileName = fileName;
    }
    // The component keeps its request between calls, so default, section and entry are all set
    // each time. Leaving one out would reuse the previous key's value, for example its default for
    // a missing entry.
    QString text(const QString &section, const QString &key, const QString &def = QString())
    {
        m_pf.DefaultText = def;
        m_pf.Section = section;
        m_pf.Entry = key;
        return m_pf.Text();
    }
    // SQLF1 ... SQLFn with n = count, empty ones skipped: what reading them one by one gives,
    // in one pass over the file, so a damaged count cannot make the reading run for ever.
    QStringList functions(const QString &section, int count) const
    {
        // Resolved through the same folders as the single entries, so the count and the functions
        // come from one file.
        const IniFile ini = IniFile::load(m_pf.folders().readPath(m_pf.FileName));
        // Ordered by number, not by place in the file or by text: SQLF2 comes before SQLF10 even
        // when the file lists them the other way round.
        std::map<int, QString> found;
        for (const auto &[key, value] : ini.entries(section)) {
            if (!key.startsWith(QLatin1String("SQLF"), Qt::CaseInsensitive))
                continue;
            bool ok = false;
            const int n = key.mid(4).toInt(&ok);
            // Comparing the digits with the number written back rejects other spellings: "SQLF01"
            // parses as 1, but "01" is not "1". A count of zero or less accepts nothing. When a
            // number occurs twice, try_emplace keeps the first value, cut to the length a single
            // read would give.
            if (ok && n >= 1 && n <= count && key.mid(4) == QString::number(n))
                found.try_emplace(n, value.left(TProfile::kMaxValueLength));
        }
        QStringList list;
        for (const auto &[n, value] : found) {
            // Empty values are dropped only now, so that an empty first SQLF2 still claims its
            // number and a later duplicate cannot take its place. The gap closes: SQLF1 and SQLF3
            // become items 0 and 1.
            if (!value.isEmpty())
                list.append(value);
        }
        return list;
    }

private:
    TProfile m_pf;
};

using Key = TSettingsKey;
using Member = TSettingsKey::Member;

// The settings file, in the order written (Version comes first, from the code).
const TSettingsKey kSettingsKeys[] = {
    { "FONTS", "TitleFontName", Key::Text, "Arial",
        [](TModelerSettings &s) -> Member { return &s.TitleFont.name; } },
    { "FONTS", "TitleFontSize", Key::Integer, "8",
        [](TModelerSettings &s) -> Member { return &s.TitleFont.size; } },
    { "FONTS", "TitleFontColor", Key::Integer, "16777215",
        [](TModelerSettings &s) -> Member { return &s.TitleFont.color; } },
    { "FONTS", "TitleFontStyle", Key::FontStyle, "B---",
        [](TModelerSettings &s) -> Member { return &s.TitleFont; } },
    { "FONTS", "TitleAlignment", Key::Alignment, "C",
        [](TModelerSettings &s) -> Member { return &s.TitleAlignment; } },
    { "FONTS", "LinesFontName", Key::Text, "Arial",
        [](TModelerSettings &s) -> Member { return &s.LinesFont.name; } },
    { "FONTS", "LinesFontSize", Key::Integer, "8",
        [](TModelerSettings &s) -> Member { return &s.LinesFont.size; } },
    { "FONTS", "LinesFontColor", Key::Integer, "0",
        [](TModelerSettings &s) -> Member { return &s.LinesFont.color; } },
    { "FONTS", "LinesFontStyle", Key::FontStyle, "----",
        [](TModelerSettings &s) -> Member { return &s.LinesFont; } },
    { "SHAPE", "LinesBKColor", Key::Integer, "16776960",
        [](TModelerSettings &s) -> Member { return &s.LinesBKColor; } },
    { "SHAPE", "PenColor", Key::Integer, "0",
        [](TModelerSettings &s) -> Member { return &s.PenColor; } },
    { "SHAPE", "PenWidth", Key::Integer, "1",
        [](TModelerSettings &s) -> Member { return &s.PenWidth; } },
    { "SHAPE", "Rounded", Key::Boolean, "TRUE",
        [](TModelerSettings &s) -> Member { return &s.Rounded; } },
    { "SHAPE", "CaptionBKColor", Key::Integer, "8388608",
        [](TModelerSettings &s) -> Member { return &s.CaptionBKColor; } },
    { "SHAPE", "Alternate1", Key::Integer, "255",
        [](TModelerSettings &s) -> Member { return &s.Alternate1; } },
    { "SHAPE", "Alternate2", Key::Integer, "8388608",
        [](TModelerSettings &s) -> Member { return &s.Alternate2; } },
    { "JOINCOLOR", "Inner", Key::Integer, "0",
        [](TModelerSettings &s) -> Member { return &s.JoinInner; } },
    { "JOINCOLOR", "LeftOuter", Key::Integer, "16711680",
        [](TModelerSettings &s) -> Member { return &s.JoinLeftOuter; } },
    { "JOINCOLOR", "RightOuter", Key::Integer, "255",
        [](TModelerSettings &s) -> Member { return &s.JoinRightOuter; } },
    { "JOINCOLOR", "FullOuter", Key::Integer, "65535",
        [](TModelerSettings &s) -> Member { return &s.JoinFullOuter; } },
    { "SQL", "TablePrefix", Key::Text, "T",
        [](TModelerSettings &s) -> Member { return &s.Options.TablePrefix; } },
    { "SQL", "Quote", Key::Text, "\"",
        [](TModelerSettings &s) -> Member { return &s.Options.Quote; } },
    { "SQL", "AlphaQuote", Key::Text, "\"",
        [](TModelerSettings &s) -> Member { return &s.Options.AlphaQuote; } },
    { "SQL", "AsOperator", Key::BlankText, "",
        [](TModelerSettings &s) -> Member { return &s.Options.AsOperator; } },
    { "SQL", "ReplacementChar", Key::Text, "_",
        [](TModelerSettings &s) -> Member { return &s.Options.ReplacementChar; } },
    { "SQL", "AllowLogFldNameGroup", Key::Boolean, "False",
        [](TModelerSettings &s) -> Member { return &s.Options.AllowLogFldNameGroup; } },
    { "SQL", "ShowJoinText", Key::Boolean, "False",
        [](TModelerSettings &s) -> Member { return &s.ShowJoinText; } },
    { "SQL", "ShowLogicalTN", Key::Boolean, "False",
        [](TModelerSettings &s) -> Member { return &s.ShowLogicalTN; } },
    { "SQL", "ShowLogicalFN", Key::Boolean, "False",
        [](TModelerSettings &s) -> Member { return &s.ShowLogicalFN; } },
    // Read as "ShowToolbar" once; keys match without regard to case.
    { "SQL", "ShowToolBar", Key::Boolean, "True",
        [](TModelerSettings &s) -> Member { return &s.ShowToolBar; } },
    { "SQL", "AgregateOncalcFields", Key::Boolean, "True",
        [](TModelerSettings &s) -> Member { return &s.Options.AgregateOncalcFields; } },
    { "SQL", "FullANSIAlias", Key::Boolean, "True",
        [](TModelerSettings &s) -> Member { return &s.Options.FullANSIAlias; } },
    { "SQL", "INNERinWhere", Key::Boolean, "True",
        [](TModelerSettings &s) -> Member { return &s.Options.INNERinWhere; } },
    { "SQL", "CALCFIELDNUMINORDER", Key::Boolean, "True",
        [](TModelerSettings &s) -> Member { return &s.Options.CALCFIELDNUMINORDER; } },
    { "SQL", "FORCEQUOTETN", Key::Boolean, "FALSE",
        [](TModelerSettings &s) -> Member { return &s.Options.FORCEQUOTETN; } },
    { "SQLFUNCS", "FUNCCOUNT", Key::Functions, "0",
        [](TModelerSettings &s) -> Member { return &s.Options.SQLFunctions; } },
};

// The database profile after section VRZT. Its defaults are not the settings file's: a missing
// text is empty, and a missing SQLFUNCCOUNT reads the "TRUE" still in force as 1.
const TSettingsKey kProfileKeys[] = {
    { "SQLOPTIONS", "TABLEPREFIX", Key::Text, "",
        [](TModelerSettings &s) -> Member { return &s.Options.TablePrefix; } },
    { "SQLOPTIONS", "QUOTE", Key::Text, "",
        [](TModelerSettings &s) -> Member { return &s.Options.Quote; } },
    { "SQLOPTIONS", "ALPHAQUOTE", Key::Text, "",
        [](TModelerSettings &s) -> Member { return &s.Options.AlphaQuote; } },
    { "SQLOPTIONS", "AS", Key::BlankText, "",
        [](TModelerSettings &s) -> Member { return &s.Options.AsOperator; } },
    { "SQLOPTIONS", "REPLACEMENTCHAR", Key::Text, "",
        [](TModelerSettings &s) -> Member { return &s.Options.ReplacementChar; } },
    { "SQLOPTIONS", "ALLOWAGRINCALC", Key::Boolean, "False",
        [](TModelerSettings &s) -> Member { return &s.Options.AgregateOncalcFields; } },
    { "SQLOPTIONS", "FULLANSI", Key::Boolean, "False",
        [](TModelerSettings &s) -> Member { return &s.Options.FullANSIAlias; } },
    { "SQLOPTIONS", "ALLOWLOGFLDINGROUP", Key::Boolean, "False",
        [](TModelerSettings &s) -> Member { return &s.Options.AllowLogFldNameGroup; } },
    { "SQLOPTIONS", "INNERINWHERE", Key::Boolean, "TRUE",
        [](TModelerSettings &s) -> Member { return &s.Options.INNERinWhere; } },
    { "SQLOPTIONS", "CFASNUMINORDER", Key::Boolean, "TRUE",
        [](TModelerSettings &s) -> Member { return &s.Options.CALCFIELDNUMINORDER; } },
    { "SQLOPTIONS", "FORCEQUOTEEXT", Key::Boolean, "TRUE",
        [](TModelerSettings &s) -> Member { return &s.Options.FORCEQUOTETN; } },
    { "SQLFUNCTIONS", "SQLFUNCCOUNT", Key::Functions, "TRUE",
        [](TModelerSettings &s) -> Member { return &s.Options.SQLFunctions; } },
};

// Used on reading only; writeKeys stores the blank as it is. If the blank does not survive in the
// file, the empty text read back becomes a blank again here.
QString blankWhenEmpty(const QString &text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

// Overwrites the member of every row, except for an alignment text that is not recognised. The
// kind and the pointer type a row returns must agree: the compiler does not check this, and
// std::get throws std::bad_variant_access on a mismatch.
void readKeys(EntryReader &r, std::span<const TSettingsKey> keys, TModelerSettings &s)
{
    for (const TSettingsKey &k : keys) {
        const QString section = QLatin1String(k.section);
        // The default is text like a stored value and takes the same conversion below: without a
        // PenWidth entry, "1" is read and becomes the integer 1.
        const QString text = r.text(section, QLatin1String(k.key), QLatin1String(k.defaultText));
        const Member m = k.member(s);
        switch (k.kind) {
        case Key::Text:
            *std::get<QString *>(m) = text;
            break;
        case Key::BlankText:
            *std::get<QString *>(m) = blankWhenEmpty(text);
            break;
        case Key::Integer:
            *std::get<int *>(m) = TProfile::valueOfText(text);
            break;
        case Key::Boolean:
            *std::get<bool *>(m) = TProfile::isTrueText(text);
            break;
        case Key::FontStyle:
            std::get<FontDesc *>(m)->setStyleText(text);
            break;
        case Key::Alignment:
            readAlignment(text, *std::get<int *>(m));
            break;
        // The text here is only the count; the entries are fetched separately and replace the
        // whole list. With the profile's default "TRUE" counting as 1, a profile that has SQLF1
        // but no SQLFUNCCOUNT still yields that one function.
        case Key::Functions:
            *std::get<QStringList *>(m) = r.functions(section, TProfile::valueOfText(text));
            break;
        }
    }
}

// The settings come by value because the rows' functions need a modifiable object to point into,
// while the callers hold constant ones. The pointers are used only within this call, while the
// copy lives.
void writeKeys(IniFile &ini, std::span<const TSettingsKey> keys, TModelerSettings s)
{
    for (const TSettingsKey &k : keys) {
        const QString section = QLatin1String(k.section);
        const QString key = QLatin1String(k.key);
        const Member m = k.member(s);
        switch (k.kind) {
        case Key::Text:
        case Key::BlankText:
            ini.setValue(section, key, *std::get<QString *>(m));
            break;
        case Key::Integer:
            ini.setValue(section, key, QString::number(*std::get<int *>(m)));
            break;
        case Key::Boolean:
            ini.setValue(section, key, boolText(*std::get<bool *>(m)));
            break;
        case Key::FontStyle:
            ini.setValue(section, key, std::get<FontDesc *>(m)->styleText());
            break;
        case Key::Alignment:
            ini.setValue(section, key, alignmentText(*std::get<int *>(m)));
            break;
        case Key::Functions: {
            const QStringList &list = *std::get<QStringList *>(m);
            ini.setValue(section, key, QString::number(list.size()));
            // File numbers start at 1, list positions at 0: three functions give a count of 3 and
            // SQLF1 to SQLF3. Nothing here removes entries of an earlier, longer list; an old
            // SQLF4 is ignored on reading because it lies above the count.
            for (int i = 0; i < list.size(); ++i)
                ini.setValue(section, QStringLiteral("SQLF") + QString::number(i + 1), list.at(i));
            break;
        }
        }
    }
}

void saveCreatingFolder(const IniFile &ini, const QString &target)
{
    // Creates missing parent folders too and does nothing when the folder exists, so it can
    // precede every save, including the first one into a new configuration folder.
    QDir().mkpath(QFileInfo(target).absolutePath());
    ini.save(target);
}

} // namespace

std::span<const TSettingsKey> settingsFileKeys()
{
    return kSettingsKeys;
}

std::span<const TSettingsKey> profileKeys()
{
    return kProfileKeys;
}

TSettingsFile::TSettingsFile(ProfileFolders folders)
    : m_folders(std::move(folders))
{ }

// An empty name brings back the default, so m_fileName is never empty.
void TSettingsFile::setFileName(const QString &name)
{
    m_fileName = name.isEmpty() ? kDefaultName : name;
}

void TSettingsFile::ReadSettings(TModelerSettings &settings) const
{
    // Starting from the caller's values matters for what the rows may leave alone, such as an
    // alignment with an unknown text.
    TModelerSettings s = settings;
    EntryReader r(m_folders, m_fileName);
    readKeys(r, kSettingsKeys, s);
    // An empty list cannot be kept through the file: it is written as FUNCCOUNT 0 and comes back
    // as the built-in functions. ReadProfile has no such fallback and leaves the list empty.
    if (s.Options.SQLFunctions.isEmpty())
        s.Options.SQLFunctions = TSQLOptions::builtInFunctions();
    settings = s;
}

void TSettingsFile::WriteSettings(const TModelerSettings &s) const
{
    // Loading first keeps entries that no row names. The path read and the path written are asked
    // for separately, since the folders may answer differently for each.
    IniFile ini = IniFile::load(m_folders.readPath(m_fileName));
    ini.setValue(QStringLiteral("VRZT-DM"), QStringLiteral("Version"), ModelFile::kVersion);
    writeKeys(ini, kSettingsKeys, s);
    saveCreatingFolder(ini, m_folders.writePath(m_fileName));
}

void TSettingsFile::ReadProfile(const QString &path, TSQLOptions &options)
{
    EntryReader r(m_folders, path);
    // The version is compared before any option is read; a missing entry counts as an empty text.
    if (r.text(QStringLiteral("VRZT"), QStringLiteral("VERSION"), QString())
        != ModelFile::kVersion)
        throw VrError(QStringLiteral("This is not a valid VRZT DB Model file !"));
    const QString database = r.text(QStringLiteral("VRZT"), QStringLiteral("DATABASE"));
    // The rows point into a TModelerSettings, so the options travel inside a temporary one and
    // only they are taken out again. Options and database name are assigned after the last read,
    // so an exception before that leaves both unchanged.
    TModelerSettings s;
    s.Options = options;
    readKeys(r, kProfileKeys, s);
    options = s.Options;
    m_profileDatabase = database;
}

// Uses the remembered name, which setProfileDatabase can also change, so it should be called right
// after ReadProfile.
QString TSettingsFile::profileLoadedMessage() const
{
    return QStringLiteral("Loading DB model for: ") + m_profileDatabase;
}

// Does not remember databaseName; a caller who wants it as the next default passes it to
// setProfileDatabase.
void TSettingsFile::WriteProfile(
    const QString &path, const TSQLOptions &o, const QString &databaseName) const
{
    IniFile ini = IniFile::load(m_folders.readPath(path));
    ini.setValue(QStringLiteral("VRZT"), QStringLiteral("VERSION"), ModelFile::kVersion);
    ini.setValue(QStringLiteral("VRZT"), QStringLiteral("DATABASE"), databaseName);
    // Only Options is filled, which is enough because every profile row points into it.
    TModelerSettings s;
    s.Options = o;
    writeKeys(ini, kProfileKeys, s);
    saveCreatingFolder(ini, m_folders.writePath(path));
}

// Fonts, colours, line width and ShowToolBar are not passed on; the caller has to use those
// itself.
void ApplySettings(TDataModel &model, const TModelerSettings &settings)
{
    model.Options = settings.Options;
    model.ShowJoinText = settings.ShowJoinText;
    model.ShowLogicalTN = settings.ShowLogicalTN;
    model.ShowLogicalFN = settings.ShowLogicalFN;
    // Comes last so that the names are refreshed with the new options and switches already in
    // place.
    model.RefreshNames();
}
