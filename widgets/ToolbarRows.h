#pragma once
// TToolbarRows: lays a main window's top toolbars out in as many rows as the window's width
// needs, in the order the window added them, so that every toolbar has its full width and
// none hides buttons behind its extension chevron. A toolbar that starts a row in the
// window's own design (a toolbar break before it) keeps starting one. The rows follow the
// window's size and the toolbars' showing, hiding and changes of width; toolbars the window
// adds later are taken in as they come. User-interface thread only.

#include <QObject>

#include <vector>

class QMainWindow;
class QToolBar;

namespace tarn {

class TToolbarRows : public QObject {
public:
    // `window` is the window laid out (and the owner).
    explicit TToolbarRows(QMainWindow* window);

    // Lays the toolbars out for the window's width now.
    void Arrange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's top toolbars in the order it added them; new ones are watched.
    std::vector<QToolBar*> TopToolbars();
    // Arranges once the events now queued have run (their layouts settled).
    void ArrangeSoon();

    QMainWindow* window_;
    bool pending_ = false;
};

} // namespace tarn
