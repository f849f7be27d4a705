#pragma once

#include "base/look.h"
#include "model.h"
#include "sqloptions.h"
#include "support/profile.h"

#include <QString>
#include <span>
#include <variant>

// What the modeler window keeps in its settings file: SQL options with the function list,
// display switches, the look of new shapes and of join lines. Defaults are those in force when
// the file has no entry.
struct TModelerSettings
{
    TSQLOptions Options;
    bool ShowJoinText = false;
    bool ShowLogicalTN = false;
    bool ShowLogicalFN = false;
    bool ShowToolBar = true;

    FontDesc TitleFont { QStringLiteral("Arial"), 8, Colors::clWhite, true };
    int TitleAlignment = sa_Center;
    FontDesc LinesFont { QStringLiteral("Arial"), 8, Colors::clBlack };
    TColor LinesBKColor = Colors::clAqua;
    TColor PenColor = Colors::clBlack;
    int PenWidth = 1;
    bool Rounded = true;
    TColor CaptionBKColor = Colors::clNavy;
    TColor Alternate1 = Colors::clRed;
    TColor Alternate2 = Colors::clNavy;

    TColor JoinInner = Colors::clBlack;
    TColor JoinLeftOuter = Colors::clBlue;
    TColor JoinRightOuter = Colors::clRed;
    TColor JoinFullOuter = Colors::clYellow;

    bool operator==(const TModelerSettings &) const = default;
};

// One key of the settings file or of a database profile: where it is, how its text reads, the
// text a missing entry reads as, and the member of the settings it holds. Both files are read
// and written from these rows, in their order, so a new option is a new row.
struct TSettingsKey
{
    enum Kind {
        Text,
        BlankText,  // an empty text is a single blank (AsOperator)
        Integer,    // integers and colours in decimal
        Boolean,    // written True/False; TRUE, YES (any case) and 1 read as true
        FontStyle,  // "B---": bold, italic, underline, strike-out of the font
        Alignment,  // L, R, C; any other text leaves the member as it was
        Functions,  // the count key; the entries are SQLF1..SQLFn of the same section
    };
    using Member = std::variant<QString *, int *, bool *, FontDesc *, QStringList *>;

    const char *section;
    const char *key;
    Kind kind;
    const char *defaultText;
    Member (*member)(TModelerSettings &);
};

// The settings file's keys after its Version entry, and the database profile's keys after
// its VERSION and DATABASE entries (the profile's rows hold members of Options).
std::span<const TSettingsKey> settingsFileKeys();
std::span<const TSettingsKey> profileKeys();

// The settings file and the database profiles. File names without a directory resolve through
// the folders (the program's folder, or the user's configuration folder). Nothing here talks
// to the user: a file that cannot be read or written raises FileError, a profile of another
// version VrError, and the caller shows the message.
class TSettingsFile
{
public:
    static inline const QString kDefaultName = QStringLiteral("DATAMODELER.INI");

    explicit TSettingsFile(ProfileFolders folders = ProfileFolders::standard());

    // The settings path: the component's file name when set, else DATAMODELER.INI.
    const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &name);

    // Reads every key with its default; a failure leaves the settings as they were.
    void ReadSettings(TModelerSettings &settings) const;
    // Writes every key.
    void WriteSettings(const TModelerSettings &settings) const;

    // A profile of another VERSION is refused with "This is not a valid VRZT DB Model file !"
    // and changes nothing. After a read the caller shows "Loading DB model for: " and the
    // profile's database (profileLoadedMessage).
    void ReadProfile(const QString &path, TSQLOptions &options);
    void WriteProfile(
        const QString &path, const TSQLOptions &options, const QString &databaseName) const;
    // The DATABASE of the last profile read: the default name for the next WriteProfile.
    const QString &profileDatabase() const { return m_profileDatabase; }
    // The name typed for a profile written is the default for the next one too.
    void setProfileDatabase(const QString &name) { m_profileDatabase = name; }
    QString profileLoadedMessage() const;

private:
    ProfileFolders m_folders;
    QString m_fileName = kDefaultName;
    QString m_profileDatabase;
};

// Puts the options and display switches of the settings into the model and refreshes names.
void ApplySettings(TDataModel &model, const TModelerSettings &settings);
