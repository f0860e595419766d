/*
 * Keeps alignment and border width as dynamic properties on the widgets themselves, so a plain
 * QWidget can take part without a subclass. The setters write a property and lay out at once:
 * SetAlign the parent, SetBorderWidthOf the container itself. AlignControls reads the properties
 * back, gives each docked child its strip of one shrinking rectangle, then descends into the
 * children.
 */
#include "widgets/AlignLayout.h"

#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace tarn {

namespace {

constexpr const char* kAlignProperty = "tarnAlign";
constexpr const char* kBorderWidthProperty = "tarnBorderWidth";

} // namespace

void SetAlign(QWidget* control, TAlign align)
{
    control->setProperty(kAlignProperty, static_cast<int>(align));
    if (control->parentWidget() != nullptr)
        AlignControls(control->parentWidget());
}

TAlign GetAlign(const QWidget* control)
{
    const QVariant v = control->property(kAlignProperty);
    return v.isValid() ? static_cast<TAlign>(v.toInt()) : alNone;
}

void SetBorderWidthOf(QWidget* container, int width)
{
    container->setProperty(kBorderWidthProperty, width);
    AlignControls(container);
}

int GetBorderWidth(const QWidget* container)
{
    const QVariant v = container->property(kBorderWidthProperty);
    return v.isValid() ? v.toInt() : 0;
}

void AlignControls(QWidget* container)
{
    const int border = GetBorderWidth(container);
    QRect space = container->contentsRect().adjusted(border, border, -border, -border);
    const QObjectList children = container->children();
    auto dock = [&](TAlign which) {
        for (QObject* o : children) {
            auto* w = qobject_cast<QWidget*>(o);
            // isHidden tells a child's own hidden state, not whether it is on screen, so a window
            // can be laid out before it is shown.
            if (w == nullptr || w->isWindow() || w->isHidden() || GetAlign(w) != which)
                continue;
            QRect r;
            switch (which) {
            case alTop:
                r = QRect(space.left(), space.top(), space.width(), w->height());
                space.setTop(space.top() + w->height());
                break;
            case alBottom:
                // QRect's bottom is top + height - 1, hence the + 1. In a 200 by 100 space, a
                // bottom child 10 high gets top 99 + 1 - 10 = 90 and leaves the space ending at
                // 89.
                r = QRect(space.left(), space.bottom() + 1 - w->height(), space.width(),
                          w->height());
                space.setBottom(space.bottom() - w->height());
                break;
            case alLeft:
                r = QRect(space.left(), space.top(), w->width(), space.height());
                space.setLeft(space.left() + w->width());
                break;
            case alRight:
                r = QRect(space.right() + 1 - w->width(), space.top(), w->width(), space.height());
                space.setRight(space.right() - w->width());
                break;
            case alClient:
                r = QRect(space.left(), space.top(), std::max(0, space.width()),
                          std::max(0, space.height()));
                break;
            case alNone:
                break;
            }
            if (w->geometry() != r)
                w->setGeometry(r);
        }
    };
    // One pass per alignment: a top child spans the full width even when a left child was created
    // before it. Creation order counts only within a pass.
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient})
        dock(a);
    // Children follow last because their own space depends on the size they were just given.
    for (QObject* o : children) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w != nullptr && !w->isWindow())
            AlignControls(w);
    }
}

} // namespace tarn
