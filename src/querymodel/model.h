#pragma once

#include "base/dbinterface.h"
#include "base/look.h"
#include "modelrules.h"
#include "query.h"
#include "sqloptions.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TPrompt;
class TuserField;

// Caption and line alignments as the files store them.
enum TShapeAlignment { sa_Left = 0, sa_Right = 1, sa_Center = 2 };

// One line of a table shape: "first|second|cc" and what it stands for.
struct TShapeLine
{
    QString text;
    int fieldIndex = -1; // the field of the table, or -1
    const TuserField *userField = nullptr; // the calculated field, or none
    bool operator==(const TShapeLine &) const = default;
};

// The persistent look and place of a table's shape. The shape widget binds to it, so saving a
// model writes what the user sees.
struct TShapeLook
{
    QString caption;
    bool showHint = false;
    FontDesc captionFont { QStringLiteral("Arial"), 8, Colors::clWhite, true };
    FontDesc linesFont { QStringLiteral("Arial"), 8, Colors::clBlack };
    bool TwoColumns = false;
    bool VertLine = false;
    int VertLineAl = sa_Right;
    bool AutoDrag = false;
    int width = 80;
    int height = 100;
    QList<TShapeLine> lines;
    TColor brushColor = Colors::clWhite;
    TColor penColor = Colors::clBlack;
    int penWidth = 1;
    int Alignment = sa_Center;
    bool Rounded = false;
    TColor CaptionColor = Colors::clSilver;
    TColor AltColor1 = Colors::clNavy;
    TColor AltColor2 = Colors::clRed;
    int LinesAlignment = sa_Center;
    int top = 0;
    int left = 0;

    QStringList lineTexts() const;
    bool operator==(const TShapeLook &) const = default;
};

// One table of the model. Fields, LogicalFieldNames, FieldHidden, FieldTypes and FieldSizes
// always have one entry per field.
class TTableMem
{
public:
    QString Alias;
    QString Table;
    int RecordCount = 0;
    QStringList Fields;
    QStringList LogicalFieldNames;
    QList<bool> FieldHidden; // the hidden mark of each field
    QList<int> FieldTypes; // TFieldType ordinals
    QList<int> FieldSizes;
    QString LocalAlias;
    QString LogicaltableName;
    bool Visible = false;
    TShapeLook Shape;

    int fieldCount() const { return int(Fields.size()); }
    void appendField(const TFieldDef &def);
    void removeField(int i);
    int fieldIndexOf(const QString &name) const; // without regard to case; -1 when absent
};

class TJoinObject
{
public:
    TTableMem *LeftTable = nullptr;
    TTableMem *RightTable = nullptr;
    int LeftFieldIndex = 0;
    int RightFieldIndex = 0;
    int JoinKind = 0; // 0 inner, 1 left outer, 2 right outer, 3 full outer
    int JoinOperator = 0; // 0 "=", 1 "<", 2 ">", 3 "<=", 4 ">=", 5 "<>"
    static constexpr QPoint kNotDrawn { 1000000, 1000000 };
    QPoint HitStart = kNotDrawn;
    QPoint HitEnd = kNotDrawn;
};

class TuserField
{
public:
    QString Name;
    QString Formula = QStringLiteral("<none>");
    TTableMem *AttachedTable = nullptr;
    bool QueryOnly = false;
};

// What the diagram needs to hear from the model; the window installs one. Every call has a
// default that does nothing, so the model works headless.
class TModelView
{
public:
    virtual ~TModelView() = default;
    virtual void tableAdded(TTableMem &) { }
    virtual void tableRemoving(TTableMem &) { }
    virtual void shapesRefreshed() { }
    virtual void joinsChanged() { }
    virtual void setJoinPaintingSuspended(bool) { }
    virtual void centerOnTable(TTableMem &) { }
    // The canvas at its origin, so shape places read and written are canvas coordinates.
    virtual void scrollToOrigin() { }
    // The canvas hidden while a model or query is read, shown again on every path.
    virtual void setCanvasHidden(bool) { }
};

// The current model of a modeler window with its current query. The model owns its records.
class TDataModel
{
public:
    explicit TDataModel(TPrompt &prompt, TDatabaseEngine *engine = nullptr);
    ~TDataModel();
    TDataModel(const TDataModel &) = delete;
    TDataModel &operator=(const TDataModel &) = delete;

    std::vector<std::unique_ptr<TTableMem>> Tables;
    std::vector<std::unique_ptr<TJoinObject>> Joins;
    std::vector<std::unique_ptr<TuserField>> UserFields;
    int AliasCounter = 0;
    QString ModelFileName;
    QStringList ModelComment;
    QString ModelDate;
    bool ShowJoinText = false;
    bool ShowLogicalTN = false;
    bool ShowLogicalFN = false;
    int VirtualWidth = 1000; // the canvas's scroll ranges, stored in the model file
    int VirtualHeight = 1000;
    TSQLOptions Options; // TablePrefix, FullANSIAlias and ReplacementChar are read here
    TVRZTMainMode Mode = ztmm_full;
    TQueryDef Query;

    TPrompt &prompt() const { return m_prompt; }
    TDatabaseEngine *engine() const { return m_engine; }
    void setEngine(TDatabaseEngine *engine) { m_engine = engine; }
    void setView(TModelView *view) { m_view = view; }
    TModelView *view() const { return m_view; }

    // Tables. AddTable reads the field definitions through the engine; on failure it shows
    // "Can't get access to table:  " + name and returns none.
    TTableMem *AddTable(const QString &alias, const QString &table);
    TTableMem *AddTableFromDefs(
        const QString &alias, const QString &table, const QList<TFieldDef> &defs);
    void RemoveTable(TTableMem *table);
    void HideTable(TTableMem *table);
    // Shows a hidden table with the shortest join path to a visible table (user mode).
    void ShowTableWithJoinPath(const QString &localAlias);
    // The local aliases of the path ShowTableWithJoinPath would make visible, root first;
    // empty when the root is visible or no path reaches a visible table.
    QStringList ChooseJoinPath(const QString &localAlias) const;

    void SetLogicalTableName(TTableMem *table, const QString &name);
    // Asks through the prompt ("User's interface" / "Input logical table name").
    void EditLogicalTableName(TTableMem *table);
    void SetLogicalFieldName(TTableMem *table, int field, const QString &name);
    void SetFieldHidden(TTableMem *table, int field, bool hidden);
    // Stores every field's logical name and hidden mark as given, checked by the caller (only
    // what the user edited is checked again); an empty name stands for the physical one.
    void SetLogicalFieldNames(
        TTableMem *table, const QStringList &names, const QList<bool> &hidden);
    // After the naming options changed: every local alias and logical field name passes the
    // character rules again. The reserved-word step is left out: a name accepted before must not
    // turn into "#BADNAME#" when nobody touched it.
    void RecheckNames();

    // Joins, from shape line numbers (the drop gesture) or from field indices.
    TJoinObject *AddJoinByLines(TTableMem *left, int leftLine, TTableMem *right, int rightLine);
    TJoinObject *AddJoin(TTableMem *left, int leftField, TTableMem *right, int rightField);
    void DeleteJoin(TJoinObject *join);
    QString JoinText(const TJoinObject &join) const;

    // Calculated fields.
    TuserField *CreateUserField(const QString &name);
    // Renames with the checks of CreateUserField; the field's query columns follow.
    bool RenameUserField(TuserField *field, const QString &name);
    void DeleteUserField(TuserField *field);
    // Under the mode rules of MayEditUserField (its message shown); false when refused.
    bool SetUserFieldFormula(TuserField *field, const QString &formula);
    // None detaches. Refused only in display mode.
    bool AttachUserField(TuserField *field, TTableMem *table);
    bool MayEditUserField(const TuserField &field, bool report) const;
    QList<TuserField *> OfferedUserFields() const;
    static bool FormulaRefersTo(const QString &formula, const TTableMem &table);

    TTableMem *FindTableByLocalAlias(const QString &alias) const;
    TuserField *FindUserFieldByName(const QString &name) const;
    int IndexOfTable(const TTableMem *table) const;
    int IndexOfUserField(const TuserField *field) const;

    void Clear();
    void RefreshNames();
    void RecomputeAliasCounter();
    QString ShapeCaption(const TTableMem &table) const;
    QList<TShapeLine> BuildShapeLines(const TTableMem &table) const;

    bool isEmpty() const { return Tables.empty() && Joins.empty() && UserFields.empty(); }

private:
    QString checkName(const QString &text) const;
    QString acceptUserFieldName(const QString &text, const TuserField *self) const;
    void DeleteUserFieldAt(int index);
    void removeQueryColumnsOf(const TTableMem *table);
    bool refersByName(const QString &fieldName, const TTableMem &table) const;

    TPrompt &m_prompt;
    TDatabaseEngine *m_engine = nullptr;
    TModelView *m_view = nullptr;
};
