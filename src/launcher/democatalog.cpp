/*
 * Supplies the launcher with a fixed table of tree nodes and a parallel list of explanation texts.
 * The tree is built from the table once, and each node's position in it then serves as the key for
 * both the action to run and the text to show. The table and the texts are joined by position
 * alone, so an entry added to one needs its counterpart at the same place in the other. Lookups
 * accept any index and fall back to a neutral answer, so callers may pass -1 for no selection.
 */
#include "democatalog.h"

namespace {

using A = TDemoAction;

// The order is the tree's own: a theme row is followed by its demos up to the next theme row.
// Positions 1 to 4 hang under "User mode" at 0, and "Basics" at 5 starts the next group. Inserting
// a row shifts the index of the rows after it, and with it the explanation they are paired with.
constexpr TDemoNode kNodes[] = {
    { "User mode", true, A::None },
    { "Normal mode with preloaded model", false, A::UserNormal },
    { "Normal mode with preloaded model and query", false, A::UserAllPreload },
    { "Return SQL mode", false, A::RetSQL },
    { "Auto SQL mode", false, A::AutoSQL },
    { "Basics", true, A::None },
    { "Display mode", false, A::DisplayMode },
    { "Full mode", false, A::FullMode },
    { "Tricks", true, A::None },
    { "User context recall", false, A::AutoRecall },
    { "Database storage", false, A::StoreMain },
    { "Data mining", true, A::None },
    { "Experience 1 (Chart)", false, A::AutoSQL2 },
    { "Experience 2 (Cube)", false, A::Mining },
    { "Stand alone wizards", true, A::None },
    { "Export and Report", false, A::WizPrint },
};

} // namespace

// The span refers to the constant table, which lives as long as the program, so callers may keep
// it or pointers to its nodes.
std::span<const TDemoNode> DemoCatalog::nodes()
{
    return kNodes;
}

// The size is cast to int so that a negative index is compared as signed. Index 6 gives
// DisplayMode, while -1 and 16 are outside the table of 16 nodes and give None.
TDemoAction DemoCatalog::actionAt(int index)
{
    return index >= 0 && index < int(std::size(kNodes)) ? kNodes[index].action : A::None;
}

QStringList DemoCatalog::explanations()
{
    return {
        QStringLiteral("USER MODE demos show how VRZT will act for the end user of your "
                       "applications."),
        QStringLiteral("This demo shows how it is simple to preload a Model. The user will just "
                       "have to pick some fields to build a query."),
        QStringLiteral("This demo shows how it is simple to preload a Model and a Query. The user "
                       "will just have to run the query or change some criterion."),
        QStringLiteral("Return SQL is a special user mode. When the user executes the query, VRZT "
                       "gives control back to your application and send it the generated SQL "
                       "string."),
        QStringLiteral("Auto SQL is a special user mode. When the user executes the query, VRZT "
                       "feeds automatically a TQuery or TDecisionQuery belonging to your "
                       "application and opens it."),
        QStringLiteral("BASICS demos show two other VRZT modes."),
        QStringLiteral("Display mode is a special mode in which VRZT only displays Data Models. "
                       "This mode is used to show existing models in your application."),
        QStringLiteral("Full mode allows you to create Data Models and to test queries against "
                       "those models. This is not a user mode and you will generally never "
                       "distribute any application with VRZT working in Full mode. "),
        QStringLiteral("TRICKS demos show the new strength of  VRZT 2."),
        QStringLiteral("User context recall. In every mode you can offer this feature to your end "
                       "users. They can build and excute queries, return to your application "
                       "then call VRZT again and again without loosing last context (model and "
                       "query)."),
        QStringLiteral("DB Storage shows a very advanced VRZT 2 feature: you can store Models and "
                       "Queries in a Database and replace VRZT open/save dialogs to hold "
                       "yourself a centralized/shared access to models and queries."),
        QStringLiteral("DATA MINING. Those demos show how you can use VRZT to offer data mining "
                       "to your end user without a line of code ..."),
        QStringLiteral("Experience 1 shows how your users can create charts using VRZT."),
        QStringLiteral("Experience 2 shows how your users can take advantage of Decision Cube "
                       "and Chart using VRZT."),
        QStringLiteral("STAND ALONE WIZARDS. VRZT offers 2 wizards (Data export and Report) you "
                       "can use separately (without VRZT main component) in you applications."),
        QStringLiteral("This demo shows VRReport and VRXFer components. Those components only "
                       "need a TDataSet to work."),
    };
}

// The range is checked against the lines passed in and not against the node table, because at()
// requires a valid index. With 16 lines, index 15 gives the last one, and 16 or -1 gives the
// invitation.
QString DemoCatalog::explanationAt(int index, const QStringList &lines)
{
    return index >= 0 && index < lines.size() ? lines.at(index) : kChooseText;
}
