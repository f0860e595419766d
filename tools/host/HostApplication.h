#pragma once
// THostApplication: the host program's application object. It is the last line behind the
// handler guard: an exception that still reaches the event dispatch is shown with the
// system's message box and the program keeps running.

#include <QApplication>

namespace tarn {

class THostApplication : public QApplication {
public:
    THostApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tarn
