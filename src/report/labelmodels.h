#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The label-model file: a marker line, then one "name=width;height;top;bottom;left;right"
// line a model (millimetre texts).
class TVRLabelModels
{
public:
    struct Model
    {
        QString name;
        QString value;
    };

    static QString marker() { return QStringLiteral("VRREPORT/LABELS"); }

    // Does nothing when the path is the one loaded last or names no file. Otherwise remembers
    // it and reads the models; a file whose first line is not the marker (an empty file too)
    // keeps no model and raises VrError "FILE <path> IS NOT A VALID LABEL FILE".
    void load(const QString &path);
    const QString &path() const { return m_path; }
    const QList<Model> &models() const { return m_models; }
    QStringList names() const;
    // Without regard to case; nullptr for none.
    const Model *find(const QString &name) const;

private:
    QString m_path;
    QList<Model> m_models;
};

// A model's value cut at each ";" into its six parts; a part is taken only while a ";" is
// left after it (the right margin is what remains after the fifth).
struct TVRLabelSize
{
    std::optional<QString> width;
    std::optional<QString> height;
    std::optional<QString> top;
    std::optional<QString> bottom;
    std::optional<QString> left;
    std::optional<QString> right;

    static TVRLabelSize parse(const QString &value);
};
