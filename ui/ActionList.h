#pragma once
// TActionList: a form's list of actions, in order, as the shortcut editor and the owners'
// savers walk it. Each action carries the two values Qt's QAction lacks, set by the owner:
// its Tag (0 to 999 stored by the owner, 1000 or more not listed, negative listed but not
// stored) and its category. The list does not own the actions and forgets destroyed ones.

#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace tarn {

class TActionList : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void Add(QAction* action) { actions_.append(action); }
    // The live actions in the order they were added.
    QList<QAction*> Actions() const;

private:
    QList<QPointer<QAction>> actions_;
};

int ActionTag(const QAction& action);
void SetActionTag(QAction& action, int tag);
QString ActionCategory(const QAction& action);
void SetActionCategory(QAction& action, const QString& category);

} // namespace tarn
