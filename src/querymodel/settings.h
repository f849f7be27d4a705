#pragma once

#include "base/look.h"
#include "model.h"
#include "sqloptions.h"
#include "support/profile.h"

#include <QString>

class TPrompt;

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

// The settings file and the database profiles. File names without a directory resolve through
// the folders (the program's folder, or the user's configuration folder).
class TSettingsFile
{
public:
    static inline const QString kDefaultName = QStringLiteral("DATAMODELER.INI");

    explicit TSettingsFile(TPrompt &prompt, ProfileFolders folders = ProfileFolders::standard());

    // The settings path: the component's file name when set, else DATAMODELER.INI.
    const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &name);

    // Reads every key with its default. An unreadable file is reported and leaves the defaults.
    void ReadSettings(TModelerSettings &settings) const;
    // Writes every key; a failure is reported through the prompt and returns false.
    bool WriteSettings(const TModelerSettings &settings) const;

    // A profile of another VERSION is refused with the message and changes nothing.
    bool ReadProfile(const QString &path, TSQLOptions &options);
    bool WriteProfile(
        const QString &path, const TSQLOptions &options, const QString &databaseName) const;
    // The DATABASE of the last profile read: the default name for the next WriteProfile.
    const QString &profileDatabase() const { return m_profileDatabase; }

private:
    TPrompt &m_prompt;
    ProfileFolders m_folders;
    QString m_fileName = kDefaultName;
    QString m_profileDatabase;
};

// Puts the options and display switches of the settings into the model and refreshes names.
void ApplySettings(TDataModel &model, const TModelerSettings &settings);
