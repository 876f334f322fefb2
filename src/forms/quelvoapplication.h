#pragma once
// The application object: every event is delivered under the general error
// display, so an error in any handler becomes a message, never the end of the
// program.
#include <QApplication>

class QuelvoApplication : public QApplication {
public:
    QuelvoApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
