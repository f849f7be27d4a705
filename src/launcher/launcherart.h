#pragma once

#include <QLabel>
#include <QWidget>

// The painted pieces of the launcher window.

// The product title in large bold letters drawn twice, a grey copy offset behind a black one,
// underlined by two thin red bars.
class TTitleBanner : public QWidget
{
    Q_OBJECT
public:
    explicit TTitleBanner(const QString &title, QWidget *parent = nullptr);
    QString title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
};

// A label whose text casts a grey shadow down and to the right.
class TShadowLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TShadowLabel(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A small figure with a speech bubble of ellipses holding its lines.
class TSpeechBubble : public QWidget
{
    Q_OBJECT
public:
    TSpeechBubble(const QStringList &lines, QWidget *parent = nullptr);
    const QStringList &lines() const { return m_lines; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_lines;
};

// The suite's icon (a diagram of two joined tables), drawn at any size.
QPixmap suiteIcon(int size);
