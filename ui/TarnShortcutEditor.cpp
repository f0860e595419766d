/*
 * A key press is turned into a virtual-key code that replaces the whole value; UpdateShortCut then
 * adds the forced modifiers and SetShortCut shows the text, so the handler receives the finished
 * value.
 */
#include "ui/TarnShortcutEditor.h"

#include "widgets/HandlerGuard.h"

#include <QKeyEvent>

namespace tarn {

TTarnShortcutEditor::TTarnShortcutEditor(QWidget* parent) : TTarnAdvEdit(parent)
{
    setReadOnly(true);
}

void TTarnShortcutEditor::SetShortCut(TShortCut shortCut)
{
    shortCut_ = shortCut;
    setText(QString::fromStdString(ShortCutToText(shortCut_)));
}

void TTarnShortcutEditor::UpdateShortCut()
{
    // The mask drops the old modifier bits first, so a flag that has been cleared also leaves the
    // value.
    TShortCut value = shortCut_ & scKeyMask;
    if (ForceAlt)
        value |= scAlt;
    if (ForceShift)
        value |= scShift;
    if (ForceCtrl)
        value |= scCtrl;
    SetShortCut(value);
}

// Every key press is the box's own, so Enter and Esc become shortcuts instead of closing the
// form.
void TTarnShortcutEditor::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    const int key = event->key();
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
        key == Qt::Key_Meta || key == Qt::Key_AltGr)
        return;
    const std::optional<uint8_t> vk = VirtualKeyOfQtKey(key, event->modifiers());
    // A key without a code leaves the value and its text unchanged, and no change is raised.
    if (!vk)
        return;
    shortCut_ = *vk;
    UpdateShortCut();
    if (OnShortCutChange)
        RunHandler([this] { OnShortCutChange(shortCut_, this); });
}

} // namespace tarn
