#pragma once

class TDataModel;
class TJoinObject;

// Which join the join dialog shows, over the model's join list. A join with a hidden table is
// passed over in the direction of travel, wrapping around; when every join is hidden, the one
// asked for is shown, marked as not visible.
class TJoinBrowser
{
public:
    explicit TJoinBrowser(TDataModel &model);

    // Shows join `index`, searching towards higher indices for direction +1 and lower for -1;
    // 0 takes the direction from the index shown before. Ignored (false) when the index is out
    // of range or already shown.
    bool show(int index, int direction = 0);
    // The next and previous join, the last one followed by the first.
    void next();
    void previous();
    // Deletes and frees the join shown, then shows the first visible join; false when no join
    // is left.
    bool deleteShown();

    int shownIndex() const { return m_shown; }
    TJoinObject *shown() const;
    // The join shown has a hidden table: the dialog says it is not visible.
    bool shownIsHidden() const { return m_hidden; }

    // The join shown takes the kind or operator, and the canvas repaints.
    void setKind(int kind);
    void setOperator(int op);

private:
    int count() const;
    bool isVisible(int index) const;
    void changed() const;

    TDataModel &m_model;
    int m_shown = -1;
    bool m_hidden = false;
};
