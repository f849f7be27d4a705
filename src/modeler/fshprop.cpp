/*
 * Edits the look and size of one shape directly: sliders, radio groups and choosers write to the
 * shape as they are used, so closing the window has nothing left to apply. The initial values are
 * loaded before the signals are connected, and later size refreshes block the sliders, so that
 * displaying a value is not taken for an edit. The style can also be copied to the other shapes or
 * sent out as the default for new ones. Whether the shape was last fitted to its content decides
 * if the others are fitted too.
 */
#include "fshprop.h"

#include "base/prompt.h"
#include "dialogsupport.h"
#include "nxtblsh.h"
#include "radiogroup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

// Copied field by field because place and size must stay behind. A style field added to TShapeLook
// has to be added here as well. The target is not told about the change, so the caller must call
// lookChanged on it.
void CopyShapeStyle(const TShapeLook &from, TShapeLook &to)
{
    to.penWidth = from.penWidth;
    to.CaptionColor = from.CaptionColor;
    to.captionFont = from.captionFont;
    to.brushColor = from.brushColor;
    to.linesFont = from.linesFont;
    to.AltColor1 = from.AltColor1;
    to.AltColor2 = from.AltColor2;
    to.penColor = from.penColor;
    to.Rounded = from.Rounded;
    to.Alignment = from.Alignment;
}

// Carries the same ten values as CopyShapeStyle, under the names the settings use: brushColor
// becomes LinesBKColor, CaptionColor becomes CaptionBKColor, and the two AltColor values become
// Alternate1 and Alternate2.
void TakeShapeDefaults(const TShapeLook &look, TModelerSettings &settings)
{
    settings.TitleFont = look.captionFont;
    settings.LinesFont = look.linesFont;
    settings.LinesBKColor = look.brushColor;
    settings.PenColor = look.penColor;
    settings.PenWidth = look.penWidth;
    settings.Rounded = look.Rounded;
    settings.CaptionBKColor = look.CaptionColor;
    settings.Alternate1 = look.AltColor1;
    settings.Alternate2 = look.AltColor2;
    settings.TitleAlignment = look.Alignment;
}

// The shape and the prompt are kept as references and the other shapes as plain pointers, so they
// must outlive the window.
TF_ShProp::TF_ShProp(TNXTblSh &shape, const QList<TNXTblSh *> &others, const QString &title,
    TVRZTMainMode mode, TPrompt &prompt, QWidget *parent)
    : QDialog(parent)
    , m_shape(shape)
    , m_others(others)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("F_ShProp"));
    setWindowTitle(QStringLiteral("Visual Object Properties"));
    Edit1 = new QLineEdit(title, this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);

    // These calls also create the value labels through their last argument, so they must precede
    // addTrack, which puts those labels in the grid.
    TrackBar1 = trackBar("TrackBar1", 40, 600, QStringLiteral("Object width"), lbWidth);
    TrackBar2 = trackBar("TrackBar2", 40, 400, QStringLiteral("Object height"), lbHeight);
    TrackBar3 = trackBar("TrackBar3", 1, 10, QStringLiteral("Border line width"), lbLineWidth);
    auto *sizes = new QGridLayout;
    const auto addTrack = [&](int row, const char *label, const QString &text, QSlider *bar,
                              QLabel *value) {
        auto *caption = new QLabel(text, this);
        caption->setObjectName(QLatin1String(label));
        sizes->addWidget(caption, row, 0);
        sizes->addWidget(bar, row, 1);
        sizes->addWidget(value, row, 2);
    };
    addTrack(0, "Label1", QStringLiteral("Width"), TrackBar1, lbWidth);
    addTrack(1, "Label2", QStringLiteral("Height"), TrackBar2, lbHeight);
    addTrack(2, "Label3", QStringLiteral("Line width"), TrackBar3, lbLineWidth);

    sbCaptionColor = button("sbCaptionColor", QStringLiteral("Caption background"));
    sbCaptionFont = button("sbCaptionFont", QStringLiteral("Caption font"));
    sbFieldsColor = button("sbFieldsColor", QStringLiteral("Fields background"));
    sbFieldsFont = button("sbFieldsFont", QStringLiteral("Fields font"));
    sbTypesColor = button("sbTypesColor", QStringLiteral("Field types font color"));
    sbCalcColor = button("sbCalcColor", QStringLiteral("Calc Fields  font color"));
    sbPenColor = button("sbPenColor", QStringLiteral("Border and inner line color"));
    auto *looks = new QGridLayout;
    const QList<QPushButton *> lookButtons { sbCaptionColor, sbCaptionFont, sbFieldsColor,
        sbFieldsFont, sbTypesColor, sbCalcColor, sbPenColor };
    // Fills two columns row by row: button 3 goes to row 1, column 1, and the seventh, index 6,
    // stands alone in row 3.
    for (int i = 0; i < lookButtons.size(); ++i)
        looks->addWidget(lookButtons[i], i / 2, i % 2);

    rgRounded = new TRadioGroup(QStringLiteral("Rounded Shape"),
        { { "rsyes", QStringLiteral("Yes") }, { "rsno", QStringLiteral("No") } }, 2, this);
    rgRounded->setObjectName(QStringLiteral("rgRounded"));
    rgAlignment = new TRadioGroup(QStringLiteral("Title Alignment"),
        { { "taleft", QStringLiteral("Left") }, { "taright", QStringLiteral("Right") },
            { "tacenter", QStringLiteral("Center") } },
        3, this);
    rgAlignment->setObjectName(QStringLiteral("rgAlignment"));
    auto *radios = new QHBoxLayout;
    radios->addWidget(rgRounded);
    radios->addWidget(rgAlignment, 1);

    sbOptimize = button("sbOptimize", QStringLiteral("Optimize"));
    sbOptimize->setToolTip(QStringLiteral("Optimize Width \nand Height"));
    sbApplyAll = button("sbApplyAll", QStringLiteral("Apply to all"));
    sbApplyAll->setToolTip(QStringLiteral("Apply to all tables\n(but width and height)"));
    sbSetDefault = button("sbSetDefault", QStringLiteral("Set as default"));
    // Hidden in the other modes rather than merely disabled.
    sbSetDefault->setVisible(mode == ztmm_full || mode == ztmm_design);
    BitBtn1 = button("BitBtn1", QStringLiteral("Close Properties Window"));
    BitBtn1->setDefault(true);
    auto *actions = new QHBoxLayout;
    actions->addWidget(sbOptimize);
    actions->addWidget(sbApplyAll);
    actions->addWidget(sbSetDefault);
    actions->addStretch(1);
    actions->addWidget(BitBtn1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Edit1);
    layout->addLayout(sizes);
    layout->addLayout(looks);
    layout->addLayout(radios);
    layout->addLayout(actions);

    {
        const QSignalBlocker b1(TrackBar1), b2(TrackBar2), b3(TrackBar3);
        // Set before showSize, which takes the line width label from this slider and not from the
        // shape.
        TrackBar3->setValue(shape.PenWidth());
        showSize();
    }
    // Index 0 is Yes and 1 is No, matching the test in the itemChosen handler. The connection is
    // made later, so this does not write to the shape.
    rgRounded->setItemIndex(shape.Rounded() ? 0 : 1);
    // The alignment number serves directly as the button index: 0 left, 1 right, 2 center.
    rgAlignment->setItemIndex(shape.Alignment());

    // A width set by hand ends the fitted state, so "Apply to all" stops fitting the other shapes.
    // The height slider leaves that state alone. setBounds takes top before left.
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int w) {
        m_fitted = false;
        m_shape.setBounds(m_shape.Top(), m_shape.left(), w, m_shape.height());
        lbWidth->setNum(w);
    });
    connect(TrackBar2, &QSlider::valueChanged, this, [this](int h) {
        m_shape.setBounds(m_shape.Top(), m_shape.left(), m_shape.width(), h);
        lbHeight->setNum(h);
    });
    connect(TrackBar3, &QSlider::valueChanged, this, [this](int w) {
        m_shape.setPenWidth(w);
        lbLineWidth->setNum(w);
    });
    connect(rgRounded, &TRadioGroup::itemChosen, this,
        [this](int i) { m_shape.setRounded(i == 0); });
    connect(rgAlignment, &TRadioGroup::itemChosen, this,
        [this](int i) { m_shape.setAlignment(i); });
    connect(sbCaptionColor, &QPushButton::clicked, this, &TF_ShProp::captionColorClicked);
    connect(sbCaptionFont, &QPushButton::clicked, this, &TF_ShProp::captionFontClicked);
    connect(sbFieldsColor, &QPushButton::clicked, this, &TF_ShProp::fieldsColorClicked);
    connect(sbFieldsFont, &QPushButton::clicked, this, &TF_ShProp::fieldsFontClicked);
    connect(sbTypesColor, &QPushButton::clicked, this, &TF_ShProp::typesColorClicked);
    connect(sbCalcColor, &QPushButton::clicked, this, &TF_ShProp::calcColorClicked);
    connect(sbPenColor, &QPushButton::clicked, this, &TF_ShProp::penColorClicked);
    connect(sbOptimize, &QPushButton::clicked, this, &TF_ShProp::optimizeClicked);
    connect(sbApplyAll, &QPushButton::clicked, this, &TF_ShProp::applyToAllClicked);
    connect(sbSetDefault, &QPushButton::clicked, this, &TF_ShProp::setAsDefaultClicked);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    registerLanguage(this);
}

// Auto-default is turned off so that Enter does not press whichever button has the focus; the
// constructor makes the close button the default.
QPushButton *TF_ShProp::button(const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Returns the slider and hands its value label back through the reference. Neither is in a layout
// yet, but both already belong to the window.
QSlider *TF_ShProp::trackBar(
    const char *name, int from, int to, const QString &hint, QLabel *&value)
{
    auto *bar = new QSlider(Qt::Horizontal, this);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(from, to);
    bar->setToolTip(hint);
    value = new QLabel(this);
    value->setMinimumWidth(30);
    return bar;
}

// Brings sliders and labels in line with the shape. The labels for width and height show the
// shape's real numbers while the sliders stop at their range: a width of 700 reads 700 with the
// slider at 600.
void TF_ShProp::showSize()
{
    // Without the block, moving a slider would call setBounds and clear m_fitted; the 700 wide
    // shape above would be cut to 600 just by being shown.
    const QSignalBlocker b1(TrackBar1), b2(TrackBar2);
    TrackBar1->setValue(m_shape.width());
    TrackBar2->setValue(m_shape.height());
    lbWidth->setNum(m_shape.width());
    lbHeight->setNum(m_shape.height());
    lbLineWidth->setNum(TrackBar3->value());
}

// The color is a reference into the shape's own look, so assigning it changes the shape at once,
// and lookChanged then tells the shape about it. Cancel does neither.
void TF_ShProp::chooseColor(TColor &color, const QString &title)
{
    if (const std::optional<TColor> c = m_prompt.chooseColor(color, title)) {
        color = *c;
        m_shape.lookChanged();
    }
}

void TF_ShProp::captionColorClicked()
{
    chooseColor(m_shape.look().CaptionColor, sbCaptionColor->text());
}

void TF_ShProp::captionFontClicked()
{
    // Fonts go through the shape's setter instead of being written into its look, so no
    // lookChanged call is made here.
    if (const std::optional<FontDesc> f = m_prompt.chooseFont(m_shape.Font(), sbCaptionFont->text()))
        m_shape.setFont(*f);
}

void TF_ShProp::fieldsColorClicked()
{
    chooseColor(m_shape.look().brushColor, sbFieldsColor->text());
}

void TF_ShProp::fieldsFontClicked()
{
    if (const std::optional<FontDesc> f
        = m_prompt.chooseFont(m_shape.LinesFont(), sbFieldsFont->text()))
        m_shape.setLinesFont(*f);
}

// AltColor1 colors the field types; AltColor2, below, the calculated fields.
void TF_ShProp::typesColorClicked()
{
    chooseColor(m_shape.look().AltColor1, sbTypesColor->text());
}

void TF_ShProp::calcColorClicked()
{
    chooseColor(m_shape.look().AltColor2, sbCalcColor->text());
}

void TF_ShProp::penColorClicked()
{
    chooseColor(m_shape.look().penColor, sbPenColor->text());
}

// Fits first and then shows the resulting size. Because showSize blocks the width slider, the new
// width does not count as a manual change.
void TF_ShProp::optimizeClicked()
{
    m_shape.fitSize();
    showSize();
    m_fitted = true;
}

void TF_ShProp::applyToAllClicked()
{
    for (TNXTblSh *other : std::as_const(m_others)) {
        // Null entries are skipped, and so is the edited shape should it be in the list.
        if (!other || other == &m_shape)
            continue;
        CopyShapeStyle(m_shape.look(), other->look());
        // The new fonts must be in place before fitting, so the size is worked out last. Without
        // an earlier Optimize the other shapes keep their sizes.
        other->lookChanged();
        if (m_fitted)
            other->fitSize();
    }
}

void TF_ShProp::setAsDefaultClicked()
{
    // Changes no settings here; storing the look is left to the receiver of the signal.
    Q_EMIT defaultsChosen(m_shape.look());
}
