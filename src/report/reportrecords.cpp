/*
 * Implements the lists that own a report's fields, objects and groups, and the defaults for new or
 * reset entries. Each list holds its entries by unique_ptr, so references returned by the adding
 * methods stay valid while the list grows or is reordered, until the entry itself is removed.
 */
#include "reportrecords.h"

TvrReportFieldInfo *TVRReportFldList::find(const QString &fieldName)
{
    for (const auto &info : m_items) {
        if (info->FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return info.get();
    }
    return nullptr;
}

const TvrReportFieldInfo *TVRReportFldList::find(const QString &fieldName) const
{
    return const_cast<TVRReportFldList *>(this)->find(fieldName);
}

// No check for duplicates is made: with a second entry of the same name, find still returns the
// first.
TvrReportFieldInfo &TVRReportFldList::add(const QString &fieldName)
{
    m_items.push_back(std::make_unique<TvrReportFieldInfo>());
    m_items.back()->FieldName = fieldName;
    return *m_items.back();
}

QString TVRReportInfoLabel::kindName(TVRReportPrintObjectType type)
{
    switch (type) {
    case vrrpot_label:
        return QStringLiteral("Label");
    case vrrpot_dbtext:
        return QStringLiteral("DB Text");
    case vrrpot_sysdata:
        return QStringLiteral("System Data");
    case vrrpot_expression:
        return QStringLiteral("Expression");
    }
    // Reached only for a value outside the enumeration.
    return QString();
}

std::unique_ptr<TVRReportInfoLabel> TVRReportInfoLabel::create(TVRReportPrintObjectType type)
{
    auto object = std::make_unique<TVRReportInfoLabel>();
    object->PrintType = type;
    object->Caption = kindName(type);
    object->Color = Colors::clWhite;
    return object;
}

TVRReportInfoLabel &TVRReportObjectList::append(std::unique_ptr<TVRReportInfoLabel> object)
{
    m_items.push_back(std::move(object));
    return *m_items.back();
}

// Compares addresses, not contents, so an equal copy of an object gives -1.
qsizetype TVRReportObjectList::indexOf(const TVRReportInfoLabel *object) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].get() == object)
            return qsizetype(i);
    }
    return -1;
}

// These values repeat the member defaults of the struct, so the two must change together.
void TVRReportBandSettings::resetLook()
{
    Height = 38;
    Color = Colors::clWhite;
    FrameTop = FrameBottom = FrameLeft = FrameRight = false;
    FrameColor = Colors::clBlack;
}

TVRReportGroup &TVRReportGroupList::append(std::unique_ptr<TVRReportGroup> group)
{
    m_items.push_back(std::move(group));
    return *m_items.back();
}

// The target counts positions after the removal: moving 0 to 2 in A, B, C gives B, C, A. Both
// positions must lie below the count, as neither is checked.
void TVRReportGroupList::move(qsizetype from, qsizetype to)
{
    auto group = std::move(m_items[from]);
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + to, std::move(group));
}

TVRReportGroup *TVRReportGroupList::find(const QString &name)
{
    for (const auto &g : m_items) {
        if (g->GroupName.compare(name, Qt::CaseInsensitive) == 0)
            return g.get();
    }
    return nullptr;
}
