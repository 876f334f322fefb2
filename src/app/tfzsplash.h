#pragma once
// Base splash window: borderless, 400 × 300, centred on the screen, with a
// title line, a version line, two free lines and an action line that tells
// what start-up is doing.
#include <QWidget>

class QLabel;

class TfzSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfzSplash(QWidget* parent = nullptr);

    void setTitle(const QString& text);
    void setVersionLine(const QString& text);
    void setCopyrightLine(const QString& text);
    void setCommentsLine(const QString& text);
    // Shows the text at once: pending events (painting) are processed.
    void setAction(const QString& text);

    QString title() const;
    QString versionLine() const;
    QString copyrightLine() const;
    QString commentsLine() const;
    QString action() const;

    // Shows the window and paints it before start-up goes on.
    void showAndPaint();

private:
    void centreOnScreen();

    QLabel* m_title;
    QLabel* m_version;
    QLabel* m_copyright;
    QLabel* m_comments;
    QLabel* m_action;
};
