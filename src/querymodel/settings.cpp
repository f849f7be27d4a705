#include "settings.h"

#include "base/error.h"
#include "base/prompt.h"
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

void readAlignment(const QString &text, int &alignment)
{
    if (text == u'L')
        alignment = sa_Left;
    else if (text == u'R')
        alignment = sa_Right;
    else if (text == u'C')
        alignment = sa_Center;
}

// Reads entries one by one through a profile whose default text stays in force until it is
// set again, which is what makes a missing SQLFUNCCOUNT of a database profile read as 1.
class EntryReader
{
public:
    EntryReader(const ProfileFolders &folders, const QString &fileName)
        : m_pf(folders)
    {
        m_pf.FileName = fileName;
    }
    void setDefault(const QString &text) { m_pf.DefaultText = text; }
    QString text(const QString &section, const QString &key)
    {
        m_pf.Section = section;
        m_pf.Entry = key;
        return m_pf.Text();
    }
    QString text(const QString &section, const QString &key, const QString &def)
    {
        setDefault(def);
        return text(section, key);
    }
    int value(const QString &section, const QString &key)
    {
        return TProfile::valueOfText(text(section, key));
    }
    int value(const QString &section, const QString &key, int def)
    {
        setDefault(QString::number(def));
        return value(section, key);
    }
    bool state(const QString &section, const QString &key)
    {
        return TProfile::isTrueText(text(section, key));
    }
    bool state(const QString &section, const QString &key, const QString &def)
    {
        setDefault(def);
        return state(section, key);
    }
    // SQLF1 ... SQLFn with n = count, empty ones skipped: what reading them one by one gives,
    // in one pass over the file, so a damaged count cannot make the reading run for ever.
    QStringList functions(const QString &section, int count) const
    {
        const IniFile ini = IniFile::load(m_pf.folders().readPath(m_pf.FileName));
        std::map<int, QString> found;
        for (const auto &[key, value] : ini.entries(section)) {
            if (!key.startsWith(QLatin1String("SQLF"), Qt::CaseInsensitive))
                continue;
            bool ok = false;
            const int n = key.mid(4).toInt(&ok);
            if (ok && n >= 1 && n <= count && key.mid(4) == QString::number(n))
                found.try_emplace(n, value.left(TProfile::kMaxValueLength));
        }
        QStringList list;
        for (const auto &[n, value] : found) {
            if (!value.isEmpty())
                list.append(value);
        }
        return list;
    }

private:
    TProfile m_pf;
};

void readFont(EntryReader &r, const QString &prefix, FontDesc &font, const FontDesc &def)
{
    const QString fonts = QStringLiteral("FONTS");
    font.name = r.text(fonts, prefix + QStringLiteral("FontName"), def.name);
    font.size = r.value(fonts, prefix + QStringLiteral("FontSize"), def.size);
    font.color = r.value(fonts, prefix + QStringLiteral("FontColor"), def.color);
    font.setStyleText(r.text(fonts, prefix + QStringLiteral("FontStyle"), def.styleText()));
}

void writeFont(IniFile &ini, const QString &prefix, const FontDesc &font)
{
    const QString fonts = QStringLiteral("FONTS");
    ini.setValue(fonts, prefix + QStringLiteral("FontName"), font.name);
    ini.setValue(fonts, prefix + QStringLiteral("FontSize"), QString::number(font.size));
    ini.setValue(fonts, prefix + QStringLiteral("FontColor"), QString::number(font.color));
    ini.setValue(fonts, prefix + QStringLiteral("FontStyle"), font.styleText());
}

QString blankWhenEmpty(const QString &text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

} // namespace

TSettingsFile::TSettingsFile(TPrompt &prompt, ProfileFolders folders)
    : m_prompt(prompt)
    , m_folders(std::move(folders))
{ }

void TSettingsFile::setFileName(const QString &name)
{
    m_fileName = name.isEmpty() ? kDefaultName : name;
}

void TSettingsFile::ReadSettings(TModelerSettings &settings) const
{
    const TModelerSettings defaults;
    TModelerSettings s = settings;
    try {
        EntryReader r(m_folders, m_fileName);
        readFont(r, QStringLiteral("Title"), s.TitleFont, defaults.TitleFont);
        readAlignment(
            r.text(QStringLiteral("FONTS"), QStringLiteral("TitleAlignment"), QStringLiteral("C")),
            s.TitleAlignment);
        readFont(r, QStringLiteral("Lines"), s.LinesFont, defaults.LinesFont);

        const QString shape = QStringLiteral("SHAPE");
        s.LinesBKColor = r.value(shape, QStringLiteral("LinesBKColor"), defaults.LinesBKColor);
        s.PenColor = r.value(shape, QStringLiteral("PenColor"), defaults.PenColor);
        s.PenWidth = r.value(shape, QStringLiteral("PenWidth"), defaults.PenWidth);
        s.Rounded = r.state(shape, QStringLiteral("Rounded"), QStringLiteral("TRUE"));
        s.CaptionBKColor
            = r.value(shape, QStringLiteral("CaptionBKColor"), defaults.CaptionBKColor);
        s.Alternate1 = r.value(shape, QStringLiteral("Alternate1"), defaults.Alternate1);
        s.Alternate2 = r.value(shape, QStringLiteral("Alternate2"), defaults.Alternate2);

        const QString join = QStringLiteral("JOINCOLOR");
        s.JoinInner = r.value(join, QStringLiteral("Inner"), defaults.JoinInner);
        s.JoinLeftOuter = r.value(join, QStringLiteral("LeftOuter"), defaults.JoinLeftOuter);
        s.JoinRightOuter = r.value(join, QStringLiteral("RightOuter"), defaults.JoinRightOuter);
        s.JoinFullOuter = r.value(join, QStringLiteral("FullOuter"), defaults.JoinFullOuter);

        const QString sql = QStringLiteral("SQL");
        TSQLOptions &o = s.Options;
        o.TablePrefix = r.text(sql, QStringLiteral("TablePrefix"), QStringLiteral("T"));
        o.Quote = r.text(sql, QStringLiteral("Quote"), QStringLiteral("\""));
        o.AlphaQuote = r.text(sql, QStringLiteral("AlphaQuote"));
        o.AsOperator = blankWhenEmpty(r.text(sql, QStringLiteral("AsOperator"), QString()));
        o.ReplacementChar = r.text(sql, QStringLiteral("ReplacementChar"), QStringLiteral("_"));
        r.setDefault(kFalse);
        o.AllowLogFldNameGroup = r.state(sql, QStringLiteral("AllowLogFldNameGroup"));
        s.ShowJoinText = r.state(sql, QStringLiteral("ShowJoinText"));
        s.ShowLogicalTN = r.state(sql, QStringLiteral("ShowLogicalTN"));
        s.ShowLogicalFN = r.state(sql, QStringLiteral("ShowLogicalFN"));
        r.setDefault(kTrue);
        s.ShowToolBar = r.state(sql, QStringLiteral("ShowToolbar"));
        o.AgregateOncalcFields = r.state(sql, QStringLiteral("AgregateOncalcFields"));
        o.FullANSIAlias = r.state(sql, QStringLiteral("FullANSIAlias"));
        o.INNERinWhere = r.state(sql, QStringLiteral("INNERinWhere"));
        o.CALCFIELDNUMINORDER = r.state(sql, QStringLiteral("CALCFIELDNUMINORDER"));
        o.FORCEQUOTETN = r.state(sql, QStringLiteral("FORCEQUOTETN"), QStringLiteral("FALSE"));

        const QString funcs = QStringLiteral("SQLFUNCS");
        o.SQLFunctions = r.functions(funcs, r.value(funcs, QStringLiteral("FUNCCOUNT"), 0));
        if (o.SQLFunctions.isEmpty())
            o.SQLFunctions = TSQLOptions::builtInFunctions();
    } catch (const VrError &e) {
        m_prompt.message(e.message(), QString(), TPrompt::Icon::Error);
        return;
    }
    settings = s;
}

bool TSettingsFile::WriteSettings(const TModelerSettings &s) const
{
    try {
        IniFile ini = IniFile::load(m_folders.readPath(m_fileName));
        ini.setValue(QStringLiteral("VRZT-DM"), QStringLiteral("Version"), ModelFile::kVersion);
        writeFont(ini, QStringLiteral("Title"), s.TitleFont);
        ini.setValue(QStringLiteral("FONTS"), QStringLiteral("TitleAlignment"),
            alignmentText(s.TitleAlignment));
        writeFont(ini, QStringLiteral("Lines"), s.LinesFont);

        auto number = [&](const QString &section, const QString &key, int v) {
            ini.setValue(section, key, QString::number(v));
        };
        const QString shape = QStringLiteral("SHAPE");
        number(shape, QStringLiteral("LinesBKColor"), s.LinesBKColor);
        number(shape, QStringLiteral("PenColor"), s.PenColor);
        number(shape, QStringLiteral("PenWidth"), s.PenWidth);
        ini.setValue(shape, QStringLiteral("Rounded"), boolText(s.Rounded));
        number(shape, QStringLiteral("CaptionBKColor"), s.CaptionBKColor);
        number(shape, QStringLiteral("Alternate1"), s.Alternate1);
        number(shape, QStringLiteral("Alternate2"), s.Alternate2);

        const QString join = QStringLiteral("JOINCOLOR");
        number(join, QStringLiteral("Inner"), s.JoinInner);
        number(join, QStringLiteral("LeftOuter"), s.JoinLeftOuter);
        number(join, QStringLiteral("RightOuter"), s.JoinRightOuter);
        number(join, QStringLiteral("FullOuter"), s.JoinFullOuter);

        const QString sql = QStringLiteral("SQL");
        const TSQLOptions &o = s.Options;
        ini.setValue(sql, QStringLiteral("TablePrefix"), o.TablePrefix);
        ini.setValue(sql, QStringLiteral("Quote"), o.Quote);
        ini.setValue(sql, QStringLiteral("AlphaQuote"), o.AlphaQuote);
        ini.setValue(sql, QStringLiteral("AsOperator"), o.AsOperator);
        ini.setValue(sql, QStringLiteral("ReplacementChar"), o.ReplacementChar);
        ini.setValue(sql, QStringLiteral("AllowLogFldNameGroup"), boolText(o.AllowLogFldNameGroup));
        ini.setValue(sql, QStringLiteral("ShowJoinText"), boolText(s.ShowJoinText));
        ini.setValue(sql, QStringLiteral("ShowLogicalTN"), boolText(s.ShowLogicalTN));
        ini.setValue(sql, QStringLiteral("ShowLogicalFN"), boolText(s.ShowLogicalFN));
        ini.setValue(sql, QStringLiteral("ShowToolBar"), boolText(s.ShowToolBar));
        ini.setValue(sql, QStringLiteral("AgregateOncalcFields"), boolText(o.AgregateOncalcFields));
        ini.setValue(sql, QStringLiteral("FullANSIAlias"), boolText(o.FullANSIAlias));
        ini.setValue(sql, QStringLiteral("INNERinWhere"), boolText(o.INNERinWhere));
        ini.setValue(sql, QStringLiteral("CALCFIELDNUMINORDER"), boolText(o.CALCFIELDNUMINORDER));
        ini.setValue(sql, QStringLiteral("FORCEQUOTETN"), boolText(o.FORCEQUOTETN));

        const QString funcs = QStringLiteral("SQLFUNCS");
        number(funcs, QStringLiteral("FUNCCOUNT"), int(o.SQLFunctions.size()));
        for (int i = 0; i < o.SQLFunctions.size(); ++i)
            ini.setValue(
                funcs, QStringLiteral("SQLF") + QString::number(i + 1), o.SQLFunctions.at(i));

        const QString target = m_folders.writePath(m_fileName);
        QDir().mkpath(QFileInfo(target).absolutePath());
        ini.save(target);
    } catch (const VrError &e) {
        m_prompt.message(e.message(), QString(), TPrompt::Icon::Error);
        return false;
    }
    return true;
}

bool TSettingsFile::ReadProfile(const QString &path, TSQLOptions &options)
{
    TSQLOptions o = options;
    QString database;
    try {
        EntryReader r(m_folders, path);
        if (r.text(QStringLiteral("VRZT"), QStringLiteral("VERSION"), QString())
            != ModelFile::kVersion) {
            m_prompt.message(QStringLiteral("This is not a valid VRZT DB Model file !"));
            return false;
        }
        database = r.text(QStringLiteral("VRZT"), QStringLiteral("DATABASE"));
        m_prompt.message(QStringLiteral("Loading DB model for: ") + database);

        const QString opt = QStringLiteral("SQLOPTIONS");
        o.TablePrefix = r.text(opt, QStringLiteral("TABLEPREFIX"));
        o.Quote = r.text(opt, QStringLiteral("QUOTE"));
        o.AlphaQuote = r.text(opt, QStringLiteral("ALPHAQUOTE"));
        o.AsOperator = blankWhenEmpty(r.text(opt, QStringLiteral("AS")));
        o.ReplacementChar = r.text(opt, QStringLiteral("REPLACEMENTCHAR"));
        r.setDefault(kFalse);
        o.AgregateOncalcFields = r.state(opt, QStringLiteral("ALLOWAGRINCALC"));
        o.FullANSIAlias = r.state(opt, QStringLiteral("FULLANSI"));
        o.AllowLogFldNameGroup = r.state(opt, QStringLiteral("ALLOWLOGFLDINGROUP"));
        r.setDefault(QStringLiteral("TRUE"));
        o.INNERinWhere = r.state(opt, QStringLiteral("INNERINWHERE"));
        o.CALCFIELDNUMINORDER = r.state(opt, QStringLiteral("CFASNUMINORDER"));
        o.FORCEQUOTETN = r.state(opt, QStringLiteral("FORCEQUOTEEXT"));

        const QString funcs = QStringLiteral("SQLFUNCTIONS");
        // The default still in force is "TRUE": a missing count reads as 1.
        o.SQLFunctions = r.functions(funcs, r.value(funcs, QStringLiteral("SQLFUNCCOUNT")));
    } catch (const VrError &e) {
        m_prompt.message(e.message(), QString(), TPrompt::Icon::Error);
        return false;
    }
    options = o;
    m_profileDatabase = database;
    return true;
}

bool TSettingsFile::WriteProfile(
    const QString &path, const TSQLOptions &o, const QString &databaseName) const
{
    try {
        IniFile ini = IniFile::load(m_folders.readPath(path));
        ini.setValue(QStringLiteral("VRZT"), QStringLiteral("VERSION"), ModelFile::kVersion);
        ini.setValue(QStringLiteral("VRZT"), QStringLiteral("DATABASE"), databaseName);
        const QString opt = QStringLiteral("SQLOPTIONS");
        ini.setValue(opt, QStringLiteral("TABLEPREFIX"), o.TablePrefix);
        ini.setValue(opt, QStringLiteral("QUOTE"), o.Quote);
        ini.setValue(opt, QStringLiteral("ALPHAQUOTE"), o.AlphaQuote);
        ini.setValue(opt, QStringLiteral("AS"), o.AsOperator);
        ini.setValue(opt, QStringLiteral("REPLACEMENTCHAR"), o.ReplacementChar);
        ini.setValue(opt, QStringLiteral("ALLOWAGRINCALC"), boolText(o.AgregateOncalcFields));
        ini.setValue(opt, QStringLiteral("FULLANSI"), boolText(o.FullANSIAlias));
        ini.setValue(opt, QStringLiteral("ALLOWLOGFLDINGROUP"), boolText(o.AllowLogFldNameGroup));
        ini.setValue(opt, QStringLiteral("INNERINWHERE"), boolText(o.INNERinWhere));
        ini.setValue(opt, QStringLiteral("CFASNUMINORDER"), boolText(o.CALCFIELDNUMINORDER));
        ini.setValue(opt, QStringLiteral("FORCEQUOTEEXT"), boolText(o.FORCEQUOTETN));
        const QString funcs = QStringLiteral("SQLFUNCTIONS");
        ini.setValue(funcs, QStringLiteral("SQLFUNCCOUNT"), QString::number(o.SQLFunctions.size()));
        for (int i = 0; i < o.SQLFunctions.size(); ++i)
            ini.setValue(
                funcs, QStringLiteral("SQLF") + QString::number(i + 1), o.SQLFunctions.at(i));
        const QString target = m_folders.writePath(path);
        QDir().mkpath(QFileInfo(target).absolutePath());
        ini.save(target);
    } catch (const VrError &e) {
        m_prompt.message(e.message(), QString(), TPrompt::Icon::Error);
        return false;
    }
    return true;
}

void ApplySettings(TDataModel &model, const TModelerSettings &settings)
{
    model.Options = settings.Options;
    model.ShowJoinText = settings.ShowJoinText;
    model.ShowLogicalTN = settings.ShowLogicalTN;
    model.ShowLogicalFN = settings.ShowLogicalFN;
    model.RefreshNames();
}
