/*
 * Gives the button's modal result to the window it sits in when clicked, and colours the button
 * from a style.
 */
#include "widgets/AdvGlowButton.h"

#include "platform/qt/QtConvert.h"
#include "widgets/HandlerGuard.h"

#include <QDialog>
#include <QMetaObject>

namespace tarn {

TAdvGlowButton::TAdvGlowButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    // Connected first, so it runs before any handler connected later.
    connect(this, &QPushButton::clicked, this, [this] {
        if (modalResult_ == 0)
            return;
        QWidget* w = window();
        // An IModalForm gets the result at once, so later handlers can still clear it. A plain
        // QDialog is closed by a queued call, after the remaining click handlers have run.
        if (auto* form = dynamic_cast<IModalForm*>(w))
            form->SetModalResult(modalResult_);
        else if (auto* dialog = qobject_cast<QDialog*>(w))
            QMetaObject::invokeMethod(
                dialog, [dialog, r = modalResult_] { RunHandler([&] { dialog->done(r); }); },
                Qt::QueuedConnection);
    });
}

void TAdvGlowButton::SetComponentStyle(TTMSStyle style)
{
    QPalette p = palette();
    p.setColor(QPalette::Button, ToQColor(StyleBaseColor(ToAdvTarnStyle(style))));
    setPalette(p);
    update();
}

} // namespace tarn
