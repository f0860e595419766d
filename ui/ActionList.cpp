/*
 * Lists the actions that still exist, and keeps an action's tag and category as dynamic properties
 * on the QAction itself, so both belong to the action and not to a list holding it.
 */
#include "ui/ActionList.h"

namespace tarn {

namespace {

constexpr const char* kActionTagProperty = "tarnTag";
constexpr const char* kActionCategoryProperty = "tarnCategory";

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
    // An action without a tag reads 0, since an unset property converts to 0.
    return action.property(kActionTagProperty).toInt();
}

void SetActionTag(QAction& action, int tag)
{
    action.setProperty(kActionTagProperty, tag);
}

QString ActionCategory(const QAction& action)
{
    return action.property(kActionCategoryProperty).toString();
}

void SetActionCategory(QAction& action, const QString& category)
{
    action.setProperty(kActionCategoryProperty, category);
}

} // namespace tarn
