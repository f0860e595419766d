#include "ui/ActionList.h"

namespace tarn {

namespace {

constexpr const char* kTagProperty = "tarnTag";
constexpr const char* kCategoryProperty = "tarnCategory";

} // namespace

QList<QAction*> TActionList::Actions() const
{
    QList<QAction*> live;
    for (const QPointer<QAction>& action : actions_)
        if (!action.isNull())
            live.append(action.data());
    return live;
}

int ActionTag(const QAction& action)
{
    return action.property(kTagProperty).toInt();
}

void SetActionTag(QAction& action, int tag)
{
    action.setProperty(kTagProperty, tag);
}

QString ActionCategory(const QAction& action)
{
    return action.property(kCategoryProperty).toString();
}

void SetActionCategory(QAction& action, const QString& category)
{
    action.setProperty(kCategoryProperty, category);
}

} // namespace tarn
