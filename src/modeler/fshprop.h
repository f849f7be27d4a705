#pragma once

#include "querymodel/model.h"
#include "querymodel/settings.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TNXTblSh;
class TPrompt;
class TRadioGroup;

// What "Apply to all tables" copies from one shape to another: its whole style, but not its
// place and size.
void CopyShapeStyle(const TShapeLook &from, TShapeLook &to);
// "Set as default": the shape's style becomes the style of new shapes.
void TakeShapeDefaults(const TShapeLook &look, TModelerSettings &settings);

// "Visual Object Properties" of one shape; every change reaches the shape at once.
class TF_ShProp : public QDialog
{
    Q_OBJECT
public:
    // `others` are the shapes of the other visible tables, for "Apply to all tables".
    // "Set as default" is offered in full and design modes only.
    TF_ShProp(TNXTblSh &shape, const QList<TNXTblSh *> &others, const QString &title,
        TVRZTMainMode mode, TPrompt &prompt, QWidget *parent = nullptr);

    // The shape was fitted to its lines since the width last moved.
    bool isFitted() const { return m_fitted; }

    void captionColorClicked();
    void captionFontClicked();
    void fieldsColorClicked();
    void fieldsFontClicked();
    void typesColorClicked();
    void calcColorClicked();
    void penColorClicked();
    void optimizeClicked();
    void applyToAllClicked();
    void setAsDefaultClicked();

    QLineEdit *Edit1; // the title, read-only
    QSlider *TrackBar1; // width
    QSlider *TrackBar2; // height
    QSlider *TrackBar3; // border width
    QLabel *lbWidth;
    QLabel *lbHeight;
    QLabel *lbLineWidth;
    QPushButton *sbCaptionColor;
    QPushButton *sbCaptionFont;
    QPushButton *sbFieldsColor;
    QPushButton *sbFieldsFont;
    QPushButton *sbTypesColor;
    QPushButton *sbCalcColor;
    QPushButton *sbPenColor;
    TRadioGroup *rgRounded;
    TRadioGroup *rgAlignment;
    QPushButton *sbOptimize;
    QPushButton *sbApplyAll;
    QPushButton *sbSetDefault;
    QPushButton *BitBtn1; // Close Properties Window

Q_SIGNALS:
    // The window's defaults for new shapes take this look.
    void defaultsChosen(const TShapeLook &look);

private:
    QPushButton *button(const char *name, const QString &caption);
    QSlider *trackBar(const char *name, int from, int to, const QString &hint, QLabel *&value);
    void chooseColor(TColor &color, const QString &title);
    void showSize();

    TNXTblSh &m_shape;
    QList<TNXTblSh *> m_others;
    TPrompt &m_prompt;
    bool m_fitted = false;
};
